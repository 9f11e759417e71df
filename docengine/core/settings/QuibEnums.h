#pragma once
// The document engine's enumerations. Their ordinals are stored as one byte
// in recorded documents, so values are only ever appended, never reordered.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace quib {

// The output of the concrete component: where its canvas sends the document.
enum class TOutputChannel : std::uint8_t { chNone, chDisplay, chPrinter, chPDF, chImage, chTIFF };

// The document unit in which every coordinate and size is given.
enum class TLengthUnit : std::uint8_t {
  luTenth,          // tenth of a millimetre
  luPoint,          // 1/72 inch
  luHundredthInch,  // 1/100 inch
  luTwip,           // 1/1440 inch
};

enum class TPDFVersion : std::uint8_t { vsPDF13, vsPDF14, vsPDF15, vsPDF16, vsPDF17 };

enum class TCompressionPolicy : std::uint8_t { cpNormal, cpHigh, cpFast };

enum class TTextEncoding : std::uint8_t { tcAnsi, tcUnicode };

// How images are compressed in the PDF file (the older, deprecated setting).
enum class TPdfCompressMode : std::uint8_t { cpNone, cpZlib, cpJpeg };

enum class TPageNumberFormat : std::uint8_t {
  pf1,
  pf01,
  pf001,
  pf0001,
  pfUpcaseLetters,
  pfLowcaseLetters,
  pfUpcaseRoman,
  pfLowcaseRoman,
};

// The counters a page counter shows.
enum class TPageCounter : std::uint8_t {
  pgNone,
  pgPageNumber,
  pgPageCount,
  pgPageNumberInChapter,
  pgPageCountInChapter,
  pgChapterNumber,
  pgChapterCount,
  pgFrontNumber,
  pgFrontCount,
  pgFrontNumberInChapter,
  pgFrontCountInChapter,
};

// The side panel a PDF viewer opens with.
enum class TViewerExplorerLayout : std::uint8_t { exNone, exBookmarks, exThumbnails, exAttachments, exLayers };

enum class TDisplayFitMode : std::uint8_t { ftDefault, ftWidth, ftHeight, ftPage, ftActualSize };

enum class TViewerPageLayout : std::uint8_t {
  pgSinglePage,
  pgSinglePageContinuous,
  pgDoublePageLeft,
  pgDoublePageLeftContinuous,
  pgDoublePageRight,
  pgDoublePageRightContinuous,
};

enum class TViewerShowMode : std::uint8_t { shNormal, shFullScreen, shSlideShow };

// One viewer preference; its ordinal is its bit in TViewerPreferences.
enum class TViewerPreference : std::uint8_t {
  pfHideMenu,
  pfHideToolbar,
  pfHideScrollbars,
  pfDisplayTitle,
  pfCenterWindow,
  pfHideDefaultPrintScaling,
  pfDuplex,
  pfPickTrayByPaperSize,
};

// A set of viewer preferences, stored as one byte (bit n = preference n).
class TViewerPreferences {
 public:
  constexpr TViewerPreferences() = default;
  constexpr TViewerPreferences(std::initializer_list<TViewerPreference> preferences) {
    for (const auto preference : preferences) FBits |= Bit(preference);
  }
  static constexpr TViewerPreferences FromByte(std::uint8_t bits) {
    TViewerPreferences result;
    result.FBits = bits;
    return result;
  }

  constexpr std::uint8_t ToByte() const { return FBits; }
  constexpr bool Contains(TViewerPreference preference) const { return (FBits & Bit(preference)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr void Include(TViewerPreference preference) { FBits |= Bit(preference); }
  constexpr void Exclude(TViewerPreference preference) { FBits &= static_cast<std::uint8_t>(~Bit(preference)); }

  friend constexpr bool operator==(TViewerPreferences, TViewerPreferences) = default;

 private:
  static constexpr std::uint8_t Bit(TViewerPreference preference) {
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(preference));
  }
  std::uint8_t FBits = 0;
};

enum class TPrinterOrientation : std::uint8_t { poPortrait, poLandscape };

enum class TEncryptionAlgorithm : std::uint8_t { enNone, enRC40, enRC128, enAES128, enPublicKey };

// "PDF-1.3" ... "PDF-1.7", as messages name the versions.
inline constexpr std::array<std::string_view, 5> PdfVersionNames = {"PDF-1.3", "PDF-1.4", "PDF-1.5",
                                                                    "PDF-1.6", "PDF-1.7"};

// Empty for a value outside the enumeration (a damaged stored byte).
constexpr std::string_view PdfVersionName(TPDFVersion version) {
  const auto index = static_cast<std::size_t>(version);
  return index < PdfVersionNames.size() ? PdfVersionNames[index] : std::string_view{};
}

// "cpNone", "cpZlib", "cpJpeg", as warnings name a stored image compression.
inline constexpr std::array<std::string_view, 3> PdfCompressModeNames = {"cpNone", "cpZlib", "cpJpeg"};

constexpr std::string_view PdfCompressModeName(TPdfCompressMode mode) {
  const auto index = static_cast<std::size_t>(mode);
  return index < PdfCompressModeNames.size() ? PdfCompressModeNames[index] : std::string_view{};
}

}  // namespace quib
