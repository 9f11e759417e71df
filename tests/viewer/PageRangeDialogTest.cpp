// The page-range dialog: what it shows for a range, how the edits and the
// radio items keep each other right, its texts and geometry, and the
// component's EnterPageRange through it.

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <cstdlib>
#include <optional>
#include <string>

#include "docengine/devices/PageRangeEntry.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/viewer/PageRangeDialog.h"
#include "tests/docengine/support/RaisedError.h"
#include "tests/viewer/ExplorerTestSupport.h"

namespace quib::testing {
namespace {

using TRangeItem = TPageRangeDialog::TRangeItem;

TPageRangeDialog& Dialog(QWidget& aModal) { return dynamic_cast<TPageRangeDialog&>(aModal); }

TRangeItem CheckedItem(const TPageRangeDialog& aDialog) {
  for (std::size_t i = 0; i < aDialog.rgRangeItems.size(); ++i) {
    if (aDialog.rgRangeItems[i]->isChecked()) return static_cast<TRangeItem>(i);
  }
  ADD_FAILURE() << "no radio item checked";
  return TRangeItem::riPages;
}

const TParamLines& English() { return DefaultTranslations(); }

class PageRangeDialogTest : public ExplorerWidgetTest {};

TEST_F(PageRangeDialogTest, OnShowTheRangeChoosesItsRadioItem) {
  const struct {
    std::int32_t start, end, count, current;
    TRangeItem item;
    const char* startText;
    const char* endText;
  } cases[] = {
      {1, 0, 5, 3, TRangeItem::riAll, "1", "5"},        // 0 is the last page
      {1, 5, 5, 3, TRangeItem::riAll, "1", "5"},
      {3, 3, 5, 3, TRangeItem::riSelection, "3", "3"},
      {1, 1, 5, 0, TRangeItem::riSelection, "1", "1"},  // no page shown counts as page 1
      {2, 4, 5, 3, TRangeItem::riPages, "2", "4"},
      {3, 3, 5, 2, TRangeItem::riPages, "3", "3"},
  };
  for (const auto& c : cases) {
    TPageRangeDialog dialog(nullptr, QStringLiteral("Range"), c.start, c.end, c.count, c.current, English());
    WhenModal([&](QWidget& modal) {
      TPageRangeDialog& shown = Dialog(modal);
      EXPECT_EQ(CheckedItem(shown), c.item) << c.start << "-" << c.end;
      EXPECT_EQ(shown.eStartPage->text(), QLatin1String(c.startText));
      EXPECT_EQ(shown.eEndPage->text(), QLatin1String(c.endText));
      shown.reject();
    });
    EXPECT_FALSE(dialog.Execute());
  }
}

TEST_F(PageRangeDialogTest, TypedPagesPushTheOtherEdgeAndClearedEditsFallBack) {
  TPageRangeDialog dialog(nullptr, {}, 2, 3, 9, 4, English());
  WhenModal([](QWidget& modal) {
    TPageRangeDialog& d = Dialog(modal);
    // A start beyond the end moves the end up to it.
    d.eStartPage->selectAll();
    QTest::keyClicks(d.eStartPage, QStringLiteral("7"));
    EXPECT_EQ(d.eEndPage->text(), QStringLiteral("7"));
    EXPECT_EQ(CheckedItem(d), TRangeItem::riPages);
    // Clearing the end edit makes it the page count; the edit stays empty
    // for the number about to be typed.
    d.eEndPage->clear();
    EXPECT_EQ(d.EndPage(), 9);
    EXPECT_EQ(d.eEndPage->text(), QString());
    EXPECT_EQ(d.StartPage(), 7);
    // Text without digits is page 0, which counts as 1 for the start.
    d.eStartPage->setText(QStringLiteral("abc"));
    EXPECT_EQ(d.StartPage(), 1);
    EXPECT_EQ(CheckedItem(d), TRangeItem::riAll);
    // Digits among other characters are read together; a page past the
    // document's end is its last page, shown at once.
    d.eEndPage->setText(QStringLiteral("x5y"));
    EXPECT_EQ(d.EndPage(), 5);
    d.eEndPage->setText(QStringLiteral("a1b2"));
    EXPECT_EQ(d.EndPage(), 9);
    EXPECT_EQ(d.eEndPage->text(), QStringLiteral("9"));
    // An end below the start lowers the start.
    d.eStartPage->setText(QStringLiteral("8"));
    d.eEndPage->setText(QStringLiteral("5"));
    EXPECT_EQ(d.eStartPage->text(), QStringLiteral("5"));
    d.btOk->click();
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.StartPage(), 5);
  EXPECT_EQ(dialog.EndPage(), 5);
}

TEST_F(PageRangeDialogTest, TypingAPageKeepsWhatIsTypedAndTheOtherEdgeComesBack) {
  TPageRangeDialog dialog(nullptr, {}, 7, 9, 20, 4, English());
  WhenModal([](QWidget& modal) {
    TPageRangeDialog& d = Dialog(modal);
    // Emptying the start edit leaves it empty, so that typing 2 gives 2.
    d.eStartPage->selectAll();
    QTest::keyClick(d.eStartPage, Qt::Key_Backspace);
    EXPECT_EQ(d.eStartPage->text(), QString());
    EXPECT_EQ(d.StartPage(), 1);
    QTest::keyClicks(d.eStartPage, QStringLiteral("2"));
    EXPECT_EQ(d.eStartPage->text(), QStringLiteral("2"));
    EXPECT_EQ(d.StartPage(), 2);
    // Past the last page: the last page, in the edit too; it pushed the end
    // up, which comes back as the typing goes back.
    QTest::keyClicks(d.eStartPage, QStringLiteral("5"));
    EXPECT_EQ(d.eStartPage->text(), QStringLiteral("20"));
    EXPECT_EQ(d.eEndPage->text(), QStringLiteral("20"));
    d.eStartPage->selectAll();
    QTest::keyClicks(d.eStartPage, QStringLiteral("7"));
    EXPECT_EQ(d.eEndPage->text(), QStringLiteral("9"));
    // Typing an end of 12 passes 1 on the way, which does not keep the
    // start at 1.
    d.eEndPage->selectAll();
    QTest::keyClicks(d.eEndPage, QStringLiteral("1"));
    EXPECT_EQ(d.StartPage(), 1);
    QTest::keyClicks(d.eEndPage, QStringLiteral("2"));
    EXPECT_EQ(d.StartPage(), 7);
    EXPECT_EQ(d.eStartPage->text(), QStringLiteral("7"));
    EXPECT_EQ(d.EndPage(), 12);
    // An emptied end edit stands for the last page; Return confirms.
    d.eEndPage->selectAll();
    QTest::keyClick(d.eEndPage, Qt::Key_Backspace);
    QTest::keyClick(d.eEndPage, Qt::Key_Return);
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.eEndPage->text(), QStringLiteral("20")) << "the left edit shows its page";
  EXPECT_EQ(dialog.StartPage(), 7);
  EXPECT_EQ(dialog.EndPage(), 0);

  // A range kept from a longer document ends at this one's last page.
  TPageRangeDialog longer(nullptr, {}, 12, 14, 5, 1, English());
  WhenModal([](QWidget& modal) {
    TPageRangeDialog& d = Dialog(modal);
    EXPECT_EQ(d.eStartPage->text(), QStringLiteral("5"));
    EXPECT_EQ(d.eEndPage->text(), QStringLiteral("5"));
    d.btOk->click();
  });
  EXPECT_TRUE(longer.Execute());
  EXPECT_EQ(longer.StartPage(), 5);
  EXPECT_EQ(longer.EndPage(), 0);
}

TEST_F(PageRangeDialogTest, EveryItemShowsItsWholeTextInEnglishAndGerman) {
  TParamLines german;
  for (const char16_t* line : {u"PageRangeTitle=Dokument exportieren", u"PageRangeAll=Alle Seiten",
                               u"PageRangePages=Seiten", u"PageRangeSelection=Aktuelle Seite", u"PageRangeTo=bis",
                               u"ButtonOk=&OK", u"ButtonCancel=&Abbrechen"}) {
    german.Add(line);
  }
  const struct {
    const char* language;
    const TParamLines& texts;
    const char* selection;
  } cases[] = {{"english", English(), "Current page"}, {"german", german, "Aktuelle Seite"}};
  for (const auto& c : cases) {
    TPageRangeDialog dialog(nullptr, {}, 2, 3, 9, 4, c.texts);
    WhenModal([&c](QWidget& modal) {
      TPageRangeDialog& d = Dialog(modal);
      EXPECT_EQ(d.rgRangeItems[2]->text(), QString::fromLatin1(c.selection));
      for (QRadioButton* item : d.rgRangeItems) {
        EXPECT_GE(item->width(), item->sizeHint().width()) << c.language << ": " << item->text().toStdString();
        EXPECT_LE(item->geometry().right(), d.rgRange->width()) << c.language;
      }
      // The pages item ends before the edits begin.
      EXPECT_LT(d.rgRangeItems[1]->geometry().right(), d.pnRange->geometry().left()) << c.language;
      if (const char* folder = std::getenv("DZ_VIEWER_SCREENSHOT_DIR")) {
        QTest::qWait(20);
        d.grab().save(QString::fromLocal8Bit(folder) + "/page-range-" + c.language + ".png");
      }
      d.reject();
    });
    dialog.Execute();
  }
}

TEST_F(PageRangeDialogTest, RadioItemsSetTheRangeAndAnEndAtThePageCountComesBackAsZero) {
  TPageRangeDialog dialog(nullptr, {}, 2, 3, 9, 4, English());
  WhenModal([](QWidget& modal) {
    TPageRangeDialog& d = Dialog(modal);
    d.rgRangeItems[2]->click();  // the shown page alone
    EXPECT_EQ(d.eStartPage->text(), QStringLiteral("4"));
    EXPECT_EQ(d.eEndPage->text(), QStringLiteral("4"));
    d.rgRangeItems[1]->click();  // pages: kept
    EXPECT_EQ(d.eEndPage->text(), QStringLiteral("4"));
    d.rgRangeItems[0]->click();
    EXPECT_EQ(d.eStartPage->text(), QStringLiteral("1"));
    EXPECT_EQ(d.eEndPage->text(), QStringLiteral("9"));
    d.btOk->click();
  });
  EXPECT_TRUE(dialog.Execute());
  EXPECT_EQ(dialog.StartPage(), 1);
  EXPECT_EQ(dialog.EndPage(), 0);
}

TEST_F(PageRangeDialogTest, TextsComeFromTheTranslationsOrTheirDefaults) {
  TParamLines french;
  french.Add(u"ButtonOk=&Valider");
  french.Add(u"PageRangeAll=Toutes");
  french.Add(u"PageRangeTo=à");
  french.Add(u"PageRangeTitle=Exporter");
  french.Add(u"PageRangePages=");  // empty: the default text
  TPageRangeDialog dialog(nullptr, {}, 1, 0, 3, 1, french);
  WhenModal([](QWidget& modal) {
    TPageRangeDialog& d = Dialog(modal);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Exporter"));
    EXPECT_EQ(d.btOk->text(), QStringLiteral("&Valider"));
    EXPECT_EQ(d.btCancel->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(d.rgRangeItems[0]->text(), QStringLiteral("Toutes"));
    EXPECT_EQ(d.rgRangeItems[1]->text(), QStringLiteral("Pages"));
    EXPECT_EQ(d.rgRangeItems[2]->text(), QStringLiteral("Selection"));
    EXPECT_TRUE(d.btOk->isDefault());
    EXPECT_EQ(d.size(), QSize(290, 215));
    EXPECT_EQ(d.btOk->geometry().topLeft(), QPoint(59, 140));
    EXPECT_EQ(d.btCancel->geometry().topLeft(), QPoint(147, 140));
    EXPECT_EQ(d.rgRange->geometry(), QRect(16, 8, 250, 120));
    EXPECT_EQ(d.pnRange->geometry(), QRect(104, 55, 132, 21));
    EXPECT_EQ(d.eEndPage->geometry().left(), 82);
    EXPECT_EQ(d.eEndPage->width(), 50);
    // Escape is the cancel button.
    QTest::keyClick(&d, Qt::Key_Escape);
  });
  EXPECT_FALSE(dialog.Execute());

  const TParamLines none;
  TPageRangeDialog captioned(nullptr, QStringLiteral("Print pages"), 1, 0, 3, 1, none);
  WhenModal([](QWidget& modal) {
    EXPECT_EQ(modal.windowTitle(), QStringLiteral("Print pages"));
    EXPECT_EQ(Dialog(modal).rgRangeItems[2]->text(), QStringLiteral("Selection"));
    Dialog(modal).reject();
  });
  captioned.Execute();
  TPageRangeDialog untitled(nullptr, {}, 1, 0, 3, 1, none);
  WhenModal([](QWidget& modal) {
    EXPECT_EQ(modal.windowTitle(), QStringLiteral("Select page range"));
    Dialog(modal).reject();
  });
  untitled.Execute();
}

TEST(PageNumberOfText, ReadsTheDigitsAlone) {
  EXPECT_EQ(PageNumberOfText(QStringLiteral("12a")), 12);
  EXPECT_EQ(PageNumberOfText(QStringLiteral(" 1 0 ")), 10);
  EXPECT_EQ(PageNumberOfText(QStringLiteral("abc")), 0);
  EXPECT_EQ(PageNumberOfText(QString()), 0);
  // Far too many digits stay a page number rather than wrapping round.
  EXPECT_EQ(PageNumberOfText(QStringLiteral("99999999999999999999")), 2147483647);
}

class EnterPageRangeTest : public ExplorerWidgetTest {
 protected:
  EnterPageRangeTest() {
    tovrel.SetChannel(TOutputChannel::chNone);
    tovrel.BeginDoc();
    for (int i = 1; i < 6; ++i) tovrel.NewPage();
    tovrel.EndDoc();
  }
  ~EnterPageRangeTest() override { InstallPageRangeDialog(nullptr); }

  TTovrel tovrel;
};

TEST_F(EnterPageRangeTest, WithoutTheDialogTheCallIsRefusedNotTakenForACancel) {
  InstallPageRangeDialog(nullptr);
  tovrel.SetStartPage(2);
  tovrel.SetEndPage(4);
  const std::optional<EQuibError> error = RaisedError([&] { tovrel.EnterPageRange(u"Print"); });
  ASSERT_TRUE(error.has_value()) << "no dialog was shown: False would read as the user's cancel";
  EXPECT_EQ(error->ErrorNo(), 43);
  EXPECT_EQ(error->Param1(), "EnterPageRange");
  EXPECT_NE(error->Param2().find("InstallViewerPageRangeDialog"), std::string::npos) << error->Param2();
  EXPECT_NE(std::string(error->what()).find("Invalid method call"), std::string::npos) << error->what();
  EXPECT_EQ(tovrel.StartPage(), 2);
  EXPECT_EQ(tovrel.EndPage(), 4);
  // The document stays as it was: the refusal concerns the program.
  EXPECT_FALSE(tovrel.Active());
  EXPECT_EQ(tovrel.PageCount(), 6);
}

TEST_F(EnterPageRangeTest, TheDialogShowsTheComponentsRangeAndItsChoiceIsTaken) {
  InstallViewerPageRangeDialog();
  ASSERT_EQ(tovrel.PageCount(), 6);
  tovrel.SetStartPage(2);
  tovrel.SetEndPage(4);
  WhenModal([](QWidget& modal) {
    TPageRangeDialog& d = Dialog(modal);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Print"));
    EXPECT_EQ(d.eStartPage->text(), QStringLiteral("2"));
    EXPECT_EQ(d.eEndPage->text(), QStringLiteral("4"));
    d.eEndPage->setText(QStringLiteral("6"));
    d.btOk->click();
  });
  EXPECT_TRUE(tovrel.EnterPageRange(u"Print"));
  EXPECT_EQ(tovrel.StartPage(), 2);
  EXPECT_EQ(tovrel.EndPage(), 0);  // the last page

  WhenModal([](QWidget& modal) {
    Dialog(modal).rgRangeItems[0]->click();
    Dialog(modal).btCancel->click();
  });
  EXPECT_FALSE(tovrel.EnterPageRange(u"Print"));
  EXPECT_EQ(tovrel.StartPage(), 2);
}

}  // namespace
}  // namespace quib::testing
