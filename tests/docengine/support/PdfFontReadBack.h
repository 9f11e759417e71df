#pragma once
// What a reader takes from the composite fonts of a written PDF: the
// codes the encoding CMap maps to CIDs, the width of each CID from /DW
// and /W, and the advance each glyph has in the embedded font program
// (read with FreeType); and where the characters of a page land, as
// poppler's word boxes and mupdf's character quads give them.

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H

#include <cctype>
#include <cmath>
#include <cstdint>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/docengine/support/PdfTestSupport.h"

namespace quib::testing {

// The number of the first object of the file whose text holds aText; 0
// when none does.
inline int ObjectHolding(std::string_view aFile, std::string_view aText) {
  const std::size_t at = aFile.find(aText);
  if (at == std::string_view::npos) return 0;
  const std::size_t header = aFile.rfind(" 0 obj\n", at);
  if (header == std::string_view::npos) return 0;
  const std::size_t line = aFile.rfind('\n', header);
  return std::stoi(std::string(aFile.substr(line == std::string_view::npos ? 0 : line + 1)));
}

// The CIDs of the codes of an encoding CMap: its cidchar and cidrange
// entries ("<4E2D>5", "<0041><0042>1").
inline std::map<std::uint32_t, std::uint32_t> CMapCids(const std::string& aCMap) {
  std::map<std::uint32_t, std::uint32_t> cids;
  const std::regex range("<([0-9A-F]+)><([0-9A-F]+)>([0-9]+)");
  const std::regex single("<([0-9A-F]+)>([0-9]+)");
  std::istringstream lines(aCMap);
  std::smatch m;
  for (std::string line; std::getline(lines, line);) {
    if (std::regex_match(line, m, range)) {
      const auto first = static_cast<std::uint32_t>(std::stoul(m[1], nullptr, 16));
      const auto last = static_cast<std::uint32_t>(std::stoul(m[2], nullptr, 16));
      const auto cid = static_cast<std::uint32_t>(std::stoul(m[3]));
      for (std::uint32_t code = first; code <= last; ++code) cids[code] = cid + (code - first);
    } else if (std::regex_match(line, m, single)) {
      cids[static_cast<std::uint32_t>(std::stoul(m[1], nullptr, 16))] = static_cast<std::uint32_t>(std::stoul(m[2]));
    }
  }
  return cids;
}

// The widths of a CIDFontType2 dictionary: /DW and the /W array.
struct TCidWidths {
  int Default = 1000;
  std::map<std::uint32_t, int> Listed;
  int Of(std::uint32_t aCid) const {
    const auto found = Listed.find(aCid);
    return found == Listed.end() ? Default : found->second;
  }
};

inline TCidWidths CidWidths(const std::string& aDescendant) {
  TCidWidths widths;
  std::smatch m;
  if (std::regex_search(aDescendant, m, std::regex("/DW ([0-9]+)"))) widths.Default = std::stoi(m[1]);
  const std::size_t start = aDescendant.find("/W[");
  if (start == std::string::npos) return widths;
  // Tokens: numbers and brackets, up to the bracket that closes /W.
  std::vector<std::string> tokens;
  int depth = 0;
  for (std::size_t at = start + 2; at < aDescendant.size() && (depth > 0 || tokens.empty());) {
    const char c = aDescendant[at];
    if (c == '[' || c == ']') {
      depth += c == '[' ? 1 : -1;
      tokens.emplace_back(1, c);
      ++at;
    } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
      const std::size_t end = aDescendant.find_first_not_of("0123456789", at);
      tokens.push_back(aDescendant.substr(at, end - at));
      at = end;
    } else {
      ++at;
    }
  }
  for (std::size_t i = 1; i + 1 < tokens.size();) {
    const auto first = static_cast<std::uint32_t>(std::stoul(tokens[i]));
    if (tokens[i + 1] == "[") {
      std::uint32_t cid = first;
      for (i += 2; tokens[i] != "]"; ++i) widths.Listed[cid++] = std::stoi(tokens[i]);
      ++i;
    } else {
      const auto last = static_cast<std::uint32_t>(std::stoul(tokens[i + 1]));
      for (std::uint32_t cid = first; cid <= last; ++cid) widths.Listed[cid] = std::stoi(tokens[i + 2]);
      i += 3;
    }
  }
  return widths;
}

// One value of every glyph of a TrueType font program, as aOfGlyph reads
// it from the face; empty when FreeType cannot read the program.
template <typename OfGlyph>
std::vector<int> EveryGlyphOf(const std::string& aProgram, OfGlyph aOfGlyph) {
  std::vector<int> values;
  FT_Library library = nullptr;
  if (FT_Init_FreeType(&library) != 0) return values;
  FT_Face face = nullptr;
  if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(aProgram.data()),
                         static_cast<FT_Long>(aProgram.size()), 0, &face) == 0) {
    for (FT_Long glyph = 0; glyph < face->num_glyphs; ++glyph) {
      values.push_back(aOfGlyph(face, static_cast<FT_UInt>(glyph)));
    }
    FT_Done_Face(face);
  }
  FT_Done_FreeType(library);
  return values;
}

// The advance of every glyph in 1/1000 of the em, to the nearest unit.
inline std::vector<int> FontProgramAdvances(const std::string& aProgram) {
  return EveryGlyphOf(aProgram, [](FT_Face aFace, FT_UInt aGlyph) {
    FT_Fixed advance = 0;
    FT_Get_Advance(aFace, aGlyph, FT_LOAD_NO_SCALE, &advance);
    return static_cast<int>(std::lround(advance * 1000.0 / aFace->units_per_EM));
  });
}

// The count of outline points of every glyph (-1 for one FreeType cannot
// load).
inline std::vector<int> FontProgramOutlinePoints(const std::string& aProgram) {
  return EveryGlyphOf(aProgram, [](FT_Face aFace, FT_UInt aGlyph) {
    const bool loaded = FT_Load_Glyph(aFace, aGlyph, FT_LOAD_NO_SCALE) == 0;
    return loaded ? static_cast<int>(aFace->glyph->outline.n_points) : -1;
  });
}

// A word of poppler's text layout (pdftotext -bbox), in points from the
// page's top left corner.
struct TPopplerWord {
  std::string Text;
  double Left = 0;
  double Right = 0;
};

inline std::vector<TPopplerWord> PopplerWords(const fs::path& aPath, int aPage = 1) {
  const std::string page = std::to_string(aPage);
  const ToolResult bbox =
      RunTool("pdftotext -enc UTF-8 -bbox -f " + page + " -l " + page + " " + Quoted(aPath) + " -");
  std::vector<TPopplerWord> words;
  const std::regex word("<word xMin=\"([0-9.]+)\" yMin=\"[0-9.]+\" xMax=\"([0-9.]+)\" yMax=\"[0-9.]+\">([^<]*)</word>");
  for (auto at = std::sregex_iterator(bbox.Output.begin(), bbox.Output.end(), word); at != std::sregex_iterator();
       ++at) {
    words.push_back({(*at)[3], std::stod((*at)[1]), std::stod((*at)[2])});
  }
  return words;
}

// A character of mupdf's structured text (mutool draw -F stext), its left
// and right edge in points.
struct TMuPdfChar {
  char32_t Code = 0;
  double Left = 0;
  double Right = 0;
};

inline std::vector<TMuPdfChar> MuPdfChars(const fs::path& aPath, int aPage = 1) {
  const ToolResult stext =
      RunTool("mutool draw -q -F stext -o - " + Quoted(aPath) + " " + std::to_string(aPage));
  std::vector<TMuPdfChar> chars;
  const std::regex character("<char quad=\"([-0-9.]+) [-0-9.]+ ([-0-9.]+) [^\"]*\"[^>]* c=\"([^\"]*)\"/>");
  for (auto at = std::sregex_iterator(stext.Output.begin(), stext.Output.end(), character);
       at != std::sregex_iterator(); ++at) {
    const std::string c = (*at)[3];
    char32_t code = 0;
    if (c.starts_with("&#x")) {
      code = static_cast<char32_t>(std::stoul(c.substr(3), nullptr, 16));
    } else if (c == "&lt;" || c == "&gt;" || c == "&amp;" || c == "&quot;" || c == "&apos;") {
      code = c == "&lt;" ? U'<' : c == "&gt;" ? U'>' : c == "&amp;" ? U'&' : c == "&quot;" ? U'"' : U'\'';
    } else if (!c.empty()) {
      code = static_cast<unsigned char>(c[0]);
    }
    chars.push_back({code, std::stod((*at)[1]), std::stod((*at)[2])});
  }
  return chars;
}

}  // namespace quib::testing
