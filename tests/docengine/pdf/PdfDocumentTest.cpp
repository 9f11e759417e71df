/*
 * Checks finished PDF files from the outside: documents are run through the fixture's quib and the
 * resulting bytes are compared with expected text, either whole or object by object. The
 * cross-reference test also follows the file's own offsets, as a reader would. Many tests then
 * hand the file to external tools, which must accept it and report the same properties. Expected
 * object numbers depend on the settings, because the open action and the PDF/A profile take
 * numbers ahead of the page tree and shift what follows.
 */
#include <gtest/gtest.h>

#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/core/errors/QuibError.h"
#include "tests/docengine/support/PdfTestSupport.h"
#include "tests/platform/support/ScopedHandler.h"

namespace quib::testing {
namespace {

using platform::testing::ScopedHandler;

// ---- The file skeleton -------------------------------------------------------------------

TEST_F(PdfTest, AnEmptyPageIsTheGoldenFileByteForByte) {
  // Must come before producing: the creation date and the file identifier would otherwise differ
  // from run to run, and no byte comparison could hold.
  quib.SetFixedIdentity();
  const std::string bytes = ProduceToStream();
  const std::string golden = FileBytes(fs::path(DZ_PDF_GOLDEN_DIR) / "EmptyPage.pdf");
  EXPECT_EQ(bytes, golden);
  // A second run is the same file.
  EXPECT_EQ(ProduceToStream(), golden);
}

TEST_F(PdfTest, AnEmptyPageWritesItsObjectsInOrderAndAValidFile) {
  const std::string bytes = ProduceToStream();
  // Information 1, page tree 2 and resources 3 reserved at the start, page
  // 4 reserved as it starts, its content 5, then the catalog.
  EXPECT_NE(ObjectText(bytes, 1).find("/Producer(Pramolis All Omnitrel version 4.02)"), std::string::npos);
  // The page tree has number 2 but is written after the page and the catalog, since its kids and
  // count are complete only when the pages are done.
  EXPECT_NE(ObjectText(bytes, 2).find("/Type/Pages\n/Kids[\n4 0 R\n]\n/Count 1\n/Resources 3 0 R\n"),
            std::string::npos);
  EXPECT_EQ(ObjectText(bytes, 3), "3 0 obj\n<<\n/ProcSet[/PDF/Text/ImageC]\n>>\nendobj\n");
  EXPECT_EQ(ObjectText(bytes, 4),
            "4 0 obj\n<<\n/Type/Page\n/Parent 2 0 R\n/MediaBox[0 0 600 800]\n/Contents 5 0 R\n>>\nendobj\n");
  // The line break before endstream is not part of the data, so an empty page has length 0.
  EXPECT_EQ(ObjectText(bytes, 5), "5 0 obj\n<<\n/Length 0\n>>\nstream\n\nendstream\nendobj\n");
  EXPECT_EQ(ObjectText(bytes, 6), "6 0 obj\n<<\n/Type/Catalog\n/Pages 2 0 R\n>>\nendobj\n");
  // The numbers are listed in the order the objects stand in the file, not in numeric order. The
  // leading line break ties a match to the start of a line. An object that is not found gives
  // npos, the largest value, which breaks the sorting unless it is the last one, and object 3 was
  // already compared above.
  const std::vector<std::size_t> order = {bytes.find("\n1 0 obj"), bytes.find("\n5 0 obj"), bytes.find("\n4 0 obj"),
                                          bytes.find("\n6 0 obj"), bytes.find("\n2 0 obj"), bytes.find("\n3 0 obj")};
  EXPECT_TRUE(std::is_sorted(order.begin(), order.end()));

  const std::string info = ExpectValidPdf(Save(bytes));
  EXPECT_EQ(InfoField(info, "PDF version"), "1.6");
  EXPECT_EQ(InfoField(info, "Producer"), "Pramolis All Omnitrel version 4.02");
  EXPECT_EQ(InfoField(info, "Page size"), "600 x 800 pts");
  EXPECT_EQ(InfoField(info, "Pages"), "1");
}

TEST_F(PdfTest, CrossReferenceEntriesAreTwentyBytesAndPointAtTheirObjects) {
  const std::string bytes = ProduceToStream(3);
  const std::size_t startxref = bytes.rfind("startxref\n");
  ASSERT_NE(startxref, std::string::npos);
  // The 10 skips "startxref" and its line break; stoul then stops at the end of the digits.
  const std::size_t xref = std::stoul(bytes.substr(startxref + 10));
  ASSERT_EQ(bytes.compare(xref, 5, "xref\n"), 0);
  const std::size_t countLine = xref + 5;
  const std::size_t entries = bytes.find('\n', countLine) + 1;
  // The count line reads "0 11", so 2 characters are skipped to reach the size. Three pages with
  // contents make 6 objects, the four others bring it to 10, and entry 0 makes 11.
  const int size = std::stoi(bytes.substr(countLine + 2));
  // Three pages with their contents, the information dictionary, the page
  // tree, the resources and the catalog.
  EXPECT_EQ(size, 11);
  // Entry 0 is the head of the free list and belongs to no object, which is why the loop starts at
  // 1.
  EXPECT_EQ(bytes.substr(entries, 20), "0000000000 65535 f\r\n");
  for (int n = 1; n < size; ++n) {
    const std::string entry = bytes.substr(entries + 20 * static_cast<std::size_t>(n), 20);
    // Asserted, because the offset is parsed from this entry next. The comparison length is the
    // digits of the number plus 7 for " 0 obj" and its line break: 8 for object 1, 9 for object
    // 10.
    ASSERT_TRUE(std::regex_match(entry, std::regex("[0-9]{10} 00000 n\r\n"))) << entry;
    // A reserved object's entry points at its first line, not where its
    // number was taken.
    EXPECT_EQ(
        bytes.compare(std::stoul(entry.substr(0, 10)), std::to_string(n).size() + 7, std::to_string(n) + " 0 obj\n"), 0)
        << n;
  }
  // With 11 entries of 20 bytes the trailer begins exactly 220 bytes after the first entry; one
  // entry of another width would move it.
  EXPECT_EQ(bytes.substr(entries + 20 * static_cast<std::size_t>(size), 8), "trailer\n");
  EXPECT_NE(bytes.find("/Size 11\n"), std::string::npos);
  EXPECT_EQ(bytes.substr(bytes.size() - 6), "%%EOF\n");
}

TEST_F(PdfTest, TheHeaderNamesTheVersionAndMarksTheFileBinary) {
  for (const auto& [version, header] : std::vector<std::pair<TPDFVersion, std::string>>{
           {TPDFVersion::vsPDF13, "%PDF-1.3\n"}, {TPDFVersion::vsPDF17, "%PDF-1.7\n"}}) {
    quib.SetPDFVersion(version);
    const std::string bytes = ProduceToStream();
    EXPECT_EQ(bytes.substr(0, 9), header);
    // The bytes above 127 in this comment line let transfer programs recognise the file as binary
    // rather than text.
    EXPECT_EQ(bytes.substr(9, 6), "%\xFF\xFF\xFF\xFF ");
  }
}

TEST_F(PdfTest, TheInformationDictionaryHoldsTheDocumentsTexts) {
  quib.SetTitle("Absorber (test)");
  quib.SetAuthor("Ann");
  quib.SetKeywords("a\\b");
  // This text ends up under /Creator; /Producer keeps the library's own name, as the expected
  // dictionary shows.
  quib.SetProducer("Dezozoro 2.9");
  quib.SetFixedIdentity();
  const std::string bytes = ProduceToStream();
  // Parentheses and backslashes gain a backslash inside a literal string: the three characters a\b
  // are written as four.
  EXPECT_EQ(ObjectText(bytes, 1),
            "1 0 obj\n<<\n/CreationDate(D:20240105090703)\n/Title(Absorber \\(test\\))\n/Author(Ann)\n"
            "/Keywords(a\\\\b)\n/Producer(Pramolis All Omnitrel version 4.02)\n/Creator(Dezozoro 2.9)\n>>\nendobj\n");
  const std::string info = ExpectValidPdf(Save(bytes));
  EXPECT_EQ(InfoField(info, "Title"), "Absorber (test)");
  EXPECT_EQ(InfoField(info, "Creator"), "Dezozoro 2.9");
  EXPECT_EQ(InfoField(info, "Author"), "Ann");
}

TEST_F(PdfTest, UnicodeTextStringsStartWithTheByteOrderMark) {
  quib.SetTextEncoding(TTextEncoding::tcUnicode);
  // The literal is split before the d because d is a hexadecimal digit and would be read as part
  // of the escape \xB3.
  quib.SetTitle(
      "\xC5\x81\xC3\xB3"
      "d\xC5\xBA");  // Łódź
  const std::string bytes = ProduceToStream();
  // The length is given because the text holds zero bytes, at which a plain literal would end. It
  // counts 7 for "/Title(", 2 for the mark and 8 for four UTF-16 units, high byte first, and so
  // stops before the closing parenthesis.
  EXPECT_NE(ObjectText(bytes, 1).find(std::string("/Title(\xFE\xFF\x01\x41\x00\xF3\x00\x64\x01\x7A)", 17)),
            std::string::npos);
  EXPECT_EQ(InfoField(ExpectValidPdf(Save(bytes)), "Title"),
            "\xC5\x81\xC3\xB3"
            "d\xC5\xBA");
}

TEST_F(PdfTest, HighCompressionDeflatesPageContent) {
  quib.SetCompressionPolicy(TCompressionPolicy::cpHigh);
  quib.BeginDoc();
  std::string lines;
  for (int i = 0; i < 40; ++i) {
    const std::string line = "0 0 m 600 " + std::to_string(800 - i) + " l S";
    Pdf().CurrentPdfCode().WriteLine(line);
    // Lines are joined without a break after the last one, to match the stream data exactly when
    // it is inflated below.
    lines += (i > 0 ? "\n" : "") + line;
  }
  quib.EndDoc();
  const std::string bytes = FileBytes(File());
  const std::string content = ObjectText(bytes, 5);
  EXPECT_NE(content.find("/Filter/FlateDecode"), std::string::npos);
  // This is part of the first line written, so finding it would mean the content was stored
  // uncompressed.
  EXPECT_EQ(content.find("600 800 l"), std::string::npos);
  // The 40 lines of 17 characters with 39 breaks make 719 bytes, so the whole object, dictionary
  // included, must stay below 359.
  EXPECT_LT(content.size(), lines.size() / 2) << content;
  ExpectValidPdf(File());
  const ToolResult text = RunTool("qpdf --show-object=5 --filtered-stream-data " + Quoted(File()));
  EXPECT_EQ(text.Output, lines);
}

// ---- Delivery ----------------------------------------------------------------------------

TEST_F(PdfTest, AFileIsDeliveredUnderItsNameWhenTheDocumentEnds) {
  std::vector<std::string> closed;
  const ScopedHandler fileCloseHeard(quib.OnFileClose,
                                     [&](TQuib&, const std::string& name) { closed.push_back(name); });
  quib.BeginDoc();
  quib.NewPage();
  // Until the end, nothing carries the output name.
  EXPECT_FALSE(fs::exists(File()));
  quib.EndDoc();
  EXPECT_EQ(closed, std::vector<std::string>{File().string()});
  // A single entry also shows that no working file is left beside the result.
  EXPECT_EQ(Files(), std::vector<std::string>{"out.pdf"});
  // BeginDoc opens the first page itself, so one NewPage makes two.
  EXPECT_EQ(InfoField(ExpectValidPdf(File()), "Pages"), "2");
}

TEST_F(PdfTest, AnOutputStreamGetsTheBytesAndNoFileIsTouched) {
  // The temporary stream closes at the end of this statement, so the text is on disk before the
  // document starts.
  std::ofstream(File()) << "earlier";
  bool fileClosed = false;
  const ScopedHandler fileCloseHeard(quib.OnFileClose, [&](TQuib&, const std::string&) { fileClosed = true; });
  const std::string bytes = ProduceToStream();
  EXPECT_EQ(bytes.substr(0, 8), "%PDF-1.6");
  EXPECT_FALSE(fileClosed);
  EXPECT_EQ(Files(), std::vector<std::string>{"out.pdf"});
  EXPECT_EQ(FileBytes(File()), "earlier");
}

TEST_F(PdfTest, AnAbortedDocumentLeavesTheEarlierFile) {
  std::ofstream(File()) << "earlier";
  quib.BeginDoc();
  quib.Abort();
  EXPECT_EQ(Files(), std::vector<std::string>{"out.pdf"});
  EXPECT_EQ(FileBytes(File()), "earlier");
  // Aborting also empties the buffer the document was collected in.
  EXPECT_EQ(Pdf().MemOutStream().Size(), 0u);
}

TEST_F(PdfTest, AStreamThatFailsToTakeTheFileAbandonsItWithAWriteError) {
  std::ostringstream out;
  // With badbit set, anything written to the stream fails. BeginDoc runs outside RaisedError
  // below, so the error is expected from EndDoc, when the file is handed over.
  out.setstate(std::ios::badbit);
  quib.SetOutStream(&out);
  quib.BeginDoc();
  const auto error = RaisedError([&] { quib.EndDoc(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 68);
  EXPECT_FALSE(quib.Active());
  EXPECT_TRUE(quib.Aborted());
}

TEST_F(PdfTest, TheCountingPassWritesNothingAndTheSecondPassTheWholeFile) {
  quib.SetWantPageCount(true);
  int closed = 0;
  std::vector<std::size_t> bufferAtPageStart;
  // Counts across both passes; the expected 1 shows that the counting pass does not report a file.
  const ScopedHandler fileCloseHeard(quib.OnFileClose, [&](TQuib&, const std::string&) { ++closed; });
  const ScopedHandler newPageHeard(quib.OnNewPage,
                                   [&](TQuib&) { bufferAtPageStart.push_back(Pdf().MemOutStream().Size()); });
  Produce(3);
  // Page events belong to the counting pass, which writes nothing.
  EXPECT_EQ(bufferAtPageStart, (std::vector<std::size_t>{0, 0, 0}));
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(Files(), std::vector<std::string>{"out.pdf"});
  const std::string bytes = FileBytes(File());
  EXPECT_NE(bytes.find("/Count 3\n"), std::string::npos);
  EXPECT_EQ(InfoField(ExpectValidPdf(File()), "Pages"), "3");
}

// ---- Identifiers -------------------------------------------------------------------------

TEST_F(PdfTest, TwoDocumentsNeverShareAFileIdentifier) {
  const auto identifier = [](const std::string& bytes) {
    std::smatch match;
    // EXPECT is used because gtest's ASSERT macros return without a value and cannot stand in a
    // lambda that returns a string.
    EXPECT_TRUE(std::regex_search(bytes, match, std::regex("/ID\\[\\(([0-9A-Za-z]+)\\)\\(([0-9A-Za-z]+)\\)\\]")));
    EXPECT_EQ(match[1], match[2]);
    // The match holds iterators into bytes, a temporary at the calls below, so the text is copied
    // out here.
    return match[1].str();
  };
  // Made within the same second, as a program makes a batch of reports.
  const std::string first = identifier(ProduceToStream());
  const std::string second = identifier(ProduceToStream());
  EXPECT_NE(first, second);
}

// ---- PDF/A -------------------------------------------------------------------------------

TEST_F(PdfTest, PdfAHasNoInformationDictionaryAndDrawsInSrgb) {
  quib.SetPDF_A(true);
  quib.SetFixedIdentity();
  const std::string bytes = ProduceToStream(2);
  // The trailing space matters: the output intent contains "/Info(", which a search without it
  // would find.
  EXPECT_EQ(bytes.find("/Info "), std::string::npos);
  EXPECT_EQ(bytes.find("/Producer"), std::string::npos);
  // The profile stream 1, the colour space 2.
  EXPECT_NE(ObjectText(bytes, 1).find("<<\n/N 3\n/Alternate /DeviceRGB\n/Length "), std::string::npos);
  EXPECT_EQ(ObjectText(bytes, 2), "2 0 obj\n[/ICCBased 1 0 R]\nendobj\n");
  EXPECT_NE(bytes.find("/ColorSpace <</sRGB 2 0 R>>\n"), std::string::npos);
  EXPECT_NE(bytes.find("/OutputIntents[<</Type/OutputIntent/S/GTS_PDFA1/OutputConditionIdentifier(sRGB "
                       "IEC61966-2.1)/Info(sRGB IEC61966-2.1)/DestOutputProfile 1 0 R>>]"),
            std::string::npos);
  // Every page stream selects the profile's colour space first.
  EXPECT_EQ(ObjectText(bytes, 6), "6 0 obj\n<<\n/Length 17\n>>\nstream\n/sRGB cs /sRGB CS\nendstream\nendobj\n");
  // A page takes one number for itself and the next for its content, so the second page's content
  // is 8. The length 17 above is the selection line alone, cs for filling and CS for stroking.
  EXPECT_NE(ObjectText(bytes, 8).find("stream\n/sRGB cs /sRGB CS\nendstream"), std::string::npos);
  // Save leaves the saved.pdf that the profile is extracted from next.
  ExpectValidPdf(Save(bytes));
  // The embedded profile is an ICC version 2 RGB display profile.
  const ToolResult profile = RunTool("qpdf --show-object=1 --filtered-stream-data " + Quoted(Dir() / "saved.pdf"));
  // An ICC header is 128 bytes long; the assertion keeps the fixed offsets below inside the
  // output.
  ASSERT_GT(profile.Output.size(), 128u);
  EXPECT_EQ(profile.Output.substr(8, 2), std::string("\x02\x10", 2));
  // Three fields of four characters: device class, colour space and connection space.
  EXPECT_EQ(profile.Output.substr(12, 12), "mntrRGB XYZ ");
  EXPECT_EQ(profile.Output.substr(36, 4), "acsp");
  // With the fixed clock the whole file, profile included, comes out the same.
  EXPECT_EQ(ProduceToStream(2), bytes);
}

TEST_F(PdfTest, AFullScreenScriptIsRefusedInPdfA) {
  // Full screen chosen before PDF/A, which does not undo it.
  quib.SetViewerShowMode(TViewerShowMode::shFullScreen);
  quib.SetPDF_A(true);
  const auto error = RaisedError([&] { quib.BeginDoc(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 52);
  EXPECT_FALSE(quib.Active());
  EXPECT_TRUE(Files().empty());
}

// ---- Open actions ------------------------------------------------------------------------

TEST_F(PdfTest, TheViewerSettingsBecomeTheOpenAction) {
  struct Case {
    TViewerShowMode Mode;
    TDisplayFitMode Fit;
    bool AutoLoop;
    bool CanClick;
    std::string Action;
  };
  // The page is object 5 here: action 1, information 2, page tree 3, resources 4. The 800 is the
  // page height, the top edge in PDF coordinates. The full screen modes write a script instead of
  // a destination, and the fit mode leaves no trace in it.
  const Case cases[] = {
      {TViewerShowMode::shNormal, TDisplayFitMode::ftWidth, false, true, "/S/GoTo\n/D[5 0 R/FitH 800]\n"},
      {TViewerShowMode::shNormal, TDisplayFitMode::ftPage, false, true, "/S/GoTo\n/D[5 0 R/Fit]\n"},
      {TViewerShowMode::shNormal, TDisplayFitMode::ftActualSize, false, true, "/S/GoTo\n/D[5 0 R/XYZ 0 800 1]\n"},
      {TViewerShowMode::shFullScreen, TDisplayFitMode::ftWidth, false, true,
       "/S/JavaScript\n/JS(app.fs.isFullScreen=true;)\n"},
      {TViewerShowMode::shSlideShow, TDisplayFitMode::ftDefault, true, false,
       "/S/JavaScript\n/JS(app.fs.isFullScreen=true;app.fs.loop=true;app.fs.clickAdvances=false;)\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Action);
    // Each case sets all four values, so nothing left from the previous case can decide the
    // result.
    quib.SetViewerShowMode(c.Mode);
    quib.SetViewerFitMode(c.Fit);
    quib.SetSlideShowAutoLoop(c.AutoLoop);
    quib.SetSlideShowCanClick(c.CanClick);
    const std::string bytes = ProduceToStream();
    // The action's number comes before the information dictionary's.
    EXPECT_EQ(ObjectText(bytes, 1), "1 0 obj\n<<\n" + c.Action + ">>\nendobj\n");
    EXPECT_NE(bytes.find("/Type/Catalog\n/Pages 3 0 R\n/OpenAction 1 0 R\n"), std::string::npos);
    ExpectValidPdf(Save(bytes));
  }
}

TEST_F(PdfTest, WithoutAViewerSettingThereIsNoOpenAction) {
  quib.SetViewerShowMode(TViewerShowMode::shNormal);
  quib.SetViewerFitMode(TDisplayFitMode::ftDefault);
  EXPECT_EQ(ProduceToStream().find("/OpenAction"), std::string::npos);
}

TEST_F(PdfTest, AnOpenActionNeedsPdf14) {
  quib.SetPDFVersion(TPDFVersion::vsPDF13);
  quib.SetViewerFitMode(TDisplayFitMode::ftPage);
  // The conflict is reported when the document begins, not by either setter, so the two settings
  // may be made in any order.
  const auto error = RaisedError([&] { quib.BeginDoc(); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 51);
  EXPECT_FALSE(quib.Active());
}

// ---- Encrypted documents -----------------------------------------------------------------

// The file asked to be encrypted is written encrypted, never in clear, and
// opens with its password alone.
TEST_F(PdfTest, AnEncryptedDocumentIsWrittenEncryptedToItsFile) {
  quib.SetTitle("Slotted absorber");
  quib.Encrypt("owner", "user", TEncryptionAlgorithm::enRC128, TUserPermissions::All());
  Produce(1);
  ASSERT_TRUE(fs::exists(File()));
  // The title serves as the probe: readable in an unencrypted file, it must be absent here and
  // come back through the password below.
  EXPECT_EQ(FileBytes(File()).find("Slotted absorber"), std::string::npos);
  // For this option qpdf returns 0 when a password is needed to open the file.
  EXPECT_EQ(RunTool("qpdf --requires-password " + Quoted(File())).Status, 0);
  const ToolResult check = RunTool("qpdf --check --password=user " + Quoted(File()));
  EXPECT_EQ(check.Status, 0) << check.Output;
  const ToolResult info = RunTool("pdfinfo -upw user " + Quoted(File()));
  EXPECT_EQ(InfoField(info.Output, "Encrypted"), "yes (print:yes copy:yes change:yes addNotes:yes algorithm:RC4)");
  EXPECT_EQ(InfoField(info.Output, "Title"), "Slotted absorber");
}

}  // namespace
}  // namespace quib::testing
