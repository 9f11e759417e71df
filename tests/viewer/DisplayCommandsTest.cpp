// The viewer's commands the display canvas carries out: loading a
// recorded document, saving the shown document as a PDF file and the shown
// page as an image through the save dialog, and printing with options, each
// leaving the component's settings as they were.

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <vector>

#include <QTest>

#include "docengine/viewer/FileDialogs.h"
#include "docengine/viewer/TovrelToolButton.h"
#include "platform/images/JpegCodec.h"
#include "tests/viewer/DisplayTestSupport.h"

namespace quib::testing {
namespace {

// Answers every dialog with aAnswer and keeps what it was asked.
class DialogAnswers {
 public:
  // The runner in use before is kept and put back by the destructor, so a test's answers end with
  // its scope. The lambda holds this object's address, so the object must stay where it is. An
  // empty answer stands for a cancelled dialog.
  explicit DialogAnswers(std::optional<std::string> aAnswer)
      : FPrevious(InstallFileDialogRunner([this, aAnswer](const TFileDialogRequest& aRequest) {
          requests.push_back(aRequest);
          return aAnswer;
        })) {}
  ~DialogAnswers() { InstallFileDialogRunner(std::move(FPrevious)); }

  // Declared ahead of FPrevious, so the list already exists when the runner that fills it is
  // installed.
  std::vector<TFileDialogRequest> requests;

 private:
  TFileDialogRunner FPrevious;
};

TEST_F(DisplayTest, SaveToPdfWritesTheShownDocument) {
  Produce(3, [&](int page) {
    if (page == 2) Canvas().TextOut(72, 200, u"Absorption at 500 Hz");
  });
  const fs::path chosen = File("saved.pdf");
  // The answer differs from the suggested "shown.pdf", so a file under this name proves that the
  // dialog's answer was used and not the suggestion.
  DialogAnswers dialog(chosen.string());
  Display().SaveDocToPdf();

  ASSERT_EQ(dialog.requests.size(), 1U);
  const TFileDialogRequest& request = dialog.requests[0];
  EXPECT_TRUE(request.Save);
  EXPECT_EQ(request.Title, u"Save document to PDF file");
  EXPECT_EQ(request.Filter, u"PDF files|*.pdf");
  EXPECT_EQ(request.DefaultExt, ".pdf");
  EXPECT_EQ(request.FileName, File("shown.pdf").string());
  EXPECT_EQ(request.InitialDir, Dir().string());

  ExpectValidPdfFile(chosen, Dir());
  // Reads the text back out of the PDF: the words drawn on page 2 and those of the last page must
  // both be there, so the whole document was written and not just page 1, which is on show.
  const std::string text = RunTool("pdftotext -layout " + Quoted(chosen) + " -").Output;
  EXPECT_NE(text.find("Absorption at 500 Hz"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 3"), std::string::npos) << text;
  // Saving borrows the component's output settings and must hand them back: no file name left
  // behind, and the channel still the display.
  EXPECT_TRUE(tovrel.OutputFileName().empty());
  // The viewer goes on showing the document.
  EXPECT_EQ(tovrel.Channel(), TOutputChannel::chDisplay);
  EXPECT_EQ(Display().CompletedPageCount(), 3);
}

TEST_F(DisplayTest, ACancelledSaveWritesNothing) {
  Produce(1);
  DialogAnswers dialog(std::nullopt);
  Display().SaveDocToPdf();
  Display().SavePageToImage();
  // Both commands did ask, so the missing file comes from the cancelled dialogs and not from
  // commands that never ran.
  EXPECT_EQ(dialog.requests.size(), 2U);
  EXPECT_FALSE(fs::exists(File("shown.pdf")));
  EXPECT_TRUE(tovrel.OutputFileName().empty());
}

TEST_F(DisplayTest, SaveToImageWritesTheShownPageAlone) {
  Produce(3);
  Display().SetDisplayPageNumber(2);
  // A page range that covers the whole document. The command has to narrow it to page 2 for the
  // save and then put 1 and 3 back.
  tovrel.SetStartPage(1);
  tovrel.SetEndPage(3);
  const fs::path chosen = File("page.jpg");
  DialogAnswers dialog(chosen.string());
  Display().SavePageToImage();

  ASSERT_EQ(dialog.requests.size(), 1U);
  const TFileDialogRequest& request = dialog.requests[0];
  EXPECT_EQ(request.Title, u"Save image of current page");
  EXPECT_EQ(request.Filter, u"JPEG files|*.jpg;*.jpeg|Bitmap files|*.bmp|Metafiles|*.emf;*.wmf");
  EXPECT_EQ(request.DefaultExt, ".jpg");
  // The suggested name carries the number of the shown page, so saving several pages in turn does
  // not offer the same name twice.
  EXPECT_EQ(request.FileName, File("shown - Page 2.jpg").string());

  // Counts the images in the folder, since a save of the full range would have written more than
  // one.
  std::vector<std::string> written;
  for (const auto& entry : fs::directory_iterator(Dir())) {
    if (entry.path().extension() == ".jpg") written.push_back(entry.path().filename().string());
  }
  ASSERT_EQ(written.size(), 1U) << ::testing::PrintToString(written);
  EXPECT_EQ(tovrel.StartPage(), 1);
  EXPECT_EQ(tovrel.EndPage(), 3);
  EXPECT_TRUE(tovrel.OutputFileName().empty());
}

TEST_F(DisplayTest, LoadingAfterTheClickShowsTheChosenDocument) {
  Produce(2, [&](int page) {
    if (page == 2) Canvas().TextOut(72, 200, u"Kept in the file");
  });
  const fs::path saved = File("report.quib");
  tovrel.SaveDoc(saved.string());
  // Replaces the saved two-page document with one of a single page, so that a count of 2 later can
  // come from the loaded file alone.
  Produce(1);
  ASSERT_EQ(Display().CompletedPageCount(), 1);

  DialogAnswers dialog(saved.string());
  // This merely schedules the command; the dialog must not open until the click has been dealt
  // with.
  Display().LoadDoc();
  EXPECT_TRUE(dialog.requests.empty());
  // Runs the event loop for three times the delay, which gives the scheduled command time to ask,
  // load and show the document.
  QTest::qWait(3 * TDisplayCanvas::CommandDelayMs);
  ASSERT_EQ(dialog.requests.size(), 1U);
  const TFileDialogRequest& request = dialog.requests[0];
  EXPECT_FALSE(request.Save);
  EXPECT_EQ(request.Title, u"Load document");
  EXPECT_EQ(request.Filter, u"All Omnitrel documents|*.quib|Text files|*.txt;*.rtf|Image files|"
                            u"*.bmp;*.jpg;*.jpeg;*.gif;*.tif;*.tiff;*.pcx;*.emf;*.wmf|All files|*.*");
  EXPECT_EQ(request.DefaultExt, "quib");
  EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].Text);

  TDisplayCanvas& display = Display();
  ASSERT_EQ(display.CompletedPageCount(), 2);
  // GetPage counts from 0, so index 1 is the second page, where the text was drawn. It was added
  // last, hence the last text area.
  EXPECT_EQ(display.GetPage(1)->TextAreas().back()->Text(), u"Kept in the file");
  EXPECT_GE(display.DisplayPageNumber(), 1);
}

TEST_F(DisplayTest, AfterTheLoadToolTheDocumentsToolsAndExplorerCanBeUsed) {
  const std::uint8_t bar[] = {21, 1, 11, 1, 16, 17, 18, 19, 20, 22, 23};
  // The tools are chosen before the first document, so the viewer that opens with it has them.
  // Tool 21 is the one clicked below to load.
  tovrel.ConfigureToolBar(bar);
  // A widget counts as visible only when its parents are shown too, so the explorer check below
  // needs the host on screen.
  host.show();
  Produce(2);
  const fs::path saved = File("report.quib");
  tovrel.SaveDoc(saved.string());
  Produce(1);

  DialogAnswers dialog(saved.string());
  ASSERT_TRUE(Display().Displayer()->IsToolEnabled(21));
  QTest::mouseClick(Display().Displayer()->ToolButton(21), Qt::LeftButton);
  // Polls until the loaded document's two pages are complete, for at most 3 seconds, instead of
  // relying on a fixed wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return Display().CompletedPageCount() == 2; }, 3000));
  // Lets events still queued after the last page run, so the state of the tools is settled before
  // it is checked.
  QCoreApplication::processEvents();
  ASSERT_EQ(dialog.requests.size(), 1U);
  EXPECT_TRUE(ui.messages.empty()) << (ui.messages.empty() ? "" : ui.messages[0].Text);

  // Without turning a page: every tool of a finished document is there to
  // use, and so is the explorer.
  TDisplayer& viewer = *Display().Displayer();
  // Loading starts from a click on one of these tools, while the old document is being replaced. A
  // tool switched off for that time and not switched on again would be caught here.
  for (const std::uint8_t id : {11, 16, 17, 18, 19, 20, 21, 22, 23}) {
    EXPECT_TRUE(viewer.IsToolEnabled(id)) << int{id};
  }
  EXPECT_TRUE(viewer.IsToolDown(11));
  auto* explorerBar = host.findChild<QWidget*>(QStringLiteral("pnExplorerBar"));
  ASSERT_NE(explorerBar, nullptr);
  EXPECT_TRUE(explorerBar->isVisible());
  // A picture is saved only when the environment names a folder; no check depends on it.
  if (const char* folder = std::getenv("DZ_VIEWER_SCREENSHOT_DIR")) {
    host.grab().save(QString::fromLocal8Bit(folder) + "/viewer-after-load.png");
  }
}

TEST_F(DisplayTest, PrintingAsksForOptionsAfterTheClickAndKeepsTheSettings) {
  printers.AddPrinter("Office");
  printers.defaultPrinter = "Office";
  tovrel.SetPrinterIndex(-1);
  // Plays a user who changes the copies to 4 and then cancels: returning false ends the dialog
  // without printing.
  printers.dialog = [](platform::PrintDialogRequest& aRequest) {
    aRequest.Copies = 4;
    return false;
  };
  Produce(3);
  Display().SetDisplayPageNumber(2);
  // Differs from the 4 entered in the dialog, so a change that leaked into the component would
  // show.
  tovrel.SetCopies(2);

  // Sets the pending mark and returns; the dialog opens from the event loop after CommandDelayMs.
  Display().SchedulePrint();
  EXPECT_TRUE(Display().PrintPending());
  // Not during the click: a moment later.
  EXPECT_TRUE(printers.shownDialogs.empty());
  QTest::qWait(3 * TDisplayCanvas::CommandDelayMs);
  ASSERT_EQ(printers.shownDialogs.size(), 1U);
  // The shown page is offered as the selection.
  EXPECT_TRUE(printers.shownDialogs[0].SelectionAllowed);
  // The dialog worked on its own request, and cancelling drops the 4 copies. The pending mark is
  // cleared as well, and a cancel is no cause for a message.
  EXPECT_EQ(tovrel.Copies(), 2);
  EXPECT_FALSE(Display().PrintPending());
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
}  // namespace quib::testing
