/*
 * Encodes and measures UTF-16 text for a font written in one-byte codes. ByteOf decides for each
 * code unit whether the code page has it, and PdfTextWidth, ScanText and FontRuns split on that
 * answer, handing the other characters to the wide manager while there is a source. LoadMetrics
 * has to run before text is measured or registered, since it settles the code page and makes the
 * single code row that CodeRow hands out. Registering text marks its bytes used in that row.
 */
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
  // The default charset is not in the supported list, so it is replaced by a concrete one before
  // the check; the other way round such a font would be refused.
  if (FCharset == platform::DEFAULT_CHARSET) FCharset = DefaultAnsiCharset();
  if (!IsSupportedCharset(FCharset)) RaiseQuibError(TQuibMessage::FontCharsetNotSupported, WindowsFontName());
  if (FCharset == platform::SYMBOL_CHARSET) SetSymbolic();
  FCodePage = Bitmap().CodePage();
  // The base class owns the row and FCodeRow only points to it. The test keeps a second call from
  // adding another row, which would leave the used marks behind in the first.
  if (FCodeRow == nullptr) {
    FCodeRow = &AddCodeRow(std::make_unique<TFontCodeRow_Ansi>(*this));
    if (Settings().LoadGlyphWidths) FCodeRow->LoadGlWidths();
  }
}

TFontCodeRow& TFontManager_Ansi::CodeRow() const {
  if (FCodeRow == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TFontManager_Ansi.CodeRow");
  return *FCodeRow;
}

std::optional<std::uint8_t> TFontManager_Ansi::ByteOf(char16_t aUnit) const {
  return UnicodeUnitToAnsiByte(aUnit, FCodePage);
}

std::string TFontManager_Ansi::EncodeText(std::u16string_view aText) const {
  std::string bytes;
  bytes.reserve(aText.size());
  for (const char16_t unit : aText) bytes += static_cast<char>(ByteOf(unit).value_or('?'));
  return bytes;
}

void TFontManager_Ansi::SetWideSource(TWideSource aSource) {
  FWideSource = std::move(aSource);
  // The manager got from the former source goes too, so that after a nullptr source WideManager
  // answers nullptr.
  FWide.reset();
}

std::shared_ptr<TFontManager> TFontManager_Ansi::WideManager() {
  // The answer is kept, so the source is asked once. If it raises, nothing is kept and the next
  // call asks again.
  if (FWide == nullptr && FWideSource) FWide = FWideSource();
  return FWide;
}

bool TFontManager_Ansi::GoesWide(std::u16string_view aText, std::size_t aAt) const {
  return FWideSource && !ByteOf(aText[aAt]).has_value();
}

TCharLocation TFontManager_Ansi::LocateChar(char32_t aChar) {
  // A character beyond U+FFFF is in no code page.
  const char16_t unit = aChar > 0xFFFF ? u'?' : static_cast<char16_t>(aChar);
  // One unit always encodes to one byte, so code[0] exists. The wide manager is not consulted
  // here: a character the code page lacks is located as "?".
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
  // aCodes may already hold the codes of earlier text; only the bytes appended from here on are
  // marked. The view is taken after the append, which may move the string's buffer.
  const std::size_t start = aCodes.size();
  aCodes += EncodeText(aText);
  RegisterCharacters_Ansi(std::string_view(aCodes).substr(start));
}

// Cuts the text where the answer of GoesWide changes. In code page 1252 with a source, "ab", two
// Cyrillic letters and "c" give three runs: this manager, the wide one, this one. This manager
// must be held by a shared_ptr, as shared_from_this needs.
std::vector<TFontRun> TFontManager_Ansi::FontRuns(std::u16string_view aText) {
  std::vector<TFontRun> runs;
  std::size_t start = 0;
  bool wide = false;
  for (std::size_t at = 0; at < aText.size();) {
    const bool goesWide = GoesWide(aText, at);
    // Without the test of at against start, text opening with a wide character would begin with an
    // empty run, because wide starts out false.
    if (at > start && goesWide != wide) {
      runs.push_back({wide ? WideManager() : shared_from_this(), aText.substr(start, at - start)});
      start = at;
    }
    wide = goesWide;
    // A surrogate pair is passed in one step, so no run ends between its halves.
    at += goesWide ? CharacterAt(aText, at).Units : 1;
  }
  if (start < aText.size()) runs.push_back({wide ? WideManager() : shared_from_this(), aText.substr(start)});
  return runs;
}

int TFontManager_Ansi::PdfTextWidth(std::u16string_view aText, const TFontTextState& aState) {
  const TFontCodeRow& row = CodeRow();
  std::int64_t sum = 0;
  std::size_t count = 0;
  // count goes up once a character, not once a unit: a pair sent to the wide manager counts one,
  // but without a source its halves count as two "?".
  for (std::size_t at = 0; at < aText.size(); ++count) {
    const std::optional<std::uint8_t> byte = ByteOf(aText[at]);
    if (!byte && FWideSource) {
      const TTextCharacter character = CharacterAt(aText, at);
      const TCharLocation location = WideManager()->LocateChar(character.Code);
      sum += location.Row.CharGlWidth(location.Index);
      at += character.Units;
    } else {
      sum += row.CharGlWidth(byte.value_or('?'));
      ++at;
    }
  }
  return GlyphSumToUnits(sum, count, aState);
}

TScannedText TFontManager_Ansi::ScanText(std::u16string_view aText, bool aWantDirections,
                                         const TFontTextState& aState) {
  TFontCodeRow& row = CodeRow();
  const std::uint16_t size = PxWidthFontSize(aState);
  row.LoadPxWidths(size);
  TScannedText scanned;
  scanned.CharTypes = ClassifyCharacters(aText);
  scanned.GlWidths.reserve(aText.size());
  scanned.PxWidths.reserve(aText.size());
  std::string bytes;
  bytes.reserve(aText.size());
  bool anyWide = false;
  for (std::size_t at = 0; at < aText.size();) {
    const std::optional<std::uint8_t> byte = ByteOf(aText[at]);
    if (!byte && FWideSource) {
      anyWide = true;
      const TTextCharacter character = CharacterAt(aText, at);
      const TCharLocation location = WideManager()->LocateChar(character.Code);
      // The wide row gets its pixel widths at the same size as this font's row, before CharPxWidth
      // reads them, so both kinds of width can stand in one list.
      location.Row.LoadPxWidths(size);
      scanned.GlWidths.push_back(location.Row.CharGlWidth(location.Index));
      scanned.PxWidths.push_back(location.Row.CharPxWidth(location.Index));
      // Keeps bytes in step with the units; once anyWide is set, the placement below reads aText
      // instead.
      bytes += '?';
      // The second half of a pair adds nothing of its own.
      for (std::size_t unit = 1; unit < character.Units; ++unit) {
        scanned.GlWidths.push_back(0);
        scanned.PxWidths.push_back(0);
        bytes += '?';
      }
      at += character.Units;
    } else {
      const std::uint8_t code = byte.value_or('?');
      scanned.GlWidths.push_back(row.CharGlWidth(code));
      scanned.PxWidths.push_back(row.CharPxWidth(code));
      bytes += static_cast<char>(code);
      ++at;
    }
  }
  if (aWantDirections) {
    // Characters beyond the code page are placed as the text holds them.
    try {
      scanned.Directions =
          RightToLeft(anyWide ? Bitmap().PlaceCharacters(aText, platform::ReadingOrder::LeftToRight)
                              : Bitmap().PlaceCharacters(bytes, platform::ReadingOrder::LeftToRight));
    } catch (const std::runtime_error&) {
      RaiseQuibError(TQuibMessage::InvalidWindowsCall,
                     anyWide ? "GetCharacterPlacementW" : "GetCharacterPlacementA");
    }
  }
  return scanned;
}

}  // namespace quib
