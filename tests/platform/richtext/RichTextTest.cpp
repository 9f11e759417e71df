// The rich-text model, the RTF reader and the RTF writer.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/richtext/RichText.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfLists.h"
#include "platform/richtext/RtfWriter.h"
#include "tests/platform/richtext/WordListRtf.h"

namespace platform {
namespace {

RichText Read(std::string_view aRtf, int aCodePage = 1252) {
  RichText text;
  ReadRichText(aRtf, text, aCodePage);
  return text;
}

// The text read from RTF, paragraph ends and other escapes included.
TEST(RtfReader, Text) {
  struct Case {
    std::string Rtf;
    std::u16string Text;
  };
  const std::vector<Case> cases{
      {R"({\rtf1 one two})", u"one two"},
      {R"({\rtf1 a\par b\par c\par})", u"a\rb\rc"},
      {R"({\rtf1 a\par\par})", u"a\r"},
      {"{\\rtf1 a\r\nb\\\nc}", u"ab\rc"},
      {R"({\rtf1 \{x\}\\y\tab z})", u"{x}\\y\tz"},
      {R"({\rtf1\ansi\ansicpg1252 caf\'e9 \'80})", u"caf\u00e9 \u20ac"},
      {R"({\rtf1\ansi\ansicpg1251 \'e4\'e0})", u"\u0434\u0430"},
      {R"({\rtf1{\fonttbl{\f0\fcharset204 Arial;}}\f0 \'e4})", u"\u0434"},
      {R"({\rtf1{\fonttbl{\f0\fcharset128 MS;}}\f0 \'82\'a0})", u"\u3042"},
      {R"({\rtf1 \u8364?x})", u"\u20acx"},
      {R"({\rtf1 \uc2\u8364\'80\'80x})", u"\u20acx"},
      {R"({\rtf1 \uc0\u-3913 y})", u"\uf0b7y"},
      {R"({\rtf1 {\*\unknown hidden}{\info{\title t}}shown})", u"shown"},
      {R"({\rtf1 {\field{\*\fldinst HYPERLINK "x"}{\fldrslt link}}})", u"link"},
      {R"({\rtf1 {\pntext\'b7\tab}x})", u"x"},
      {R"({\rtf1 a\bin4 {}\}b})", u"ab"},
      {R"({\rtf1 \emdash\lquote\rquote\~})", u"\u2014\u2018\u2019\u00a0"},
      {"{\\rtf1 a}trailing", u"a"},
      {"{\\rtf1 unclosed {group", u"unclosed group"},
      {"plain\r\nline\nend\r", u"plain\rline\rend\r"},
      {std::string("{\\rtf1 a\0b}", 11), u"a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Rtf);
    EXPECT_EQ(Read(c.Rtf).Text(), c.Text);
  }
}

// 8-bit text of a double-byte code page whose last character is cut off or
// is no character: every byte is read, none is lost or read twice.
TEST(RtfReader, DoubleByteTextCutOrInvalidAtItsEnd) {
  EXPECT_EQ(Read(R"({\rtf1\ansi\ansicpg949 \'a2\'e8})").Text(), u"\u00A2\u00E8");
  EXPECT_EQ(Read(R"({\rtf1\ansi\ansicpg949 \'b0\'a1\'a2\'e8 x})").Text(), u"\uAC00\u00A2\u00E8 x");
  EXPECT_EQ(Read(R"({\rtf1{\fonttbl{\f0\fcharset129 Gulim;}}\f0 \'a2\'e8})").Text(), u"\u00A2\u00E8");
  const auto hex = [](unsigned byte) {
    constexpr char Digits[] = "0123456789abcdef";
    return std::string{'\\', '\'', Digits[byte >> 4], Digits[byte & 15]};
  };
  for (const int codePage : {932, 936, 949, 950, 1361}) {
    SCOPED_TRACE(codePage);
    const std::string head = "{\\rtf1\\ansi\\ansicpg" + std::to_string(codePage) + " ok";
    for (unsigned lead = 0x80; lead < 256; ++lead) {
      for (const std::string& tail : {std::string(), hex(0x20), hex(0x7f), hex(0xe8), hex(0xff)}) {
        const std::string rtf = head + hex(lead) + tail + "}";
        RichText text;
        ASSERT_NO_THROW(ReadRichText(rtf, text, 1252)) << rtf;
        ASSERT_TRUE(text.Text().starts_with(u"ok")) << rtf;
        ASSERT_GE(text.Text().size(), 3u) << rtf;
      }
    }
  }
}

TEST(RtfReader, CharacterFormatting) {
  const RichText text = Read(
      R"({\rtf1\deff1{\fonttbl{\f0\fswiss\fcharset0 Arial;}{\f1 Courier New;}})"
      R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})"
      R"(d{\f0\fs20\cf1\b\i\ul\strike\protect x}{\b0 y}\cf2 z\plain w{\ul\ulnone u}})");
  ASSERT_EQ(text.Text(), u"dxyzwu");
  const RichCharFormat& d = text.CharFormatAt(0);
  EXPECT_EQ(d.FontName, u"Courier New");
  EXPECT_EQ(d.SizeHalfPoints, 24);
  EXPECT_FALSE(d.Bold);
  const RichCharFormat& x = text.CharFormatAt(1);
  EXPECT_EQ(x.FontName, u"Arial");
  EXPECT_EQ(x.SizeHalfPoints, 20);
  EXPECT_EQ(x.Color, 0x0000FFu);
  EXPECT_TRUE(x.Bold && x.Italic && x.Underline && x.StrikeOut && x.Protected);
  EXPECT_EQ(text.CharFormatAt(2), d);
  EXPECT_EQ(text.CharFormatAt(3).Color, 0xFF0000u);
  EXPECT_EQ(text.CharFormatAt(4), d);
  EXPECT_FALSE(text.CharFormatAt(5).Underline);
  // A colour beyond the table is the automatic one.
  EXPECT_EQ(Read(R"({\rtf1{\colortbl;\red9\green9\blue9;}\cf7 a})").CharFormatAt(0).Color, 0u);
}

TEST(RtfReader, ParagraphFormatting) {
  const RichText text = Read(
      R"({\rtf1\pard\qc\li720\ri360\fi-360\tx1440\tx720\tx1440 one\par)"
      R"(\pard\qr{\*\pn\pnlvlblt\pnf1{\pntxtb\'b7}}{\pntext\'b7\tab}two\par)"
      R"(\qj three})");
  ASSERT_EQ(text.ParagraphCount(), 3);
  const RichParaFormat& one = text.ParaFormat(0);
  EXPECT_EQ(one.Alignment, RichAlignment::Center);
  EXPECT_EQ(one.LeftIndent, 720);
  EXPECT_EQ(one.RightIndent, 360);
  EXPECT_EQ(one.FirstIndent, -360);
  EXPECT_EQ(one.Tabs, (std::vector<std::int32_t>{720, 1440}));
  EXPECT_EQ(text.ParaFormat(1).Alignment, RichAlignment::Right);
  EXPECT_TRUE(text.ParaFormat(1).Bulleted);
  EXPECT_EQ(text.ParaFormat(1).LeftIndent, 0);
  // Paragraph formatting holds until \pard.
  EXPECT_EQ(text.ParaFormat(2).Alignment, RichAlignment::Justify);
  EXPECT_TRUE(text.ParaFormat(2).Bulleted);
  EXPECT_EQ(text.ParagraphOf(4), 1);
  EXPECT_EQ(text.ParagraphStart(2), 8);
}

// Lists as a current word processor writes them: every item gets the label
// its list's level gives it, numbered in document order, a deeper level
// starting again after an item above it; paragraphs outside the lists have
// none.
TEST(RtfReader, ListsGiveTheirItemsLabels) {
  const RichText text = Read(testing::WordListRtf);
  struct Item {
    std::u16string Text;
    std::u16string Label;
    std::u16string Font;
    bool Bulleted;
  };
  // The Symbol bullet is the font's own code, as in the older bullets.
  const std::vector<Item> expected{
      {u"Layers:", u"", u"", false},        {u"Mineral wool", u"\u00B7", u"Symbol", true},
      {u"Glass wool", u"\u00B7", u"Symbol", true}, {u"Fibres of 40 mm", u"o", u"Courier New", true},
      {u"Steps:", u"", u"", false},         {u"Measure", u"1.", u"", false},
      {u"Compute", u"2.", u"", false},      {u"Absorption", u"a.", u"", false},
      {u"Impedance", u"b.", u"", false},    {u"Report", u"3.", u"", false},
      {u"Check", u"a.", u"", false},        {u"Final", u"i.", u"", false},
      {u"End.", u"", u"", false},
  };
  ASSERT_EQ(text.ParagraphCount(), static_cast<std::int32_t>(expected.size()));
  std::vector<std::u16string> paragraphs(1);
  for (const char16_t c : text.Text()) {
    if (c == RichParagraphEnd) {
      paragraphs.emplace_back();
    } else {
      paragraphs.back() += c;
    }
  }
  ASSERT_EQ(paragraphs.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    const std::u16string& paragraph = paragraphs[i];
    SCOPED_TRACE(std::string(paragraph.begin(), paragraph.end()));
    EXPECT_EQ(paragraph, expected[i].Text);
    EXPECT_EQ(text.ParaFormat(index).ListLabel, expected[i].Label);
    EXPECT_EQ(text.ParaFormat(index).ListLabelFont, expected[i].Font);
    EXPECT_EQ(text.ParaFormat(index).Bulleted, expected[i].Bulleted);
  }
  EXPECT_EQ(text.ParaFormat(1).FirstIndent, -360);
  EXPECT_EQ(text.ParaFormat(3).LeftIndent, 1440);
}

// Numbers as the levels' formats show them, and labels that stand in for a
// list the tables lack.
TEST(RtfReader, ListNumberFormatsAndLabelsWithoutTables) {
  struct Case {
    std::int32_t Number;
    std::int32_t Format;
    std::u16string Shown;
  };
  const std::vector<Case> cases{
      {7, 0, u"7"},        {1994, 1, u"MCMXCIV"}, {14, 2, u"xiv"},  {28, 3, u"BB"}, {27, 4, u"aa"},
      {3, 22, u"03"},      {12, 22, u"12"},       {3, 23, u""},     {3, 255, u""},  {0, 2, u"0"},
      {5000, 1, u"5000"},  {9, 6, u"9"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Number);
    EXPECT_EQ(FormatListNumber(c.Number, c.Format), c.Shown);
  }
  // A list whose levels start elsewhere, go on counting, and show the
  // higher level's number in digits.
  const RichText legal = Read(
      R"({\rtf1{\*\listtable{\list{\listlevel\levelnfc1\levelstartat4{\leveltext\'02\'00.;}})"
      R"({\listlevel\levelnfc4\levelnorestart\levellegal{\leveltext\'03\'00.\'01;}}\listid7}})"
      R"({\*\listoverridetable{\listoverride\listid7\ls3}})"
      R"(\pard\ls3 a\par\ilvl1 b\par\ilvl0 c\par\ilvl1 d\par\pard e})");
  std::vector<std::u16string> labels;
  for (std::int32_t i = 0; i < legal.ParagraphCount(); ++i) labels.push_back(legal.ParaFormat(i).ListLabel);
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"IV.", u"4.a", u"V.", u"5.b", u""}));
  // An override that restarts the list's first level numbers its first
  // item there from its own start; the list then counts on from it.
  const RichText restarted = Read(
      R"({\rtf1{\*\listtable{\list{\listlevel\levelnfc0\levelstartat1{\leveltext\'02\'00.;}}\listid5}})"
      R"({\*\listoverridetable{\listoverride\listid5\ls1})"
      R"({\listoverride\listid5\listoverridecount1{\lfolevel\listoverridestartat\levelstartat1}\ls2}})"
      R"(\pard\ls1 a\par b\par c\par\pard\ls2 d\par e\par\pard\ls1 f\par})");
  labels.clear();
  for (std::int32_t i = 0; i < restarted.ParagraphCount(); ++i) labels.push_back(restarted.ParaFormat(i).ListLabel);
  EXPECT_EQ(labels, (std::vector<std::u16string>{u"1.", u"2.", u"3.", u"1.", u"2.", u"3."}));
  // Without the tables, the label the writer showed; a paragraph of no
  // list naming one it lacks keeps its label too.
  const RichText shown = Read(
      R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\fcharset2 Wingdings;}}\f0)"
      R"(\pard\ls9{\listtext\f1 \'a7\tab}one\par{\listtext (2)\tab}two\par\pard three})");
  EXPECT_EQ(shown.Text(), u"one\rtwo\rthree");
  EXPECT_EQ(shown.ParaFormat(0).ListLabel, u"\u00A7");
  EXPECT_EQ(shown.ParaFormat(0).ListLabelFont, u"Wingdings");
  EXPECT_EQ(shown.ParaFormat(1).ListLabel, u"(2)");
  EXPECT_EQ(shown.ParaFormat(1).ListLabelFont, u"");
  EXPECT_EQ(shown.ParaFormat(2).ListLabel, u"");
}

TEST(RtfReader, HostileInputIsBounded) {
  std::string deep = "{\\rtf1 ";
  for (int i = 0; i < 10000; ++i) deep += '{';
  EXPECT_THROW(Read(deep), RtfError);

  RtfLimits small;
  small.MaxTextLength = 8;
  RichText text;
  EXPECT_THROW(ReadRichText("{\\rtf1 0123456789}", text, 1252, small), RtfError);
  EXPECT_TRUE(text.Empty());
  small = {};
  small.MaxFonts = 2;
  EXPECT_THROW(ReadRichText(R"({\rtf1{\fonttbl{\f0 a;}{\f1 b;}{\f2 c;}}})", text, 1252, small), RtfError);

  // Huge numbers are bounded, not overflowed.
  const RichText big = Read(R"({\rtf1\fs99999999999999\li-99999999999999\u99999999999x y})");
  EXPECT_EQ(big.CharFormatAt(0).SizeHalfPoints, 3276);
  EXPECT_EQ(big.ParaFormat(0).LeftIndent, -22 * 1440);
  // Sixty tab stops keep the first thirty-two.
  std::string tabs = "{\\rtf1";
  for (int i = 1; i <= 60; ++i) tabs += "\\tx" + std::to_string(i * 10);
  EXPECT_EQ(Read(tabs + " t}").ParaFormat(0).Tabs.size(), RichText::MaxTabs);
}

TEST(RichText, EditsKeepRunsAndParagraphs) {
  RichText text = Read(R"({\rtf1\pard\qc aa{\b bb}\par\pard\qr cc\par\pard dd})");
  ASSERT_EQ(text.Text(), u"aabb\rcc\rdd");
  // Deleting across a paragraph end joins the paragraphs into the one
  // whose end stays, with its format.
  text.Delete(3, 3);
  EXPECT_EQ(text.Text(), u"aabc\rdd");
  EXPECT_EQ(text.ParagraphCount(), 2);
  EXPECT_EQ(text.ParaFormat(0).Alignment, RichAlignment::Right);
  EXPECT_TRUE(text.CharFormatAt(2).Bold);
  EXPECT_FALSE(text.CharFormatAt(3).Bold);
  EXPECT_EQ(text.UniformEnd(0), 2);
  EXPECT_EQ(text.UniformEnd(2), 3);
  // Inserting a paragraph end splits a paragraph into two of its format.
  RichCharFormat italic;
  italic.Italic = true;
  text.Insert(1, u"X\rY", italic);
  EXPECT_EQ(text.Text(), u"aX\rYabc\rdd");
  EXPECT_EQ(text.ParagraphCount(), 3);
  EXPECT_EQ(text.ParaFormat(1).Alignment, RichAlignment::Right);
  EXPECT_TRUE(text.CharFormatAt(3).Italic);
  EXPECT_FALSE(text.CharFormatAt(4).Italic);
  // Selection, its consistency and the replacement of the selection.
  text.Select(4, 3);
  EXPECT_EQ(text.SelText(), u"abc");
  EXPECT_FALSE(text.SelConsistency().Bold);
  EXPECT_TRUE(text.SelConsistency().Italic);
  text.Select(5, 1);
  EXPECT_TRUE(text.SelConsistency().All());
  text.ReplaceSel(u"BB");
  EXPECT_EQ(text.Text(), u"aX\rYaBBc\rdd");
  EXPECT_TRUE(text.CharFormatAt(6).Bold);
  EXPECT_EQ(text.SelStart(), 7);
  text.Delete(0, 1000);
  EXPECT_TRUE(text.Empty());
  EXPECT_EQ(text.ParagraphCount(), 1);
  EXPECT_EQ(text.UniformEnd(0), 0);
}

// What the writer saves reads back as the same model.
TEST(RtfWriter, ReadsBackTheSameModel) {
  const std::vector<std::string> sources{
      R"({\rtf1})",
      R"({\rtf1 a\par\par})",
      R"({\rtf1{\*\pn\pnlvlblt}first\par second})",
      R"({\rtf1{\fonttbl{\f0\fcharset0 Ar{\}ial;}{\f1\fcharset204 Cyr;}}{\colortbl;\red1\green2\blue3;})"
      R"(\pard\qj\li100\ri-50\fi20\tx300\tx100 x{\f1\b\cf1 \'e4\u8364?}\tab{\i\ul\strike\protect y}\par)"
      R"(\pard{\*\pn\pnlvlblt}\qc\fs9 bullet \{\}\\\par\pard\qr \u10? end})",
      std::string(testing::WordListRtf),
  };
  for (const std::string& source : sources) {
    SCOPED_TRACE(source);
    const RichText first = Read(source);
    const std::string written = WriteRtf(first);
    EXPECT_EQ(written.find_first_of(std::string("\x80\xff", 2)), std::string::npos);
    const RichText second = Read(written);
    EXPECT_EQ(second, first) << written;
  }
}

}  // namespace
}  // namespace platform
