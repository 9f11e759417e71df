#pragma once
// The document component's settings as its common setter sees them: each
// with the name its errors carry, whether it refuses changes while a
// document is open, and whether a change is recorded into the document.

#include <cstdint>
#include <string_view>

namespace quib {

enum class TQuibProperty : std::uint8_t {
  Author,
  Keywords,
  Subject,
  Title,
  Producer,
  FileName,
  OutStream,
  CompressionPolicy,
  TextEncoding,
  EmbedFonts,
  PDFVersion,
  PDF_A,
  WantPageCount,
  SynchronizeChannels,
  LengthUnit,
  SlideShowAutoLoop,
  SlideShowCanClick,
  ViewerExplorerLayout,
  ViewerFitMode,
  ViewerPageLayout,
  ViewerPreferences,
  ViewerShowMode,
  ImageCompressMode,
  JpegQuality,
  SmartStretchDraw,
  PageNumberFormat,
};

struct TQuibPropertyRule {
  TQuibProperty Property;
  std::string_view Name;
  bool NotWhileActive;  // "064" while a document is open
  bool Recorded;        // a change is written into the recorded document
};

const TQuibPropertyRule& PropertyRule(TQuibProperty property);

}  // namespace quib
