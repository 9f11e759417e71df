// The concrete component's output after a document: replaying it to a
// channel (whole or a page range, the channel, canvas and recorder coming
// back, also after a failure), opening the finished file, mailing it (a
// temporary PDF when there is no file) and the second pass.

#include <gtest/gtest.h>

#include "docengine/core/recording/QuibDocument.h"
#include "platform/system/Mail.h"
#include "tests/docengine/core/services/MailTestSupport.h"
#include "tests/docengine/support/TovrelTestSupport.h"
#include "tests/platform/support/ScopedHandler.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

using TovrelReplayTest = TovrelTest;

TEST_F(TovrelReplayTest, ADocumentReplayedToPdfAgainGivesASecondValidFile) {
  Produce(3);
  // The addresses are taken before the replay so that the checks below can tell the same canvas
  // and recorder from equal new ones.
  TQuibCanvas* const canvas = &tovrel.Canvas();
  TQuibDocument* const recorder = tovrel.Recorder();
  // The size of the recording serves as its fingerprint: if the replay recorded its own drawing
  // again, this number would grow.
  const std::int64_t recorded = recorder->CodeSize();

  // The replay writes to the name set at that moment, so a new name is needed here; with the old
  // one the first file would be overwritten and the comparison would have nothing to compare.
  tovrel.SetFileName(File("again.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);

  for (const char* name : {"out.pdf", "again.pdf"}) {
    SCOPED_TRACE(name);
    const std::string info = CheckPdf(File(name));
    EXPECT_NE(info.find("Pages:           3"), std::string::npos) << info;
    const std::string text = PdfText(File(name));
    for (const char* page : {"Page 1", "Page 2", "Page 3"}) EXPECT_NE(text.find(page), std::string::npos) << text;
  }
  // Only the extracted text is compared, so the two files may differ in their bytes.
  EXPECT_EQ(PdfText(File("out.pdf")), PdfText(File("again.pdf")));
  // The channel, its canvas and the recording are the ones from before.
  EXPECT_EQ(tovrel.Channel(), TOutputChannel::chPDF);
  EXPECT_EQ(&tovrel.Canvas(), canvas);
  EXPECT_EQ(tovrel.Recorder(), recorder);
  EXPECT_EQ(recorder->CodeSize(), recorded);
  EXPECT_FALSE(tovrel.IsPlaying());
  EXPECT_FALSE(tovrel.Active());

  // The component goes on producing documents on its own canvas.
  tovrel.SetFileName(File("third.pdf").string());
  Produce(1);
  EXPECT_NE(CheckPdf(File("third.pdf")).find("Pages:           1"), std::string::npos);
}

TEST_F(TovrelReplayTest, APageRangeIsReplayed) {
  Produce(4);
  // Both ends belong to the range: pages 2 to 3 of the four give 3 - 2 + 1 = 2 pages.
  tovrel.SetStartPage(2);
  tovrel.SetEndPage(3);
  tovrel.SetFileName(File("range.pdf").string());
  tovrel.Output(TOutputChannel::chPDF);
  EXPECT_NE(CheckPdf(File("range.pdf")).find("Pages:           2"), std::string::npos);
  const std::string text = PdfText(File("range.pdf"));
  // The search is for a substring, so it works only while the document has fewer than ten pages:
  // "Page 1" would also be found in "Page 10".
  EXPECT_EQ(text.find("Page 1"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 2"), std::string::npos) << text;
  EXPECT_NE(text.find("Page 3"), std::string::npos) << text;
  EXPECT_EQ(text.find("Page 4"), std::string::npos) << text;
}

TEST_F(TovrelReplayTest, ReplaysThatCannotRunAreRefused) {
  // An empty optional means that Replay raised nothing, which is why each use below asserts
  // has_value() before it reads the error.
  const auto replayError = [&](TTovrel& component, TOutputChannel channel) {
    return RaisedError([&] { component.Replay(channel); });
  };
  // Nothing recorded yet.
  const std::optional<EQuibError> empty = replayError(tovrel, TOutputChannel::chPDF);
  ASSERT_TRUE(empty.has_value());
  EXPECT_EQ(empty->ErrorNo(), 16);

  // With a page recorded, the refusals below can no longer come from the empty recording, which
  // has its own number, 16.
  Produce(1);
  for (const TOutputChannel refused : {TOutputChannel::chNone}) {
    const std::optional<EQuibError> error = replayError(tovrel, refused);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), 43);
    EXPECT_EQ(error->Param1(), "Replay");
  }
  // While a document is open.
  tovrel.BeginDoc();
  // The recording of the finished document does not help here: an open document alone is enough
  // for the refusal.
  const std::optional<EQuibError> open = replayError(tovrel, TOutputChannel::chPDF);
  ASSERT_TRUE(open.has_value());
  EXPECT_EQ(open->ErrorNo(), 43);
  // The open document has to be ended before the test leaves the component; Abort does it without
  // finishing the file.
  tovrel.Abort();
  // From the display to the display, and without a recorder.
  TTovrel display;
  // This component has recorded nothing either, yet the answer is 43 and not 16: the check of the
  // channel comes before the check for an empty recording.
  const std::optional<EQuibError> toItself = replayError(display, TOutputChannel::chDisplay);
  ASSERT_TRUE(toItself.has_value());
  EXPECT_EQ(toItself->ErrorNo(), 43);
  // An instance made this way has no recorder, and that too is answered with 43 instead of the 16
  // of an empty recorder.
  const std::unique_ptr<TTovrel> instance = TTovrel::CreateInstance();
  const std::optional<EQuibError> noRecorder = replayError(*instance, TOutputChannel::chPDF);
  ASSERT_TRUE(noRecorder.has_value());
  EXPECT_EQ(noRecorder->ErrorNo(), 43);
}

TEST_F(TovrelReplayTest, AFailedReplayBringsBackChannelCanvasAndRecorder) {
  Produce(2);
  TQuibCanvas* const canvas = &tovrel.Canvas();
  TQuibDocument* const recorder = tovrel.Recorder();
  // A channel without its canvas fails before anything plays.
  const std::optional<EQuibError> noCanvas = RaisedError([&] { tovrel.Replay(TOutputChannel::chDisplay); });
  ASSERT_TRUE(noCanvas.has_value());
  // 42 differs from the 43 of a refused replay: the channel as such is accepted, and the replay
  // fails for want of a canvas to draw on.
  EXPECT_EQ(noCanvas->ErrorNo(), 42);
  EXPECT_EQ(tovrel.Channel(), TOutputChannel::chPDF);
  EXPECT_EQ(&tovrel.Canvas(), canvas);
  EXPECT_EQ(tovrel.Recorder(), recorder);

  // A replay whose output cannot be written fails half-way: no document is
  // left open and nothing is delivered.
  tovrel.SetFileName((Dir() / "no-such-folder" / "x.pdf").string());
  const std::optional<EQuibError> unwritable = RaisedError([&] { tovrel.Replay(TOutputChannel::chPDF); });
  // Just the fact of an error is checked, not its number; what matters is the state of the
  // component afterwards.
  ASSERT_TRUE(unwritable.has_value());
  EXPECT_FALSE(tovrel.Active());
  EXPECT_FALSE(tovrel.IsPlaying());
  EXPECT_EQ(tovrel.Channel(), TOutputChannel::chPDF);
  EXPECT_EQ(&tovrel.Canvas(), canvas);
  EXPECT_EQ(tovrel.Recorder(), recorder);

  // A writable name is all the component needs after two failures: the recording is still whole
  // and gives both pages.
  tovrel.SetFileName(File("after.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_NE(CheckPdf(File("after.pdf")).find("Pages:           2"), std::string::npos);
}

TEST_F(TovrelReplayTest, ShowDocOpensTheFinishedFileAndKeepsTheOutputName) {
  // The wish has to be set before the document is produced, because the first opening happens when
  // the document ends.
  tovrel.SetWantShow(true);
  Produce(1);
  // Comparing the whole list checks the path and also that the file was opened exactly once;
  // ShowDoc below then makes it two.
  ASSERT_EQ(shell.opened, std::vector<std::string>{File("out.pdf").string()});
  const std::string outputName = tovrel.OutputFileName();
  tovrel.ShowDoc();
  EXPECT_EQ(shell.opened.size(), 2U);
  EXPECT_EQ(tovrel.OutputFileName(), outputName);

  // With the file gone, ShowDoc raises 23 with the path as its parameter and does not produce the
  // file anew. The output name stays even then.
  fs::remove(File("out.pdf"));
  const std::optional<EQuibError> missing = RaisedError([&] { tovrel.ShowDoc(); });
  ASSERT_TRUE(missing.has_value());
  EXPECT_EQ(missing->ErrorNo(), 23);
  EXPECT_EQ(missing->Param1(), File("out.pdf").string());
  EXPECT_EQ(tovrel.OutputFileName(), outputName);
}

// Mail goes to a program in the test's folder that records what it is given, so a test can read
// back the message that would have been sent.
class TovrelMailTest : public TovrelTest {
 protected:
  // The recording program is written while the fixture is being constructed, so the folder of the
  // base class must exist by then and not only from SetUp on. The second path names no existing
  // file, which leaves the recording program as the one way to send.
  TovrelMailTest() : mail_(WriteRecordingProgram(Dir(), "sendmail").string(), (Dir() / "no-composer").string()) {}

  // The recording program leaves its input in sendmail.input; the part with the PDF content type
  // is taken out of that message.
  std::string SentAttachment() const {
    return MimePart(TestFolder::ReadBytes(Dir() / "sendmail.input"), "Content-Type: application/pdf");
  }

  // The order of these two members matters: mailInstalled_ refers to mail_, so it must be
  // constructed after it and destroyed before it.
  platform::SystemMail mail_;
  platform::ScopedMail mailInstalled_{mail_};
};

TEST_F(TovrelMailTest, WithoutAFileATemporaryPdfIsMadeSentAndDeletedWithTheComponent) {
  {
    // The component lives in a block of its own because its destruction is part of the test: the
    // temporary file must be there inside the block and gone after it.
    TTovrel component;
    component.SetChannel(TOutputChannel::chPDF);
    // The temporary file is made in the test's folder, where its path is known: the title
    // "Absorber report" gives "Absorber report.pdf".
    component.SetTempDir(Dir().string());
    component.SetTitle("Absorber report");
    component.SetWantShow(true);
    // Produced into a stream, so that no file exists.
    std::ostringstream stream;
    component.SetOutStream(&stream);
    component.BeginDoc();
    component.Canvas().TextOut(72, 100, u"Mailed page");
    component.EndDoc();
    // The stream has to be taken away before mailing, since EmailDoc refuses a component that
    // writes to a stream with error 10.
    component.SetOutStream(nullptr);
    ASSERT_TRUE(component.OutputFileName().empty());

    EXPECT_TRUE(component.EmailDoc("ann@example.org", "", "See the report.", false));
    const fs::path temporary = Dir() / "Absorber report.pdf";
    ASSERT_TRUE(fs::exists(temporary));
    EXPECT_EQ(SentAttachment(), TestFolder::ReadBytes(temporary));
    CheckPdf(temporary);
    EXPECT_NE(PdfText(temporary).find("Mailed page"), std::string::npos);
    // The name is forgotten, the show wish kept, and the replay opened
    // nothing on the desktop.
    EXPECT_TRUE(component.OutputFileName().empty());
    EXPECT_TRUE(component.WantShow());
    EXPECT_TRUE(shell.opened.empty());
  }
  EXPECT_FALSE(fs::exists(Dir() / "Absorber report.pdf"));
}

TEST_F(TovrelMailTest, AnExistingFileIsSentAsItIs) {
  Produce(1);
  // An unchanged size at the end shows that mailing an existing file leaves the recording alone.
  const std::int64_t recorded = tovrel.Recorder()->CodeSize();
  EXPECT_TRUE(tovrel.EmailDoc("ann@example.org", "Report", "", false));
  EXPECT_EQ(SentAttachment(), TestFolder::ReadBytes(File("out.pdf")));
  EXPECT_EQ(tovrel.OutputFileName(), File("out.pdf").string());
  EXPECT_EQ(tovrel.Recorder()->CodeSize(), recorded);
}

TEST_F(TovrelMailTest, AFailedMailRestoresTheComponent) {
  Produce(1);
  // Without its file the document has to be made again as a temporary PDF, so the failure comes
  // when there is already something to restore.
  fs::remove(File("out.pdf"));
  tovrel.SetWantShow(true);
  // Neither program exists, so no way of sending is left. This mail replaces the fixture's until
  // the end of the test, and it is declared before the object that installs it so that it outlives
  // it.
  platform::SystemMail refusing((Dir() / "no-sendmail").string(), (Dir() / "no-composer").string());
  platform::ScopedMail installed(refusing);
  const std::optional<EQuibError> error = RaisedError([&] { tovrel.EmailDoc("ann@example.org", "", "", false); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 17);
  EXPECT_TRUE(tovrel.WantShow());
  // The name of the deleted file does not come back: after the failure the component has no output
  // file.
  EXPECT_TRUE(tovrel.OutputFileName().empty());

  // With an output stream there is no file to send: refused before any replay.
  std::ostringstream stream;
  tovrel.SetOutStream(&stream);
  const std::optional<EQuibError> toStream = RaisedError([&] { tovrel.EmailDoc("ann@example.org", "", "", false); });
  ASSERT_TRUE(toStream.has_value());
  EXPECT_EQ(toStream->ErrorNo(), 10);
  EXPECT_TRUE(stream.str().empty());
}

TEST_F(TovrelReplayTest, TheSecondPassDropsChaptersWithoutPages) {
  tovrel.SetWantPageCount(true);
  // A new chapter before the first page leaves chapter 1 without pages.
  tovrel.OnStart = [](TQuib& quib) { quib.NewPage(true); };
  std::vector<std::int32_t> countsSeen;
  // The handler writes into countsSeen by reference, so the vector is declared before it and
  // outlives it.
  const ScopedHandler endHeard(tovrel.OnEnd, [&](TQuib& quib) {
    for (int i = 0; i < quib.ChapterPageCounters().Count(); ++i) {
      countsSeen.push_back(static_cast<std::int32_t>(quib.ChapterPageCounters()[i]));
    }
  });
  Produce(2);
  // One entry of 3 means one chapter left: the page started in OnStart and the two of Produce.
  // With the empty chapter kept there would be a second entry, and so there would be if OnEnd were
  // heard in both passes.
  EXPECT_EQ(countsSeen, (std::vector<std::int32_t>{3}));
  EXPECT_NE(CheckPdf(File("out.pdf")).find("Pages:           3"), std::string::npos);
}

}  // namespace
}  // namespace quib::testing
