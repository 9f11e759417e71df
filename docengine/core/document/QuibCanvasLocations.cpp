// TQuibCanvas: named locations, the link destinations that ask for them,
// and the bookmark tree.

#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/NumberText.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibBookmark.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/resources/QuibLocation.h"
#include "docengine/core/text/TextUtils.h"
#include "platform/text/Utf16.h"

namespace quib {
namespace {

// A bookmark's text is cut to this many characters.
constexpr std::size_t MaxBookmarkText = 255;

// A destination naming a page by number: "PAGE 3", letter case ignored.
constexpr std::u16string_view PagePrefix = u"PAGE ";

}  // namespace

// ---- Named locations --------------------------------------------------------------

TQuibNamedResource* TQuibCanvas::FindNamedResource(std::u16string_view aName,
                                                   bool (*aClass)(const TQuibNamedResource&)) const {
  // Resources of different classes may share a name, so the search passes over those the class
  // test refuses and returns the first that fits.
  for (TQuibNamedResource* named : Quib().Resources().Named(aName)) {
    if (aClass(*named)) return named;
  }
  return nullptr;
}

void TQuibCanvas::DefineName(std::int32_t aX, std::int32_t aY, std::u16string_view aName) {
  if (FActiveLayer != nullptr) RaiseQuibError(TQuibMessage::NotSupportedOnLayers, "DefineName");
  // Only another location counts as a duplicate; a layer group or topic of the same name does not
  // stand in the way.
  if (FindNamedResource<TQuibLocation>(aName) != nullptr) {
    RaiseQuibError(TQuibMessage::DuplicateName, UnicodeToUtf8(aName));
  }
  TQuib& quib = Quib();
  quib.Resources().Make<TQuibLocation>(quib, aX, aY, std::u16string(aName));
  FNextParaName.clear();
  if (IsRecording(this)) quib.Recorder()->WriteRecord<TQuibOpCode::DefineName>(aX, aY, aName);
}

// Resolves each requested link destination in turn: a location of exactly that name, then a
// location named by the part before the bar, then a page number. The last two make a new location
// under the requested text; what fits none is skipped with a warning.
void TQuibCanvas::CheckRequiredLocations() {
  TQuib& quib = Quib();
  // The counting pass of a document produced twice resolves the same names
  // as the pass that writes it; only that one reports what is missing.
  const bool report = !FDummyOutput;
  // The number of the latest page serves as the page count, so this has to run once the last page
  // has begun.
  const std::int32_t pageCount = quib.PageNumber();
  for (const std::u16string& requested : FReqLocations) {
    // Also catches a name requested twice: the second time it finds the location made for the
    // first.
    if (TQuibLocation* location = FindNamedResource<TQuibLocation>(requested)) {
      location->SetInUse(true);
      continue;
    }
    const auto [name, fitWord] = SplitAt(requested, u'|');
    std::int32_t page = 0;
    // A defined name goes before the page form, so a location called "PAGE 3" wins over the third
    // page.
    if (const TQuibLocation* named = FindNamedResource<TQuibLocation>(name)) {
      page = named->PageNumber();
    } else if (name.size() >= PagePrefix.size() && SameText(name.substr(0, PagePrefix.size()), PagePrefix) &&
               TryStringToInt(std::u16string_view(name).substr(PagePrefix.size()), page) && page >= 1 &&
               page <= pageCount) {
      // A page of the document by its number.
    } else {
      // In a document of five pages "PAGE 3" is accepted, while "PAGE 0", "PAGE 6" and "PAGE x"
      // end here.
      if (report) ShowWarning(TQuibMessage::LinkDestinationNotDefined, UnicodeToUtf8(requested));
      continue;
    }
    // Named with the whole request, bar and fit word included, because that is the text looked up.
    // Two requests for one page with different fit words thus get a location each.
    TQuibLocation& location = quib.Resources().Make<TQuibLocation>(quib, 0, 0, requested);
    location.SetPageNumber(page);
    location.SetFitMode(FitModeFromWord(fitWord));
    location.SetInUse(true);
  }
}

// ---- Bookmarks --------------------------------------------------------------------

std::unique_ptr<TQuibBookmark> TQuibCanvas::CreateBookmark(TQuibBookmark* aParent, std::int32_t aX, std::int32_t aY,
                                                           std::u16string aText, bool WantOpenAtStart) {
  return std::make_unique<TQuibBookmark>(*this, aParent, aX, aY, std::move(aText), WantOpenAtStart);
}

TQuibBookmark& TQuibCanvas::RootBookmark() {
  // Made on first use and then kept: Clear empties it for the next document rather than freeing
  // it.
  if (FRootBookmark == nullptr) FRootBookmark = CreateBookmark(nullptr, 0, 0, {}, true);
  return *FRootBookmark;
}

void TQuibCanvas::SetBookmark(std::int32_t aX, std::int32_t aY, std::u16string_view aText, std::int32_t aLevel,
                              bool WantOpenAtStart) {
  // Counted in UTF-16 units: a text of 300 is cut to 255, or to 254 when the cut would split a
  // surrogate pair.
  std::u16string_view text = aText.substr(0, MaxBookmarkText);
  // A surrogate pair is one character: the cut goes before it, not through it.
  if (text.size() < aText.size() && platform::IsHighSurrogate(text.back()) &&
      platform::IsLowSurrogate(aText[text.size()])) {
    text.remove_suffix(1);
  }
  if (FActiveLayer != nullptr) RaiseQuibError(TQuibMessage::NotSupportedOnLayers, "SetBookmark");
  // Levels start at 1, directly below the root bookmark, which has no text of its own.
  if (aLevel <= 0) AbortWithError(TQuibMessage::BadBookmarkLevel, std::to_string(aLevel));
  RootBookmark().AddDescendant(aLevel, aX, aY, std::u16string(text), WantOpenAtStart);
  // The shortened text is recorded; a replay passes it through the same cut, which then changes
  // nothing.
  if (IsRecording(this)) {
    Quib().Recorder()->WriteRecord<TQuibOpCode::SetBookmark>(aX, aY, text, aLevel, WantOpenAtStart);
  }
}

void TQuibCanvas::WriteBookmark(std::int32_t aX, std::int32_t aY, std::u16string_view aText, std::int32_t aLevel,
                                bool WantOpenAtStart) {
  // SetBookmark makes the same test, but only after the text is out; testing here first keeps a
  // refused call from leaving text on the layer.
  if (FActiveLayer != nullptr) RaiseQuibError(TQuibMessage::NotSupportedOnLayers, "WriteBookmark");
  TextOut(aX, aY, aText);
  // Gets the full text, so the page shows all of it and only the bookmark is shortened.
  SetBookmark(aX, aY, aText, aLevel, WantOpenAtStart);
}

}  // namespace quib
