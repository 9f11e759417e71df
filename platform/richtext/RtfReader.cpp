// The RTF reader: a tokeniser over the bytes, a stack of group states and
// the destinations it fills (text, font table, colour table, bullets, the
// list tables and list labels).

#include "platform/richtext/RtfReader.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/richtext/RtfLists.h"
#include "platform/text/CodePageText.h"
#include "platform/text/FontCharsets.h"

namespace platform {
namespace {

// A control word's letters, and the digits of its parameter, beyond which
// the rest is read but not kept.
constexpr std::size_t MaxWordLength = 32;
constexpr std::size_t MaxParamDigits = 10;
// Measures beyond 22 inches (in twips) and sizes beyond 1638 points are
// taken as their bounds.
constexpr std::int32_t MaxTwips = 22 * 1440;
constexpr std::int32_t MaxHalfPoints = 3276;
// A font name's length kept.
constexpr std::size_t MaxFontName = 255;
constexpr int SymbolCodePage = -1;

enum class Destination : std::uint8_t {
  Text,       // text of the document
  FontTable,  // \fonttbl: entries "\fN ... name;"
  ColorTable, // \colortbl: entries "\redN\greenN\blueN;"
  Bullet,     // \pn: paragraph numbering, of which bullets are kept
  ListTable,  // \listtable: lists...
  List,       // ...each of levels...
  ListLevel,  // ...each with its label text
  LevelText,
  ListOverrideTable,  // \listoverridetable: the list each \lsN names
  ListOverride,
  ListText,   // \listtext: the label of the paragraph as its writer showed it
  Skip,       // anything not shown
};

// Destinations that are not part of the text; unknown ones marked "\*"
// are skipped too.
constexpr std::array<std::string_view, 31> SkippedDestinations{
    "author",   "buptim",     "comment",   "creatim",  "doccomm", "footer",  "footerf", "footerl",
    "footerr",  "footnote",   "ftncn",     "ftnsep",   "ftnsepc", "header",  "headerf", "headerl",
    "headerr",  "info",       "keywords",  "object",   "operator", "pict",   "pntext",  "printim",
    "revtim",   "rxe",        "stylesheet", "subject", "title",   "txe",     "fldinst",
};

// Where a symbol font's characters that show stand in Unicode's private
// use area.
constexpr char16_t SymbolAreaFirst = 0xF020;
constexpr char16_t SymbolAreaLast = 0xF0FF;
constexpr char16_t SymbolAreaStart = 0xF000;

// Control words that stand for one character.
struct SpecialCharacter {
  std::string_view Word;
  char16_t Character;
};
constexpr std::array<SpecialCharacter, 20> SpecialCharacters{{
    {"tab", u'\t'},        {"cell", u'\t'},       {"nestcell", u'\t'},  {"par", RichParagraphEnd},
    {"line", RichParagraphEnd}, {"row", RichParagraphEnd}, {"nestrow", RichParagraphEnd},
    {"page", RichParagraphEnd}, {"sect", RichParagraphEnd}, {"emdash", u'\u2014'}, {"endash", u'\u2013'},
    {"bullet", u'\u2022'}, {"lquote", u'\u2018'}, {"rquote", u'\u2019'}, {"ldblquote", u'\u201C'},
    {"rdblquote", u'\u201D'}, {"emspace", u'\u2003'}, {"enspace", u'\u2002'}, {"ltrmark", u'\u200E'},
    {"rtlmark", u'\u200F'},
}};

struct FontEntry {
  std::u16string Name;
  std::uint8_t Charset = ANSI_CHARSET;
  std::optional<int> CodePage;
};

struct GroupState {
  Destination Dest = Destination::Text;
  RichCharFormat Char;
  std::int32_t FontNumber = -1;
  // The group chose its font itself (\f).
  bool FontChosen = false;
  RichParaFormat Para;
  // The paragraph's list: the override it names (\lsN, 0 for none) and its level.
  std::int32_t ListOverride = 0;
  std::int32_t ListLevel = 0;
  int SkipAfterUnicode = 1;
};

// The list a paragraph belongs to.
struct ParagraphList {
  std::int32_t Override = 0;
  std::int32_t Level = 0;
};

std::int32_t Clamp(std::int64_t aValue, std::int32_t aLow, std::int32_t aHigh) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(aValue, aLow, aHigh));
}

class Reader {
 public:
  Reader(std::string_view aBytes, RichText& aText, int aAnsiCodePage, const RtfLimits& aLimits)
      : FBytes(aBytes), FText(aText), FCodePage(aAnsiCodePage), FLimits(aLimits) {}

  void Read() {
    FText.Clear();
    FStack.push_back(GroupState{});
    FStack.back().Char = FText.DefaultCharFormat();
    // The first "{" opens the document's group.
    bool opened = false;
    while (FPos < FBytes.size()) {
      const char c = FBytes[FPos++];
      if (c == '{') {
        if (opened) PushGroup();
        opened = true;
      } else if (c == '}') {
        if (FStack.size() <= 1) break;
        PopGroup();
      } else if (c == '\\') {
        ReadControl();
      } else if (c == '\r' || c == '\n') {
        // Line ends of the file are no text.
      } else {
        ReadCharacterByte(static_cast<unsigned char>(c));
      }
    }
    Finish();
  }

 private:
  GroupState& State() { return FStack.back(); }

  void PushGroup() {
    FlushBytes();
    if (FStack.size() >= FLimits.MaxDepth) throw RtfError("RTF groups nested too deeply");
    FStack.push_back(FStack.back());
    FStack.back().FontChosen = false;
    FSkipCount = 0;
    FDestinationPending = true;
  }

  void PopGroup() {
    FlushBytes();
    const Destination closed = State().Dest;
    if (closed == Destination::FontTable) CommitFont();
    if (FStack.size() > 1 && FStack[FStack.size() - 2].Dest != closed) CloseListGroup(closed);
    FStack.pop_back();
    if (closed == Destination::FontTable && State().Dest != Destination::FontTable) {
      // Text before any font change is in the default font.
      for (GroupState& state : FStack) {
        if (state.FontNumber < 0) SelectFont(state, FDefaultFont);
      }
    }
    FSkipCount = 0;
    FDestinationPending = false;
    // A bullet found in a numbering group holds for the paragraph.
    if (closed == Destination::Bullet && State().Dest != Destination::Bullet) {
      if (FBulletSeen) State().Para.Bulleted = true;
      FBulletSeen = false;
    }
  }

  // ---- Tokens ------------------------------------------------------------------

  void ReadControl() {
    if (FPos >= FBytes.size()) return;
    const char c = FBytes[FPos];
    if (IsLetter(c)) {
      std::string word;
      while (FPos < FBytes.size() && IsLetter(FBytes[FPos])) {
        if (word.size() < MaxWordLength) word += FBytes[FPos];
        ++FPos;
      }
      std::optional<std::int64_t> param;
      bool negative = false;
      if (FPos < FBytes.size() && FBytes[FPos] == '-' && FPos + 1 < FBytes.size() && IsDigit(FBytes[FPos + 1])) {
        negative = true;
        ++FPos;
      }
      if (FPos < FBytes.size() && IsDigit(FBytes[FPos])) {
        std::int64_t value = 0;
        std::size_t digits = 0;
        while (FPos < FBytes.size() && IsDigit(FBytes[FPos])) {
          if (digits++ < MaxParamDigits) value = value * 10 + (FBytes[FPos] - '0');
          ++FPos;
        }
        param = negative ? -value : value;
      }
      if (FPos < FBytes.size() && FBytes[FPos] == ' ') ++FPos;
      ControlWord(word, param);
      return;
    }
    ++FPos;
    if (c == '\'') {
      std::uint8_t byte = 0;
      for (int i = 0; i < 2; ++i) {
        const int digit = FPos < FBytes.size() ? HexValue(FBytes[FPos]) : -1;
        if (digit < 0) break;
        byte = static_cast<std::uint8_t>(byte * 16 + digit);
        ++FPos;
      }
      ReadCharacterByte(byte);
      return;
    }
    if (ConsumedBySkip()) return;
    switch (c) {
      case '\\':
      case '{':
      case '}': ReadCharacterByte(static_cast<unsigned char>(c)); break;
      case '~': Character(u'\u00A0'); break;
      case '_': Character(u'\u2011'); break;
      case '\r':
      case '\n': Character(RichParagraphEnd); break;
      case '*':
        if (FDestinationPending) FStarred = true;
        break;
      default: break;  // \- optional hyphen, \| \: formula and index marks
    }
  }

  // A character after \u that stands in for it is passed over.
  bool ConsumedBySkip() {
    if (FSkipCount <= 0) return false;
    --FSkipCount;
    return true;
  }

  void ControlWord(const std::string& aWord, std::optional<std::int64_t> aParam) {
    const bool first = FDestinationPending;
    const bool starred = FStarred;
    FDestinationPending = false;
    FStarred = false;
    if (aWord == "bin") {
      // Binary data, which may hold any byte, braces too.
      const auto length = static_cast<std::size_t>(std::max<std::int64_t>(0, aParam.value_or(0)));
      FPos += std::min(length, FBytes.size() - FPos);
      return;
    }
    if (aWord == "u") {
      FlushBytes();
      const std::int64_t value = aParam.value_or(0);
      // A signed 16-bit number: negative values stand for those above 32767.
      const auto character = static_cast<char16_t>(static_cast<std::uint16_t>(value & 0xFFFF));
      if (State().Dest == Destination::FontTable) {
        FontNameCharacter(character);
      } else if (State().Dest == Destination::LevelText) {
        FListTables.LevelTextCharacter(character, false);
      } else {
        Character(character);
      }
      FSkipCount = State().SkipAfterUnicode;
      return;
    }
    if (ConsumedBySkip()) return;
    if (first && Destinations(aWord, starred)) return;
    GroupState& state = State();
    if (state.Dest == Destination::Skip) return;
    if (state.Dest == Destination::FontTable) {
      FontTableWord(aWord, aParam);
      return;
    }
    if (state.Dest == Destination::ColorTable) {
      ColorTableWord(aWord, aParam);
      return;
    }
    if (state.Dest == Destination::Bullet) {
      if (aWord == "pnlvlblt") FBulletSeen = true;
      return;
    }
    if (ListWord(aWord, aParam)) return;
    if (FormattingWord(aWord, aParam)) return;
    for (const SpecialCharacter& special : SpecialCharacters) {
      if (special.Word == aWord) {
        FlushBytes();
        Character(special.Character);
        return;
      }
    }
  }

  // A control word opening a group that may name a destination; true when it
  // did.
  bool Destinations(const std::string& aWord, bool Starred) {
    GroupState& state = State();
    if (state.Dest == Destination::Skip) return true;
    if (aWord == "fonttbl") {
      state.Dest = Destination::FontTable;
      return true;
    }
    if (aWord == "colortbl") {
      state.Dest = Destination::ColorTable;
      FColors.clear();
      FColorPending = {};
      return true;
    }
    if (aWord == "pn") {
      state.Dest = Destination::Bullet;
      FBulletSeen = false;
      return true;
    }
    if (ListDestination(aWord)) return true;
    if (aWord == "fldrslt") return false;
    if (Starred || std::find(SkippedDestinations.begin(), SkippedDestinations.end(), aWord) != SkippedDestinations.end()) {
      state.Dest = Destination::Skip;
      return true;
    }
    return false;
  }

  bool FormattingWord(const std::string& w, std::optional<std::int64_t> p) {
    GroupState& s = State();
    const bool on = p.value_or(1) != 0;
    RichParaFormat& para = s.Para;
    RichCharFormat& ch = s.Char;
    if (w == "ansi") FCodePage = 1252;
    else if (w == "mac") FCodePage = 10000;
    else if (w == "pc") FCodePage = 437;
    else if (w == "pca") FCodePage = 850;
    else if (w == "ansicpg") FCodePage = p.has_value() && *p > 0 && *p < 65536 ? static_cast<int>(*p) : FCodePage;
    else if (w == "deff") FDefaultFont = Clamp(p.value_or(0), 0, INT32_MAX);
    else if (w == "uc") s.SkipAfterUnicode = Clamp(p.value_or(1), 0, 8);
    else if (w == "plain") {
      FlushBytes();
      ch = FText.DefaultCharFormat();
      SelectFont(s, FDefaultFont);
    } else if (w == "f") {
      FlushBytes();
      SelectFont(s, Clamp(p.value_or(0), 0, INT32_MAX));
      s.FontChosen = true;
    } else if (w == "fs") ch.SizeHalfPoints = p.has_value() ? Clamp(*p, 1, MaxHalfPoints) : 24;
    else if (w == "cf") ch.Color = ColorAt(p.value_or(0));
    else if (w == "b") ch.Bold = on;
    else if (w == "i") ch.Italic = on;
    else if (w == "strike" || w == "striked") ch.StrikeOut = on;
    else if (w == "protect") ch.Protected = on;
    else if (w == "ulnone") ch.Underline = false;
    else if (w.starts_with("ul") && IsUnderlineWord(w)) ch.Underline = on;
    else if (w == "pard") {
      para = RichParaFormat{};
      s.ListOverride = 0;
      s.ListLevel = 0;
    } else if (w == "ls") s.ListOverride = Clamp(p.value_or(0), 0, INT32_MAX);
    else if (w == "ilvl") s.ListLevel = Clamp(p.value_or(0), 0, static_cast<std::int32_t>(RtfListLevels) - 1);
    else if (w == "ql") para.Alignment = RichAlignment::Left;
    else if (w == "qr") para.Alignment = RichAlignment::Right;
    else if (w == "qc") para.Alignment = RichAlignment::Center;
    else if (w == "qj" || w == "qd") para.Alignment = RichAlignment::Justify;
    else if (w == "li") para.LeftIndent = Clamp(p.value_or(0), -MaxTwips, MaxTwips);
    else if (w == "ri") para.RightIndent = Clamp(p.value_or(0), -MaxTwips, MaxTwips);
    else if (w == "fi") para.FirstIndent = Clamp(p.value_or(0), -MaxTwips, MaxTwips);
    else if (w == "tx") AddTab(para, Clamp(p.value_or(0), 0, MaxTwips));
    else return false;
    return true;
  }

  static bool IsUnderlineWord(const std::string& w) {
    static constexpr std::array<std::string_view, 17> Words{
        "ul",     "uld",     "uldash", "uldashd", "uldashdd", "uldb",  "ulhwave", "ulldash", "ulth",
        "ulthd",  "ulthdash", "ulthdashd", "ulthdashdd", "ulthldash", "ululdbwave", "ulw", "ulwave"};
    return std::find(Words.begin(), Words.end(), w) != Words.end();
  }

  static void AddTab(RichParaFormat& aPara, std::int32_t aTwips) {
    const auto at = std::lower_bound(aPara.Tabs.begin(), aPara.Tabs.end(), aTwips);
    if (at != aPara.Tabs.end() && *at == aTwips) return;
    if (aPara.Tabs.size() >= RichText::MaxTabs) return;
    aPara.Tabs.insert(at, aTwips);
  }

  // ---- Tables ------------------------------------------------------------------------

  void FontTableWord(const std::string& w, std::optional<std::int64_t> p) {
    if (w == "f") {
      CommitFont();
      FFontNumber = Clamp(p.value_or(0), 0, INT32_MAX);
      FFontPending = FontEntry{};
    } else if (w == "fcharset" && FFontPending) {
      FFontPending->Charset = static_cast<std::uint8_t>(Clamp(p.value_or(0), 0, 255));
    } else if (w == "cpg" && FFontPending && p.has_value() && *p > 0 && *p < 65536) {
      FFontPending->CodePage = static_cast<int>(*p);
    }
  }

  // A character of a font's name; ";" ends the entry.
  void FontNameByte(unsigned char aByte) {
    if (!FFontPending) return;
    if (aByte == ';') {
      CommitFont();
      return;
    }
    if (aByte >= 0x20 && FFontNameBytes.size() < MaxFontName) FFontNameBytes += static_cast<char>(aByte);
  }

  // A \u character of a font's name.
  void FontNameCharacter(char16_t aCharacter) {
    if (!FFontPending || aCharacter < 0x20 || aCharacter == u';') return;
    FlushFontName();
    if (FFontName.size() < MaxFontName) FFontName += aCharacter;
  }

  void FlushFontName() {
    if (FFontNameBytes.empty()) return;
    FFontName += Decode(FFontNameBytes, CodePageOfFont(*FFontPending));
    FFontNameBytes.clear();
  }

  void CommitFont() {
    if (!FFontPending) return;
    if (FFonts.size() >= FLimits.MaxFonts && !FFonts.contains(FFontNumber)) throw RtfError("RTF font table too large");
    FlushFontName();
    FontEntry entry = std::move(*FFontPending);
    std::u16string name = std::move(FFontName);
    FFontName.clear();
    std::erase_if(name, [](char16_t c) { return c < 0x20 || c == u';'; });
    if (name.size() > MaxFontName) name.resize(MaxFontName);
    while (!name.empty() && name.back() == u' ') name.pop_back();
    while (!name.empty() && name.front() == u' ') name.erase(0, 1);
    entry.Name = std::move(name);
    FFonts[FFontNumber] = std::move(entry);
    FFontPending.reset();
  }

  void ColorTableWord(const std::string& w, std::optional<std::int64_t> p) {
    const auto component = static_cast<std::uint32_t>(Clamp(p.value_or(0), 0, 255));
    if (w == "red") FColorPending.Value = (FColorPending.Value & 0xFFFF00u) | component;
    else if (w == "green") FColorPending.Value = (FColorPending.Value & 0xFF00FFu) | (component << 8);
    else if (w == "blue") FColorPending.Value = (FColorPending.Value & 0x00FFFFu) | (component << 16);
    else return;
    FColorPending.Set = true;
  }

  void ColorTableByte(unsigned char aByte) {
    if (aByte != ';') return;
    if (FColors.size() >= FLimits.MaxColors) throw RtfError("RTF colour table too large");
    // An entry without components is the automatic colour, black.
    FColors.push_back(FColorPending.Set ? FColorPending.Value : 0);
    FColorPending = {};
  }

  std::uint32_t ColorAt(std::int64_t aIndex) const {
    if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= FColors.size()) return 0;
    return FColors[static_cast<std::size_t>(aIndex)];
  }

  // ---- Lists -------------------------------------------------------------------------

  // A group that opens a part of the list tables, or a paragraph's label;
  // true when it did.
  bool ListDestination(const std::string& aWord) {
    GroupState& state = State();
    Destination opened = Destination::Skip;
    if (aWord == "listtable") {
      opened = Destination::ListTable;
    } else if (aWord == "listoverridetable") {
      opened = Destination::ListOverrideTable;
    } else if (aWord == "listtext") {
      // A label belongs to a paragraph of the text only.
      opened = state.Dest == Destination::Text ? Destination::ListText : Destination::Skip;
      FListText.clear();
      FListTextFont.clear();
    } else if (aWord == "list" && state.Dest == Destination::ListTable) {
      opened = Destination::List;
      FListTables.BeginList();
    } else if (aWord == "listlevel" && state.Dest == Destination::List) {
      opened = Destination::ListLevel;
      FListTables.BeginLevel();
    } else if (aWord == "leveltext" && state.Dest == Destination::ListLevel) {
      opened = Destination::LevelText;
      FListTables.BeginLevelText();
    } else if (aWord == "listoverride" && state.Dest == Destination::ListOverrideTable) {
      opened = Destination::ListOverride;
      FListTables.BeginOverride();
    } else if (aWord == "lfolevel" && state.Dest == Destination::ListOverride) {
      // A level of the override: its words belong to the override.
      opened = Destination::ListOverride;
      FListTables.BeginOverrideLevel();
    } else if (state.Dest == Destination::ListTable || state.Dest == Destination::List ||
               state.Dest == Destination::ListLevel || state.Dest == Destination::ListOverrideTable ||
               state.Dest == Destination::ListOverride) {
      // Names, pictures, level numbers, level overrides: nothing a label needs.
      state.Dest = Destination::Skip;
      return true;
    } else {
      return false;
    }
    state.Dest = opened;
    return true;
  }

  // A control word inside the list tables; true when it was one.
  bool ListWord(const std::string& w, std::optional<std::int64_t> p) {
    switch (State().Dest) {
      case Destination::ListTable:
      case Destination::ListOverrideTable:
      case Destination::LevelText:
        return true;
      case Destination::List: FListTables.ListWord(w, p); return true;
      case Destination::ListLevel: FListTables.LevelWord(w, p); return true;
      case Destination::ListOverride: FListTables.OverrideWord(w, p); return true;
      default:
        return false;
    }
  }

  // A label's symbol-font characters given in the private use area are the
  // font's own codes.
  static std::u16string SymbolCodes(std::u16string aLabel) {
    for (char16_t& c : aLabel) {
      if (c >= SymbolAreaFirst && c <= SymbolAreaLast) c = static_cast<char16_t>(c - SymbolAreaStart);
    }
    return aLabel;
  }

  // A paragraph ends: its format, with the label of its list item, goes
  // into the text. The label comes from the list tables; a label the
  // writer showed stands in for a list the tables lack.
  void CommitParagraph(RichParaFormat aPara, const ParagraphList& aList) {
    std::optional<RtfListLabel> label;
    if (aList.Override > 0) label = FListTables.Numbering().NextItem(aList.Override, aList.Level);
    if (label) {
      aPara.ListLabel = SymbolCodes(std::move(label->Text));
      // An empty label has no font to show it in.
      if (label->FontNumber && !aPara.ListLabel.empty()) {
        const auto font = FFonts.find(*label->FontNumber);
        if (font != FFonts.end()) aPara.ListLabelFont = font->second.Name;
      }
      aPara.Bulleted = aPara.Bulleted || label->Bullet;
    } else if (!FListText.empty()) {
      aPara.ListLabel = SymbolCodes(FListText);
      aPara.ListLabelFont = FListTextFont;
    }
    FListText.clear();
    FListTextFont.clear();
    FText.SetParaFormat(FText.ParagraphCount() - 1, aPara);
    FLastPara = std::move(aPara);
  }

  // The end of a group that opened a part of the list tables or a label.
  void CloseListGroup(Destination aClosed) {
    switch (aClosed) {
      case Destination::ListLevel:
        // The level's font is known by now.
        FListTables.EndLevel([this](std::string_view aBytes, std::optional<std::int32_t> aFont) {
          const auto font = aFont ? FFonts.find(*aFont) : FFonts.end();
          return Decode(aBytes, font != FFonts.end() ? CodePageOfFont(font->second) : FCodePage);
        });
        break;
      case Destination::List: FListTables.EndList(); break;
      case Destination::ListOverride: FListTables.EndOverride(); break;
      case Destination::ListText:
        if (State().FontChosen) FListTextFont = State().Char.FontName;
        break;
      default: break;
    }
  }

  void SelectFont(GroupState& aState, std::int32_t aNumber) {
    aState.FontNumber = aNumber;
    const auto found = FFonts.find(aNumber);
    if (found == FFonts.end()) return;
    aState.Char.FontName = found->second.Name;
    aState.Char.Charset = found->second.Charset;
  }

  int CodePageOfFont(const FontEntry& aFont) const {
    if (aFont.CodePage) return *aFont.CodePage;
    if (aFont.Charset == SYMBOL_CHARSET) return SymbolCodePage;
    return CharsetCodePage(aFont.Charset, FCodePage);
  }

  int CurrentCodePage() const {
    const auto found = FFonts.find(FStack.back().FontNumber);
    return found == FFonts.end() ? FCodePage : CodePageOfFont(found->second);
  }

  // 8-bit text of a code page; a code page the system cannot convert reads
  // every byte as the character of equal value, as a symbol font's do.
  static std::u16string Decode(std::string_view aBytes, int aCodePage) {
    if (aCodePage != SymbolCodePage) {
      try {
        return CodePageToUtf16(aBytes, aCodePage);
      } catch (const CodePageError&) {
      }
    }
    std::u16string text;
    for (const char c : aBytes) text += static_cast<char16_t>(static_cast<unsigned char>(c));
    return text;
  }

  // ---- Text --------------------------------------------------------------------------

  void ReadCharacterByte(unsigned char aByte) {
    FDestinationPending = false;
    if (ConsumedBySkip()) return;
    switch (State().Dest) {
      case Destination::FontTable: FontNameByte(aByte); return;
      case Destination::ColorTable: ColorTableByte(aByte); return;
      case Destination::LevelText: FListTables.LevelTextCharacter(aByte, true); return;
      case Destination::Text:
      case Destination::ListText: break;
      default: return;
    }
    if (aByte == '\t') {
      Character(u'\t');
      return;
    }
    if (aByte < 0x20) return;
    if (aByte < 0x80 && FPendingBytes.empty()) {
      Character(static_cast<char16_t>(aByte));
      return;
    }
    // 8-bit text is gathered, so that double-byte characters meet their
    // second byte, and converted when something else comes.
    const int codePage = CurrentCodePage();
    if (!FPendingBytes.empty() && codePage != FPendingCodePage) FlushBytes();
    FPendingCodePage = codePage;
    FPendingBytes += static_cast<char>(aByte);
    CheckLength(FPendingBytes.size());
  }

  void FlushBytes() {
    if (FPendingBytes.empty()) return;
    const std::u16string text = Decode(FPendingBytes, FPendingCodePage);
    FPendingBytes.clear();
    for (const char16_t c : text) {
      if (c == u'\r' || c == u'\n' || c == 0) continue;
      Character(c);
    }
  }

  void Character(char16_t aCharacter) {
    if (State().Dest == Destination::ListText) {
      if (!FPendingBytes.empty()) FlushBytes();
      // The tab after the label stands for the hanging indent.
      if (aCharacter >= 0x20 && FListText.size() < RtfMaxLabelLength) FListText += aCharacter;
      return;
    }
    if (State().Dest != Destination::Text) return;
    if (!FPendingBytes.empty()) FlushBytes();
    if (aCharacter == 0) return;
    if (FParagraphEndPending) {
      FParagraphEndPending = false;
      Emit(RichParagraphEnd, FEndFormat);
    }
    if (aCharacter == RichParagraphEnd) {
      // A paragraph is formatted as it stands at its end. The document's
      // last paragraph end closes the final paragraph and adds none.
      FlushRun();
      CommitParagraph(State().Para, {State().ListOverride, State().ListLevel});
      FParagraphEndPending = true;
      FEndFormat = State().Char;
      return;
    }
    FLastPara = State().Para;
    FLastList = {State().ListOverride, State().ListLevel};
    Emit(aCharacter, State().Char);
  }

  void Emit(char16_t aCharacter, const RichCharFormat& aFormat) {
    if (!FRunText.empty() && !(FRunFormat == aFormat)) FlushRun();
    if (FRunText.empty()) FRunFormat = aFormat;
    FRunText += aCharacter;
    CheckLength(FRunText.size());
  }

  void FlushRun() {
    if (FRunText.empty()) return;
    FText.Append(FRunText, FRunFormat);
    FRunText.clear();
  }

  void CheckLength(std::size_t aMore) const {
    if (static_cast<std::size_t>(FText.Length()) + FRunText.size() + aMore > FLimits.MaxTextLength) {
      throw RtfError("RTF text too long");
    }
  }

  void Finish() {
    while (FStack.size() > 1) PopGroup();
    FlushBytes();
    FlushRun();
    if (!FParagraphEndPending) CommitParagraph(FLastPara, FLastList);
  }

  static bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }
  static int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  std::string_view FBytes;
  std::size_t FPos = 0;
  RichText& FText;
  int FCodePage;
  const RtfLimits& FLimits;
  std::vector<GroupState> FStack;
  // The next control word is the first of its group (it may name a
  // destination), and was marked "\*".
  bool FDestinationPending = false;
  bool FStarred = false;
  int FSkipCount = 0;
  std::int32_t FDefaultFont = 0;
  std::map<std::int32_t, FontEntry> FFonts;
  std::int32_t FFontNumber = 0;
  std::optional<FontEntry> FFontPending;
  std::string FFontNameBytes;
  std::u16string FFontName;
  struct PendingColor {
    std::uint32_t Value = 0;
    bool Set = false;
  } FColorPending;
  std::vector<std::uint32_t> FColors;
  bool FBulletSeen = false;
  std::string FPendingBytes;
  int FPendingCodePage = 0;
  // Text gathered in one formatting before it goes into the model.
  std::u16string FRunText;
  RichCharFormat FRunFormat;
  bool FParagraphEndPending = false;
  RichCharFormat FEndFormat;
  RichParaFormat FLastPara;
  ParagraphList FLastList;
  RtfListTables FListTables;
  // The label the writer showed for the paragraph being read, and its font.
  std::u16string FListText;
  std::u16string FListTextFont;
};

// Plain 8-bit text: its line ends become paragraph ends.
void ReadPlainText(std::string_view aBytes, RichText& aText, int aCodePage, const RtfLimits& aLimits) {
  std::u16string text;
  try {
    text = CodePageToUtf16(aBytes, aCodePage);
  } catch (const CodePageError&) {
    for (const char c : aBytes) text += static_cast<char16_t>(static_cast<unsigned char>(c));
  }
  std::u16string paragraphs;
  paragraphs.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n') continue;
    paragraphs += text[i] == u'\n' ? RichParagraphEnd : text[i];
  }
  if (paragraphs.size() > aLimits.MaxTextLength) throw RtfError("text too long");
  aText.Append(paragraphs, aText.DefaultCharFormat());
}

}  // namespace

bool IsRtf(std::string_view aBytes) { return aBytes.starts_with("{\\rtf"); }

void ReadRichText(std::string_view aBytes, RichText& aText, int aAnsiCodePage, const RtfLimits& aLimits) {
  aText.Clear();
  const std::size_t zero = aBytes.find('\0');
  if (zero != std::string_view::npos) aBytes = aBytes.substr(0, zero);
  try {
    if (aBytes.size() > aLimits.MaxBytes) throw RtfError("rich text too large");
    if (IsRtf(aBytes)) {
      Reader(aBytes, aText, aAnsiCodePage, aLimits).Read();
    } else {
      ReadPlainText(aBytes, aText, aAnsiCodePage, aLimits);
    }
  } catch (...) {
    aText.Clear();
    throw;
  }
}

}  // namespace platform
