/*
 * Drives a component through the life of whole documents, from BeginDoc over the page feeds to
 * EndDoc or Abort, and checks what is left on disk, in the counters and in the component's state.
 * When a page count is wanted, the first pass only counts and records, and EndDoc replays the
 * recording as a second pass that writes. Other tests break off, fail or re-enter the cycle and
 * compare the output file with the one an earlier document left. The rest cover chapter counters,
 * built-in parameters, encryption against the PDF version, and showing the finished file.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/settings/BuiltInParams.h"
#include "tests/docengine/core/document/LifecycleTestSupport.h"
#include "tests/platform/support/ScopedHandler.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

// ---- Two passes -------------------------------------------------------------------------

TEST_F(LifecycleTest, AThreePageDocumentKnowsItsPageCountInTheSecondPass) {
  quib.SetWantPageCount(true);
  int starts = 0, ends = 0, newPages = 0;
  std::vector<std::string> closedFiles;
  std::int32_t countAtEnd = -1;
  bool playingAtEnd = false;
  const ScopedHandler startHeard(quib.OnStart, [&](TQuib&) { ++starts; });
  const ScopedHandler endHeard(quib.OnEnd, [&](TQuib& q) {
    ++ends;
    countAtEnd = q.PageCount();
    playingAtEnd = q.IsPlaying();
  });
  const ScopedHandler newPageHeard(quib.OnNewPage, [&](TQuib&) { ++newPages; });
  const ScopedHandler fileCloseHeard(quib.OnFileClose,
                                     [&](TQuib&, const std::string& name) { closedFiles.push_back(name); });

  // BeginDoc opens the first page itself, so two feeds make a document of three pages.
  quib.BeginDoc();
  quib.NewPage();
  quib.SetOrientation(TPrinterOrientation::poLandscape);
  quib.NewPage();
  // A page counts once it has ended: two feeds have ended two pages, and the third is still open
  // until EndDoc.
  EXPECT_EQ(quib.PageCount(), 2);  // still counting
  quib.EndDoc();

  // Only the second pass writes, and it knows the count from the first page on.
  EXPECT_EQ(Output(), "page 1 of 3\npage 2 of 3\npage 3 of 3\n");
  // Three, not six: the counting pass does not start pages in the footer.
  EXPECT_EQ(quib.Footer().pagesStarted, 3);
  // Start and end are heard once for the document, not once for each pass.
  EXPECT_EQ(starts, 1);
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(newPages, 3);  // page events belong to the first pass
  EXPECT_EQ(countAtEnd, 3);
  // OnEnd runs while the replay is still on, so a handler sees the final count of 3 and
  // IsPlaying() true; both the player and that state are gone when EndDoc returns.
  EXPECT_TRUE(playingAtEnd);
  EXPECT_EQ(closedFiles, std::vector<std::string>{File().string()});

  EXPECT_FALSE(quib.Active());
  EXPECT_FALSE(quib.IsPlaying());
  EXPECT_EQ(quib.Player(), nullptr);
  EXPECT_TRUE(quib.PageCountersValid());
  // The landscape set on the second page belonged to the document, and the component is back to
  // portrait afterwards.
  EXPECT_EQ(quib.Orientation(), TPrinterOrientation::poPortrait);
  // One pair of calls spans both passes: the hourglass goes on once and off once.
  EXPECT_EQ(ui.cursorCalls, (std::vector<bool>{true, false}));
  EXPECT_EQ(Files(), std::vector<std::string>{"out.pdf"});
  // The recording of the second pass is the component's recording now.
  ASSERT_NE(quib.Recorder(), nullptr);
  EXPECT_EQ(quib.Recorder()->Code().back(), std::byte{static_cast<std::uint8_t>(TQuibOpCode::DocumentEnd)});
}

TEST_F(LifecycleTest, AFailingSecondPassAbandonsTheDocumentAndKeepsTheEarlierFile) {
  Produce(1);
  ASSERT_EQ(Output(), OnePassOutput(1));
  quib.SetWantPageCount(true);
  bool aborted = false;
  const ScopedHandler abortHeard(quib.OnAbort, [&](TQuib&) { aborted = true; });
  // The bad record goes straight into the recorder, past the canvas, so the counting pass has no
  // chance to object and the error first shows when EndDoc replays it.
  quib.BeginDoc();
  // A record the second pass refuses: a rectangle without width.
  quib.Recorder()->WriteRecord<TQuibOpCode::Rectangle>(TRect{0, 0, 0, 10});
  const auto error = RaisedError([&] { quib.EndDoc(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 7);
  EXPECT_FALSE(quib.Active());
  EXPECT_TRUE(quib.Aborted());
  EXPECT_TRUE(aborted);
  EXPECT_EQ(quib.Player(), nullptr);
  EXPECT_EQ(ui.cursorCalls, (std::vector<bool>{true, false}));
  // The text is still that of the one-page document made before the failure, and no second file is
  // left beside it.
  EXPECT_EQ(Output(), OnePassOutput(1));
  EXPECT_EQ(Files(), std::vector<std::string>{"out.pdf"});
}

TEST_F(LifecycleTest, TheSecondPassStartsFromTheSettingsTheFirstStartedWith) {
  quib.SetWantPageCount(true);
  quib.BeginDoc();
  quib.NewPage();
  // The second page has already started when the format changes, so the change first shows on page
  // three. Were the setting carried over into the replay, page one would start in Roman numerals
  // too.
  quib.SetPageNumberFormat(TPageNumberFormat::pfUpcaseRoman, TPageNumberFormat::pf1);
  quib.NewPage();
  quib.EndDoc();
  using enum TPageNumberFormat;
  EXPECT_EQ(quib.Footer().pageNumberFormats, (std::vector<TPageNumberFormat>{pf1, pf1, pfUpcaseRoman}));
}

TEST_F(LifecycleTest, AnAbandonedCountingPassLeavesNeitherHourglassNorSilentCanvas) {
  quib.SetWantPageCount(true);
  quib.BeginDoc();
  EXPECT_TRUE(quib.Canvas().DummyOutput());
  quib.Abort();
  EXPECT_EQ(ui.cursorCalls, (std::vector<bool>{true, false}));

  // A one-pass document on the same component must write again, which it could not do if the
  // silent canvas had outlived the abort.
  quib.SetWantPageCount(false);
  Produce(1);
  EXPECT_EQ(Output(), OnePassOutput(1));
}

// ---- Whole or not at all ----------------------------------------------------------------

TEST_F(LifecycleTest, AbortLeavesNoFileAndKeepsAnEarlierOne) {
  int aborts = 0;
  const ScopedHandler abortHeard(quib.OnAbort, [&](TQuib&) { ++aborts; });
  quib.BeginDoc();
  quib.NewPage();
  quib.Abort();
  EXPECT_EQ(Files(), std::vector<std::string>{});
  EXPECT_TRUE(quib.Aborted());
  EXPECT_FALSE(quib.Active());

  Produce(1);
  ASSERT_EQ(Output(), OnePassOutput(1));
  quib.BeginDoc();
  quib.NewPage();
  quib.NewPage();  // after an abort nothing feeds pages
  quib.Abort();
  quib.Abort();
  quib.NewPage();
  // Three calls of Abort but two documents: aborting a document that is already abandoned raises
  // no second event.
  EXPECT_EQ(aborts, 2);
  EXPECT_EQ(Output(), OnePassOutput(1));
  EXPECT_EQ(Files(), std::vector<std::string>{"out.pdf"});
}

TEST_F(LifecycleTest, ADocumentThatFailsToCloseKeepsTheEarlierFile) {
  Produce(2);
  ASSERT_EQ(Output(), OnePassOutput(2));
  // The footer makes the close fail late, with an exception that is no engine error; it must still
  // leave EndDoc, and the unfinished output must not take the place of the two-page file.
  quib.Footer().failAfterWriting = true;
  quib.BeginDoc();
  EXPECT_THROW(quib.EndDoc(), std::runtime_error);
  EXPECT_FALSE(quib.Active());
  EXPECT_EQ(Output(), OnePassOutput(2));
  EXPECT_EQ(Files(), std::vector<std::string>{"out.pdf"});
}

TEST_F(LifecycleTest, AnOutputNameThatCannotBeReplacedRefusesTheDocument) {
  // A folder sitting under the output name makes BeginDoc refuse at the start, before any page is
  // produced.
  fs::create_directory(File());
  const auto error = RaisedError([&] { quib.BeginDoc(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 22);
  EXPECT_EQ(error->Param1(), File().string());
  EXPECT_EQ(error->Param2(), "it is a folder");
  EXPECT_FALSE(quib.Active());

  // A folder that takes no file: the document cannot start either.
  quib.SetFileName((Dir() / "missing" / "out.pdf").string());
  const auto missing = RaisedError([&] { quib.BeginDoc(); });
  ASSERT_TRUE(missing);
  EXPECT_EQ(missing->ErrorNo(), 12);
  EXPECT_EQ(missing->Param2(),
            "no file can be made in the folder \"" + (Dir() / "missing").string() + "\" (No such file or directory)");
  EXPECT_FALSE(quib.Active());
}

TEST_F(LifecycleTest, AnOutputStreamTakesTheDocumentInsteadOfAFile) {
  std::ostringstream stream;
  quib.SetOutStream(&stream);
  // Showing is asked for as well, but with a stream there is no file to open, so the shell hears
  // nothing.
  quib.SetWantShow(true);
  Produce(2);
  EXPECT_EQ(stream.str(), OnePassOutput(2));
  EXPECT_EQ(Files(), std::vector<std::string>{});
  EXPECT_TRUE(shell.opened.empty());
}

// ---- Entering the lifecycle again -------------------------------------------------------

TEST_F(LifecycleTest, CallsFromMessagesBetweenPagesAreRefusedAndTheDocumentGoesOn) {
  std::vector<int> refused;
  ui.onMessages = [&] {
    // The unary plus turns each lambda into a plain function pointer; without it the two would
    // have different types and could not share one list.
    for (auto call : {+[](TQuib& q) { q.BeginDoc(); }, +[](TQuib& q) { q.EndDoc(); }}) {
      if (const auto error = RaisedError([&] { call(quib); })) refused.push_back(error->ErrorNo());
    }
    quib.NewPage();  // a page feed is in progress: nothing
  };
  Produce(2);
  // Messages ran twice while the document was made, and each time BeginDoc and EndDoc were both
  // refused with 2, which gives four entries.
  EXPECT_EQ(refused, (std::vector<int>{2, 2, 2, 2}));
  EXPECT_EQ(Output(), OnePassOutput(2));

  // Outside a page feed a second BeginDoc abandons the open document.
  ui.onMessages = nullptr;
  quib.BeginDoc();
  // The number is 2 here as well, so only Active() and Aborted() tell this case from a refusal
  // during a page feed.
  EXPECT_EQ(RaisedError([&] { quib.BeginDoc(); })->ErrorNo(), 2);
  EXPECT_FALSE(quib.Active());
  EXPECT_TRUE(quib.Aborted());
}

TEST_F(LifecycleTest, NewPageFromAPageEventDoesNothing) {
  // If the inner call fed a page, it would raise the event again and never come to an end.
  quib.OnNewPage = [](TQuib& q) { q.NewPage(); };
  Produce(2);
  EXPECT_EQ(quib.PageCount(), 2);
  // With the document finished, NewPage raises 16, whereas after an abort it returns quietly.
  EXPECT_EQ(RaisedError([&] { quib.NewPage(); })->ErrorNo(), 16);
}

// ---- Settings of this document ----------------------------------------------------------

TEST_F(LifecycleTest, TheVersionGatesJudgeThisDocumentsEncryption) {
  quib.SetPDFVersion(TPDFVersion::vsPDF14);
  quib.ChooseEncryption(TEncryptionAlgorithm::enRC128);
  Produce(1);
  EXPECT_EQ(quib.EncryptionAlgorithm(), TEncryptionAlgorithm::enRC128);

  // The next document was given no encryption: PDF 1.3 is enough for it.
  quib.SetPDFVersion(TPDFVersion::vsPDF13);
  quib.BeginDoc();
  // The choice of encryption is used up by one document: it can still be read after EndDoc, but
  // the next BeginDoc starts from none.
  EXPECT_EQ(quib.EncryptionAlgorithm(), TEncryptionAlgorithm::enNone);
  quib.EndDoc();

  // The same algorithm that passed with PDF 1.4 is refused with 51 under 1.3.
  quib.ChooseEncryption(TEncryptionAlgorithm::enRC128);
  const auto error = RaisedError([&] { quib.BeginDoc(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 51);
  EXPECT_FALSE(quib.Active());
}

// ---- Counters and built-in parameters ---------------------------------------------------

TEST_F(LifecycleTest, ChaptersCountTheirPages) {
  // NewPage(true) opens a chapter with its new page. Page 1 is chapter one, pages 2 and 3 are
  // chapter two and page 4 is chapter three, hence the counters 1, 2, 1.
  quib.BeginDoc();
  quib.NewPage(true);
  quib.NewPage();
  quib.NewPage(true);
  EXPECT_EQ(quib.ChapterNumber(), 3);
  EXPECT_EQ(quib.PageNumberInChapter(), 1);
  EXPECT_EQ(quib.BuiltInParamValue(static_cast<int>(TBuiltInParam::bpChapterCount)).IntegerValue(), 3);
  quib.EndDoc();
  const TDWordList& counters = quib.ChapterPageCounters();
  EXPECT_EQ(std::vector<std::uint32_t>(counters.begin(), counters.end()), (std::vector<std::uint32_t>{1, 2, 1}));
  EXPECT_EQ(quib.PageCount(), 4);
}

// Odd pages are front sides and a back side gets 0. Five pages have fronts 1, 3 and 5, so the
// count rounds up to 3, while four pages have 2.
TEST(BuiltInParams, OnlyFrontSidesAreNumbered) {
  EXPECT_EQ((std::vector<int>{FrontNumber(1), FrontNumber(2), FrontNumber(3), FrontNumber(4)}),
            (std::vector<int>{1, 0, 2, 0}));
  EXPECT_EQ(FrontCount(5), 3);
  EXPECT_EQ(FrontCount(4), 2);
  EXPECT_EQ(FrontCount(0), 0);
}

TEST_F(LifecycleTest, BuiltInParametersReadTheDocument) {
  quib.SetTitle("Absorber");
  quib.SetAuthor("Ann");
  quib.BeginDoc();
  quib.NewPage();
  quib.NewPage();
  const auto value = [&](TBuiltInParam param) { return quib.BuiltInParamValue(static_cast<int>(param)); };
  EXPECT_EQ(value(TBuiltInParam::bpPageNumber).IntegerValue(), 3);
  // Page 3 is the second front side, after page 1.
  EXPECT_EQ(value(TBuiltInParam::bpFrontNumber).IntegerValue(), 2);
  EXPECT_EQ(value(TBuiltInParam::bpPageCountInChapter).IntegerValue(), 2);  // pages ended so far
  EXPECT_EQ(value(TBuiltInParam::bpParaNumber).IntegerValue(), 1);
  EXPECT_EQ(value(TBuiltInParam::bpTitle).TextValue(), u"Absorber");
  EXPECT_EQ(value(TBuiltInParam::bpAuthor).TextValue(), u"Ann");
  EXPECT_EQ(value(TBuiltInParam::bpDate).VarType(), varDate);
  const double now = value(TBuiltInParam::bpDateTime).FloatValue();
  // A date value counts days, with the time as the fraction, so the two parts add up to the
  // moment. The tolerance of 0.001 day, about 86 seconds, covers the clock moving on between the
  // reads.
  EXPECT_NEAR(value(TBuiltInParam::bpDate).FloatValue() + value(TBuiltInParam::bpTime).FloatValue(), now, 1e-3);
  EXPECT_EQ(RaisedError([&] { quib.BuiltInParamValue(17); })->ErrorNo(), 41);
  EXPECT_EQ(RaisedError([&] { quib.BuiltInParamValue(-1); })->ErrorNo(), 41);
  quib.EndDoc();
}

// ---- Showing the finished file ----------------------------------------------------------

TEST_F(LifecycleTest, TheFinishedFileIsShownWhenWanted) {
  quib.SetWantShow(true);
  Produce(1);
  EXPECT_EQ(shell.opened, std::vector<std::string>{File().string()});

  // A name the engine does not know keeps its extension and gains ".pdf".
  quib.SetFileName((Dir() / "x.abc").string());
  Produce(1);
  EXPECT_EQ(quib.OutputFileName(), (Dir() / "x.abc.pdf").string());
  EXPECT_EQ(shell.opened.back(), (Dir() / "x.abc.pdf").string());

  // With the file gone ShowDoc raises 23 and names it, and the output name stays as it was.
  fs::remove(Dir() / "x.abc.pdf");
  const auto error = RaisedError([&] { quib.ShowDoc(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 23);
  EXPECT_EQ(error->Param1(), (Dir() / "x.abc.pdf").string());
  EXPECT_EQ(quib.OutputFileName(), (Dir() / "x.abc.pdf").string());
}

}  // namespace
}  // namespace quib::testing
