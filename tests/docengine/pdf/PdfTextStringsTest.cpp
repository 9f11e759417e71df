// The texts a reader shows outside the pages (the document information,
// outline titles, a note's title and contents, a field's name, description,
// value and options, a push button's caption) of an Ansi document the
// concrete component makes, read back as they were given by poppler
// (pdfinfo, pdftohtml, the fields pdftotext draws), by mupdf (its script
// interface) and by qpdf's JSON: in PDFDocEncoding where it holds every
// character, in UTF-16 where it does not.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "docengine/content/annotations/Note.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/forms/ControlButtons.h"
#include "docengine/content/forms/ControlEdits.h"
#include "docengine/core/text/AnsiText.h"
#include "platform/text/PdfDocEncoding.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

// Every text held by PDFDocEncoding but the ones with an arrow or a Greek
// letter.
constexpr std::u16string_view Title = u"Chapter 3 – Über 5 €";
constexpr std::u16string_view Author = u"Åsa Öberg → Ω";
constexpr std::u16string_view Subject = u"Absorbers ‘quoted’ • 5 ‰ Œuvre";
constexpr std::u16string_view Keywords = u"α-Wert; NRC";
constexpr std::u16string_view SecondEntry = u"Ω-Kapitel → 2";
constexpr std::u16string_view NoteTitle = u"Reviewer – Ö";
constexpr std::u16string_view NoteText = u"Check: 5 € per m² → more";
constexpr std::u16string_view FieldName = u"Dämmung–1";
constexpr std::u16string_view FieldDescription = u"Material – Wärme € Ω";
constexpr std::u16string_view FieldValue = u"Mineral wool – 40 kg/m³";
constexpr std::u16string_view Caption = u"Berechnen – €";
const std::vector<std::u16string> Options = {u"Mechel – 1", u"Stinson €", u"Beranek"};

std::string Utf8(std::u16string_view aText) { return UnicodeToUtf8(aText); }

class PdfTextStringsTest : public TovrelTest {
 protected:
  PdfTextStringsTest() { RegisterContentClasses(); }

  // An Ansi document holding every kind of text string.
  fs::path Written() {
    tovrel.SetTitle(Utf8(Title));
    tovrel.SetAuthor(Utf8(Author));
    tovrel.SetSubject(Utf8(Subject));
    tovrel.SetKeywords(Utf8(Keywords));
    tovrel.BeginDoc();
    TQuibCanvas& canvas = tovrel.Canvas();
    canvas.SetStyle(u"FontName=Arial;FontSize=12");
    canvas.WriteBookmark(72, 60, Title, 1, true);
    canvas.SetBookmark(72, 80, SecondEntry, 2, true);
    TQuibNote& note = canvas.CreateNote();
    note.SetTitle(NoteTitle);
    note.Assign(TQuibVariant::UString(std::u16string(NoteText)));
    note.Put(400, 60);
    TQuibEdit& edit = canvas.CreateEditBox();
    edit.SetName(FieldName);
    edit.SetDescription(FieldDescription);
    edit.Assign(TQuibVariant::UString(std::u16string(FieldValue)));
    EXPECT_EQ(edit.Put(TRect{72, 120, 350, 150}), TQuibVisualObjectStatus::stOk);
    TQuibCombo& combo = canvas.CreateComboBox();
    combo.Assign(TQuibVariant::UString(Options[0] + u";" + Options[1] + u";" + Options[2]), TQuibVariant::Integer(1));
    EXPECT_EQ(combo.Put(TRect{72, 170, 350, 200}), TQuibVisualObjectStatus::stOk);
    TQuibButton& button = canvas.CreateButton();
    button.SetTitle(Caption);
    EXPECT_EQ(button.Put(TRect{72, 220, 200, 250}), TQuibVisualObjectStatus::stOk);
    tovrel.EndDoc();
    return File("out.pdf");
  }
};

TEST_F(PdfTextStringsTest, PopplerMupdfAndQpdfReadBackEveryTextStringAsGiven) {
  const fs::path file = Written();
  CheckPdf(file);
  if (const char* keep = std::getenv("DZ_KEEP_PDF")) fs::copy_file(file, keep, fs::copy_options::overwrite_existing);

  // poppler: the information, the outline, and the fields it draws itself.
  const std::string info = RunTool("pdfinfo -enc UTF-8 " + Quoted(file)).Output;
  EXPECT_EQ(InfoField(info, "Title"), Utf8(Title));
  EXPECT_EQ(InfoField(info, "Author"), Utf8(Author));
  EXPECT_EQ(InfoField(info, "Subject"), Utf8(Subject));
  EXPECT_EQ(InfoField(info, "Keywords"), Utf8(Keywords));
  const std::string outline = RunTool("pdftohtml -xml -stdout -i -q " + Quoted(file)).Output;
  for (const std::u16string_view entry : {Title, SecondEntry}) {
    EXPECT_NE(outline.find(">" + Utf8(entry) + "</item>"), std::string::npos) << outline;
  }
  const std::string drawn = RunTool("pdftotext -enc UTF-8 " + Quoted(file) + " -").Output;
  for (const std::u16string_view text : {FieldValue, std::u16string_view(Options[1]), Caption}) {
    EXPECT_NE(drawn.find(Utf8(text)), std::string::npos) << drawn;
  }

  // mupdf: the same through its script interface, one line each.
  const fs::path script = Dir() / "texts.js";
  TestFolder::WriteBytes(script,
                         "var doc = new PDFDocument(scriptArgs[0]);\n"
                         "var keys = ['Title', 'Author', 'Subject', 'Keywords'];\n"
                         "for (var k = 0; k < keys.length; ++k) print(doc.getMetaData('info:' + keys[k]));\n"
                         "function walk(items) {\n"
                         "  for (var i = 0; i < items.length; ++i) {\n"
                         "    print(items[i].title);\n"
                         "    if (items[i].down) walk(items[i].down);\n"
                         "  }\n"
                         "}\n"
                         "walk(doc.loadOutline());\n"
                         "var annots = doc.findPage(0).get('Annots');\n"
                         "function text(o) { return o && o.isString() ? print(o.asString()) : 0; }\n"
                         "for (var i = 0; i < annots.length; ++i) {\n"
                         "  var a = annots.get(i);\n"
                         "  text(a.get('T')); text(a.get('Contents')); text(a.get('TU')); text(a.get('V'));\n"
                         "  var options = a.get('Opt');\n"
                         "  for (var k = 0; options && k < options.length; ++k) text(options.get(k));\n"
                         "  var characteristics = a.get('MK');\n"
                         "  if (characteristics && characteristics.isDictionary()) text(characteristics.get('CA'));\n"
                         "}\n");
  const ToolResult mupdf = RunTool("mutool run " + Quoted(script) + " " + Quoted(file));
  ASSERT_EQ(mupdf.Status, 0) << mupdf.Output;
  const std::vector<std::string> read = Lines(mupdf.Output);
  const std::vector<std::u16string_view> given = {
      Title,     Author,        Subject,     Keywords,   Title,     SecondEntry, NoteTitle, NoteText,
      FieldName, FieldDescription, FieldValue, u"Combo1",  Options[1], Options[0],  Options[1], Options[2],
      u"Button1", Caption};
  std::vector<std::string> expected;
  for (const std::u16string_view text : given) expected.push_back(Utf8(text));
  EXPECT_EQ(read, expected);

  // qpdf decodes text strings into its JSON ("u:"), but for some strings
  // of PDFDocEncoding that it gives as their bytes ("b:").
  const std::string json = RunTool("qpdf --json=2 --json-key=qpdf " + Quoted(file)).Output;
  for (const std::u16string_view text : given) {
    std::string bytes;
    std::string hex = "\"b:";
    if (platform::Utf16ToPdfDocEncoding(text, bytes)) {
      constexpr std::string_view Digits = "0123456789abcdef";
      for (const char c : bytes) {
        hex += Digits[static_cast<unsigned char>(c) >> 4];
        hex += Digits[static_cast<unsigned char>(c) & 0xF];
      }
    }
    EXPECT_TRUE(json.find("\"u:" + Utf8(text) + "\"") != std::string::npos || json.find(hex + "\"") != std::string::npos)
        << Utf8(text);
  }
}

}  // namespace
}  // namespace quib::testing
