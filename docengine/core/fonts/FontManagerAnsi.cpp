#include "docengine/core/fonts/FontManagerAnsi.h"

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <utility>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/Charsets.h"
#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// The charsets whose one-byte text the PDF font objects can encode.
constexpr platform::TFontCharset SupportedCharsets[] = {
    platform::ANSI_CHARSET,   platform::SYMBOL_CHARSET, platform::GREEK_CHARSET,
    platform::TURKISH_CHARSET, platform::HEBREW_CHARSET, platform::ARABIC_CHARSET,
    platform::BALTIC_CHARSET, platform::RUSSIAN_CHARSET, platform::EASTEUROPE_CHARSET,
};

bool IsSupportedCharset(platform::TFontCharset aCharset) {
  return std::find(std::begin(SupportedCharsets), std::end(SupportedCharsets), aCharset) !=
         std::end(SupportedCharsets);
}

}  // namespace

TFontManager_Ansi::TFontManager_Ansi(const platform::TFont& aFont, const TFontManagerSettings& aSettings,
                                     TFontManagerIdentity aIdentity)
    : TFontManager(aFont, aSettings, std::move(aIdentity)) {}

void TFontManager_Ansi::LoadMetrics() {
  LoadCommonMetrics(platform::TextCoding::Ansi);
  FCharset = TextMetrics().tmCharSet;
  if (FCharset == platform::DEFAULT_CHARSET) FCharset = DefaultAnsiCharset();
  if (!IsSupportedCharset(FCharset)) RaiseQuibError(TQuibMessage::FontCharsetNotSupported, WindowsFontName());
  if (FCharset == platform::SYMBOL_CHARSET) SetSymbolic();
  FCodePage = Bitmap().CodePage();
  if (FCodeRow == nullptr) {
    FCodeRow = &AddCodeRow(std::make_unique<TFontCodeRow_Ansi>(*this));
    if (Settings().LoadGlyphWidths) FCodeRow->LoadGlWidths();
  }
}

TFontCodeRow& TFontManager_Ansi::CodeRow() const {
  if (FCodeRow == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TFontManager_Ansi.CodeRow");
  return *FCodeRow;
}

std::string TFontManager_Ansi::EncodeText(std::u16string_view aText) const {
  std::string bytes;
  bytes.reserve(aText.size());
  for (std::size_t i = 0; i < aText.size(); ++i) {
    const std::string code = UnicodeToAnsi(aText.substr(i, 1), FCodePage);
    bytes += code.size() == 1 ? code[0] : '?';
  }
  return bytes;
}

TCharLocation TFontManager_Ansi::LocateChar(char32_t aChar) {
  // A character beyond U+FFFF is in no code page.
  const char16_t unit = aChar > 0xFFFF ? u'?' : static_cast<char16_t>(aChar);
  const std::string code = EncodeText(std::u16string_view(&unit, 1));
  return {CodeRow(), static_cast<std::uint8_t>(code[0])};
}

std::uint16_t TFontManager_Ansi::CodeOf(const TFontCodeRow& aRow, std::uint8_t aIndex) const {
  return static_cast<std::uint16_t>(aRow.StartCharNo() + aIndex);
}

void TFontManager_Ansi::RegisterCharacters_Ansi(std::string_view aText) {
  TFontCodeRow& row = CodeRow();
  for (const char byte : aText) row.SelectChar(static_cast<std::uint8_t>(byte));
}

void TFontManager_Ansi::RegisterAndEncode(std::u16string_view aText, std::string& aCodes) {
  const std::size_t start = aCodes.size();
  aCodes += EncodeText(aText);
  RegisterCharacters_Ansi(std::string_view(aCodes).substr(start));
}

int TFontManager_Ansi::PdfTextWidth(std::u16string_view aText, const TFontTextState& aState) {
  const TFontCodeRow& row = CodeRow();
  std::int64_t sum = 0;
  for (const char byte : EncodeText(aText)) sum += row.CharGlWidth(static_cast<std::uint8_t>(byte));
  return GlyphSumToUnits(sum, aText.size(), aState);
}

TScannedText TFontManager_Ansi::ScanText(std::u16string_view aText, bool aWantDirections,
                                         const TFontTextState& aState) {
  TFontCodeRow& row = CodeRow();
  row.LoadPxWidths(PxWidthFontSize(aState));
  const std::string bytes = EncodeText(aText);
  TScannedText scanned;
  scanned.CharTypes = ClassifyCharacters(aText);
  scanned.GlWidths.reserve(bytes.size());
  scanned.PxWidths.reserve(bytes.size());
  for (const char byte : bytes) {
    scanned.GlWidths.push_back(row.CharGlWidth(static_cast<std::uint8_t>(byte)));
    scanned.PxWidths.push_back(row.CharPxWidth(static_cast<std::uint8_t>(byte)));
  }
  if (aWantDirections) {
    try {
      scanned.Directions = RightToLeft(Bitmap().PlaceCharacters(bytes, platform::ReadingOrder::LeftToRight));
    } catch (const std::runtime_error&) {
      RaiseQuibError(TQuibMessage::InvalidWindowsCall, "GetCharacterPlacementA");
    }
  }
  return scanned;
}

}  // namespace quib
