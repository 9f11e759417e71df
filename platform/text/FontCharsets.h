#pragma once
// Windows font character sets: their numbers, the code page of their 8-bit
// text and the bit of the OS/2 code-page range that says a face covers them.
// The engine keeps its own charset names; this table is what the font layer
// needs to answer for a face and to read 8-bit text in the right code page.

#include <cstdint>
#include <optional>

namespace platform {

using TFontCharset = std::uint8_t;

inline constexpr TFontCharset ANSI_CHARSET = 0;
inline constexpr TFontCharset DEFAULT_CHARSET = 1;
inline constexpr TFontCharset SYMBOL_CHARSET = 2;
inline constexpr TFontCharset MAC_CHARSET = 77;
inline constexpr TFontCharset SHIFTJIS_CHARSET = 128;
inline constexpr TFontCharset HANGEUL_CHARSET = 129;
inline constexpr TFontCharset JOHAB_CHARSET = 130;
inline constexpr TFontCharset GB2312_CHARSET = 134;
inline constexpr TFontCharset CHINESEBIG5_CHARSET = 136;
inline constexpr TFontCharset GREEK_CHARSET = 161;
inline constexpr TFontCharset TURKISH_CHARSET = 162;
inline constexpr TFontCharset VIETNAMESE_CHARSET = 163;
inline constexpr TFontCharset HEBREW_CHARSET = 177;
inline constexpr TFontCharset ARABIC_CHARSET = 178;
inline constexpr TFontCharset BALTIC_CHARSET = 186;
inline constexpr TFontCharset RUSSIAN_CHARSET = 204;
inline constexpr TFontCharset THAI_CHARSET = 222;
inline constexpr TFontCharset EASTEUROPE_CHARSET = 238;
inline constexpr TFontCharset OEM_CHARSET = 255;

// The code page of a charset's text. The default and symbol charsets have
// none of their own and answer `ansiCodePage`, the system's.
int CharsetCodePage(TFontCharset charset, int ansiCodePage);

// The charset whose text is in `codePage`; nothing for a code page no
// charset stands for.
std::optional<TFontCharset> CodePageCharset(int codePage);

// Whether a face whose OS/2 code-page range (its two 32-bit words) is given
// covers the charset. The default charset is covered by every face; OEM and
// Mac, which have no bit, by none.
bool CodePageRangeCovers(std::uint32_t codePageRange1, std::uint32_t codePageRange2,
                         TFontCharset charset);

// The charsets with a code-page bit, in the order a face's own charset is
// chosen when the one asked for is not covered (Western first).
inline constexpr TFontCharset CharsetPreference[] = {
    ANSI_CHARSET,       EASTEUROPE_CHARSET, RUSSIAN_CHARSET,     GREEK_CHARSET, TURKISH_CHARSET,
    HEBREW_CHARSET,     ARABIC_CHARSET,     BALTIC_CHARSET,      VIETNAMESE_CHARSET, THAI_CHARSET,
    SHIFTJIS_CHARSET,   GB2312_CHARSET,     HANGEUL_CHARSET,     CHINESEBIG5_CHARSET, JOHAB_CHARSET,
    SYMBOL_CHARSET,
};

}  // namespace platform
