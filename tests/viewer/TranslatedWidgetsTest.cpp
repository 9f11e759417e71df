// The viewer in German and French as a person sees it: every zoom choice
// shows whole in the zoom list, however narrow the box, and the search
// options and the search button show their whole texts in the explorer's
// fixed width, the controls beside and below them making room. Screenshots go to the temporary folder
// ("dezozoro-screens").

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QStyleOptionButton>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <fstream>

#include "tests/viewer/DisplayTestSupport.h"

namespace quib::testing {
namespace {

// The viewer's texts as a program ships them, in UTF-8.
constexpr const char* ViewerIni =
    "[Deutsch]\n"
    "ZoomNormal=Normal\n"
    "FitWidth=Seitenbreite\n"
    "FitHeight=Seitenh\xC3\xB6he\n"
    "FitPage=Ganze Seite\n"
    "SearchTab=Suche\n"
    "SearchField=Suchen:\n"
    "SearchButton=Suchen...\n"
    "SearchOptions=Optionen\n"
    "CaseSensitive=Gro\xC3\x9F-/Kleinschreibung beachten\n"
    "WholeWords=Nur ganze W\xC3\xB6rter\n"
    "NotFound=Nicht gefunden\n"
    "OccurrenceFound=Treffer gefunden\n"
    "OccurrencesFound=Treffer gefunden\n"
    "Page=Seite\n"
    "[Fran\xC3\xA7" "ais]\n"
    "ZoomNormal=Normal\n"
    "FitWidth=Pleine largeur\n"
    "FitHeight=Pleine hauteur\n"
    "FitPage=Page enti\xC3\xA8re\n"
    "SearchTab=Recherche\n"
    "SearchField=Rechercher :\n"
    "SearchButton=Rechercher...\n"
    "SearchOptions=Options\n"
    "CaseSensitive=Respecter la casse\n"
    "WholeWords=Mots entiers uniquement\n"
    "NotFound=Introuvable\n"
    "OccurrenceFound=occurrence trouv\xC3\xA9" "e\n"
    "OccurrencesFound=occurrences trouv\xC3\xA9" "es\n"
    "Page=Page\n";

class TranslatedWidgetsTest : public DisplayTest {
 protected:
  TranslatedWidgetsTest() {
    host.show();
    std::ofstream(File("viewer.ini"), std::ios::binary) << ViewerIni;
  }

  QComboBox& ZoomBox() { return dynamic_cast<QComboBox&>(*Viewer().ToolControl(TDisplayer::ZoomTool)); }
  void Screenshot(QWidget& aWidget, const QString& aName) {
    const QString folder = QDir::temp().filePath(QStringLiteral("dezozoro-screens"));
    QDir().mkpath(folder);
    QTest::qWait(20);
    EXPECT_TRUE(aWidget.grab().save(QDir(folder).filePath(aName)));
  }
  // The document in the viewer in aLanguage, the search tab open with a
  // search made.
  void ShowIn(const std::string& aLanguage) {
    Produce(2);
    tovrel.LoadTranslations(File("viewer.ini").string(), aLanguage);
    Viewer().ShowExplorerTab(true, true, TTovrelExplorerTab::tbSearch);
    Control<QLineEdit>("eSearch")->setText(QStringLiteral("Page"));
    Control<QPushButton>("btSearch")->click();
  }

  // Every entry of the zoom list is as wide as its text needs in the
  // list's font; the box on the tool bar keeps its width.
  void ExpectZoomListShowsEachEntryWhole(const QString& aScreenshot) {
    QComboBox& box = ZoomBox();
    EXPECT_EQ(box.width(), 80);
    box.showPopup();
    QAbstractItemView& list = *box.view();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(list.window()));
    const QFontMetrics metrics = list.fontMetrics();
    for (int row = 0; row < box.count(); ++row) {
      const QModelIndex index = box.model()->index(row, 0);
      const QString text = box.itemText(row);
      EXPECT_GE(list.viewport()->width(), list.sizeHintForIndex(index).width()) << text.toStdString();
      EXPECT_GE(list.visualRect(index).width(), metrics.horizontalAdvance(text)) << text.toStdString();
    }
    Screenshot(*list.window(), aScreenshot);
    box.hidePopup();
  }
  // The options keep their place and width; a text that does not fit on
  // one line takes the lines it needs, and what lies below moves down.
  void ExpectSearchOptionsShowWhole() {
    auto* caseBox = Control<QCheckBox>("chSearchCaseSensitive");
    auto* wholeBox = Control<QCheckBox>("chSearchWholeWord");
    EXPECT_EQ(caseBox->geometry().topLeft(), QPoint(8, 80));
    int below = 80;
    for (QCheckBox* box : {caseBox, wholeBox}) {
      EXPECT_EQ(box->width(), 190) << box->text().toStdString();
      EXPECT_GE(box->y(), below) << box->text().toStdString();
      // The room beside the indicator, and what the text needs there.
      QStyleOptionButton option;
      option.initFrom(box);
      option.text = box->text();
      const QRect textRect = box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
      const QRect needed =
          box->fontMetrics().boundingRect(QRect(0, 0, textRect.width(), 1000), Qt::TextWordWrap, box->text());
      EXPECT_LE(needed.width(), textRect.width()) << box->text().toStdString();
      EXPECT_GE(box->height(), needed.height()) << box->text().toStdString();
      below = box->geometry().bottom();
    }
    auto* result = Control<QLabel>("laSearchResult");
    EXPECT_GT(result->y(), below);
    EXPECT_GE(result->width(), result->fontMetrics().horizontalAdvance(result->text()));
    EXPECT_GT(Control<QTreeWidget>("tvSearch")->y(), result->geometry().bottom());
  }
  // The button shows its text whole within the explorer; the edit beside
  // it gives way.
  void ExpectSearchButtonShowsWhole() {
    auto* button = Control<QPushButton>("btSearch");
    auto* edit = Control<QLineEdit>("eSearch");
    QStyleOptionButton option;
    option.initFrom(button);
    option.features = QStyleOptionButton::DefaultButton;
    const QRect room = button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button);
    EXPECT_GE(room.width(), button->fontMetrics().horizontalAdvance(button->text())) << button->text().toStdString();
    EXPECT_EQ(button->geometry().right(), 185);
    EXPECT_LT(edit->geometry().right(), button->x());
    EXPECT_GE(edit->width(), 60);
  }
};

TEST_F(TranslatedWidgetsTest, InEnglishTheControlsStandAsDesigned) {
  Produce(2);
  Viewer().ShowExplorerTab(true, true, TTovrelExplorerTab::tbSearch);
  EXPECT_EQ(Control<QCheckBox>("chSearchCaseSensitive")->geometry(), QRect(8, 80, 190, 17));
  EXPECT_EQ(Control<QCheckBox>("chSearchWholeWord")->geometry(), QRect(8, 100, 190, 17));
  EXPECT_EQ(Control<QLabel>("laSearchResult")->y(), 128);
  EXPECT_EQ(Control<QTreeWidget>("tvSearch")->y(), 145);
  EXPECT_EQ(Control<QLineEdit>("eSearch")->geometry(), QRect(8, 24, 110, 21));
  EXPECT_EQ(Control<QPushButton>("btSearch")->geometry(), QRect(126, 22, 60, 25));
  EXPECT_EQ(ZoomBox().width(), 80);
}

TEST_F(TranslatedWidgetsTest, InGermanZoomChoicesAndSearchOptionsShowWhole) {
  ShowIn("Deutsch");
  ASSERT_EQ(ZoomBox().itemText(ZoomBox().count() - 3), QStringLiteral("Seitenbreite"));
  ExpectZoomListShowsEachEntryWhole(QStringLiteral("viewer-de-zoom-list.png"));
  ASSERT_EQ(Control<QCheckBox>("chSearchCaseSensitive")->text(),
            QString::fromUtf8("Gro\xC3\x9F-/Kleinschreibung beachten"));
  ExpectSearchOptionsShowWhole();
  ExpectSearchButtonShowsWhole();
  // The German option does not fit on one line of the explorer.
  auto* caseBox = Control<QCheckBox>("chSearchCaseSensitive");
  EXPECT_GT(caseBox->height(), 17);
  Screenshot(host, QStringLiteral("viewer-de-search.png"));
  // Its second line is as much the box as its first.
  QTest::mouseClick(caseBox, Qt::LeftButton, {}, QPoint(caseBox->width() / 2, caseBox->height() - 3));
  EXPECT_TRUE(caseBox->isChecked());
  Screenshot(host, QStringLiteral("viewer-de-search-checked.png"));
}

TEST_F(TranslatedWidgetsTest, InFrenchZoomChoicesAndSearchOptionsShowWhole) {
  ShowIn("Fran\xC3\xA7" "ais");
  ASSERT_EQ(ZoomBox().itemText(ZoomBox().count() - 1), QString::fromUtf8("Page enti\xC3\xA8re"));
  ExpectZoomListShowsEachEntryWhole(QStringLiteral("viewer-fr-zoom-list.png"));
  ExpectSearchOptionsShowWhole();
  ExpectSearchButtonShowsWhole();
  Screenshot(host, QStringLiteral("viewer-fr-search.png"));
}

}  // namespace
}  // namespace quib::testing
