/*
 * Converts whole texts between UTF-8 and UTF-16, one character at a time. Decoding takes the
 * length from the lead byte, gathers six bits from each continuation byte, checks the value and
 * passes it to AppendUtf16. Neither direction reports bad input: it turns into U+FFFD and the
 * conversion goes on.
 */
#include "platform/text/Utf8.h"

#include "platform/text/Utf16.h"

namespace platform {
namespace {

// The length of the sequence a lead byte starts and the bits it carries;
// length 0 for a byte no well-formed sequence starts with.
struct Utf8Lead {
  std::size_t Length = 0;
  char32_t Bits = 0;
};

// C0 and C1 could only start overlong forms, and F5 and up would pass U+10FFFF, so both get length
// 0, as continuation bytes do.
constexpr Utf8Lead LeadOf(unsigned char lead) {
  if (lead < 0x80) return {1, lead};
  if (lead >= 0xC2 && lead <= 0xDF) return {2, static_cast<char32_t>(lead & 0x1F)};
  if (lead >= 0xE0 && lead <= 0xEF) return {3, static_cast<char32_t>(lead & 0x0F)};
  if (lead >= 0xF0 && lead <= 0xF4) return {4, static_cast<char32_t>(lead & 0x07)};
  return {};
}

}  // namespace

void AppendUtf8(std::string& out, char32_t character) {
  const char32_t c = character;
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    // U+20AC splits into 2, 0x02 and 0x2C, giving E2 82 AC.
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const Utf16Character character = Utf16CharacterAt(text, at);
    AppendUtf8(out, IsSurrogate(character.Code) ? ReplacementCharacter : character.Code);
    at += character.Units;
  }
  return out;
}

std::u16string Utf8ToUtf16(std::string_view text) {
  // The smallest value of each sequence length: anything below is overlong.
  constexpr char32_t Smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  std::u16string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    const Utf8Lead lead = LeadOf(static_cast<unsigned char>(text[at]));
    char32_t c = lead.Bits;
    // The length is checked before the loop, which would otherwise read past the end on a cut
    // sequence.
    bool valid = lead.Length > 0 && at + lead.Length <= text.size();
    for (std::size_t k = 1; valid && k < lead.Length; ++k) {
      valid = IsUtf8Continuation(text[at + k]);
      c = c << 6 | (static_cast<unsigned char>(text[at + k]) & 0x3F);
    }
    // Catches what the byte patterns let through: E0 80 80 gives 0, ED A0 80 gives 0xD800 and F4
    // 90 80 80 gives 0x110000.
    valid = valid && c >= Smallest[lead.Length] && c <= 0x10FFFF && !IsSurrogate(c);
    if (!valid) {
      out += static_cast<char16_t>(ReplacementCharacter);
      // Stepping one byte, not the announced length, keeps a good character after a broken
      // sequence: E2 82 41 gives two U+FFFD, then "A".
      ++at;
      continue;
    }
    AppendUtf16(out, c);
    at += lead.Length;
  }
  return out;
}

}  // namespace platform
