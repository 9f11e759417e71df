#pragma once
// Named locations: the destinations that links and the viewer go to by
// name. A location is a point on a page and the way the viewer fits the
// page when it goes there; the PDF file gets one destination object per
// location in use.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/settings/QuibEnums.h"
#include "docengine/core/resources/QuibResource.h"

namespace quib {

class TPdfObjectWriter;

// The words that name a fit mode after the "|" of a link destination
// ("Intro|FitWidth"), letter case ignored; the viewer's start page uses
// them too ("Page 1|FitPage").
struct TFitModeWord {
  std::u16string_view Word;
  TDisplayFitMode Mode;
};
inline constexpr std::array<TFitModeWord, 4> FitModeWords = {{
    {u"FitWidth", TDisplayFitMode::ftWidth},
    {u"FitHeight", TDisplayFitMode::ftHeight},
    {u"FitPage", TDisplayFitMode::ftPage},
    {u"ActualSize", TDisplayFitMode::ftActualSize},
}};

// The fit mode a word names; ftDefault for any other text, the empty one
// included.
TDisplayFitMode FitModeFromWord(std::u16string_view aWord);

// The destination part of a PDF destination array, after the page
// reference: "/XYZ x y null", "/FitH y", "/FitV x", "/Fit" or "/XYZ x y 1".
std::string PdfDestination(const TPdfObjectWriter& aWriter, TDisplayFitMode aFitMode, std::int32_t aX, std::int32_t aY);

class TQuibLocation : public TQuibNamedResource {
 public:
  static constexpr std::u16string_view IDRoot = u"Loc";

  // At (aX, aY), document units, on the component's current page; the
  // viewer keeps its fit.
  TQuibLocation(TDocumentHost& aQuib, std::int32_t aX, std::int32_t aY, std::u16string aName);

  std::u16string_view ResIDRoot() const override { return IDRoot; }
  // One object: "/D[" page reference, destination "]". The page is the
  // location's page among the pages written; 0 or less means the last one.
  void SaveToPdf() override;

  std::int32_t PageNumber() const { return FPageNumber; }
  void SetPageNumber(std::int32_t aValue) { FPageNumber = aValue; }
  TDisplayFitMode FitMode() const { return FFitMode; }
  void SetFitMode(TDisplayFitMode aValue) { FFitMode = aValue; }
  std::int32_t X() const { return FX; }
  std::int32_t Y() const { return FY; }

 private:
  std::int32_t FPageNumber;
  TDisplayFitMode FFitMode = TDisplayFitMode::ftDefault;
  std::int32_t FX;
  std::int32_t FY;
};

}  // namespace quib
