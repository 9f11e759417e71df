#pragma once
// Font managers made for the tests: fonts by family, style and charset,
// the settings a canvas would give, a list whose subset tags are drawn from
// a counter, and the widths and glyphs fontTools read from the installed
// fonts (dump_font_widths.py, run by the build).

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "docengine/core/fonts/FontManager.h"
#include "docengine/core/fonts/FontManagerAnsi.h"
#include "docengine/core/fonts/FontManagerList.h"
#include "docengine/core/fonts/FontManagerUnicode.h"
#include "platform/graphics/GraphicObjects.h"

namespace quib::fonttest {

inline constexpr char LiberationSans[] = "Liberation Sans";
inline constexpr char DejaVuSans[] = "DejaVu Sans";

platform::TFont MakeFont(const std::string& aName, platform::TFontStyles aStyle = {},
                         platform::TFontCharset aCharset = platform::DEFAULT_CHARSET);

TFontManagerSettings Settings(TTextEncoding aEncoding, bool aEmbedFonts = false, bool aLoadGlyphWidths = true);

// One code point as fontTools sees it.
struct CodeEntry {
  std::uint16_t Glyph = 0;  // 0 where the font lacks the character
  int Width = 0;            // advance at 1000 units to the em
};

struct FontTable {
  int UnitsPerEm = 0;
  int NumGlyphs = 0;
  int WinAscent = 0;
  int AvgCharWidth = 0;
  std::map<char16_t, CodeEntry> Codes;

  const CodeEntry& At(char16_t aCode) const;
};

// "LiberationSans" or "DejaVuSans".
const FontTable& Table(const std::string& aFileStem);

class FontManagerTest : public ::testing::Test {
 protected:
  FontManagerTest();

  // The manager of the font, made through the list.
  std::shared_ptr<TFontManager> Manager(const platform::TFont& aFont, const TFontManagerSettings& aSettings) {
    return list.FindFontManager(aFont, aSettings);
  }
  TFontManager_Ansi& Ansi(const std::shared_ptr<TFontManager>& aManager);
  TFontManager_Unicode& Unicode(const std::shared_ptr<TFontManager>& aManager);

  // Tags from a counter: AAAAAA, BBBBBB, ... unless a test sets draws.
  std::uint32_t draws = 0;
  TFontManagerList list;
};

}  // namespace quib::fonttest
