/*
 * Maps font charsets to code pages and short names, and back, by searching one fixed table. What
 * the table lacks falls back to the system code page in one direction and to DefaultCharset in the
 * other.
 */
#include "docengine/core/text/Charsets.h"

#include <algorithm>

#include "docengine/core/text/AnsiText.h"

namespace quib {
namespace {

struct CharsetEntry {
  TFontCharset Charset;
  int CodePage;
  std::string_view Name;  // empty where the charset has no short name
};

// Each charset and each code page occurs once, so the first match is the only one and the two
// directions undo each other. A duplicate added later would be hidden by the earlier entry.
constexpr CharsetEntry Charsets[] = {
    {0, 1252, "Ansi"},     {128, 932, ""},      {129, 949, ""},      {130, 1361, ""},
    {134, 936, ""},        {136, 950, ""},      {161, 1253, "Greek"}, {162, 1254, "Turkish"},
    {163, 1258, ""},       {177, 1255, "Hebrew"}, {178, 1256, "Arabic"}, {186, 1257, "Baltic"},
    {204, 1251, "Russian"}, {222, 874, ""},     {238, 1250, "EastEurope"},
};

const CharsetEntry* FindCharset(TFontCharset charset) {
  const auto it = std::find_if(std::begin(Charsets), std::end(Charsets),
                               [charset](const CharsetEntry& e) { return e.Charset == charset; });
  return it == std::end(Charsets) ? nullptr : it;
}

}  // namespace

int CharsetToCodePage(TFontCharset charset) {
  const CharsetEntry* entry = FindCharset(charset);
  return entry ? entry->CodePage : SystemAnsiCodePage();
}

TFontCharset CodePageToCharset(int codePage) {
  const auto it = std::find_if(std::begin(Charsets), std::end(Charsets),
                               [codePage](const CharsetEntry& e) { return e.CodePage == codePage; });
  return it == std::end(Charsets) ? DefaultCharset : it->Charset;
}

// System code page 1251 gives 204; one outside the table gives DefaultCharset.
TFontCharset DefaultAnsiCharset() { return CodePageToCharset(SystemAnsiCodePage()); }

std::string_view CharsetToName(TFontCharset charset) {
  const CharsetEntry* entry = FindCharset(charset);
  // An unknown charset and a known one without a name look the same to the caller.
  return entry ? entry->Name : std::string_view();
}

}  // namespace quib
