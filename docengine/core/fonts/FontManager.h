#pragma once
// TFontManager: one font of a document in one style. It measures the font
// on a measuring bitmap of its own (metrics at size 1000, so that a value
// in points is one in glyph units), keeps a code row for every block of
// 256 character codes it meets, answers the PDF width of a text and the
// line breaker's classes, widths and directions of its characters, and
// gives the TrueType subsetter the font's data and used characters.
//
// The page canvas owns its managers, one per font key, through a
// TFontManagerList; styles and content objects hold them weakly. The kind
// follows the document's text encoding: TFontManager_Ansi for one-byte
// codes in the code page of the font's charset, TFontManager_Unicode for
// UTF-16 code units. Only TrueType fonts are measured.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "docengine/core/text/CharTypes.h"
#include "docengine/core/fonts/FontCodeRow.h"
#include "docengine/core/settings/QuibEnums.h"
#include "docengine/core/fonts/SubsetFontManager.h"
#include "platform/fonts/FontDeviceContext.h"
#include "platform/graphics/GraphicObjects.h"
#include "platform/text/Utf16.h"

namespace quib {

class TFontManager_Ansi;
class TFontManager_Unicode;

// What a manager takes from the canvas that makes it; fixed for a document.
struct TFontManagerSettings {
  // The component's text encoding: the kind of manager.
  TTextEncoding TextEncoding = TTextEncoding::tcAnsi;
  // The component's EmbedFonts: subset tags and the embedding check.
  bool EmbedFonts = false;
  // The canvas is the PDF canvas or the component synchronizes its
  // channels: PDF widths are loaded as soon as a row appears.
  bool LoadGlyphWidths = false;
  // The canvas writes PDF. The characters an Ansi font's code page lacks
  // are written there in a composite font of the same face, which is
  // embedded whatever EmbedFonts says (see TFontManager_Ansi::WideManager).
  bool WritesPdf = false;
  // Resolution of the canvas's working bitmap, which the measuring bitmap
  // shares, so that pixel widths compare with the line breaker's.
  int PixelsPerInch = platform::FontDeviceContext::DefaultPixelsPerInch;
  // The canvas's symbolic fonts (names compared without regard to case).
  std::vector<std::string> SymbolicFonts{"Symbol", "Wingdings", "Webdings"};
};

// The canvas style a text is measured in.
struct TFontTextState {
  int FontSize = 10;          // points; its magnitude counts
  int CharacterSpacing = 0;   // document units after every character but the last
  TLengthUnit LengthUnit = TLengthUnit::luTenth;
};

// Where a manager stands in its canvas's list, given when it is made.
struct TFontManagerIdentity {
  std::string Key;                 // TFontManager::MakeFontManagerKey
  int Index = 0;                   // position in the list, in order of creation
  std::string PostScriptFontName;  // with its subset tag when fonts are embedded
};

// One entry per UTF-16 code unit of the scanned text.
struct TScannedText {
  std::vector<bool> Directions;  // runs right to left; empty unless asked for
  std::vector<TCharType> CharTypes;
  std::vector<int> GlWidths;  // glyph units
  std::vector<int> PxWidths;  // pixels of the measuring bitmap at the text's size
};

struct TCharLocation {
  TFontCodeRow& Row;
  std::uint8_t Index;
};

// One character of a UTF-16 text and the code units it takes: a surrogate
// pair is one character beyond U+FFFF; a surrogate without its partner is
// no character and stands for U+FFFD, the replacement character.
struct TTextCharacter {
  char32_t Code;
  std::size_t Units;
};
inline TTextCharacter CharacterAt(std::u16string_view aText, std::size_t aAt) {
  const platform::Utf16Character character = platform::Utf16CharacterAt(aText, aAt);
  return {platform::IsSurrogate(character.Code) ? U'\uFFFD' : character.Code, character.Units};
}
// The number of characters of the text, counted as CharacterAt does.
std::size_t CharacterCount(std::u16string_view aText);

// A part of a text that one font draws.
struct TFontRun {
  std::shared_ptr<TFontManager> Manager;
  std::u16string_view Text;
};

class TFontManager : public TSubsetFontManager, public std::enable_shared_from_this<TFontManager> {
 public:
  // A manager of the kind aSettings.TextEncoding asks for, measured
  // (LoadMetrics). "053" for a font that is not TrueType, "004" for one
  // that forbids embedding while fonts are embedded, "013" for an Ansi font
  // whose charset has no one-byte encoding here (the canvas aborts the
  // document with it).
  static std::shared_ptr<TFontManager> Create(const platform::TFont& aFont, const TFontManagerSettings& aSettings,
                                              TFontManagerIdentity aIdentity);

  ~TFontManager() override;
  TFontManager(const TFontManager&) = delete;
  TFontManager& operator=(const TFontManager&) = delete;

  // ---- Names -------------------------------------------------------------
  // The font's name, as the list of screen fonts writes it when it is there
  // (letter case ignored), then ",BoldItalic", ",Bold" or ",Italic".
  static std::string MakeStyledFontName(const platform::TFont& aFont, std::span<const std::string> aScreenFonts);
  // The styled name; for one-byte codes also the charset (the default one
  // standing for the system's), since the charset decides which character
  // a byte is. Fonts that differ only in size, colour or underline, and
  // Unicode fonts that differ in charset, share a key.
  static std::string MakeFontManagerKey(const platform::TFont& aFont, TTextEncoding aEncoding,
                                        std::span<const std::string> aScreenFonts);
  // Every blank becomes #20, for a PDF name.
  static std::string EscapeFontName(std::string_view aName);

  // ---- Operations --------------------------------------------------------
  virtual void LoadMetrics() = 0;
  // The row and index of a character's code; a Unicode manager makes the
  // row when it is missing.
  virtual TCharLocation LocateChar(char32_t aChar) = 0;
  // The width of the text in document units from the glyph widths, with
  // the character spacing between its characters; rows whose glyph widths
  // were never loaded count 0.
  virtual int PdfTextWidth(std::u16string_view aText, const TFontTextState& aState) = 0;
  // Classes, glyph widths and pixel widths of the characters for the line
  // breaker and, when asked, which of them run right to left. The widths
  // of a surrogate pair are its first unit's; its second unit's are 0.
  virtual TScannedText ScanText(std::u16string_view aText, bool aWantDirections, const TFontTextState& aState) = 0;
  // Marks every character of the text used.
  void RegisterCharacters(std::u16string_view aText);
  // Marks every character of the text used and appends the text's codes to
  // aCodes as a text run writes them: one byte per character in the code
  // page of the font's charset, or two bytes per character, high byte first.
  virtual void RegisterAndEncode(std::u16string_view aText, std::string& aCodes) = 0;
  // The text in the parts each font draws, in order, none empty: the whole
  // text in this manager, but in an Ansi manager the characters its code
  // page lacks go to its wide manager. A text run writes each part's codes
  // (RegisterAndEncode of its manager) in its manager's font.
  virtual std::vector<TFontRun> FontRuns(std::u16string_view aText);
  // The manager as its own kind, for the writers that treat the kinds
  // apart (the font objects of a PDF file).
  using TKind = std::variant<TFontManager_Ansi*, TFontManager_Unicode*>;
  virtual TKind Kind() = 0;
  // The code in the font's text of the character at aIndex of aRow, which
  // the font objects map to its glyph and its character.
  virtual std::uint16_t CodeOf(const TFontCodeRow& aRow, std::uint8_t aIndex) const = 0;
  // Before the font objects are written: every row selects all it covers
  // when MustSelectAll, then computes its selection.
  void ComputeSelections();

  // ---- Properties --------------------------------------------------------
  double Ascent() const { return FAscent; }  // points per point of size
  std::uint32_t AverageCharWidth() const { return FAverageCharWidth; }  // glyph units
  platform::FontDeviceContext& Bitmap() { return FBitmap; }
  const platform::FontDeviceContext& Bitmap() const { return FBitmap; }
  const std::string& FontManagerKey() const { return FFontManagerKey; }
  bool MustSelectAll() const { return FMustSelectAll; }
  void SetMustSelectAll(bool aValue) { FMustSelectAll = aValue; }
  const std::string& PdfFontName() const { return FPdfFontName; }  // "/F" + index
  int PdfObjNo() const { return FPdfObjNo; }  // 0 until the font dictionary is written
  void SetPdfObjNo(int aObjNo) { FPdfObjNo = aObjNo; }
  // Bytes in the system's Ansi code page, with the subset tag when fonts
  // are embedded.
  const std::string& PostScriptFontName() const { return FPostScriptFontName; }
  double StrikeOutOffset() const { return FStrikeOutOffset; }
  double StrikeOutThickness() const { return FStrikeOutThickness; }
  bool Symbolic() const { return FSymbolic; }
  double UnderlineOffset() const { return FUnderlineOffset; }
  double UnderlineThickness() const { return FUnderlineThickness; }
  const std::string& WindowsFontName() const { return FWindowsFontName; }
  bool EmbedFonts() const { return FSettings.EmbedFonts; }
  // The metrics at size 1000: the one-byte ones for an Ansi manager, the
  // wide ones for a Unicode manager.
  const platform::TTextMetric& TextMetrics() const { return FTextMetrics; }
  const platform::TOutlineTextMetric& OutlineTextMetrics() const { return FOutlineTextMetrics; }

  // An advance in the font program's units in glyph units, to the nearest
  // one: the widths a PDF reader finds in the embedded font.
  int DesignToGlyphUnits(int aFontUnits) const;
  // The width of glyph 0, the font's .notdef, in glyph units.
  int NotdefWidth() const { return DesignToGlyphUnits(FBitmap.Face().AdvanceInFontUnits(0)); }
  // Pixels of the measuring bitmap in points.
  double PixelToPoint(double aPixels) const;
  // The measuring bitmap's font at aSize points.
  void SetBitmapFontSize(int aSize);

  // ---- The subsetter's view ----------------------------------------------
  std::optional<std::size_t> FontDataSize(std::uint32_t aTag) const override;
  std::optional<std::size_t> ReadFontData(std::uint32_t aTag, std::size_t aOffset,
                                          std::span<std::byte> aBuffer) const override;
  std::shared_ptr<const std::vector<std::byte>> FontTableBytes(std::uint32_t aTag) const override {
    return FBitmap.FontTableBytes(aTag);
  }
  // The rows in identifier order.
  int CodeRowCount() const override { return static_cast<int>(FCodeRows.size()); }
  TFontCodeRow& CodeRows(int aIndex) override;
  const TFontCodeRow& CodeRows(int aIndex) const;
  bool SymbolCmap() const override { return FBitmap.Face().Info().SymbolEncoded; }

 protected:
  TFontManager(const platform::TFont& aFont, const TFontManagerSettings& aSettings, TFontManagerIdentity aIdentity);

  // Text and outline metrics at size 1000 and what is read from them.
  void LoadCommonMetrics(platform::TextCoding aCoding);
  // Enters the row before the first row with a greater identifier.
  TFontCodeRow& AddCodeRow(std::unique_ptr<TFontCodeRow> aRow);
  // The row of the identifier; nullptr when there is none yet. Text keeps
  // to a few rows, so the row found last is asked first.
  TFontCodeRow* FindCodeRow(std::uint32_t aCodeRowID) const;
  const TFontManagerSettings& Settings() const { return FSettings; }
  void SetSymbolic() { FSymbolic = true; }

  // The size pixel widths are read at for a text state.
  static std::uint16_t PxWidthFontSize(const TFontTextState& aState);
  // A sum of glyph widths of aLength characters in document units.
  static int GlyphSumToUnits(std::int64_t aGlyphSum, std::size_t aLength, const TFontTextState& aState);
  // Right to left: Hebrew and Arabic letters and local numbers.
  static std::vector<bool> RightToLeft(const platform::CharacterPlacement& aPlacement);

 private:
  double FAscent = 0;
  std::uint32_t FAverageCharWidth = 0;
  platform::FontDeviceContext FBitmap;
  std::vector<std::unique_ptr<TFontCodeRow>> FCodeRows;
  mutable TFontCodeRow* FLastRowFound = nullptr;
  std::string FFontManagerKey;
  bool FMustSelectAll = false;
  std::string FPdfFontName;
  int FPdfObjNo = 0;
  std::string FPostScriptFontName;
  double FStrikeOutOffset = 0;
  double FStrikeOutThickness = 0;
  bool FSymbolic = false;
  double FUnderlineOffset = 0;
  double FUnderlineThickness = 0;
  std::string FWindowsFontName;

  TFontManagerSettings FSettings;
  platform::TFont FFont;  // the font measured, at FBitmapFontSize
  int FBitmapFontSize = 0;
  platform::TTextMetric FTextMetrics;
  platform::TOutlineTextMetric FOutlineTextMetrics;
};

}  // namespace quib
