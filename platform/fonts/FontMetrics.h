#pragma once
// The text metrics and outline text metrics of a face selected at a size,
// in the platform's terms: whole pixels of the device the font is selected
// on, ascent and descent from the Windows (OS/2) ascent and descent, the
// character cell from them, the pitch-and-family byte with its TrueType bit.

#include <cstdint>
#include <string>

#include "platform/text/FontCharsets.h"
#include "platform/fonts/FontFace.h"

namespace platform {

// Bits of tmPitchAndFamily: the low four bits describe the font.
inline constexpr std::uint8_t TMPF_FIXED_PITCH = 0x01;  // set for a variable-pitch font
inline constexpr std::uint8_t TMPF_VECTOR = 0x02;
inline constexpr std::uint8_t TMPF_TRUETYPE = 0x04;
inline constexpr std::uint8_t TMPF_DEVICE = 0x08;
// The high four bits are the family.
inline constexpr std::uint8_t FF_DONTCARE = 0x00;
inline constexpr std::uint8_t FF_ROMAN = 0x10;
inline constexpr std::uint8_t FF_SWISS = 0x20;
inline constexpr std::uint8_t FF_MODERN = 0x30;
inline constexpr std::uint8_t FF_SCRIPT = 0x40;
inline constexpr std::uint8_t FF_DECORATIVE = 0x50;

// Bits of otmfsType, the embedding field of the outline metrics.
inline constexpr std::uint32_t EMBED_NOT_ALLOWED = 0x01;  // the font must not be embedded
inline constexpr std::uint32_t EMBED_READ_ONLY = 0x02;    // embedded only to view and print

// Values of the flags byte fields (tmItalic, tmUnderlined, tmStruckOut).
inline constexpr std::uint8_t TM_SET = 0xFF;

struct TTextMetric {
  int tmHeight = 0;
  int tmAscent = 0;
  int tmDescent = 0;
  int tmInternalLeading = 0;
  int tmExternalLeading = 0;
  int tmAveCharWidth = 0;
  int tmMaxCharWidth = 0;
  int tmWeight = 0;
  // Character codes: bytes of the font's code page for 8-bit text, UTF-16
  // code units for wide text.
  std::uint16_t tmFirstChar = 0;
  std::uint16_t tmLastChar = 0;
  std::uint16_t tmDefaultChar = 0;
  std::uint16_t tmBreakChar = 0;
  std::uint8_t tmItalic = 0;
  std::uint8_t tmUnderlined = 0;
  std::uint8_t tmStruckOut = 0;
  std::uint8_t tmPitchAndFamily = 0;
  TFontCharset tmCharSet = ANSI_CHARSET;
};

struct TFontBox {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct TOutlineTextMetric {
  TTextMetric otmTextMetrics;
  std::uint32_t otmfsType = 0;  // EMBED_ bits
  int otmItalicAngle = 0;       // tenths of a degree, negative for a forward slant
  unsigned otmEMSquare = 0;     // font units per em
  int otmAscent = 0;            // typographic ascent
  int otmDescent = 0;           // typographic descent, negative
  int otmLineGap = 0;
  int otmsCapEmHeight = 0;
  int otmsXHeight = 0;
  TFontBox otmrcFontBox;
  int otmMacAscent = 0;
  int otmMacDescent = 0;
  int otmMacLineGap = 0;
  unsigned otmusMinimumPPEM = 0;
  int otmsStrikeoutSize = 0;
  int otmsStrikeoutPosition = 0;
  int otmsUnderscoreSize = 0;
  int otmsUnderscorePosition = 0;
  std::string otmpFamilyName;  // UTF-8
  std::string otmpFaceName;    // the full name ("Liberation Sans Bold")
  std::string otmpStyleName;
  std::string otmpFullName;    // the unique name
};

// A face as selected on a device: its em in pixels and the look asked for.
struct FontSelection {
  double EmPixels = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool SimulatedBold = false;
  TFontCharset Charset = ANSI_CHARSET;  // the charset the face answers with
};

// The em in pixels of a font whose platform height is `height`: negative
// for the em itself, positive for the character cell (Windows ascent plus
// descent), 0 for the platform's default of 12 points.
double EmPixelsForHeight(const FaceInfo& face, int height, int pixelsPerInch);

// A value in font units at the selected em, rounded to whole pixels.
int ScaleToPixels(const FaceInfo& face, double emPixels, double fontUnits);

// The metrics without the character fields (tmFirstChar .. tmBreakChar),
// which depend on the coding of the text.
TTextMetric MakeTextMetric(const FaceInfo& face, const FontSelection& selection);

// The pitch-and-family byte of a face.
std::uint8_t PitchAndFamily(const FaceInfo& face);

// The embedding field from the OS/2 permissions: when several permission
// bits are set the least restrictive holds.
std::uint32_t EmbeddingFlags(std::uint16_t os2FsType);

TOutlineTextMetric MakeOutlineTextMetric(const FaceInfo& face, const FontSelection& selection,
                                         const TTextMetric& textMetric);

}  // namespace platform
