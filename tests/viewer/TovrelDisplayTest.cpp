// The component's calls that act on its display, through the viewer a
// program sees: the display canvas a component has from its set-up, the
// refusal to close the display while a document is made, links followed on
// the program's behalf, the empty viewer and the explorer's tabs taking
// effect at once, the tools following the document after a replay, a
// second pass or a load, mailing without a note bubble left open, and a
// program's own hint on a built-in tool.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>
#include <QTest>
#include <QToolButton>

#include "docengine/content/annotations/Note.h"
#include "docengine/viewer/DisplayAreas.h"
#include "docengine/viewer/NoteForm.h"
#include "platform/system/Mail.h"
#include "tests/docengine/support/RaisedError.h"
#include "tests/viewer/DisplayTestSupport.h"

namespace quib::testing {
namespace {

// The tools a finished document offers: print, PDF, e-mail, image, close.
constexpr std::uint8_t DocumentTools[] = {16, 17, 18, 19, 20};

class TovrelDisplayTest : public DisplayTest {
 protected:
  TovrelDisplayTest() { host.show(); }

  // The tools of DocumentTools that are disabled; empty when all can be used.
  std::vector<int> DisabledDocumentTools() {
    std::vector<int> disabled;
    for (const std::uint8_t id : DocumentTools) {
      if (!Viewer().IsToolEnabled(id)) disabled.push_back(id);
    }
    return disabled;
  }
  QToolButton* TabButton(TTovrelExplorerTab aTab) {
    return host.findChild<QToolButton*>(QStringLiteral("btExplorerButtons%1").arg(static_cast<int>(aTab)));
  }
};

TEST_F(TovrelDisplayTest, AComponentHasItsDisplayCanvasFromItsSetUp) {
  // Made in code: at once, before any document.
  TTovrel fresh;
  ASSERT_TRUE(fresh.HasCanvas());
  EXPECT_NE(dynamic_cast<TDisplayCanvas*>(&fresh.Canvas()), nullptr);
  EXPECT_FALSE(fresh.Displaying()) << "the viewer comes with the first document";
  EXPECT_EQ(fresh.DisplayPageNumber(), -1);

  // From stored settings: once they are all read.
  TTovrel stored{TLoadingStoredSettings{}};
  EXPECT_FALSE(stored.HasCanvas());
  stored.Loaded();
  EXPECT_NE(dynamic_cast<TDisplayCanvas*>(&stored.Canvas()), nullptr);

  // The fixture's component shows its first document in the canvas it had.
  TQuibCanvas* const before = &tovrel.Canvas();
  Produce(1);
  EXPECT_EQ(&tovrel.Canvas(), before);
  EXPECT_TRUE(tovrel.Displaying());
}

TEST_F(TovrelDisplayTest, TheDisplayCannotCloseWhileADocumentIsMade) {
  tovrel.BeginDoc();
  Canvas().TextOut(72, 72, u"Page 1");
  tovrel.NewPage();
  Canvas().TextOut(72, 72, u"Page 2");
  ASSERT_TRUE(tovrel.Displaying());
  ASSERT_EQ(tovrel.DisplayPageNumber(), 1);

  const struct {
    const char* call;
    std::function<void()> run;
  } refused[] = {
      {"CloseDisplay", [this] { tovrel.CloseDisplay(); }},
      {"-3", [this] { tovrel.SetDisplayPageNumber(-3); }},
      {"back", [this] { tovrel.SetDisplayPageNumber(-1); }},
      {"forward", [this] { tovrel.SetDisplayPageNumber(-2); }},
  };
  for (const auto& c : refused) {
    const std::optional<EQuibError> error = RaisedError(c.run);
    ASSERT_TRUE(error.has_value()) << c.call;
    EXPECT_EQ(error->ErrorNo(), 106) << c.call;
    EXPECT_NE(std::string(error->what()).find("Can't call CloseDisplay before EndDoc"), std::string::npos);
  }
  // Nothing was closed: the document goes on and keeps its pages.
  EXPECT_TRUE(tovrel.Active());
  EXPECT_TRUE(tovrel.Displaying());
  EXPECT_EQ(tovrel.DisplayPageNumber(), 1);
  tovrel.EndDoc();
  EXPECT_EQ(Display().CompletedPageCount(), 2);
  EXPECT_FALSE(Viewer().isHidden());

  // A page may be chosen while a document is made, and once it is done the
  // display closes.
  tovrel.BeginDoc();
  Canvas().TextOut(72, 72, u"Again");
  tovrel.NewPage();
  tovrel.SetDisplayPageNumber(1);
  EXPECT_EQ(tovrel.DisplayPageNumber(), 1);
  tovrel.EndDoc();
  tovrel.CloseDisplay();
  EXPECT_FALSE(tovrel.Displaying());
  EXPECT_EQ(tovrel.DisplayPageNumber(), -1);
}

TEST_F(TovrelDisplayTest, TheComponentFollowsALinkInItsViewer) {
  // Nothing to follow it in yet.
  tovrel.ActivateLink(u"PAGE 2");
  EXPECT_EQ(tovrel.DisplayPageNumber(), -1);

  Produce(5);
  tovrel.ActivateLink(u"page 4 | FitWidth");
  EXPECT_EQ(tovrel.DisplayPageNumber(), 4);
  EXPECT_EQ(tovrel.DisplayFitMode(), TDisplayFitMode::ftWidth);
  tovrel.ActivateLink(u"PrevPage");
  EXPECT_EQ(tovrel.DisplayPageNumber(), 3);
  tovrel.ActivateLink(u"LastPage");
  EXPECT_EQ(tovrel.DisplayPageNumber(), 5);
  tovrel.ActivateLink(u"https://example.org/absorbers");
  EXPECT_EQ(shell.opened, std::vector<std::string>{"https://example.org/absorbers"});
}

TEST_F(TovrelDisplayTest, ShowEmptyViewerOpensAndFreesTheViewerAtOnce) {
  tovrel.SetShowEmptyViewer(true);
  ASSERT_TRUE(tovrel.Displaying());
  EXPECT_TRUE(Viewer().isVisible()) << "an empty viewer stands in the host";
  EXPECT_FALSE(Viewer().PageArea()->isVisible()) << "with no page in it";
  EXPECT_EQ(tovrel.DisplayPageNumber(), -3);
  EXPECT_FALSE(Viewer().IsToolEnabled(16));
  tovrel.SetShowEmptyViewer(false);
  EXPECT_FALSE(tovrel.Displaying());
  EXPECT_EQ(host.findChild<TDisplayer*>(), nullptr);

  // A viewer with pages stays whatever the setting.
  Produce(2);
  tovrel.SetShowEmptyViewer(true);
  tovrel.SetShowEmptyViewer(false);
  EXPECT_TRUE(tovrel.Displaying());
  EXPECT_EQ(Display().CompletedPageCount(), 2);

  // Without a host nothing is built.
  TTovrel hostless;
  hostless.SetShowEmptyViewer(true);
  EXPECT_TRUE(hostless.ShowEmptyViewer());
  EXPECT_FALSE(hostless.Displaying());
}

TEST_F(TovrelDisplayTest, ExplorerTabsShowOnlyTheirButtonsAtOnce) {
  Produce(3, [this](int page) {
    if (page == 2) Canvas().SetBookmark(72, 100, u"Results", 1, true);
  });
  tovrel.SetShowExplorer(true);
  ASSERT_FALSE(TabButton(TTovrelExplorerTab::tbBookmarks)->isHidden());
  Viewer().ShowExplorerTab(true, true, TTovrelExplorerTab::tbBookmarks);
  QWidget* panel = host.findChild<QWidget*>(QStringLiteral("pnExplorer"));
  ASSERT_FALSE(panel->isHidden());

  TTovrelExplorerTabs tabs = TTovrelExplorerTabs::All();
  tabs.Exclude(TTovrelExplorerTab::tbBookmarks);
  tovrel.SetExplorerTabs(tabs);
  EXPECT_TRUE(TabButton(TTovrelExplorerTab::tbBookmarks)->isHidden());
  EXPECT_TRUE(panel->isHidden()) << "the tab the program took away closes";
  EXPECT_FALSE(TabButton(TTovrelExplorerTab::tbThumbnails)->isHidden());

  tovrel.SetExplorerTabs(TTovrelExplorerTabs::All());
  EXPECT_FALSE(TabButton(TTovrelExplorerTab::tbBookmarks)->isHidden());
}

TEST_F(TovrelDisplayTest, ToolsFollowTheDocumentAfterAReplayToTheDisplay) {
  tovrel.SetChannel(TOutputChannel::chPDF);
  Produce(2);
  ASSERT_FALSE(tovrel.Displaying());
  tovrel.Replay(TOutputChannel::chDisplay);
  ASSERT_TRUE(tovrel.Displaying());
  EXPECT_EQ(Display().CompletedPageCount(), 2);
  EXPECT_EQ(DisabledDocumentTools(), std::vector<int>{});
}

TEST_F(TovrelDisplayTest, ToolsFollowTheDocumentAfterItsSecondPass) {
  tovrel.SetWantPageCount(true);
  Produce(3);
  ASSERT_TRUE(tovrel.Displaying());
  EXPECT_EQ(Display().CompletedPageCount(), 3);
  EXPECT_EQ(DisabledDocumentTools(), std::vector<int>{});
  EXPECT_TRUE(Viewer().IsToolEnabled(9)) << "a next page to go to";
}

TEST_F(TovrelDisplayTest, ToolsFollowTheDocumentAfterALoadAndAReplayToPdf) {
  Produce(2);
  const fs::path saved = File("report.quib");
  tovrel.SaveDoc(saved.string());
  tovrel.LoadDoc(saved.string());
  ASSERT_TRUE(tovrel.Displaying());
  EXPECT_EQ(Display().CompletedPageCount(), 2);
  EXPECT_EQ(DisabledDocumentTools(), std::vector<int>{});

  tovrel.BuildOutputFileName({}, File("copy.pdf").string(), ".pdf", ".pdf");
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_TRUE(fs::is_regular_file(File("copy.pdf")));
  EXPECT_EQ(DisabledDocumentTools(), std::vector<int>{});
}

// Sends nothing; notes whether a note bubble stood over the viewer when the
// mail program would have come up.
class BubbleWatchingMail final : public platform::Mail {
 public:
  explicit BubbleWatchingMail(TDisplayer* aViewer) : FViewer(aViewer) {}
  platform::MailResult Send(const platform::MailMessage& aMessage, bool /*showDialog*/) override {
    attachment = aMessage.Attachment;
    bubblesWhenSent = 0;
    if (FViewer == nullptr) return platform::MailResult::Failed;
    for (QWidget* child : FViewer->findChildren<QWidget*>()) {
      if (dynamic_cast<TNoteForm*>(child) != nullptr) ++bubblesWhenSent;
    }
    return platform::MailResult::Sent;
  }
  fs::path attachment;
  int bubblesWhenSent = -1;

 private:
  QPointer<TDisplayer> FViewer;
};

TEST_F(TovrelDisplayTest, MailingClosesTheNoteBubbleFirst) {
  Produce(1, [this](int) {
    TQuibNote& note = Canvas().CreateNote();
    note.Assign(TQuibVariant::UString(u"Measured in the empty room"));
    note.SetTitle(u"Site visit");
    note.Put(300, 300);
  });
  auto* note = dynamic_cast<TNoteArea*>(Display().CurrentPage()->ActiveAreas().front().get());
  ASSERT_NE(note, nullptr);
  note->DoOnClick();
  ASSERT_TRUE(note->Opened());

  BubbleWatchingMail mail(&Viewer());
  const platform::ScopedMail mailInstalled(mail);
  EXPECT_TRUE(tovrel.EmailDoc({}, "Absorption", {}, false));
  EXPECT_EQ(mail.bubblesWhenSent, 0);
  EXPECT_FALSE(note->Opened());
  EXPECT_EQ(mail.attachment.extension(), ".pdf");
}

TEST_F(TovrelDisplayTest, AProgramsHintOnABuiltInToolIsWhatItsButtonShows) {
  tovrel.DefineTool(16, TTovrelToolStyle::tsStandard, u"Print the absorber report", {});
  EXPECT_EQ(tovrel.Translate(u"Print"), u"Print the absorber report");
  Produce(1);
  EXPECT_EQ(Viewer().ToolControl(16)->toolTip(), QStringLiteral("Print the absorber report"));

  // Defined again while the viewer shows it: the button follows at once.
  tovrel.DefineTool(16, TTovrelToolStyle::tsStandard, u"Print on the lab printer", {});
  EXPECT_EQ(Viewer().ToolControl(16)->toolTip(), QStringLiteral("Print on the lab printer"));
  // And keeps it when the tool bar's texts are put in again.
  Viewer().ApplyTranslations();
  EXPECT_EQ(Viewer().ToolControl(16)->toolTip(), QStringLiteral("Print on the lab printer"));
}

}  // namespace
}  // namespace quib::testing
