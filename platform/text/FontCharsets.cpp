/*
 * Maps font charsets to code pages and back, and tests a font's code-page range bits for a
 * charset. The lookups all search one constant table from its start and keep no state. Charsets
 * without a code page of their own take the caller's Ansi code page.
 */
#include "platform/text/FontCharsets.h"

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

struct CharsetEntry {
  TFontCharset Charset;
  int CodePage;  // 0: the system's Ansi code page
  int RangeBit;  // bit of the OS/2 code-page range (0-63); -1 when none
};

constexpr CharsetEntry Charsets[] = {
    {ANSI_CHARSET, 1252, 0},
    {DEFAULT_CHARSET, 0, -1},
    {SYMBOL_CHARSET, 0, 31},
    {MAC_CHARSET, 10000, -1},
    {SHIFTJIS_CHARSET, 932, 17},
    {HANGEUL_CHARSET, 949, 19},
    {JOHAB_CHARSET, 1361, 21},
    {GB2312_CHARSET, 936, 18},
    {CHINESEBIG5_CHARSET, 950, 20},
    {GREEK_CHARSET, 1253, 3},
    {TURKISH_CHARSET, 1254, 4},
    {VIETNAMESE_CHARSET, 1258, 8},
    {HEBREW_CHARSET, 1255, 5},
    {ARABIC_CHARSET, 1256, 6},
    {BALTIC_CHARSET, 1257, 7},
    {RUSSIAN_CHARSET, 1251, 2},
    {THAI_CHARSET, 874, 16},
    {EASTEUROPE_CHARSET, 1250, 1},
    {OEM_CHARSET, 437, -1},
};

// Null for a charset the table lacks; both callers check for it.
const CharsetEntry* FindCharset(TFontCharset charset) {
  const auto it = std::find_if(std::begin(Charsets), std::end(Charsets),
                               [charset](const CharsetEntry& e) { return e.Charset == charset; });
  return it == std::end(Charsets) ? nullptr : it;
}

}  // namespace

int CharsetCodePage(TFontCharset charset, int ansiCodePage) {
  const CharsetEntry* entry = FindCharset(charset);
  // An unlisted charset and one listed with code page 0 end alike, with ansiCodePage.
  return entry && entry->CodePage != 0 ? entry->CodePage : ansiCodePage;
}

std::optional<TFontCharset> CodePageCharset(int codePage) {
  // The first match wins, so the table's order matters: code page 0 gives DEFAULT_CHARSET, not
  // SYMBOL_CHARSET.
  const auto it = std::find_if(std::begin(Charsets), std::end(Charsets),
                               [codePage](const CharsetEntry& e) { return e.CodePage == codePage; });
  if (it == std::end(Charsets)) return std::nullopt;
  return it->Charset;
}

bool CodePageRangeCovers(std::uint32_t codePageRange1, std::uint32_t codePageRange2,
                         TFontCharset charset) {
  if (charset == DEFAULT_CHARSET) return true;
  const CharsetEntry* entry = FindCharset(charset);
  if (!entry || entry->RangeBit < 0) return false;
  const std::uint32_t word = entry->RangeBit < 32 ? codePageRange1 : codePageRange2;
  // The remainder keeps the shift below 32, as a 32-bit shift requires. RUSSIAN_CHARSET has bit 2,
  // so a first word of 4 covers it.
  return (word >> (entry->RangeBit % 32) & 1u) != 0;
}

}  // namespace platform
