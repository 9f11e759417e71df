// The explorer's search as a person uses it: typing a text, setting the
// options, pressing the button and reading the result. Words at the ends
// of lines stand on their own, the pieces of one line in other styles make
// one word, and words of every script are found with each option.

#include <QCheckBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/viewer/DisplayPage.h"
#include "docengine/viewer/NewPaintBox.h"
#include "tests/viewer/DisplayTestSupport.h"

namespace quib::testing {
namespace {

constexpr auto OneFound = "1 occurrence found:";
constexpr auto NotFound = "Not found";

class ExplorerSearchTest : public DisplayTest {
 protected:
  ExplorerSearchTest() {
    RegisterContentClasses();
    host.show();
  }

  void SetOption(const char* aName, bool aChecked) {
    auto* box = Control<QCheckBox>(aName);
    if (box->isChecked() != aChecked) box->click();
  }
  // Searches the document as the user does, the result label's text.
  QString Find(const QString& aValue, bool aCaseSensitive, bool aWholeWords) {
    Viewer().ShowExplorerTab(true, true, TTovrelExplorerTab::tbSearch);
    Control<QLineEdit>("eSearch")->setText(aValue);
    SetOption("chSearchCaseSensitive", aCaseSensitive);
    SetOption("chSearchWholeWord", aWholeWords);
    Control<QPushButton>("btSearch")->click();
    return Control<QLabel>("laSearchResult")->text();
  }
  // A text object without margins, its lines trimmed as they are unless a
  // program says otherwise, wrapped between aLeft and aRight.
  void PutText(std::u16string_view aText, std::int32_t aLeft, std::int32_t aTop, std::int32_t aRight) {
    TQuibText& text = Canvas().CreateText(u"Margins=0");
    text.Assign(TQuibVariant::UString(std::u16string(aText)));
    ASSERT_EQ(text.Put(aLeft, aTop, aRight, aTop + 200), TQuibVisualObjectStatus::stOk);
  }
  // Whether the marker shows on the paint box over aPiece: yellow where
  // the page is white.
  bool Marked(const QImage& aShown, const TDisplayHighlightArea& aPiece) {
    const TQuibEnvironment& environment = QuibEnvironment();
    const int y = Display().ScaleToDevice(aPiece.PY() + aPiece.PHeight() / 2) + environment.Display_TopMargin;
    const int left = Display().ScaleToDevice(aPiece.PX()) + environment.Display_LeftMargin;
    const int right = Display().ScaleToDevice(aPiece.PX() + aPiece.PWidth()) + environment.Display_LeftMargin;
    for (int x = left; x < right; ++x) {
      if (aShown.pixel(x, y) == qRgb(255, 255, 0)) return true;
    }
    return false;
  }
  // The texts of the first page that holds them, as the search sees them.
  std::vector<std::u16string> PageTexts(int aIndex = 0) {
    std::vector<std::u16string> texts;
    for (const auto& area : Display().GetPage(aIndex)->TextAreas()) texts.push_back(area->Text());
    return texts;
  }
};

TEST_F(ExplorerSearchTest, AWordAtALineEndIsAWordOfItsOwn) {
  Produce(1, [&](int) {
    Canvas().TextOut(72, 200, u"alpha beta");
    Canvas().TextOut(72, 220, u"gamma delta");
    // A text wrapped after "due".
    const std::int32_t right = 300 + Canvas().TextWidth(u"The payment is due") + Canvas().TextWidth(u" tom");
    PutText(u"The payment is due tomorrow morning", 300, 300, right);
  });
  const std::vector<std::u16string> texts = PageTexts();
  ASSERT_GE(texts.size(), 5U);
  // The layout leaves no space at the end of a wrapped line.
  EXPECT_EQ(texts[3], u"The payment is due");
  EXPECT_EQ(texts[4], u"tomorrow morning");

  EXPECT_EQ(Find("beta", false, true), OneFound);
  EXPECT_EQ(Find("due", false, true), OneFound);
  EXPECT_EQ(Find("gamma", true, true), OneFound);
  EXPECT_EQ(Find("betagamma", false, false), NotFound);
  EXPECT_EQ(Find("duetomorrow", false, false), NotFound);
  EXPECT_EQ(Find("tagam", false, false), NotFound);

  // A phrase reads on over the line end, and is marked on both lines.
  EXPECT_EQ(Find("beta gamma", false, true), OneFound);
  TDisplayPage& page = *Display().GetPage(0);
  EXPECT_EQ(page.SearchResultCount(), 2);
  const TDisplayTextArea& second = *page.TextAreas()[2];
  ASSERT_EQ(second.HighlightAreas().size(), 1U);
  EXPECT_EQ(second.HighlightAreas()[0]->PX(), Display().XToPixels(72));
  EXPECT_EQ(second.HighlightAreas()[0]->PWidth(), Display().PageTextWidth(second.Font(), u"gamma"));
  auto* tree = Control<QTreeWidget>("tvSearch");
  ASSERT_EQ(tree->topLevelItemCount(), 1);
  EXPECT_EQ(tree->topLevelItem(0)->child(0)->text(0), QStringLiteral("alpha beta"));
  // Selected, the match is marked on the page on both of its lines.
  tree->setCurrentItem(tree->topLevelItem(0)->child(0));
  const QImage shown = Viewer().PaintBox()->grab().toImage();
  const TDisplayTextArea& first = *page.TextAreas()[1];
  ASSERT_EQ(first.HighlightAreas().size(), 1U);
  EXPECT_TRUE(Marked(shown, *first.HighlightAreas()[0]));
  EXPECT_TRUE(Marked(shown, *second.HighlightAreas()[0]));
  EXPECT_EQ(Find("due tomorrow", false, true), OneFound);
}

TEST_F(ExplorerSearchTest, PiecesOfALineInOtherStylesMakeOneWordAndAGapParts) {
  // Paragraphs put piece by piece need channels that are not synchronised.
  tovrel.SetSynchronizeChannels(false);
  Produce(1, [&](int) {
    Canvas().SetTextPos({72, 200});
    Canvas().BeginPara(u"Sound");
    Canvas().AppendPara(u"proof walls", u"FontBold=1");
    Canvas().EndPara(u"");
    Canvas().TextOut(72, 400, u"left");
    Canvas().TextOut(300, 400, u"right");
  });
  const std::vector<std::u16string> texts = PageTexts();
  ASSERT_GE(texts.size(), 5U);
  EXPECT_EQ(texts[1], u"Sound");
  EXPECT_EQ(texts[2], u"proof walls");

  EXPECT_EQ(Find("soundproof", false, true), OneFound);
  EXPECT_EQ(Display().GetPage(0)->SearchResultCount(), 2);
  EXPECT_EQ(Find("proof", false, true), NotFound);
  EXPECT_EQ(Find("proof", false, false), OneFound);
  EXPECT_EQ(Find("leftright", false, false), NotFound);
  EXPECT_EQ(Find("right", false, true), OneFound);
  EXPECT_EQ(Find("left right", false, true), OneFound);
}

// The line breaker breaks after a hyphen of the text and hyphenates no word
// itself: a line that ends with a hyphen reads on as the text is written.
TEST_F(ExplorerSearchTest, AWordBrokenAfterItsHyphenReadsAsWritten) {
  Produce(1, [&](int) {
    const std::int32_t right = 72 + Canvas().TextWidth(u"A sound-") + Canvas().TextWidth(u"abs");
    PutText(u"A sound-absorbing wall", 72, 200, right);
  });
  const std::vector<std::u16string> texts = PageTexts();
  ASSERT_GE(texts.size(), 3U);
  EXPECT_EQ(texts[1], u"A sound-");

  EXPECT_EQ(Find("sound-absorbing", false, true), OneFound);
  EXPECT_EQ(Find("absorbing", false, true), OneFound);
  EXPECT_EQ(Find("sound", false, true), OneFound);
  EXPECT_EQ(Find("soundabsorbing", false, false), NotFound);
}

TEST_F(ExplorerSearchTest, CyrillicAndGreekWordsAreFoundWithEachOption) {
  Produce(2, [&](int page) {
    if (page != 1) return;
    Canvas().TextOut(72, 200, u"\u0413\u043B\u0430\u0432\u0430 1: \u0416 \u0438 \u0428");
    Canvas().TextOut(72, 240, u"\u0386\u03BB\u03C6\u03B1 \u03BA\u03B1\u03B9 \u03C9\u03BC\u03AD\u03B3\u03B1");
  });
  const struct {
    const char16_t* Value;
    bool CaseSensitive;
    bool WholeWords;
    const char* Expected;
  } cases[] = {
      {u"\u0416", true, true, OneFound},                               // Ж
      {u"\u0416", false, false, OneFound},                             // Ж
      {u"\u0436", false, true, OneFound},                              // ж finds Ж
      {u"\u0436", true, false, NotFound},                              // ж is not Ж
      {u"\u0413\u043B\u0430\u0432\u0430", true, true, OneFound},       // Глава
      {u"\u0433\u043B\u0430\u0432\u0430", false, true, OneFound},      // глава finds Глава
      {u"\u0433\u043B\u0430\u0432\u0430", true, true, NotFound},       // ... only without case
      {u"\u0413\u041B\u0410\u0412\u0410", false, false, OneFound},     // ГЛАВА
      {u"\u0413\u043B\u0430", false, true, NotFound},                  // Гла is no whole word
      {u"\u0413\u043B\u0430", false, false, OneFound},                 // ... but part of one
      {u"\u0391\u03BB\u03C6\u03B1", true, true, OneFound},             // Αλφα finds Άλφα
      {u"\u03B1\u03BB\u03C6\u03B1", false, true, OneFound},            // αλφα finds Άλφα
      {u"\u03B1\u03BB\u03C6\u03B1", true, true, NotFound},             // ... only without case
      {u"\u03A9\u039C\u0395\u0393\u0391", false, true, OneFound},      // ΩΜΕΓΑ finds ωμέγα
      {u"\u03C9\u03BC\u03AD\u03B3\u03B1", true, true, OneFound},       // ωμέγα
      {u"\u03C9\u03BC\u03B5\u03B3\u03B1", true, true, OneFound},       // ωμεγα finds ωμέγα
      {u"\u03C9\u03BC", false, true, NotFound},                        // ωμ is no whole word
  };
  for (const auto& test : cases) {
    const QString value = QString::fromUtf16(test.Value);
    EXPECT_EQ(Find(value, test.CaseSensitive, test.WholeWords), test.Expected)
        << value.toStdString() << " case " << test.CaseSensitive << " whole " << test.WholeWords;
  }
  // The match is marked where it is printed.
  Find(QString::fromUtf16(u"\u0436"), false, true);
  const TDisplayTextArea& line = *Display().GetPage(0)->TextAreas()[1];
  ASSERT_EQ(line.HighlightAreas().size(), 1U);
  EXPECT_EQ(line.HighlightAreas()[0]->PWidth(), Display().PageTextWidth(line.Font(), u"\u0416"));
}

}  // namespace
}  // namespace quib::testing
