/*
 * Measures text and writes it in two-byte codes, reaching its characters through rows that
 * LocateChar makes on demand. Measuring gives out no codes: a character beyond U+FFFF gets one
 * through TextCode, when text is registered or when GiveUsedCharactersCodes runs. The codes stay
 * in one map and never change once given, so CodeOf agrees with the text already written, but it
 * has to be asked after the code was given.
 */
#include "docengine/core/fonts/FontManagerUnicode.h"

#include <memory>
#include <stdexcept>
#include <utility>

#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// The codes characters beyond U+FFFF take: the surrogates.
constexpr std::uint16_t FirstSupplementaryCode = 0xD800;
constexpr std::uint16_t LastSupplementaryCode = 0xDFFF;
constexpr std::uint16_t ReplacementCode = 0xFFFD;

}  // namespace

TFontManager_Unicode::TFontManager_Unicode(const platform::TFont& aFont, const TFontManagerSettings& aSettings,
                                           TFontManagerIdentity aIdentity)
    : TFontManager(aFont, aSettings, std::move(aIdentity)) {}

// No row is made here; a font without text has none.
void TFontManager_Unicode::LoadMetrics() { LoadCommonMetrics(platform::TextCoding::Unicode); }

TCharLocation TFontManager_Unicode::LocateChar(char32_t aChar) {
  // Beyond the last character there is no block; it shows as U+FFFD.
  if (aChar > 0x10FFFF) aChar = U'\uFFFD';
  // The block number is the character without its low byte: U+1F600 is index 0x00 in row 0x1F6.
  const std::uint32_t id = aChar >> 8;
  TFontCodeRow* row = FindCodeRow(id);
  if (row == nullptr) {
    row = &AddCodeRow(std::make_unique<TFontCodeRow_Unicode>(*this, id));
    if (Settings().LoadGlyphWidths) row->LoadGlWidths();
  }
  return {*row, static_cast<std::uint8_t>(aChar & 0xFF)};
}

int TFontManager_Unicode::PdfTextWidth(std::u16string_view aText, const TFontTextState& aState) {
  std::int64_t sum = 0;
  std::size_t count = 0;
  // A surrogate pair is one character to count, though it takes two units.
  for (std::size_t at = 0; at < aText.size(); ++count) {
    const TTextCharacter character = CharacterAt(aText, at);
    const TCharLocation location = LocateChar(character.Code);
    sum += location.Row.CharGlWidth(location.Index);
    at += character.Units;
  }
  return GlyphSumToUnits(sum, count, aState);
}

TScannedText TFontManager_Unicode::ScanText(std::u16string_view aText, bool aWantDirections,
                                            const TFontTextState& aState) {
  const std::uint16_t size = PxWidthFontSize(aState);
  TScannedText scanned;
  scanned.CharTypes = ClassifyCharacters(aText);
  scanned.GlWidths.reserve(aText.size());
  scanned.PxWidths.reserve(aText.size());
  for (std::size_t at = 0; at < aText.size();) {
    const TTextCharacter character = CharacterAt(aText, at);
    const TCharLocation location = LocateChar(character.Code);
    // The row may have been made a line earlier, so its pixel widths are requested for each
    // character before one is read.
    location.Row.LoadPxWidths(size);
    scanned.GlWidths.push_back(location.Row.CharGlWidth(location.Index));
    scanned.PxWidths.push_back(location.Row.CharPxWidth(location.Index));
    // The second half of a pair adds nothing of its own.
    for (std::size_t unit = 1; unit < character.Units; ++unit) {
      scanned.GlWidths.push_back(0);
      scanned.PxWidths.push_back(0);
    }
    at += character.Units;
  }
  if (aWantDirections) {
    try {
      scanned.Directions = RightToLeft(Bitmap().PlaceCharacters(aText, platform::ReadingOrder::LeftToRight));
    } catch (const std::runtime_error&) {
      RaiseQuibError(TQuibMessage::InvalidWindowsCall, "GetCharacterPlacementW");
    }
  }
  return scanned;
}

std::uint16_t TFontManager_Unicode::SupplementaryCode(char32_t aCharacter) {
  const auto found = FSupplementaryCodes.find(aCharacter);
  if (found != FSupplementaryCodes.end()) return found->second;
  // Nothing is ever removed from the map, so its size is the next free place: the first character
  // gets 0xD800, the second 0xD801.
  const std::size_t given = FSupplementaryCodes.size();
  // The difference is 2,047, so places 0 to 2,047 are given. A character that comes later is not
  // entered, and CodeOf then answers U+FFFD for it as well.
  if (given > std::size_t{LastSupplementaryCode - FirstSupplementaryCode}) return ReplacementCode;
  const auto code = static_cast<std::uint16_t>(FirstSupplementaryCode + given);
  FSupplementaryCodes.emplace(aCharacter, code);
  return code;
}

void TFontManager_Unicode::RegisterAndEncode(std::u16string_view aText, std::string& aCodes) {
  // At most two bytes for every code unit; the text keeps to a block or
  // two, so the row of the last character is tried first.
  const std::size_t start = aCodes.size();
  aCodes.resize(start + 2 * aText.size());
  std::size_t out = start;
  TFontCodeRow* row = nullptr;
  for (std::size_t at = 0; at < aText.size();) {
    const TTextCharacter character = CharacterAt(aText, at);
    if (row == nullptr || row->CodeRowID() != character.Code >> 8) row = &LocateChar(character.Code).Row;
    row->SelectChar(static_cast<std::uint8_t>(character.Code & 0xFF));
    const std::uint16_t code = TextCode(character.Code);
    aCodes[out++] = static_cast<char>(code >> 8);
    aCodes[out++] = static_cast<char>(code & 0xFF);
    at += character.Units;
  }
  // A pair reserved four bytes but wrote two, and the surplus is cut off. "A" with U+1F600 as the
  // first supplementary character reserves six and keeps four: 00 41 D8 00.
  aCodes.resize(out);
}

std::uint16_t TFontManager_Unicode::CodeOf(const TFontCodeRow& aRow, std::uint8_t aIndex) const {
  const char32_t character = aRow.StartCharNo() + aIndex;
  if (character <= 0xFFFF) return static_cast<std::uint16_t>(character);
  // Only looks the code up; being const, it cannot give one.
  const auto found = FSupplementaryCodes.find(character);
  return found != FSupplementaryCodes.end() ? found->second : ReplacementCode;
}

void TFontManager_Unicode::GiveUsedCharactersCodes() {
  for (int r = 0; r < CodeRowCount(); ++r) {
    const TFontCodeRow& row = CodeRows(r);
    // Characters up to U+FFFF are their own codes, so their rows need no entry in the map.
    if (row.StartCharNo() <= 0xFFFF || row.SelectedCharCount() == 0) continue;
    // The counter is an int because the last index can be 255, where a one-byte counter would wrap
    // to 0 and never end the loop.
    for (int index = row.FirstSelectedCharIndex(); index <= row.LastSelectedCharIndex(); ++index) {
      // Called for the entry it makes; a character that already has a code keeps it.
      if (row.CharSelected(static_cast<std::uint8_t>(index))) TextCode(row.StartCharNo() + static_cast<char32_t>(index));
    }
  }
}

}  // namespace quib
