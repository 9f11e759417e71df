/*
 * Converts a face's font-unit values into the pixel metrics of a font selected at a given size.
 * EmPixelsForHeight turns a requested height into an em, which reaches the two Make functions in a
 * FontSelection, and they scale distances through ScaleToPixels. MakeOutlineTextMetric embeds a
 * text metric its caller has already made. The functions keep no state, so their results depend on
 * their arguments alone.
 */
#include "platform/fonts/FontMetrics.h"

#include <algorithm>
#include <cmath>

#include "platform/graphics/GraphicObjects.h"

namespace platform {
namespace {

constexpr int DefaultPointSize = 12;

// OS/2 embedding permissions.
constexpr std::uint16_t FsRestricted = 0x0002;
constexpr std::uint16_t FsPreviewAndPrint = 0x0004;
constexpr std::uint16_t FsEditable = 0x0008;

// PANOSE family kinds and serif styles that decide the family.
constexpr std::uint8_t PanoseLatinText = 2;
constexpr std::uint8_t PanoseLatinHandWritten = 3;
constexpr std::uint8_t PanoseLatinDecorative = 4;
constexpr std::uint8_t PanoseLatinSymbol = 5;
constexpr std::uint8_t PanoseMonospaced = 9;  // proportion of Latin text

// The class is the high byte and the subclass the low one: 0x0805 gives 8, hence FF_SWISS. Classes
// not listed, 0 among them, give FF_DONTCARE.
std::uint8_t FamilyFromClass(int familyClass) {
  switch (familyClass >> 8) {
    case 1: case 2: case 3: case 4: case 5: case 7:  // serifs of every kind
      return FF_ROMAN;
    case 8:  // sans serif
      return FF_SWISS;
    case 10:  // scripts
      return FF_SCRIPT;
    case 9: case 12:  // ornamentals, symbolic
      return FF_DECORATIVE;
    default:
      return FF_DONTCARE;
  }
}

// Fixed pitch outranks the design, so a monospaced serif face is FF_MODERN. PANOSE is asked next,
// and the OS/2 class decides where PANOSE does not, as with serif styles 0 and 1.
std::uint8_t Family(const FaceInfo& face) {
  if (face.FixedPitch) return FF_MODERN;
  switch (face.Panose[0]) {
    case PanoseLatinText: {
      if (face.Panose[3] == PanoseMonospaced) return FF_MODERN;
      const std::uint8_t serif = face.Panose[1];
      if (serif >= 11 && serif <= 15) return FF_SWISS;  // sans serifs, flared, rounded
      if (serif >= 2 && serif <= 10) return FF_ROMAN;
      return FamilyFromClass(face.FamilyClass);
    }
    case PanoseLatinHandWritten:
      return FF_SCRIPT;
    case PanoseLatinDecorative:
    case PanoseLatinSymbol:
      return FF_DECORATIVE;
    default:
      return FamilyFromClass(face.FamilyClass);
  }
}

}  // namespace

// At 96 pixels per inch, height -16 gives an em of 16, and so does 0 (12 * 96 / 72). Height 20
// with ascent 900, descent 300 and 1000 units per em gives 20 * 1000 / 1200, about 16.67; the
// fraction is kept so that rounding happens only in the metrics. Without a usable cell the height
// is taken as the em.
double EmPixelsForHeight(const FaceInfo& face, int height, int pixelsPerInch) {
  if (height < 0) return -static_cast<double>(height);
  if (height == 0) return MulDiv(DefaultPointSize, pixelsPerInch, 72);
  const int cell = face.WinAscent + face.WinDescent;
  if (cell <= 0) return height;
  return static_cast<double>(height) * face.UnitsPerEm / cell;
}

int ScaleToPixels(const FaceInfo& face, double emPixels, double fontUnits) {
  return static_cast<int>(std::nearbyint(fontUnits * emPixels / face.UnitsPerEm));
}

// A proportional sans serif TrueType face gives 0x02 + 0x01 + 0x04 + 0x20 = 0x27.
std::uint8_t PitchAndFamily(const FaceInfo& face) {
  std::uint8_t bits = TMPF_VECTOR;
  if (!face.FixedPitch) bits |= TMPF_FIXED_PITCH;
  if (face.TrueTypeOutlines) bits |= TMPF_TRUETYPE;
  return static_cast<std::uint8_t>(bits | Family(face));
}

// The tests run from the least restrictive bit to the most: 0x000C gives 0, and 0x0006 gives
// EMBED_READ_ONLY.
std::uint32_t EmbeddingFlags(std::uint16_t os2FsType) {
  if (os2FsType & FsEditable) return 0;
  if (os2FsType & FsPreviewAndPrint) return EMBED_READ_ONLY;
  if (os2FsType & FsRestricted) return EMBED_NOT_ALLOWED;
  return 0;
}

TTextMetric MakeTextMetric(const FaceInfo& face, const FontSelection& selection) {
  const double em = selection.EmPixels;
  const auto scale = [&face, em](double units) { return ScaleToPixels(face, em, units); };
  TTextMetric tm;
  tm.tmAscent = scale(face.WinAscent);
  tm.tmDescent = scale(face.WinDescent);
  // The height adds the rounded parts so that it always equals ascent plus descent. At em 16 with
  // 1000 units, 905 and 212 give 14 + 3 = 17, while rounding their sum would give 18.
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max(0, tm.tmHeight - static_cast<int>(std::nearbyint(em)));
  // The line gap beyond what the Windows ascent and descent already hold.
  const int windowsCell = face.WinAscent + face.WinDescent;
  const int macCell = face.HheaAscender - face.HheaDescender;
  // A gap of 33 with a Windows cell 23 units taller than the hhea one leaves 10 units to scale; a
  // negative rest counts as 0.
  tm.tmExternalLeading = std::max(0, scale(face.HheaLineGap - (windowsCell - macCell)));
  // A thickened face grows by a pixel.
  const int thickening = selection.SimulatedBold ? 1 : 0;
  tm.tmAveCharWidth = scale(face.AvgCharWidth) + thickening;
  tm.tmMaxCharWidth = scale(face.AdvanceWidthMax) + thickening;
  tm.tmWeight = selection.SimulatedBold ? 700 : face.WeightClass;
  tm.tmItalic = selection.Italic || face.Italic ? TM_SET : 0;
  tm.tmUnderlined = selection.Underline ? TM_SET : 0;
  tm.tmStruckOut = selection.StrikeOut ? TM_SET : 0;
  tm.tmPitchAndFamily = PitchAndFamily(face);
  tm.tmCharSet = selection.Charset;
  return tm;
}

TOutlineTextMetric MakeOutlineTextMetric(const FaceInfo& face, const FontSelection& selection,
                                         const TTextMetric& textMetric) {
  const double em = selection.EmPixels;
  const auto scale = [&face, em](double units) { return ScaleToPixels(face, em, units); };
  TOutlineTextMetric otm;
  otm.otmTextMetrics = textMetric;
  otm.otmfsType = EmbeddingFlags(face.FsType);
  // Degrees become tenths: -12.0 is stored as -120.
  otm.otmItalicAngle = static_cast<int>(std::nearbyint(face.ItalicAngle * 10));
  otm.otmEMSquare = static_cast<unsigned>(face.UnitsPerEm);
  otm.otmAscent = scale(face.TypoAscender);
  // Keeps the font's sign, negative below the baseline, unlike tmDescent.
  otm.otmDescent = scale(face.TypoDescender);
  otm.otmLineGap = scale(face.TypoLineGap);
  otm.otmsCapEmHeight = scale(face.CapHeight);
  otm.otmsXHeight = scale(face.XHeight);
  // Font coordinates grow upwards, so the top comes from YMax and the bottom from YMin.
  otm.otmrcFontBox = {scale(face.XMin), scale(face.YMax), scale(face.XMax), scale(face.YMin)};
  otm.otmMacAscent = scale(face.HheaAscender);
  otm.otmMacDescent = scale(face.HheaDescender);
  otm.otmMacLineGap = scale(face.HheaLineGap);
  otm.otmusMinimumPPEM = static_cast<unsigned>(face.LowestRecPpem);
  otm.otmsStrikeoutSize = scale(face.StrikeoutSize);
  otm.otmsStrikeoutPosition = scale(face.StrikeoutPosition);
  otm.otmsUnderscoreSize = scale(face.UnderlineSize);
  otm.otmsUnderscorePosition = scale(face.UnderlinePosition);
  otm.otmpFamilyName = face.FamilyName;
  otm.otmpFaceName = face.FullName;
  otm.otmpStyleName = face.StyleName;
  otm.otmpFullName = face.UniqueName.empty() ? face.FullName : face.UniqueName;
  return otm;
}

}  // namespace platform
