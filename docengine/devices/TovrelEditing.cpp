// Editing a finished document by replaying its recording into the component:
// reopening it at a page, deleting pages, putting in pages of another
// recorded document, and erasing areas of the page an edit reopens. Every
// edit ends in FinishReplay, which leaves no document open after a failure.

#include <limits>
#include <memory>
#include <string>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/devices/Tovrel.h"

namespace quib {
namespace {

constexpr std::int32_t LastPossiblePage = std::numeric_limits<std::int32_t>::max();

// The end page that stops a replay before aPage.
std::int32_t EndPageBefore(std::int32_t aPage) { return aPage <= 1 ? TQuibDocument::BeforeFirstPage : aPage - 1; }

// The page after aPage, or none when aPage is the last there can be.
std::int32_t PageAfter(std::int32_t aPage) { return aPage >= LastPossiblePage ? LastPossiblePage : aPage + 1; }

}  // namespace

TQuibDocument& TTovrel::RecordingToEdit() const {
  if (Recorder() == nullptr || Recorder()->CodeSize() == 0) RaiseQuibError(TQuibMessage::DocumentNotOpened);
  return *Recorder();
}

void TTovrel::FinishReplay() {
  FreePlayer();
  if (Active()) {
    Abort();
  } else if (WantPageCount()) {
    PlaySecondStage();
  } else {
    RefreshViewerToolStates();
  }
}

void TTovrel::AbandonEdit() noexcept {
  FreePlayer();
  try {
    if (Active()) Abort();
  } catch (...) {
    // The edit's own error is the one reported.
  }
}

// ---- Reopening a page -------------------------------------------------------------------

void TTovrel::BeginEdit(std::int32_t aPageNumber) {
  RefuseEditNow();
  if (aPageNumber < 1) RaiseQuibError(TQuibMessage::InvalidArgument, "aPageNumber", "BeginEdit");
  TQuibDocument& recording = RecordingToEdit();
  try {
    recording.Play(*this, 1, aPageNumber, /*ResetPlayer=*/true, /*ResetRecorder=*/true, /*ResetPageCounters=*/true,
                   /*DoEndDoc=*/false);
  } catch (...) {
    AbandonEdit();
    throw;
  }
  ForbiddenAreas().Clear();
  ForbiddenAreas().SetActive(false);
  // The former recording waits at the next page for EndEdit; meanwhile
  // what the program draws is its own, not a replay's.
  recording.DetachPlayingQuib();
}

void TTovrel::EndEdit() {
  TQuibDocument* player = Player();
  if (player == nullptr || player->PlayingQuib() != nullptr) {
    RaiseQuibError(TQuibMessage::EndEditWithoutBeginEdit);
  }
  try {
    player->Play(*this, 1, LastPossiblePage, /*ResetPlayer=*/false, /*ResetRecorder=*/false,
                 /*ResetPageCounters=*/false, /*DoEndDoc=*/true);
  } catch (...) {
    AbandonEdit();
    throw;
  }
  FinishReplay();
}

// ---- Deleting and merging pages -------------------------------------------------------------

void TTovrel::DeletePages(std::int32_t aStartPage, std::int32_t aEndPage) {
  RefuseEditNow();
  TQuibDocument& recording = RecordingToEdit();
  const std::int32_t lastPage = PageCount();
  if (aStartPage < 1 || (lastPage > 0 && aStartPage > lastPage)) {
    RaiseQuibError(TQuibMessage::InvalidArgument, "aStartPage", "DeletePages");
  }
  if (aEndPage < 0 || (aEndPage != 0 && aEndPage < aStartPage)) {
    RaiseQuibError(TQuibMessage::InvalidArgument, "aEndPage", "DeletePages");
  }
  const bool toTheEnd = aEndPage == 0 || (lastPage > 0 && aEndPage >= lastPage);
  // A document has at least one page.
  if (aStartPage == 1 && toTheEnd) RaiseQuibError(TQuibMessage::DocumentEmpty, "DeletePages");
  ResetResourcesInUse();
  try {
    recording.Play(*this, 1, EndPageBefore(aStartPage), /*ResetPlayer=*/true, /*ResetRecorder=*/true,
                   /*ResetPageCounters=*/true, /*DoEndDoc=*/false);
    recording.Play(*this, toTheEnd ? LastPossiblePage : PageAfter(aEndPage), LastPossiblePage,
                   /*ResetPlayer=*/false, /*ResetRecorder=*/false, /*ResetPageCounters=*/false, /*DoEndDoc=*/true);
    DeleteUnusedResources();
  } catch (...) {
    AbandonEdit();
    throw;
  }
  FinishReplay();
}

void TTovrel::MergeDoc(std::int32_t aInsertPage, std::string_view aFileName, std::int32_t aStartPage,
                       std::int32_t aEndPage) {
  RefuseEditWithoutRecorder();
  TQuibDocument& recording = RecordingToEdit();
  const std::int32_t insertPage = aInsertPage <= 0 ? LastPossiblePage : aInsertPage;
  const std::int32_t startPage = aStartPage <= 0 ? 1 : aStartPage;
  const std::int32_t endPage = aEndPage <= 0 ? LastPossiblePage : aEndPage;

  // The other document is loaded into a component of its own, which draws
  // nowhere; it goes when the merge is over, whatever happens.
  auto other = std::make_unique<TTovrel>(TLoadingStoredSettings{});
  other->SetChannel(TOutputChannel::chNone);
  other->Loaded();
  other->SetTextEncoding(TextEncoding());
  other->LoadDoc(aFileName);
  if (other->WantPageCount()) SetWantPageCount(true);

  try {
    recording.Play(*this, 1, EndPageBefore(insertPage), /*ResetPlayer=*/true, /*ResetRecorder=*/true,
                   /*ResetPageCounters=*/true, /*DoEndDoc=*/false);
    other->RecordingToEdit().Play(*this, startPage, endPage, /*ResetPlayer=*/true, /*ResetRecorder=*/false,
                                  /*ResetPageCounters=*/false, /*DoEndDoc=*/false);
    recording.Play(*this, 1, LastPossiblePage, /*ResetPlayer=*/false, /*ResetRecorder=*/false,
                   /*ResetPageCounters=*/false, /*DoEndDoc=*/true);
  } catch (...) {
    AbandonEdit();
    throw;
  }
  FinishReplay();
}

// ---- Erased areas -----------------------------------------------------------------------

void TTovrel::EraseRect(const TRect& aRect) {
  RefuseEditWithoutRecorder();
  ForbiddenAreas().Add(aRect, /*aTextOnly=*/false);
}

void TTovrel::EraseRect(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2) {
  EraseRect(TRect{aX1, aY1, aX2, aY2});
}

void TTovrel::EraseText(std::int32_t aY1, std::int32_t aY2) {
  RefuseEditWithoutRecorder();
  ForbiddenAreas().Add(TRect{0, aY1, PageWidth(), aY2}, /*aTextOnly=*/true);
}

}  // namespace quib
