// TQuibCanvas: rich text written as a paragraph at the text position, and
// an RTF file laid out into a rectangle when it fits there.

#include <cmath>
#include <filesystem>
#include <string>
#include <utility>

#include "docengine/content/text/NoPageFeed.h"
#include "docengine/content/text/RichTextDriver.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "platform/fonts/FontDeviceContext.h"

namespace quib {
namespace {

// Rich text is measured as on the screen: in its pixels, and in twips.
constexpr int ScreenPixelsPerInch = platform::FontDeviceContext::DefaultPixelsPerInch;
constexpr int TwipsPerInch = 1440;
constexpr int TwipsPerPoint = 20;
constexpr double PointsPerInch = 72;

std::int32_t Nearest(double x) { return static_cast<std::int32_t>(std::nearbyint(x)); }

// A text object made for one call, without border or background and with
// its lines untrimmed, freed when the call ends (also on failure).
class TTemporaryText {
 public:
  explicit TTemporaryText(TQuibCanvas& aCanvas)
      : FText(static_cast<TQuibText&>(aCanvas.CreateVisualObject(TQuibText::ClassInfo, nullptr, false, {}))) {
    FText.SetMustTrimLines(false);
  }
  ~TTemporaryText() { FText.Free(); }
  TTemporaryText(const TTemporaryText&) = delete;
  TTemporaryText& operator=(const TTemporaryText&) = delete;
  TQuibText& operator*() const { return FText; }
  TQuibText* operator->() const { return &FText; }

 private:
  TQuibText& FText;
};

}  // namespace

void TQuibCanvas::WriteRichText(std::u16string_view aRichText, std::u16string_view aStyle) {
  if (!aStyle.empty()) SetStyle(aStyle);
  {
    const TTemporaryText text(*this);
    text->Assign(TQuibVariant::UString(TQuibRenderingObject::NoFile(aRichText)));
    if (!FNextParaName.empty()) text->SetLocationName(std::exchange(FNextParaName, {}));
    NewPara(0);
    text->Put(true);
  }
  FTextPos.Y = FNewParaY;
  FParaStarted = false;
  RecordTextState();
}

bool TQuibCanvas::DrawRichTextFromFile(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                                       std::u16string_view aFileName) {
  TQuib& quib = Quib();
  std::u16string fileName(aFileName);
  if (!std::filesystem::exists(std::filesystem::path(UnicodeToUtf8(fileName)))) {
    fileName = Utf8ToUnicode(quib.DownloadUrl(UnicodeToUtf8(fileName)));
  }
  const std::int32_t bottom = aY2 == 0 ? quib.PageHeight() : aY2;
  const auto pixels = [this](std::int32_t aFrom, std::int32_t aTo) {
    return Nearest((UnitToPoint(aTo) - UnitToPoint(aFrom)) * ScreenPixelsPerInch / PointsPerInch);
  };
  const std::int32_t widthTwips = pixels(aX1, aX2) * TwipsPerInch / ScreenPixelsPerInch;
  const std::int32_t heightTwips = pixels(aY1, bottom) * TwipsPerInch / ScreenPixelsPerInch;

  std::int32_t textY = 0;
  bool unread = false;
  {
    const TTemporaryText text(*this);
    text->SetBorderStyle(TQuibBorderStyle::brNone);
    text->SetBrushStyle(platform::TBrushStyle::bsClear);
    text->DoAssign(TQuibVariant::UString(fileName), nullptr, &TQuibTextDriver_Rich::ClassInfo, TQuibVariant(),
                   TQuibVisualObjectSourceKind::srFile);
    try {
      text->CheckAndLoad();
    } catch (const EQuibError&) {
      unread = true;
    }
    if (!unread && text->Status() == TQuibVisualObjectStatus::stLoaded) {
      // The text is formatted into the box's width in twips; it fits when
      // all of it takes no more than the box's height.
      const std::int32_t width = quib.PointToUnit(static_cast<long double>(widthTwips) / TwipsPerPoint);
      const std::int32_t formattedTwips = Nearest(UnitToPoint(text->TextHeight(width)) * TwipsPerPoint);
      if (formattedTwips <= heightTwips) {
        const std::int32_t formattedPixels =
            Nearest(static_cast<double>(formattedTwips) * ScreenPixelsPerInch / TwipsPerInch);
        textY = Nearest(formattedPixels * PointsPerInch / ScreenPixelsPerInch / UnitToPoint(1)) + aY1 +
                RenderingManager().LineHeight(true);
        const TNoPageFeed noPageFeed(quib);
        text->SetAlwaysShow(true);
        text->Put(aX1, aY1, aX2, textY);
      }
    }
  }
  // The document is given up only once the temporary text is gone.
  if (unread) quib.AbortWithError(TQuibMessage::CannotOpenFile, UnicodeToUtf8(fileName));
  if (textY == 0) return false;
  // Recorded, so that a replay writes on from the same line.
  FTextPos.Y = textY;
  RecordTextState();
  return true;
}

}  // namespace quib
