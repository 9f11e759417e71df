// The clickable areas of a shown page: links, and the notes, attachments,
// signature and media clips with their icons, hints and clicks.

#include "docengine/viewer/DisplayAreas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <filesystem>
#include <optional>
#include <span>

#include <QCursor>
#include <QPainter>
#include <QString>
#include <QToolTip>

#include "docengine/content/forms/Signature.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/resources/SignatureResource.h"
#include "docengine/core/services/DownloadFiles.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/viewer/DisplayCanvas.h"
#include "docengine/viewer/Displayer.h"
#include "docengine/viewer/NoteForm.h"
#include "docengine/viewer/ViewerBitmaps.h"
#include "platform/ui/Ui.h"
#include "platform/system/WholeFile.h"

namespace quib {
namespace {

// The icon names of the note icons icNote to icParagraph, in their order.
constexpr std::array<std::string_view, 7> NoteIconNames = {"Note", "Comment", "Help", "Insert",
                                                           "Key",  "NewParagraph", "Paragraph"};
// The icon names of the attachment icons, in their order.
constexpr std::array<std::string_view, 4> AttachmentIconNames = {"PaperClip", "PushPin", "Graph", "Tag"};

// The scale above which the large icons show.
constexpr double LargeIconScale = 0.5;

// The hint of the media clip's driver; empty without one.
std::u16string DriverHint(const TQuibInteractiveObject& aObject) {
  const TQuibInteractiveObjectDriver* driver = aObject.GetDriver();
  return driver != nullptr ? driver->Hint() : std::u16string();
}

// Under the default rounding mode a half goes to the even neighbour: 5 at scale 0.5 is 2.5 and
// gives 2, while 7 is 3.5 and gives 4.
int RoundScaled(std::int32_t aPixels, double aScale) {
  return static_cast<int>(std::nearbyint(static_cast<double>(aPixels) * aScale));
}

}  // namespace

// ---- TDisplayActiveArea -------------------------------------------------------------------

TDisplayActiveArea::TDisplayActiveArea(TDisplayPage& aPage, const TRect& aActiveRect, std::u16string aLinkID,
                                       std::u16string aLink)
    : FPage(aPage), FActiveRect(aActiveRect), FLinkID(std::move(aLinkID)), FLink(std::move(aLink)) {}

TDisplayActiveArea::~TDisplayActiveArea() = default;

// An area holds only its page and reaches the canvas, the component and the viewer through it, so
// the page must outlive the area.
TDisplayCanvas& TDisplayActiveArea::Canvas() const { return FPage.Canvas(); }

TTovrel& TDisplayActiveArea::Tovrel() const { return Canvas().GetTovrel(); }

TDisplayer* TDisplayActiveArea::Displayer() const { return Canvas().Displayer(); }

void TDisplayActiveArea::DoOnClick() {
  // A local copy, so whatever the handler does with it lasts for this click only; FLink keeps the
  // original target for the next one.
  std::string link = UnicodeToUtf8(FLink);
  TTovrel& tovrel = Tovrel();
  if (tovrel.OnHyperlink) tovrel.OnHyperlink(tovrel, FActiveRect, UnicodeToUtf8(FLinkID), link);
  if (!link.empty()) Canvas().ActivateLink(Utf8ToUnicode(link));
}

void TDisplayActiveArea::Paint(QPainter& /*aPainter*/) {
  // A link is an invisible area over what the page draws.
}

platform::TPixelRect TDisplayActiveArea::PhysicalActiveRect() const {
  const TDisplayCanvas& canvas = Canvas();
  const double scale = canvas.Scale();
  // min and max put the corners in order, so a rectangle given with Left 300 and Right 100 still
  // starts at 100.
  const int left = RoundScaled(canvas.XToPixels(std::min(FActiveRect.Left, FActiveRect.Right)), scale);
  const int top = RoundScaled(canvas.YToPixels(std::min(FActiveRect.Top, FActiveRect.Bottom)), scale);
  const int right = RoundScaled(canvas.XToPixels(std::max(FActiveRect.Left, FActiveRect.Right)), scale);
  const int bottom = RoundScaled(canvas.YToPixels(std::max(FActiveRect.Top, FActiveRect.Bottom)), scale);
  // The origin is already in paint-box pixels and is added after scaling: a page pixel of 101 at
  // scale 0.5 rounds to 50, and a sheet origin of 10 makes it 60.
  const platform::TPixelRect sheet = canvas.SheetOrigin();
  return {left + sheet.Left, top + sheet.Top, right + sheet.Left, bottom + sheet.Top};
}

// ---- TInteractiveObjectArea -----------------------------------------------------------------

TInteractiveObjectArea::TInteractiveObjectArea(TDisplayPage& aPage, const TQuibInteractiveObject& aInteractiveObject)
    : TDisplayActiveArea(aPage, aInteractiveObject.ClientRect(), aInteractiveObject.Name(), {}) {}

const QImage& TInteractiveObjectArea::Image() const {
  // A scale of exactly 0.5 still takes the small icon. Paint and PhysicalActiveRect both choose
  // through here, which keeps the clickable size equal to the drawn one.
  return Canvas().Scale() > LargeIconScale ? FImage32 : FImage16;
}

platform::TPixelRect TInteractiveObjectArea::PhysicalActiveRect() const {
  platform::TPixelRect rect = TDisplayActiveArea::PhysicalActiveRect();
  const QImage& image = Image();
  // The icon's own size replaces the scaled one, so zooming moves the area but changes its size
  // only when the icon switches: at scale 2 a 32-pixel icon still covers 32 pixels.
  if (!image.isNull()) {
    rect.Right = rect.Left + image.width();
    rect.Bottom = rect.Top + image.height();
  }
  return rect;
}

void TInteractiveObjectArea::Paint(QPainter& aPainter) {
  const QImage& image = Image();
  // An area without an icon draws nothing, yet keeps its base rectangle for clicks.
  if (image.isNull()) return;
  const platform::TPixelRect rect = PhysicalActiveRect();
  aPainter.drawImage(rect.Left, rect.Top, image);
}

TInteractiveObjectArea* TDisplayer::OpenNoteArea() const {
  return FActiveNoteForm != nullptr ? FActiveNoteForm->Area() : nullptr;
}

bool TInteractiveObjectArea::Opened() const {
  const TDisplayer* displayer = Displayer();
  // Compared by address with the single area the viewer names, so at most one area of a viewer
  // counts as open at a time. Without a viewer none does.
  return displayer != nullptr && displayer->OpenNoteArea() == this;
}

void TInteractiveObjectArea::ShowHint() const {
  if (Opened()) return;
  QToolTip::showText(QCursor::pos(), QString::fromStdU16String(FHint));
}

void TInteractiveObjectArea::LoadIcons(std::string_view aPrefix, std::string_view aIconName) {
  // "TOVREL_NOTE_" and "Help" give "TOVREL_NOTE_Help_16" and "TOVREL_NOTE_Help_32". Both are
  // loaded at once so that Image can switch between them whenever the scale changes.
  const std::string name = std::string(aPrefix) + std::string(aIconName);
  FImage16 = LoadViewerBitmap(name + "_16");
  FImage32 = LoadViewerBitmap(name + "_32");
}

// ---- TNoteArea ----------------------------------------------------------------------------

TNoteArea::TNoteArea(TDisplayPage& aPage, const TQuibNote& aNote)
    : TInteractiveObjectArea(aPage, aNote),
      FBubbleHeight(aNote.BubbleHeight()),
      FBubbleWidth(aNote.BubbleWidth()),
      FIcon(aNote.Icon()) {
  // A note without a driver keeps an empty hint and text.
  if (const TQuibNoteDriver* driver = aNote.Driver(); driver != nullptr) {
    FHint = driver->Hint();
    FText = driver->Text();
  }
  FAutoOpen = aNote.AutoOpen();
  FReadOnly = aNote.ReadOnly();
  FTitle = aNote.Title();
  // The value is an index into the name table, so the enumerators and the table must keep the same
  // order. A negative value turns into a huge unsigned one and fails the bound check too, which
  // leaves the area without an icon.
  const auto icon = static_cast<std::size_t>(FIcon);
  if (icon < NoteIconNames.size()) LoadIcons("TOVREL_NOTE_", NoteIconNames[icon]);
}

void TNoteArea::DoOnClick() {
  TDisplayer* displayer = Displayer();
  if (displayer == nullptr) return;
  // The click that closes an open bubble opens nothing.
  const bool wasOpened = Opened();
  // Must follow the reading of Opened: once the bubble is dismissed, the area can no longer tell
  // that this click was the one to close it.
  displayer->DismissPopups();
  if (wasOpened) return;
  // A copy again, so FText stays as the note gave it. The bubble below opens with the copy as it
  // stands after the handler ran, and not at all if that is empty.
  std::string text = UnicodeToUtf8(FText);
  TTovrel& tovrel = Tovrel();
  if (tovrel.OnAnnotation) tovrel.OnAnnotation(tovrel, FActiveRect, UnicodeToUtf8(FLinkID), text);
  if (!text.empty()) displayer->OpenNote(*this, FTitle, Utf8ToUnicode(text));
}

// ---- TAttachmentArea ----------------------------------------------------------------------

TAttachmentArea::TAttachmentArea(TDisplayPage& aPage, const TQuibAttachment& aAttachment)
    : TInteractiveObjectArea(aPage, aAttachment),
      FIcon(aAttachment.Icon()),
      FResource(aAttachment.AttachmentResource()) {
  // The title doubles as the hint; no driver is asked for one here.
  FHint = aAttachment.Title();
  FTitle = aAttachment.Title();
  FAutoOpen = aAttachment.AutoOpen();
  FReadOnly = aAttachment.ReadOnly();
  const auto icon = static_cast<std::size_t>(FIcon);
  if (icon < AttachmentIconNames.size()) LoadIcons("TOVREL_ATTACH_", AttachmentIconNames[icon]);
}

void TAttachmentArea::DoOnClick() {
  TDisplayer* displayer = Displayer();
  if (displayer == nullptr) return;
  const bool wasOpened = Opened();
  displayer->DismissPopups();
  // Without a resource the click still closes what was open, but opens nothing.
  if (!wasOpened && FResource != nullptr) displayer->OpenAttachment(*FResource);
}

// ---- TQuibSignatureArea ---------------------------------------------------------------------

TQuibSignatureArea::TQuibSignatureArea(TDisplayPage& aPage, const TQuibSignature& aSignature)
    : TInteractiveObjectArea(aPage, aSignature), FResource(&aSignature.SignatureResource()) {
  std::u16string issuer;
  // A negative index means no certificate, so the look-up is skipped and the issuer stays empty.
  if (aSignature.Certificate() >= 0) issuer = Tovrel().CertificateParam(aSignature.Certificate(), u"Issuer_Name");
  FHint = u"Document certified by " + issuer;
  FTitle = aSignature.Title();
  FAutoOpen = aSignature.AutoOpen();
  // No icons are loaded for a signature, so it draws nothing and the whole client rectangle takes
  // the click.
  FReadOnly = aSignature.ReadOnly();
}

void TQuibSignatureArea::DoOnClick() {
  TDisplayer* displayer = Displayer();
  if (displayer == nullptr) return;
  const bool wasOpened = Opened();
  displayer->DismissPopups();
  if (!wasOpened) displayer->ShowExplorerTab(true, true, TTovrelExplorerTab::tbSignature);
}

// ---- TQuibMediaclipArea ---------------------------------------------------------------------

TQuibMediaclipArea::TQuibMediaclipArea(TDisplayPage& aPage, const TQuibMediaClip& aMediaClip)
    : TInteractiveObjectArea(aPage, aMediaClip),
      FAutoStart(aMediaClip.AutoStart()),
      FDisplayMode(aMediaClip.DisplayMode()),
      FDuration(aMediaClip.Duration()),
      FRepeatCount(aMediaClip.RepeatCount()),
      FResource(aMediaClip.MediaClipResource()),
      FShowControls(aMediaClip.ShowControls()),
      FVolume(aMediaClip.Volume()) {
  FHint = DriverHint(aMediaClip);
  FTitle = aMediaClip.Title();
  FAutoOpen = aMediaClip.AutoOpen();
  FReadOnly = aMediaClip.ReadOnly();
  // Done while the area is built, so the player has been asked for before a click can call
  // PlayMedia. An area on a canvas without a viewer skips it.
  if (TDisplayer* displayer = Displayer(); displayer != nullptr) displayer->CreateMediaPlayer();
}

void TQuibMediaclipArea::DoOnClick() {
  TDisplayer* displayer = Displayer();
  if (displayer == nullptr) return;
  const bool wasOpened = Opened();
  displayer->DismissPopups();
  if (!wasOpened) displayer->PlayMedia(*this, true, 0);
}

const std::string& TQuibMediaclipArea::LoadMediafile() {
  // A name already set means the file was written in full, so later calls return it at once. A
  // clip without a resource yields an empty name, which callers must expect.
  if (!FTempFileName.empty() || FResource == nullptr) return FTempFileName;
  // Shows the wait cursor until the function is left, by return or by exception.
  const platform::ScopedWaitCursor hourglass;
  TTovrel& tovrel = Tovrel();
  // The extension comes with its dot, ".mp4" for "intro.mp4", and is empty for a name without one.
  const std::string extension = std::filesystem::path(UnicodeToUtf8(FResource->FileName())).extension().string();
  std::optional<TCreatedFile> file = CreateNumberedFile(tovrel.TempDir(), "Video", extension);
  if (!file) {
    RaiseQuibError(TQuibMessage::CannotOpenFile, (std::filesystem::path(tovrel.TempDir()) / "Video").string());
  }
  const std::string name = file->Name();
  // The file is the component's from now on, whatever happens below.
  tovrel.AddTempFile(name);
  // Creating the file only reserves its name. The handle is closed first because WriteWholeFile is
  // given the name and not the handle.
  if (!file->Close()) RaiseQuibError(TQuibMessage::FileWriteError, name);
  const std::span<const std::byte> data = FResource->DataStream().Memory();
  try {
    platform::WriteWholeFile(name, std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  } catch (const std::exception&) {
    // A failure of the writer is reported as the engine's own error, with the name of the file it
    // concerns.
    RaiseQuibError(TQuibMessage::FileWriteError, name);
  }
  // Set only after the write succeeded. After a failure it is still empty, so the next call starts
  // over with a new file instead of returning a half-written one.
  FTempFileName = name;
  return FTempFileName;
}

}  // namespace quib
