/*
 * Builds the fonts, settings and reference widths that the font manager tests share. The fixture
 * hands its list a counting tag source and registers the test fonts before a test body asks for a
 * manager. Expected widths come from text dumps, read on first request and then kept for the rest
 * of the process.
 */
#include "tests/docengine/core/fonts/FontManagerTestSupport.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "tests/platform/support/TestFonts.h"

namespace quib::fonttest {

platform::TFont MakeFont(const std::string& aName, platform::TFontStyles aStyle, platform::TFontCharset aCharset) {
  platform::TFont font;
  font.SetName(aName);
  font.SetStyle(aStyle);
  font.SetCharset(aCharset);
  return font;
}

TFontManagerSettings Settings(TTextEncoding aEncoding, bool aEmbedFonts, bool aLoadGlyphWidths) {
  TFontManagerSettings settings;
  settings.TextEncoding = aEncoding;
  // Unicode text forces embedding, so Settings(tcUnicode) embeds even though aEmbedFonts defaults
  // to false.
  settings.EmbedFonts = aEmbedFonts || aEncoding == TTextEncoding::tcUnicode;
  settings.LoadGlyphWidths = aLoadGlyphWidths;
  return settings;
}

const CodeEntry& FontTable::At(char16_t aCode) const {
  const auto found = Codes.find(aCode);
  // Throwing keeps a code missing from the dump from passing as a width of 0.
  if (found == Codes.end()) throw std::out_of_range("no code " + std::to_string(aCode) + " in the font table");
  return found->second;
}

namespace {

FontTable ReadTable(const std::string& aFileStem) {
  const std::string path = std::string(DZ_FONT_WIDTHS_DIR) + "/" + aFileStem + ".txt";
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  FontTable table;
  // Takes the label before each header number and is then ignored, so the header's order is fixed.
  std::string word;
  in >> word >> table.UnitsPerEm >> word >> table.NumGlyphs >> word >> table.WinAscent >> word >> table.AvgCharWidth;
  std::string code;
  CodeEntry entry;
  while (in >> code >> entry.Glyph >> entry.Width) {
    // Codes are hexadecimal: "0416" becomes 0x0416, the key for Ж.
    table.Codes[static_cast<char16_t>(std::stoul(code, nullptr, 16))] = entry;
  }
  return table;
}

}  // namespace

const FontTable& Table(const std::string& aFileStem) {
  // Map nodes do not move, so references handed out earlier survive later insertions.
  static std::map<std::string, FontTable> tables;
  auto found = tables.find(aFileStem);
  if (found == tables.end()) found = tables.emplace(aFileStem, ReadTable(aFileStem)).first;
  return found->second;
}

// Six draws share one value: draws 0 to 5 give 0 and 6 to 11 give 1.
FontManagerTest::FontManagerTest() : list([this] { return draws++ / 6; }) { platform::testfonts::Register(); }

TFontManager_Ansi& FontManagerTest::Ansi(const std::shared_ptr<TFontManager>& aManager) {
  // A null pointer also ends in the throw, since casting null yields null.
  auto* ansi = dynamic_cast<TFontManager_Ansi*>(aManager.get());
  if (ansi == nullptr) throw std::logic_error("not an Ansi font manager");
  return *ansi;
}

TFontManager_Unicode& FontManagerTest::Unicode(const std::shared_ptr<TFontManager>& aManager) {
  auto* unicode = dynamic_cast<TFontManager_Unicode*>(aManager.get());
  if (unicode == nullptr) throw std::logic_error("not a Unicode font manager");
  return *unicode;
}

}  // namespace quib::fonttest
