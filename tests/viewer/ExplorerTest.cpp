// The viewer's explorer as a person sees it: which tab buttons a document
// offers, where the panel stands for each tab, the thumbnails in columns,
// the bookmarks, search, notes, attachments and encryption tabs at work,
// the note bubble and a clip the player cannot read. Screenshots of the
// explorer go to the temporary folder ("dezozoro-screens").

#include <QCheckBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegion>
#include <QScreen>
#include <QSplitter>
#include <QTableWidget>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <fstream>

#include "docengine/content/annotations/MediaClip.h"
#include "docengine/content/annotations/Note.h"
#include "docengine/viewer/NoteForm.h"
#include "tests/viewer/DisplayTestSupport.h"

namespace quib::testing {
namespace {

// Drives the explorer panel, its tabs and the note bubble through real Qt widgets and checks what
// they show. A test first produces a document, then opens a tab, and only then reads controls,
// which are looked up by object name. Clicks reach the viewer either as widget events or through
// its mouse handlers, and their effects are read from the displayed page number, from the messages
// in ui and from the files in shell.opened. The helpers wait briefly in the event loop, because
// sizes and pixels are only dependable once pending layout and paint events have run.
class ExplorerTest : public DisplayTest {
 protected:
  ExplorerTest() { host.show(); }

  QToolButton* TabButton(TTovrelExplorerTab aTab) {
    // The object name ends in the enum's integer value, so renumbering TTovrelExplorerTab without
    // renaming the buttons would make this find the wrong button or none.
    return Control<QToolButton>(QStringLiteral("btExplorerButtons%1").arg(static_cast<int>(aTab)).toLatin1());
  }
  // isHidden() reports the button's own hidden flag. Unlike isVisible() it does not depend on
  // whether the parents are on screen, so a button can count as offered while its bar is not
  // showing.
  bool Offered(TTovrelExplorerTab aTab) { return !TabButton(aTab)->isHidden(); }
  void Open(TTovrelExplorerTab aTab) {
    Viewer().ShowExplorerTab(true, true, aTab);
    // Runs the event loop so that the splitter's layout settles before a test reads the panel's
    // width or height.
    QTest::qWait(10);
  }
  void Screenshot(const QString& aName) {
    const QString folder = QDir::temp().filePath(QStringLiteral("dezozoro-screens"));
    // mkpath also succeeds when the folder already exists. Without the folder, save would return
    // false and fail the expectation below.
    QDir().mkpath(folder);
    QTest::qWait(20);
    EXPECT_TRUE(host.grab().save(QDir(folder).filePath(aName)));
  }
  // A document with bookmarks, a note on page 2 and "absorber" on pages 1
  // and 3.
  // The bubbles open over the viewer.
  std::vector<TNoteForm*> Bubbles() {
    std::vector<TNoteForm*> bubbles;
    // The search goes through all descendants and picks the bubbles by their C++ type. It finds
    // hidden ones too, so an empty result means that no bubble is left among the viewer's
    // children.
    for (QWidget* child : Viewer().findChildren<QWidget*>()) {
      if (auto* bubble = dynamic_cast<TNoteForm*>(child)) bubbles.push_back(bubble);
    }
    return bubbles;
  }
  void ProduceSample() {
    // Pages 4 and 5 stay blank. The odd page count matters to the thumbnail test, which needs a
    // last row with only one page in it.
    Produce(5, [&](int page) {
      if (page == 1) {
        Canvas().SetBookmark(72, 72, u"Construction", 1, true);
        Canvas().TextOut(72, 120, u"Porous absorber, 50 mm");
      }
      if (page == 2) {
        TQuibNote& note = Canvas().CreateNote();
        note.Assign(TQuibVariant::UString(u"Check the ceiling height"));
        note.SetTitle(u"Site visit");
        note.Put(300, 300);
      }
      if (page == 3) {
        Canvas().SetBookmark(72, 72, u"Results", 1, false);
        // The capital A differs from the "absorber" of page 1 on purpose of the search test: both
        // are found only while case is ignored.
        Canvas().TextOut(72, 120, u"Absorber results");
      }
    });
  }
};

TEST_F(ExplorerTest, TabButtonsShowWhatTheDocumentHas) {
  Produce(2);
  tovrel.SetShowExplorer(true);
  EXPECT_TRUE(Offered(TTovrelExplorerTab::tbThumbnails));
  EXPECT_TRUE(Offered(TTovrelExplorerTab::tbSearch));
  // ExplorerTabs holds every tab, yet a document without bookmarks, notes,
  // attachments, layers, encryption or signature offers none of those.
  for (const TTovrelExplorerTab tab :
       {TTovrelExplorerTab::tbBookmarks, TTovrelExplorerTab::tbLayerGroups, TTovrelExplorerTab::tbNotes,
        TTovrelExplorerTab::tbAttachments, TTovrelExplorerTab::tbEncryption, TTovrelExplorerTab::tbSignature}) {
    EXPECT_FALSE(Offered(tab)) << static_cast<int>(tab);
  }

  // A second document in the same viewer: buttons hidden for the first one must come back when the
  // new content calls for them.
  ProduceSample();
  EXPECT_TRUE(Offered(TTovrelExplorerTab::tbBookmarks));
  EXPECT_TRUE(Offered(TTovrelExplorerTab::tbNotes));
  // A tab the program leaves out stays out.
  TTovrelExplorerTabs tabs = TTovrelExplorerTabs::All();
  // Search was offered even for the blank document above, so only the changed set can be what
  // hides its button.
  tabs.Exclude(TTovrelExplorerTab::tbSearch);
  tovrel.SetExplorerTabs(tabs);
  Viewer().UpdateExplorerTabs();
  EXPECT_FALSE(Offered(TTovrelExplorerTab::tbSearch));
}

TEST_F(ExplorerTest, NotesOpenAtTheBottomThumbnailsAtTheLeftInTwoColumns) {
  ProduceSample();
  auto* splitter = Control<QSplitter>("spExplorer");
  QWidget* panel = Control("pnExplorer");

  Open(TTovrelExplorerTab::tbNotes);
  EXPECT_EQ(splitter->orientation(), Qt::Vertical);
  // In a vertical splitter index 1 is the lower place; in the horizontal one further down index 0
  // is the left place. Orientation and index together fix where the panel stands.
  EXPECT_EQ(splitter->indexOf(panel), 1);
  EXPECT_EQ(panel->height(), 150);
  EXPECT_EQ(Control<QLabel>("pnExplorerTitle")->text(), QStringLiteral("Notes"));
  auto* notes = Control<QTableWidget>("grNotes");
  ASSERT_EQ(notes->rowCount(), 1);
  // The columns are page number, title and text, in this order.
  EXPECT_EQ(notes->item(0, 0)->text(), QStringLiteral("2"));
  EXPECT_EQ(notes->item(0, 1)->text(), QStringLiteral("Site visit"));
  EXPECT_EQ(notes->item(0, 2)->text(), QStringLiteral("Check the ceiling height"));
  Screenshot(QStringLiteral("explorer-notes.png"));
  // The arguments are row and column, here the title cell of the only note. The click reports the
  // note as a message with its title as the caption.
  Viewer().grNotesMouseDown(0, 1);
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_EQ(ui.messages.back().Kind, platform::MessageKind::Information);
  EXPECT_EQ(ui.messages.back().Caption, "Site visit");
  EXPECT_EQ(ui.messages.back().Text, "Check the ceiling height");

  Open(TTovrelExplorerTab::tbThumbnails);
  EXPECT_EQ(splitter->orientation(), Qt::Horizontal);
  EXPECT_EQ(splitter->indexOf(panel), 0);
  EXPECT_EQ(panel->width(), 210);
  EXPECT_TRUE(TabButton(TTovrelExplorerTab::tbThumbnails)->isChecked());
  EXPECT_FALSE(TabButton(TTovrelExplorerTab::tbNotes)->isChecked());

  // Two columns: pages 1 and 2 side by side, page 3 below page 1 and
  // nothing beside page 5.
  QWidget* thumbnails = Control("pbThumbnails");
  const QImage shown = thumbnails->grab().toImage();
  // Side of one square thumbnail cell, half the width rounded up. A width of 199 gives 100, so the
  // cell centres lie at x = 50 and x = 150.
  const int size = (shown.width() + 1) / 2;
  ASSERT_GT(size, 40);
  const auto white = [&shown](int x, int y) { return shown.pixelColor(x, y) == QColor(Qt::white); };
  EXPECT_TRUE(white(size / 2, size / 2));
  EXPECT_TRUE(white(size + size / 2, size / 2));
  EXPECT_TRUE(white(size / 2, size + size / 2));
  if (shown.height() > 3 * size) {
    // Five pages in two columns leave the right cell of the third row empty. With a size of 100
    // its centre is (150, 250), which is read only if the image is higher than 300, so the pixel
    // is sure to lie inside it.
    EXPECT_FALSE(white(size + size / 2, 2 * size + size / 2));
  }

  Screenshot(QStringLiteral("explorer-thumbnails.png"));
  // A click on the second thumbnail shows page 2.
  QTest::mouseClick(thumbnails, Qt::LeftButton, {}, QPoint(size + size / 2, size / 2));
  EXPECT_EQ(Display().DisplayPageNumber(), 2);

  // Releasing the tab's button closes the panel and leaves the bar.
  TabButton(TTovrelExplorerTab::tbThumbnails)->click();
  // The button was already checked, so this click releases it.
  EXPECT_TRUE(panel->isHidden());
  EXPECT_FALSE(Control("pnExplorerBar")->isHidden());
}

TEST_F(ExplorerTest, BookmarksAndSearchFindTheirPages) {
  ProduceSample();
  Open(TTovrelExplorerTab::tbBookmarks);
  auto* bookmarks = Control<QTreeWidget>("tvBookmarks");
  // Both bookmarks hang under a single root item, so "Results" is the root's second child and not
  // a top-level item.
  ASSERT_EQ(bookmarks->topLevelItemCount(), 1);
  QTreeWidgetItem* root = bookmarks->topLevelItem(0);
  ASSERT_EQ(root->childCount(), 2);
  EXPECT_EQ(root->child(1)->text(0), QStringLiteral("Results"));
  // Changing the current item is enough to turn the page; no mouse click is involved.
  bookmarks->setCurrentItem(root->child(1));
  EXPECT_EQ(Display().DisplayPageNumber(), 3);
  Screenshot(QStringLiteral("explorer-bookmarks.png"));

  Open(TTovrelExplorerTab::tbSearch);
  auto* edit = Control<QLineEdit>("eSearch");
  auto* button = Control<QPushButton>("btSearch");
  auto* result = Control<QLabel>("laSearchResult");
  auto* tree = Control<QTreeWidget>("tvSearch");
  EXPECT_FALSE(button->isEnabled());
  // Sends real key events, so the button is enabled by the same path as when a person types.
  QTest::keyClicks(edit, QStringLiteral("absorber"));
  EXPECT_TRUE(button->isEnabled());
  button->click();
  EXPECT_FALSE(result->isHidden());
  EXPECT_EQ(result->text(), QStringLiteral("2 occurrences found:"));
  EXPECT_FALSE(tree->isHidden());
  // The tree has one top-level item for each page with matches, not for each page: index 1 is page
  // 3, since page 2 has none.
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Page 3"));
  // The match on page 3: its page shown, the match selected.
  tree->setCurrentItem(tree->topLevelItem(1)->child(0));
  EXPECT_EQ(Display().DisplayPageNumber(), 3);
  ASSERT_NE(Viewer().SearchArea(), nullptr);
  EXPECT_EQ(Viewer().SearchArea()->Text(), u"Absorber results");
  Screenshot(QStringLiteral("explorer-search.png"));

  // Whole words: "absorb" is only the start of a word.
  edit->setText(QStringLiteral("absorb"));
  // Changing the text hides the old result at once, before a new search, so the list never stands
  // beside a text it does not belong to.
  EXPECT_TRUE(result->isHidden());
  EXPECT_TRUE(tree->isHidden());
  Control<QCheckBox>("chSearchWholeWord")->click();
  button->click();
  EXPECT_EQ(result->text(), QStringLiteral("Not found"));
  EXPECT_TRUE(tree->isHidden());
}

TEST_F(ExplorerTest, AnAttachmentIsListedWithItsSizeAndOpenedFromAPrivateCopy) {
  const fs::path file = File("measured.csv");
  { std::ofstream(file, std::ios::binary) << std::string(500'000, 'x'); }
  // The braces above close the stream before this call, so the file has its full 500,000 bytes on
  // disk when the attachment is made from it.
  Produce(2, [&](int page) {
    if (page != 2) return;
    TQuibAttachment& attachment = Canvas().CreateAttachment();
    attachment.Assign(TQuibVariant::UString(file.u16string()));
    attachment.Put(300, 300);
  });
  ASSERT_TRUE(Offered(TTovrelExplorerTab::tbAttachments));
  Open(TTovrelExplorerTab::tbAttachments);
  EXPECT_EQ(Control<QSplitter>("spExplorer")->orientation(), Qt::Vertical);
  auto* grid = Control<QTableWidget>("grAttachments");
  ASSERT_EQ(grid->rowCount(), 1);
  EXPECT_EQ(grid->item(0, 0)->text(), QStringLiteral("measured.csv"));
  // 500,000 / 1024 is 488.28, shown as whole kilobytes of 1024 bytes.
  EXPECT_EQ(grid->item(0, 3)->text(), QStringLiteral("488KB"));
  EXPECT_EQ(grid->item(0, 4)->text(), QStringLiteral("2"));

  // Column 4 holds the page number, and a click there goes to that page. A click in column 0 or 1
  // opens the file; the count of exactly one below also shows that the page click opened nothing.
  Viewer().grAttachmentsMouseDown(0, 4);
  EXPECT_EQ(Display().DisplayPageNumber(), 2);
  Viewer().grAttachmentsMouseDown(0, 0);
  ASSERT_EQ(shell.opened.size(), 1U);
  const fs::path copy = shell.opened[0];
  EXPECT_EQ(copy.filename(), "measured.csv");
  // The copy keeps the file name but lies in another folder than the source, so a program that
  // edits it does not touch the attached file.
  EXPECT_NE(copy.parent_path(), Dir());
  EXPECT_EQ(fs::file_size(copy), 500'000U);
  // A second open never overwrites the first copy.
  Viewer().grAttachmentsMouseDown(0, 1);
  ASSERT_EQ(shell.opened.size(), 2U);
  EXPECT_NE(shell.opened[1], shell.opened[0]);
}

TEST_F(ExplorerTest, TheEncryptionTabNamesAlgorithmAndPermissions) {
  // Encryption is set before Produce, as the document has to be written with it. Only the two
  // permissions granted here may appear in the tab's text.
  tovrel.Encrypt("owner", "user", TEncryptionAlgorithm::enRC128,
                 TUserPermissions{TUserPermission::pmPrint, TUserPermission::pmModify});
  Produce(1);
  ASSERT_TRUE(Offered(TTovrelExplorerTab::tbEncryption));
  Open(TTovrelExplorerTab::tbEncryption);
  EXPECT_EQ(Control<QPlainTextEdit>("meEncryption")->toPlainText(),
            QStringLiteral("RC4 encryption with 128-bit key\n\nUser permissions:\n     - Print\n     - Modify"));
}

TEST_F(ExplorerTest, LayerGroupsStandUnderTheirTopicsSortedByName) {
  // Layers are optional content, which PDF knows from version 1.5 on.
  tovrel.SetPDFVersion(TPDFVersion::vsPDF15);
  Produce(1, [&](int) {
    // Defined before "absorbers" although it must be listed after it. A plain comparison by
    // character code would put "Z" (90) before "a" (97), so the expected order also needs case to
    // be ignored.
    Canvas().DefineLayerTopic(u"Zones", false);
    Canvas().DefineLayerTopic(u"absorbers", true);
    Canvas().DefineLayerGroup(u"Walls", u"Zones", true);
    Canvas().DefineLayerGroup(u"Porous", u"absorbers", true);
    Canvas().DefineLayerGroup(u"Ceiling", u"Zones", false);
    Canvas().DefineLayerGroup(u"Loose", u"", true);
  });
  ASSERT_TRUE(Offered(TTovrelExplorerTab::tbLayerGroups));
  Open(TTovrelExplorerTab::tbLayerGroups);
  auto* tree = Control<QTreeWidget>("tvLayerGroups");
  // "Loose" has no topic and adds no top-level item, which leaves the two topics.
  ASSERT_EQ(tree->topLevelItemCount(), 2);
  EXPECT_EQ(tree->topLevelItem(0)->text(0), QStringLiteral("absorbers"));
  EXPECT_EQ(tree->topLevelItem(1)->text(0), QStringLiteral("Zones"));
  ASSERT_EQ(tree->topLevelItem(1)->childCount(), 2);
  // Within a topic the groups keep the order of their definition: by name "Ceiling" would come
  // before "Walls".
  EXPECT_EQ(tree->topLevelItem(1)->child(0)->text(0), QStringLiteral("Walls"));
  EXPECT_EQ(tree->topLevelItem(1)->child(1)->text(0), QStringLiteral("Ceiling"));
  EXPECT_TRUE(tree->topLevelItem(1)->isExpanded());
  // Opening the tab again lists them once.
  Open(TTovrelExplorerTab::tbLayerGroups);
  EXPECT_EQ(tree->topLevelItemCount(), 2);
}

TEST_F(ExplorerTest, ANoteOpensItsBubbleBesideIt) {
  ProduceSample();
  // Must come before CurrentPage() is asked, since the note is on page 2. It is the only object
  // put there, so the first active area is expected to be the note.
  Display().SetDisplayPageNumber(2);
  QTest::qWait(10);
  auto* note = dynamic_cast<TNoteArea*>(Display().CurrentPage()->ActiveAreas().front().get());
  ASSERT_NE(note, nullptr);
  Viewer().OpenNote(*note, note->Title(), note->Text());
  const std::vector<TNoteForm*> bubbles = Bubbles();
  ASSERT_EQ(bubbles.size(), 1U);
  TNoteForm& bubble = *bubbles.front();
  EXPECT_TRUE(bubble.isVisible());
  EXPECT_EQ(bubble.width(), TNoteForm::FormWidth);
  EXPECT_EQ(bubble.TitleLabel()->text(), QStringLiteral("Site visit"));
  EXPECT_EQ(bubble.Memo()->toPlainText(), QStringLiteral("Check the ceiling height"));
  EXPECT_TRUE(note->Opened());

  // Its window has the bubble's shape, so that round the corners and the
  // tip the screen shows through without a compositing window manager
  // (a translucent window would show black there).
  EXPECT_FALSE(bubble.testAttribute(Qt::WA_TranslucentBackground));
  const QRegion shape = bubble.mask();
  const TNoteBubblePlace& place = bubble.Place();
  // A positive margin means that a strip above the body holds the tip. The points below are worked
  // out for this case and would be wrong for a bubble above its note.
  ASSERT_GT(place.TipTopMargin, 0) << "the bubble hangs below its note";
  const QPoint bodyCorner(0, place.TipTopMargin);
  // Halfway up the strip and 12 pixels left of the tip: with a margin of 20 and TipX at 40 this is
  // (28, 10), outside the shape, while (40, 1) is inside the tip.
  const QPoint besideTip(place.TipX - 12, place.TipTopMargin / 2);
  const QPoint tipPoint(place.TipX, 1);
  const QPoint bodyCentre(bubble.width() / 2, (place.TipTopMargin + bubble.height()) / 2);
  EXPECT_FALSE(shape.contains(QPoint(0, 0)));
  EXPECT_FALSE(shape.contains(bodyCorner)) << "a rounded corner";
  EXPECT_FALSE(shape.contains(besideTip));
  EXPECT_TRUE(shape.contains(tipPoint));
  EXPECT_TRUE(shape.contains(bodyCentre));
  EXPECT_TRUE(shape.contains(QPoint(bubble.width() - 1, bubble.height() / 2))) << "the body's right edge";
  QTest::qWait(20);
  if (QGuiApplication::platformName() == QLatin1String("xcb")) {
    // On an X server: beside the tip the screen shows the viewer beneath,
    // not a black box.
    QScreen* screen = bubble.screen();
    // grabWindow with window 0 reads the screen itself and not a widget, so the point has to be in
    // global coordinates.
    const QPoint global = bubble.mapToGlobal(besideTip);
    const QImage seen = screen->grabWindow(0, global.x(), global.y(), 1, 1).toImage();
    EXPECT_NE(seen.pixel(0, 0), qRgb(0, 0, 0));
    // Takes 20 pixels more on each side, so the picture shows the viewer around the bubble. The
    // result of save is not checked, so the picture has no say in whether the test passes.
    screen->grabWindow(0, bubble.x() - 20, bubble.y() - 20, bubble.width() + 40, bubble.height() + 40)
        .save(QDir(QDir::temp().filePath(QStringLiteral("dezozoro-screens"))).filePath(
            QStringLiteral("note-bubble-on-screen.png")));
  }
  bubble.grab().save(QDir(QDir::temp().filePath(QStringLiteral("dezozoro-screens"))).filePath(
      QStringLiteral("note-bubble.png")));
  bubble.CloseButton()->click();
  // Gives the event loop time to carry out a deferred deletion before the viewer's children are
  // searched again.
  QTest::qWait(10);
  EXPECT_TRUE(Bubbles().empty());
  EXPECT_FALSE(note->Opened());
}

TEST_F(ExplorerTest, AClipThePlayerCannotReadWarnsInvalidSource) {
  const fs::path clip = File("clip.avi");
  { std::ofstream(clip, std::ios::binary) << "this is no clip at all"; }
  Produce(1, [&](int) {
    TQuibMediaClip& media = Canvas().CreateMediaClip();
    media.Assign(TQuibVariant::UString(clip.u16string()));
    media.Put(100, 100);
  });
  TQuibMediaclipArea* area = nullptr;
  for (const auto& candidate : Display().CurrentPage()->ActiveAreas()) {
    // The cast passes over other kinds of active areas. The pointer stays null if no clip area is
    // found, which the assertion below catches before it is dereferenced.
    if (auto* found = dynamic_cast<TQuibMediaclipArea*>(candidate.get())) area = found;
  }
  ASSERT_NE(area, nullptr);
  // Drops earlier messages, so that the count of one covers PlayMedia alone.
  ui.messages.clear();
  Viewer().PlayMedia(*area, true, 0);
  ASSERT_EQ(ui.messages.size(), 1U);
  EXPECT_NE(ui.messages[0].Text.find("070"), std::string::npos) << ui.messages[0].Text;
  EXPECT_NE(ui.messages[0].Text.find("Invalid source"), std::string::npos) << ui.messages[0].Text;
  // The warning names the area's temporary file, which is the path to look for here, not that of
  // clip.avi.
  EXPECT_NE(ui.messages[0].Text.find(area->TempFileName()), std::string::npos) << ui.messages[0].Text;
}

}  // namespace
}  // namespace quib::testing
