// Link areas on the PDF canvas: the annotation, the action each kind of
// link target makes, its strings under encryption, the destinations it
// asks the document for, and the link's record.

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/resources/QuibLocation.h"
#include "tests/docengine/support/PdfContentTestSupport.h"

namespace quib::testing {
namespace {

// Named destinations are listed by the document's names dictionary, which
// these files do not have yet, and a launch with parameters is for Windows
// readers: the renderers warn about both, so those files get qpdf's
// structural check alone.
class PdfLinkTest : public PdfContentTest {
 protected:
  // Files beside the output file, which relative link targets name.
  void MakeFiles() {
    // SetLink tells an outside file from a destination in the document by whether the file exists.
    // With these files in place "doc.pdf|Intro" opens another file, while "missing.pdf|Intro"
    // falls back to a destination, so a test that expects file actions calls this before it sets
    // its links.
    std::ofstream(Dir() / "doc.pdf") << "%PDF-1.4\n";
    std::ofstream(Dir() / "notes.txt") << "notes\n";
    // The capital extension shows that a PDF file is known in either letter case and still gets
    // /GoToR, not /Launch.
    std::ofstream(Dir() / "Upper.PDF") << "%PDF-1.4\n";
  }
  // The action entries of the link annotation aObjNo ("/A <<" to ">>").
  static std::vector<std::string> ActionOf(const std::string& file, std::int32_t objNo) {
    // The action's ">>", the annotation's ">>" and "endobj" end the object.
    const std::vector<std::string> lines = Lines(ObjectText(file, objNo));
    const auto begin = std::ranges::find(lines, "/A <<");
    // At least four lines must remain: "/A <<" and the three closing ones. With fewer, begin + 1
    // would pass end() - 3 and the range below would be invalid. For the "firstpage" link six
    // remain, which leaves its two entries. The ">>" that closes a /Win dictionary is kept, as
    // just the last three lines are cut.
    if (begin == lines.end() || lines.end() - begin < 4) return {};
    return {begin + 1, lines.end() - 3};
  }
};

// The links all go on one page in the order of the table, so annotation i belongs to case i.
TEST_F(PdfLinkTest, EachKindOfTargetMakesItsAction) {
  MakeFiles();
  const std::string absolute = (Dir() / "doc.pdf").string();
  struct Case {
    std::u16string link;
    std::vector<std::string> action;
  };
  // Page names match in any letter case and a leading "{Link}" is dropped. The "|" parts a file
  // from its destination or its parameters, with the spaces around it trimmed: "notes.txt | -p 2"
  // gives "notes.txt" and "-p 2". A target that fits no other kind becomes a destination, its key
  // in capitals; a colon with nothing before it does not make an address.
  const std::vector<Case> cases = {
      {u"firstpage", {"/S/Named", "/N/FirstPage"}},
      {u"NEXTPAGE", {"/S/Named", "/N/NextPage"}},
      {u"{Link}PrevPage", {"/S/Named", "/N/PrevPage"}},
      {u"LastPage", {"/S/Named", "/N/LastPage"}},
      {u"https://example.org/a?b=(c)", {"/S/URI", "/URI(https://example.org/a?b=\\(c\\))"}},
      {u"MAILTO:me@example.org", {"/S/URI", "/URI(MAILTO:me@example.org)"}},
      {u"doc.pdf|Intro", {"/S/GoToR", "/F(doc.pdf)", "/D(Intro)", "/NewWindow true"}},
      {u"Upper.PDF", {"/S/GoToR", "/F(Upper.PDF)", "/NewWindow true"}},
      {std::u16string(absolute.begin(), absolute.end()), {"/S/GoToR", "/F(" + absolute + ")", "/NewWindow true"}},
      {u"notes.txt | -p 2", {"/S/Launch", "/Win<<", "/F (notes.txt)", "/P (-p 2)", ">>"}},
      {u"notes.txt", {"/S/Launch", "/F(notes.txt)"}},
      {u"Chapter 2", {"/S/GoTo", "/D(CHAPTER 2)"}},
      {u"missing.pdf|Intro", {"/S/GoTo", "/D(MISSING.PDF|INTRO)"}},
      {u":not an address", {"/S/GoTo", "/D(:NOT AN ADDRESS)"}},
  };
  Open();
  for (const Case& c : cases) Pdf().SetLink(10, 20, 110, 70, c.link);
  // An empty target has no action, so it makes no annotation.
  Pdf().SetLink(10, 20, 110, 70, u"");
  // Without its prefix this target is empty too.
  Pdf().SetLink(10, 20, 110, 70, u"{Link}");
  const std::vector<std::int32_t> annotations = Pdf().CurrentPageAnnotObjNos();
  // The loop below indexes annotations by case number, so a wrong count has to stop the test here.
  // An equal count also shows that the two empty targets added nothing.
  ASSERT_EQ(annotations.size(), cases.size());
  // Destinations in the document are asked for, to be resolved at its end.
  EXPECT_EQ(Pdf().ReqLocations(), (TSortedTexts{u"Chapter 2", u"missing.pdf|Intro", u":not an address"}));
  const std::string file = Close();
  for (std::size_t i = 0; i < cases.size(); ++i) {
    EXPECT_EQ(ActionOf(file, annotations[i]), cases[i].action) << UnicodeToUtf8(cases[i].link);
  }
  // PDF measures y from the bottom of the page, here 800 high: the link's 20 and 70 become 780 and
  // 730, while x stays as given.
  EXPECT_EQ(Lines(ObjectText(file, annotations[0])),
            (std::vector<std::string>{std::to_string(annotations[0]) + " 0 obj", "<<", "/Type/Annot", "/Subtype/Link",
                                      "/Rect[10 780 110 730]", "/Border [0 0 0]", "/H/I", "/A <<", "/S/Named",
                                      "/N/FirstPage", ">>", ">>", "endobj"}));
  const std::string page = ObjectText(file, Pdf().PageObjNos()[0]);
  EXPECT_NE(page.find("/Annots [\n" + std::to_string(annotations[0]) + " 0 R\n"), std::string::npos);
  ExpectSoundStructure(Save(file));
}

TEST_F(PdfLinkTest, TheStringsOfAnActionAreEncryptedWithTheAnnotation) {
  MakeFiles();
  Open();
  // The handler is set before the first link, so that it is there for the strings of all five.
  Pdf().SetSecurityHandler(std::make_unique<ShiftingSecurity>());
  Pdf().SetLink(0, 0, 10, 10, u"http://example.org");
  Pdf().SetLink(0, 0, 10, 10, u"doc.pdf|Intro");
  Pdf().SetLink(0, 0, 10, 10, u"notes.txt|-p");
  Pdf().SetLink(0, 0, 10, 10, u"notes.txt");
  Pdf().SetLink(0, 0, 10, 10, u"Intro");
  const std::vector<std::int32_t> annotations = Pdf().CurrentPageAnnotObjNos();
  const std::string file = Close();
  // Just the text between the parentheses is shifted; the parentheses and names such as /S/URI
  // stay plain.
  const auto literal = [](std::string_view text) { return "(" + Shifted(text) + ")"; };
  EXPECT_EQ(ActionOf(file, annotations[0]),
            (std::vector<std::string>{"/S/URI", "/URI" + literal("http://example.org")}));
  EXPECT_EQ(ActionOf(file, annotations[1]), (std::vector<std::string>{"/S/GoToR", "/F" + literal("doc.pdf"),
                                                                      "/D" + literal("Intro"), "/NewWindow true"}));
  EXPECT_EQ(
      ActionOf(file, annotations[2]),
      (std::vector<std::string>{"/S/Launch", "/Win<<", "/F " + literal("notes.txt"), "/P " + literal("-p"), ">>"}));
  EXPECT_EQ(ActionOf(file, annotations[3]), (std::vector<std::string>{"/S/Launch", "/F" + literal("notes.txt")}));
  // The key is put in capitals before it is encrypted, so the expected text is the shifted
  // "INTRO".
  EXPECT_EQ(ActionOf(file, annotations[4]), (std::vector<std::string>{"/S/GoTo", "/D" + literal("INTRO")}));
  ExpectSoundStructure(Save(file));
}

TEST_F(PdfLinkTest, ADestinationInTheDocumentBecomesALocation) {
  Open();
  Pdf().DefineName(0, 100, u"Intro");
  Pdf().SetLink(0, 0, 10, 10, u"intro");
  Pdf().SetLink(0, 0, 10, 10, u"Page 1|FitWidth");
  // Requested destinations are resolved when the document ends, so the locations can be looked at
  // only after this.
  const std::string file = Close();
  std::vector<std::u16string> written;
  for (std::size_t i = 0; i < quib.Resources().Count(); ++i) {
    if (const auto* location = dynamic_cast<const TQuibLocation*>(&quib.Resources()[i])) {
      // An object number other than 0 marks a location that was given an object in the file.
      if (location->PdfObjNo() != 0) written.push_back(location->Name());
    }
  }
  // The link "intro" finds the defined name and adds no second location; the name keeps the
  // spelling of its definition. "Page 1|FitWidth" gets a location without any DefineName call.
  EXPECT_EQ(written, (std::vector<std::u16string>{u"Intro", u"Page 1|FitWidth"}));
  EXPECT_TRUE(ui.Messages().empty());
  ExpectSoundStructure(Save(file));
}

TEST_F(PdfLinkTest, LinksAreRecordedAndReplayed) {
  // The recorder has to exist before BeginDoc for the whole document to be recorded, so this test
  // drives the document itself instead of calling Open and Close.
  quib.CreateRecorder();
  quib.SetOutStream(&out_);
  quib.BeginDoc();
  Pdf().SetLink(10, 20, 110, 70, u"LastPage");
  quib.NewPage();
  Pdf().SetLink(1, 2, 3, 4, u"http://example.org");
  quib.EndDoc();
  quib.SetOutStream(nullptr);
  // The checks below read the PDF made from the recorded code, not the one written to out_.
  const std::string file = ReplayedPdf(quib.Recorder()->Code());
  for (const std::string_view entry :
       {"/Rect[10 780 110 730]", "/N/LastPage", "/Rect[1 798 3 796]", "/URI(http://example.org)"}) {
    EXPECT_NE(file.find(entry), std::string::npos) << entry;
  }
  // Page actions and web addresses need neither a names dictionary nor launch parameters, so this
  // file can take the full check.
  ExpectValidPdf(Save(file));
}

TEST_F(PdfLinkTest, APdfALinkMayNotStartAnotherFile) {
  MakeFiles();
  quib.SetPDF_A(true);
  Open();
  // "other.pdf" is not among the files made above, so "other.pdf|x" counts as a destination in the
  // document and is accepted.
  for (const std::u16string_view allowed : {u"FirstPage", u"http://example.org", u"Chapter 2", u"other.pdf|x"}) {
    EXPECT_FALSE(RaisedError([&] { Pdf().SetLink(0, 0, 10, 10, allowed); }).has_value()) << UnicodeToUtf8(allowed);
  }
  for (const std::u16string_view refused : {u"doc.pdf|Intro", u"notes.txt"}) {
    const auto error = RaisedError([&] { Pdf().SetLink(0, 0, 10, 10, refused); });
    // The error is dereferenced next, so the test must stop if none was raised.
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->ErrorNo(), 52);
    EXPECT_EQ(error->Param1(), "Link to " + UnicodeToUtf8(refused));
  }
  // Four links were allowed; the two refused ones left no annotation behind.
  EXPECT_EQ(Pdf().CurrentPageAnnotObjNos().size(), 4u);
  ExpectSoundStructure(Save(Close()));
}

}  // namespace
}  // namespace quib::testing
