/*
 * Checks the settings of the component other than the page format: defaults, plain storage,
 * refusals and the side effects one setting has on another. While a document is open, a real
 * change to a setting that shapes the whole output raises error 64 and abandons the document,
 * whereas the remaining settings are taken at once. Features that depend on the PDF version are
 * checked at two moments: slide show settings when they are set, the others when
 * ApplyPdfVersionGates runs. Refusal tests read the error's number and parameters and then the
 * setting, which must have kept its value.
 */
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "tests/docengine/support/QuibSettingsFixture.h"
#include "tests/platform/support/ScopedHandler.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

using enum TQuibMessage;

// Later tests lean on these defaults. The refusal table, for example, recognises an unchanged
// setting by its default, and the version tests count on PDF 1.6 being selected at the start.
TEST_F(QuibSettings, ConstructorDefaults) {
  EXPECT_TRUE(quib.AutoPageFeed());
  EXPECT_EQ(quib.CompressionPolicy(), TCompressionPolicy::cpNormal);
  EXPECT_EQ(quib.PDFVersion(), TPDFVersion::vsPDF16);
  EXPECT_EQ(quib.LengthUnit(), TLengthUnit::luTenth);
  // An inch is 72 points or 254 tenths of a millimetre, so one unit is about 0.283 points. The
  // comparison is exact, which is why both operands are long double here.
  EXPECT_EQ(quib.PointPerUnit(), 72.0L / 254.0L);
  EXPECT_EQ(quib.ImageCompressMode(), TPdfCompressMode::cpJpeg);
  EXPECT_EQ(quib.JpegQuality(), 90);
  EXPECT_TRUE(quib.SmartStretchDraw());
  EXPECT_EQ(quib.Orientation(), TPrinterOrientation::poPortrait);
  EXPECT_EQ(quib.PaperTray(), TPaperTray{0});
  EXPECT_FALSE(quib.SlideShowAutoLoop());
  EXPECT_TRUE(quib.SlideShowCanClick());
  EXPECT_EQ(quib.TextEncoding(), TTextEncoding::tcAnsi);
  EXPECT_FALSE(quib.EmbedFonts());
  EXPECT_FALSE(quib.PDF_A());
  EXPECT_FALSE(quib.WantPageCount());
  EXPECT_FALSE(quib.WantShow());
  EXPECT_FALSE(quib.SynchronizeChannels());
  EXPECT_EQ(quib.ViewerExplorerLayout(), TViewerExplorerLayout::exNone);
  EXPECT_EQ(quib.ViewerFitMode(), TDisplayFitMode::ftDefault);
  EXPECT_EQ(quib.ViewerPageLayout(), TViewerPageLayout::pgSinglePage);
  EXPECT_TRUE(quib.ViewerPreferences().Empty());
  EXPECT_EQ(quib.ViewerShowMode(), TViewerShowMode::shNormal);
  // No slide parameters exist until the slide show mode is chosen for the first time.
  EXPECT_EQ(quib.DefaultSlideParams(), nullptr);
  EXPECT_EQ(quib.Title(), "");
  EXPECT_EQ(quib.OutStream(), nullptr);
  EXPECT_EQ(quib.EncryptionAlgorithm(), TEncryptionAlgorithm::enNone);
  EXPECT_FALSE(quib.Active());
  EXPECT_FALSE(quib.Loading());
}

TEST_F(QuibSettings, PaperOfTheLocale) {
  const struct {
    int localePaper, countryCode;
    int paperSize, width, height;
    std::string_view name;
  } cases[] = {
      {9, 1, 9, 2100, 2970, "A4"},     // the locale's own paper wins
      {1, 49, 1, 2159, 2794, "Letter"},
      {0, 1, 1, 2159, 2794, "Letter"},  // none given: Letter in the USA and Canada
      {0, 2, 1, 2159, 2794, "Letter"},
      {0, 49, 9, 2100, 2970, "A4"},  // A4 elsewhere
      {0, 0, 9, 2100, 2970, "A4"},
      {66, 0, 66, 0, 0, ""},  // a number beyond the table keeps no size
  };
  for (const auto& c : cases) {
    // The trace packs both inputs into one number: paper 9 with country 1 shows as 9001, paper 0
    // with country 49 as 49.
    SCOPED_TRACE(c.localePaper * 1000 + c.countryCode);
    // The locale has to be in place before the component is constructed, because the constructor
    // settles the paper from it. It must also change with each case, so both objects live inside
    // the loop.
    platform::ScopedLocale scoped(LocaleWithPaper(c.localePaper, c.countryCode));
    const TQuib fresh;
    EXPECT_EQ(fresh.PaperSize(), c.paperSize);
    EXPECT_EQ(fresh.PageWidth(), c.width);
    EXPECT_EQ(fresh.PageHeight(), c.height);
    EXPECT_EQ(fresh.PaperSizeName(), c.name);
    // Without a document the pending paper has to start out equal to the current one, or the first
    // page would bring a different format.
    EXPECT_EQ(fresh.PendingPaperSize(), c.paperSize);
  }
}

TEST_F(QuibSettings, SettingsStoreTheirValues) {
  std::ostringstream out;
  quib.SetAuthor("Ann");
  quib.SetKeywords("absorber");
  quib.SetSubject("Report");
  quib.SetTitle("Job 12");
  quib.SetProducer("Dezozoro");
  quib.SetOutStream(&out);
  quib.SetCompressionPolicy(TCompressionPolicy::cpHigh);
  quib.SetWantPageCount(true);
  quib.SetSynchronizeChannels(true);
  quib.SetViewerExplorerLayout(TViewerExplorerLayout::exThumbnails);
  quib.SetViewerFitMode(TDisplayFitMode::ftWidth);
  quib.SetViewerPageLayout(TViewerPageLayout::pgSinglePageContinuous);
  quib.SetViewerPreferences({TViewerPreference::pfHideMenu, TViewerPreference::pfCenterWindow});
  // One call sets two formats: the first argument is for page numbers, the second for chapter
  // numbers.
  quib.SetPageNumberFormat(TPageNumberFormat::pfUpcaseRoman, TPageNumberFormat::pf01);
  EXPECT_EQ(quib.Author(), "Ann");
  EXPECT_EQ(quib.Keywords(), "absorber");
  EXPECT_EQ(quib.Subject(), "Report");
  EXPECT_EQ(quib.Title(), "Job 12");
  EXPECT_EQ(quib.Producer(), "Dezozoro");
  EXPECT_EQ(quib.OutStream(), &out);
  EXPECT_EQ(quib.CompressionPolicy(), TCompressionPolicy::cpHigh);
  EXPECT_TRUE(quib.WantPageCount());
  EXPECT_TRUE(quib.SynchronizeChannels());
  EXPECT_EQ(quib.ViewerExplorerLayout(), TViewerExplorerLayout::exThumbnails);
  EXPECT_EQ(quib.ViewerFitMode(), TDisplayFitMode::ftWidth);
  EXPECT_EQ(quib.ViewerPageLayout(), TViewerPageLayout::pgSinglePageContinuous);
  // Each preference takes one bit of the byte, so the two chosen above give 16 + 1 = 17.
  EXPECT_EQ(quib.ViewerPreferences().ToByte(), 0b0001'0001);
  EXPECT_EQ(quib.PageNumberFormat(), TPageNumberFormat::pfUpcaseRoman);
  EXPECT_EQ(quib.ChapterNumberFormat(), TPageNumberFormat::pf01);
}

TEST_F(QuibSettings, FileNameForgetsTheLastOutputName) {
  // The output name is remembered separately from FileName. A new FileName has to drop it, or the
  // next output would still go to the old file.
  quib.SetOutputFileName("/home/u/old.pdf");
  quib.SetFileName("report");
  EXPECT_EQ(quib.FileName(), "report");
  EXPECT_EQ(quib.OutputFileName(), "");
  quib.SetOutputFileName("/home/u/report.pdf");
  // Setting the same name again counts as no change, so the output name stored just before
  // survives.
  quib.SetFileName("report");  // unchanged: nothing happens
  EXPECT_EQ(quib.OutputFileName(), "/home/u/report.pdf");
}

TEST_F(QuibSettings, TempDirFallsBackToTheSystemFolder) {
  EXPECT_EQ(quib.TempDir(), "/var/tmp/quib-tests/");
  quib.SetTempDir("/data/tmp/");
  EXPECT_EQ(quib.TempDir(), "/data/tmp/");
  quib.SetTempDir("");
  EXPECT_EQ(quib.TempDir(), "/var/tmp/quib-tests/");
}

// Every setting that shapes the whole output refuses a change during a
// document, abandoning the document, and keeps its value.
TEST_F(QuibSettings, OutputSettingsRefuseChangesWhileActive) {
  std::ostringstream out;
  // Each case holds the name the error must carry, a change and a check that nothing moved. The
  // change must differ from the default, since setting the value already in place is accepted.
  // Some checks also look at side effects: Unicode text would switch EmbedFonts on, PDF_A would
  // lower the version to 1.4, and LengthUnit would convert the page width of 2100.
  const struct {
    std::string_view name;
    std::function<void(TQuib&)> change;
    std::function<bool(const TQuib&)> unchanged;
  } cases[] = {
      {"Author", [](TQuib& q) { q.SetAuthor("x"); }, [](const TQuib& q) { return q.Author().empty(); }},
      {"Keywords", [](TQuib& q) { q.SetKeywords("x"); }, [](const TQuib& q) { return q.Keywords().empty(); }},
      {"Subject", [](TQuib& q) { q.SetSubject("x"); }, [](const TQuib& q) { return q.Subject().empty(); }},
      {"Title", [](TQuib& q) { q.SetTitle("x"); }, [](const TQuib& q) { return q.Title().empty(); }},
      {"Producer", [](TQuib& q) { q.SetProducer("x"); }, [](const TQuib& q) { return q.Producer().empty(); }},
      {"FileName", [](TQuib& q) { q.SetFileName("x"); }, [](const TQuib& q) { return q.FileName().empty(); }},
      {"OutStream", [&](TQuib& q) { q.SetOutStream(&out); },
       [](const TQuib& q) { return q.OutStream() == nullptr; }},
      {"CompressionPolicy", [](TQuib& q) { q.SetCompressionPolicy(TCompressionPolicy::cpFast); },
       [](const TQuib& q) { return q.CompressionPolicy() == TCompressionPolicy::cpNormal; }},
      {"TextEncoding", [](TQuib& q) { q.SetTextEncoding(TTextEncoding::tcUnicode); },
       [](const TQuib& q) { return q.TextEncoding() == TTextEncoding::tcAnsi && !q.EmbedFonts(); }},
      {"EmbedFonts", [](TQuib& q) { q.SetEmbedFonts(true); }, [](const TQuib& q) { return !q.EmbedFonts(); }},
      {"PDFVersion", [](TQuib& q) { q.SetPDFVersion(TPDFVersion::vsPDF17); },
       [](const TQuib& q) { return q.PDFVersion() == TPDFVersion::vsPDF16; }},
      {"PDF_A", [](TQuib& q) { q.SetPDF_A(true); },
       [](const TQuib& q) { return !q.PDF_A() && q.PDFVersion() == TPDFVersion::vsPDF16; }},
      {"WantPageCount", [](TQuib& q) { q.SetWantPageCount(true); },
       [](const TQuib& q) { return !q.WantPageCount(); }},
      {"SynchronizeChannels", [](TQuib& q) { q.SetSynchronizeChannels(true); },
       [](const TQuib& q) { return !q.SynchronizeChannels(); }},
      {"LengthUnit", [](TQuib& q) { q.SetLengthUnit(TLengthUnit::luPoint); },
       [](const TQuib& q) { return q.LengthUnit() == TLengthUnit::luTenth && q.PageWidth() == 2100; }},
      {"SlideShowAutoLoop", [](TQuib& q) { q.SetSlideShowAutoLoop(true); },
       [](const TQuib& q) { return !q.SlideShowAutoLoop(); }},
      {"SlideShowCanClick", [](TQuib& q) { q.SetSlideShowCanClick(false); },
       [](const TQuib& q) { return q.SlideShowCanClick(); }},
      {"ViewerExplorerLayout", [](TQuib& q) { q.SetViewerExplorerLayout(TViewerExplorerLayout::exBookmarks); },
       [](const TQuib& q) { return q.ViewerExplorerLayout() == TViewerExplorerLayout::exNone; }},
      {"ViewerFitMode", [](TQuib& q) { q.SetViewerFitMode(TDisplayFitMode::ftPage); },
       [](const TQuib& q) { return q.ViewerFitMode() == TDisplayFitMode::ftDefault; }},
      {"ViewerPageLayout", [](TQuib& q) { q.SetViewerPageLayout(TViewerPageLayout::pgDoublePageLeft); },
       [](const TQuib& q) { return q.ViewerPageLayout() == TViewerPageLayout::pgSinglePage; }},
      {"ViewerPreferences", [](TQuib& q) { q.SetViewerPreferences({TViewerPreference::pfHideToolbar}); },
       [](const TQuib& q) { return q.ViewerPreferences().Empty(); }},
      {"ViewerShowMode", [](TQuib& q) { q.SetViewerShowMode(TViewerShowMode::shFullScreen); },
       [](const TQuib& q) { return q.ViewerShowMode() == TViewerShowMode::shNormal; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int aborts = 0;
    // A fresh component is needed for each case because the refusal ends its document, and a
    // second change would then meet no open document and be accepted.
    TestQuib component;
    // The handler counts the aborts and makes sure that the event names the component that was
    // changed. It is set before the document opens so that no abort can be missed.
    component.OnAbort = [&](TQuib& sender) {
      EXPECT_EQ(&sender, &component);
      ++aborts;
    };
    component.OpenDocument();
    const auto error = RaisedError([&] { c.change(component); });
    // The lines below read through the optional, so the test has to stop here if nothing was
    // raised.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), 64);
    EXPECT_EQ(error->Param1(), c.name);
    EXPECT_TRUE(c.unchanged(component));
    // The document is already abandoned when the caller receives the error; catching it does not
    // bring the document back.
    EXPECT_FALSE(component.Active());
    EXPECT_TRUE(component.Aborted());
    EXPECT_EQ(aborts, 1);
  }
}

TEST_F(QuibSettings, UnchangedValuesAndPlainFieldsAreAcceptedWhileActive) {
  // The title is set before the document opens, so the same call afterwards is no change and
  // passes. The version and the unit below repeat their defaults for the same reason.
  quib.SetTitle("Job");
  quib.OpenDocument();
  quib.SetTitle("Job");
  quib.SetPDFVersion(TPDFVersion::vsPDF16);
  quib.SetLengthUnit(TLengthUnit::luTenth);
  // From here on the values really change. These settings are not among those fixed for the whole
  // document, so they are taken without an error and the document stays open.
  quib.SetWantShow(true);
  quib.SetAutoPageFeed(false);
  quib.SetTempDir("/data/");
  quib.SetJpegQuality(50);
  quib.SetImageCompressMode(TPdfCompressMode::cpZlib);
  quib.SetSmartStretchDraw(false);
  quib.SetPageNumberFormat(TPageNumberFormat::pf001, TPageNumberFormat::pfLowcaseLetters);
  EXPECT_TRUE(quib.Active());
  EXPECT_TRUE(quib.WantShow());
  EXPECT_FALSE(quib.AutoPageFeed());
  EXPECT_EQ(quib.JpegQuality(), 50);
  EXPECT_EQ(quib.ImageCompressMode(), TPdfCompressMode::cpZlib);
  EXPECT_FALSE(quib.SmartStretchDraw());
  EXPECT_EQ(quib.PageNumberFormat(), TPageNumberFormat::pf001);
}

TEST_F(QuibSettings, AbortWithErrorAbandonsTheDocumentThenRaises) {
  // Landscape is the orientation the document starts with. Portrait is set later and becomes
  // current with the next page, which gives the abort two values to put back, the current and the
  // pending one.
  quib.SetOrientation(TPrinterOrientation::poLandscape);
  quib.OpenDocument();
  quib.SetOrientation(TPrinterOrientation::poPortrait);
  quib.FeedPage();
  int aborts = 0;
  // The handler throws on purpose: the caller must still receive the error given to
  // AbortWithError, not the exception of the handler. It captures aborts by reference, so
  // abortHeard is declared after the counter and destroyed before it.
  const ScopedHandler abortHeard(quib.OnAbort, [&](TQuib&) {
    ++aborts;
    throw std::runtime_error("handler failed");  // must not replace the error
  });
  const auto error = RaisedError([&] { quib.AbortWithError(DocumentNotOpened, "Canvas"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 16);
  EXPECT_EQ(error->Param1(), "Canvas");
  EXPECT_EQ(aborts, 1);
  EXPECT_TRUE(quib.Aborted());
  EXPECT_FALSE(quib.Active());
  // An abort returns the page format to what it was when the document started, so the portrait
  // page fed in between leaves no trace in either value.
  EXPECT_EQ(quib.Orientation(), TPrinterOrientation::poLandscape);
  EXPECT_EQ(quib.PendingOrientation(), TPrinterOrientation::poLandscape);

  quib.Abort();  // no document: nothing
  EXPECT_EQ(aborts, 1);
  // With no document open the error is still raised, but there is nothing to abandon, so the
  // handler is not called and the count stays at 1.
  EXPECT_THROW(quib.AbortWithError("Plain text"), EQuibError);
  EXPECT_EQ(aborts, 1);
}

TEST_F(QuibSettings, SwitchingPdfAOn) {
  // Version 1.7 and an encryption are chosen first so that PDF/A has something to override. It
  // forces version 1.4 and embedded fonts and removes the encryption, and only the loss of the
  // encryption is reported.
  quib.SetPDFVersion(TPDFVersion::vsPDF17);
  quib.SetEncryption(TEncryptionAlgorithm::enRC128);
  quib.SetPDF_A(true);
  EXPECT_TRUE(quib.PDF_A());
  EXPECT_EQ(quib.PDFVersion(), TPDFVersion::vsPDF14);
  EXPECT_TRUE(quib.EmbedFonts());
  EXPECT_EQ(quib.EncryptionAlgorithm(), TEncryptionAlgorithm::enNone);
  ASSERT_EQ(ui.Messages().size(), 1U);
  EXPECT_EQ(ui.Messages()[0].Kind, platform::MessageKind::Warning);
  EXPECT_EQ(ui.Messages()[0].Text, WarningText(NotInPdfA, "Encryption"));

  // Without encryption there is nothing to warn about.
  TestQuib plain;
  plain.SetPDF_A(true);
  // Both components report to the same ui, so a count that stays at 1 means the second one added
  // no warning.
  EXPECT_EQ(ui.Messages().size(), 1U);
  // Switching PDF/A off restores nothing: the version stays at 1.4. It only lifts the
  // restrictions, so the two calls after it, which PDF/A would refuse, now pass.
  plain.SetPDF_A(false);
  EXPECT_EQ(plain.PDFVersion(), TPDFVersion::vsPDF14);
  plain.SetPDFVersion(TPDFVersion::vsPDF17);
  plain.SetEmbedFonts(false);
}

TEST_F(QuibSettings, PdfARefusals) {
  quib.SetPDF_A(true);
  // PDF/A needs exactly version 1.4, so 1.5 and 1.3 are both refused. The slide show mode raises
  // 52 here, although version 1.4 alone would refuse it with 51, which shows that the PDF/A check
  // comes first. For error 63 the parameter names the cause, PDF/A, not the setting.
  const struct {
    std::function<void()> change;
    int code;
    std::string_view param;
  } cases[] = {
      {[&] { quib.SetPDFVersion(TPDFVersion::vsPDF15); }, 52, "PDF-1.5"},
      {[&] { quib.SetPDFVersion(TPDFVersion::vsPDF13); }, 52, "PDF-1.3"},
      {[&] { quib.SetEmbedFonts(false); }, 63, "PDF/A"},
      {[&] { quib.SetViewerShowMode(TViewerShowMode::shFullScreen); }, 52, "ViewerShowMode"},
      {[&] { quib.SetViewerShowMode(TViewerShowMode::shSlideShow); }, 52, "ViewerShowMode"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.param);
    const auto error = RaisedError(c.change);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), c.code);
    EXPECT_EQ(error->Param1(), c.param);
  }
  EXPECT_EQ(quib.PDFVersion(), TPDFVersion::vsPDF14);
  EXPECT_TRUE(quib.EmbedFonts());
  EXPECT_EQ(quib.ViewerShowMode(), TViewerShowMode::shNormal);
}

TEST_F(QuibSettings, UnicodeTextNeedsEmbeddedFonts) {
  // Choosing Unicode switches embedding on by itself, and from then on it cannot be switched off.
  // The error names Unicode as the cause, where PDF/A would give its own name with the same number
  // 63.
  quib.SetTextEncoding(TTextEncoding::tcUnicode);
  EXPECT_TRUE(quib.EmbedFonts());
  const auto error = RaisedError([&] { quib.SetEmbedFonts(false); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 63);
  EXPECT_EQ(error->Param1(), "Unicode");
  EXPECT_TRUE(quib.EmbedFonts());
  // Going back to ANSI lifts the restriction, so the call that was refused above is now accepted.
  quib.SetTextEncoding(TTextEncoding::tcAnsi);
  quib.SetEmbedFonts(false);
  EXPECT_FALSE(quib.EmbedFonts());
}

TEST_F(QuibSettings, SlideShowSettingsNeedPdf15EvenWithoutADocument) {
  // The default version 1.6 would allow all three changes, so it is lowered to 1.4, below the 1.5
  // they need.
  quib.SetPDFVersion(TPDFVersion::vsPDF14);
  const std::function<void()> changes[] = {
      [&] { quib.SetSlideShowCanClick(false); },
      [&] { quib.SetSlideShowAutoLoop(true); },
      [&] { quib.SetViewerShowMode(TViewerShowMode::shSlideShow); },
  };
  for (const auto& change : changes) {
    const auto error = RaisedError(change);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), 51);
    EXPECT_EQ(error->Param1(), "SlideShow");
    EXPECT_EQ(error->Param2(), "PDF-1.5");
    // The number is padded to three digits in the text, and both parameters are filled in: the
    // feature within quotes, the required version on a line of its own. The text is compared
    // whole, line breaks included.
    EXPECT_EQ(error->Message(),
              "[Error#051]\r\nFeature not available in selected PDF version: \"SlideShow\".\r\n"
              "Required version: PDF-1.5");
  }
  EXPECT_TRUE(quib.SlideShowCanClick());
  EXPECT_FALSE(quib.SlideShowAutoLoop());
  EXPECT_EQ(quib.ViewerShowMode(), TViewerShowMode::shNormal);
  EXPECT_EQ(quib.DefaultSlideParams(), nullptr);

  // A refused version wins over a document being open: nothing is abandoned.
  quib.OpenDocument();
  // The call breaks two rules, the version and the open document. Error 51 instead of 64 shows
  // that the version is checked first, and this check leaves the document open.
  EXPECT_EQ(RaisedError([&] { quib.SetSlideShowCanClick(false); })->ErrorNo(), 51);
  EXPECT_TRUE(quib.Active());
}

TEST_F(QuibSettings, SlideShowModeBringsDefaultSlideParameters) {
  quib.SetPDFVersion(TPDFVersion::vsPDF15);
  quib.SetSlideShowCanClick(false);
  quib.SetSlideShowAutoLoop(true);
  quib.SetViewerShowMode(TViewerShowMode::shSlideShow);
  // Choosing the slide show mode creates the parameters and ties them to this component. The
  // values read below are the defaults of a new set.
  TSlideParams* params = quib.DefaultSlideParams();
  ASSERT_NE(params, nullptr);
  EXPECT_EQ(&params->Quib(), &quib);
  EXPECT_EQ(params->SlideDuration(), 5);
  EXPECT_EQ(params->TransitionStyle(), TSlideTransitionStyle::tnRandom);
  EXPECT_EQ(params->TransitionSpeed(), TSlideTransitionSpeed::spVerySlow);
  EXPECT_EQ(params->Direction(), 0);
  // A value that differs from the default of 5 makes it visible if leaving and choosing the mode
  // again were to reset the parameters.
  params->SetSlideDuration(9);
  quib.SetViewerShowMode(TViewerShowMode::shNormal);
  quib.SetViewerShowMode(TViewerShowMode::shSlideShow);
  EXPECT_EQ(quib.DefaultSlideParams(), params);  // existing parameters are kept
  EXPECT_EQ(params->SlideDuration(), 9);
}

TEST_F(QuibSettings, PdfVersionGates) {
  using enum TViewerPreference;
  // Each case gives the feature as the error names it, the lowest version that allows it, and the
  // setter. The name "Slide Show" with a space belongs to the gate; the setter itself reports
  // "SlideShow".
  const struct {
    std::string_view feature;
    TPDFVersion required;
    std::function<void(TestQuib&)> set;
  } cases[] = {
      {"DisplayTitle", TPDFVersion::vsPDF14, [](TestQuib& q) { q.SetViewerPreferences({pfDisplayTitle}); }},
      {"HideDefaultPrintScaling", TPDFVersion::vsPDF16,
       [](TestQuib& q) { q.SetViewerPreferences({pfHideDefaultPrintScaling}); }},
      {"Duplex", TPDFVersion::vsPDF17, [](TestQuib& q) { q.SetViewerPreferences({pfDuplex}); }},
      {"PickTrayByPaperSize", TPDFVersion::vsPDF17,
       [](TestQuib& q) { q.SetViewerPreferences({pfPickTrayByPaperSize}); }},
      {"RC4 128-bit encryption", TPDFVersion::vsPDF14,
       [](TestQuib& q) { q.SetEncryption(TEncryptionAlgorithm::enRC128); }},
      {"AES encryption", TPDFVersion::vsPDF16, [](TestQuib& q) { q.SetEncryption(TEncryptionAlgorithm::enAES128); }},
      {"Public-key encryption", TPDFVersion::vsPDF14,
       [](TestQuib& q) { q.SetEncryption(TEncryptionAlgorithm::enPublicKey); }},
      {"Double Page Left", TPDFVersion::vsPDF15,
       [](TestQuib& q) { q.SetViewerPageLayout(TViewerPageLayout::pgDoublePageLeft); }},
      {"Double Page Right", TPDFVersion::vsPDF15,
       [](TestQuib& q) { q.SetViewerPageLayout(TViewerPageLayout::pgDoublePageRight); }},
      {"Show Attachments", TPDFVersion::vsPDF16,
       [](TestQuib& q) { q.SetViewerExplorerLayout(TViewerExplorerLayout::exAttachments); }},
      {"Show Layers", TPDFVersion::vsPDF16,
       [](TestQuib& q) { q.SetViewerExplorerLayout(TViewerExplorerLayout::exLayers); }},
      {"Slide Show", TPDFVersion::vsPDF15, [](TestQuib& q) {
         q.SetPDFVersion(TPDFVersion::vsPDF15);
         q.SetViewerShowMode(TViewerShowMode::shSlideShow);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.feature);
    TestQuib component;
    // The feature is set first and the version afterwards. Duplex needs 1.7 and is accepted under
    // the default 1.6, so a missing version must come to light in the gates, not in the setter.
    c.set(component);
    component.SetPDFVersion(c.required);
    EXPECT_NO_THROW(component.ApplyPdfVersionGates());
    // One step below the required version must fail, for example PDF 1.3 for a feature of 1.4. The
    // subtraction relies on the versions being consecutive enumerators in rising order.
    component.SetPDFVersion(static_cast<TPDFVersion>(static_cast<int>(c.required) - 1));
    const auto error = RaisedError([&] { component.ApplyPdfVersionGates(); });
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), 51);
    EXPECT_EQ(error->Param1(), c.feature);
    EXPECT_EQ(error->Param2(), PdfVersionName(c.required));
  }
}

TEST_F(QuibSettings, GatesRunInTheirOrderAndSkipContinuousLayouts) {
  // With version 1.3, the lowest used here, any gate that applied would raise. The continuous
  // double page layouts must pass, although their plain counterparts need 1.5.
  quib.SetPDFVersion(TPDFVersion::vsPDF13);
  quib.SetViewerPageLayout(TViewerPageLayout::pgDoublePageLeftContinuous);
  EXPECT_NO_THROW(quib.ApplyPdfVersionGates());
  quib.SetViewerPageLayout(TViewerPageLayout::pgDoublePageRightContinuous);
  quib.SetViewerExplorerLayout(TViewerExplorerLayout::exBookmarks);
  quib.SetViewerPreferences({TViewerPreference::pfHideMenu, TViewerPreference::pfCenterWindow});
  EXPECT_NO_THROW(quib.ApplyPdfVersionGates());

  // Layers and AES both need 1.6, so both fail at 1.3. The error names the encryption, which means
  // its gate runs before that of the explorer layout.
  quib.SetViewerExplorerLayout(TViewerExplorerLayout::exLayers);
  quib.SetEncryption(TEncryptionAlgorithm::enAES128);
  EXPECT_EQ(RaisedError([&] { quib.ApplyPdfVersionGates(); })->Param1(), "AES encryption");
  // The preferences now fail as well and are reported ahead of the encryption. Among them
  // DisplayTitle comes before Duplex, whatever their order in the list.
  quib.SetViewerPreferences({TViewerPreference::pfDuplex, TViewerPreference::pfDisplayTitle});
  EXPECT_EQ(RaisedError([&] { quib.ApplyPdfVersionGates(); })->Param1(), "DisplayTitle");
  // RC4 40-bit needs nothing beyond PDF 1.3.
  TestQuib rc40;
  rc40.SetPDFVersion(TPDFVersion::vsPDF13);
  rc40.SetEncryption(TEncryptionAlgorithm::enRC40);
  EXPECT_NO_THROW(rc40.ApplyPdfVersionGates());
}

TEST_F(QuibSettings, JpegQualityRange) {
  // 0 and 101 lie just outside the accepted range of 1 to 100, whose two ends are tried after the
  // loop.
  for (const int refused : {0, -5, 101}) {
    const auto error = RaisedError([&] { quib.SetJpegQuality(refused); });
    ASSERT_TRUE(error.has_value()) << refused;
    EXPECT_EQ(error->ErrorNo(), 42);
    EXPECT_EQ(error->Param1(), "JpegQuality");
    EXPECT_EQ(quib.JpegQuality(), 90);
  }
  quib.SetJpegQuality(1);
  EXPECT_EQ(quib.JpegQuality(), 1);
  quib.SetJpegQuality(100);
  EXPECT_EQ(quib.JpegQuality(), 100);
}

TEST_F(QuibSettings, DeprecatedImageSettingsFromStoredSettingsAreReported) {
  // Between BeginLoading and EndLoading the setters are treated as reading stored settings. In
  // that state a deprecated image setting with a value other than its default is reported.
  quib.BeginLoading();
  EXPECT_TRUE(quib.Loading());
  quib.SetJpegQuality(75);
  quib.SetImageCompressMode(TPdfCompressMode::cpZlib);
  quib.SetImageCompressMode(TPdfCompressMode::cpNone);
  quib.SetSmartStretchDraw(false);
  // Stored defaults are applied quietly.
  quib.SetJpegQuality(90);
  quib.SetImageCompressMode(TPdfCompressMode::cpJpeg);
  quib.SetSmartStretchDraw(true);
  // The other settings load as usual.
  quib.SetTitle("Stored");
  quib.SetPaperSizeName("Letter");
  quib.EndLoading();

  EXPECT_EQ(quib.JpegQuality(), 90);
  EXPECT_EQ(quib.ImageCompressMode(), TPdfCompressMode::cpJpeg);
  EXPECT_TRUE(quib.SmartStretchDraw());
  EXPECT_EQ(quib.Title(), "Stored");
  EXPECT_EQ(quib.PaperSize(), 1);
  // The warnings come in the order of the calls, one for each value that is not a default, so
  // ImageCompressMode appears twice. The last argument is the stored value as text: an enumerator
  // by its name, a boolean as "FALSE".
  const std::vector<std::string> expected = {
      WarningText(DeprecatedProperty, "JpegQuality", "CreateImage, CompressionPolicy, Compress", "75"),
      WarningText(DeprecatedProperty, "ImageCompressMode", "CreateImage, CompressionPolicy, Compress", "cpZlib"),
      WarningText(DeprecatedProperty, "ImageCompressMode", "CreateImage, CompressionPolicy, Compress", "cpNone"),
      WarningText(DeprecatedProperty, "SmartStretchDraw", "CreateImage, Alignment", "FALSE"),
  };
  // The loop below indexes the messages by the expected count, so a different size has to stop the
  // test first.
  ASSERT_EQ(ui.Messages().size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ui.Messages()[i].Text, expected[i]);
  EXPECT_NE(expected[0].find("The value \"75\" that was stored"), std::string::npos);

  // Set at run time they work.
  quib.SetJpegQuality(75);
  quib.SetImageCompressMode(TPdfCompressMode::cpZlib);
  quib.SetSmartStretchDraw(false);
  EXPECT_EQ(quib.JpegQuality(), 75);
  EXPECT_EQ(quib.ImageCompressMode(), TPdfCompressMode::cpZlib);
  EXPECT_FALSE(quib.SmartStretchDraw());
  EXPECT_EQ(ui.Messages().size(), expected.size());
}

TEST(QuibProperties, RulesNameEveryPropertyAndMarkTheRecordedOnes) {
  // The rules are looked up by the numeric value of the property, and each must carry that same
  // property, so table and enumeration have to keep the same order. The loop ends at
  // PageNumberFormat; an enumerator placed after it would not be covered.
  for (int i = 0; i <= static_cast<int>(TQuibProperty::PageNumberFormat); ++i) {
    const auto& rule = PropertyRule(static_cast<TQuibProperty>(i));
    EXPECT_EQ(static_cast<int>(rule.Property), i);
    EXPECT_FALSE(rule.Name.empty());
    // A setting is either fixed for the document or recorded as it changes.
    EXPECT_NE(rule.NotWhileActive, rule.Recorded) << rule.Name;
  }
  EXPECT_TRUE(PropertyRule(TQuibProperty::JpegQuality).Recorded);
  EXPECT_TRUE(PropertyRule(TQuibProperty::PageNumberFormat).Recorded);
  EXPECT_TRUE(PropertyRule(TQuibProperty::PDF_A).NotWhileActive);
}

}  // namespace
}  // namespace quib::testing
