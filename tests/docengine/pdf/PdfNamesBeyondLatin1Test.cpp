// The names and addresses a document writes beyond Latin-1, read back by
// poppler, mupdf and qpdf: named destinations that stay apart in the name
// tree with every link reaching its own page, web addresses and file links
// a reader follows, layer groups and topics, and an attachment's name; the
// same through a recorded-document file.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "docengine/content/annotations/Attachment.h"
#include "docengine/content/canvas/ContentClasses.h"
#include "docengine/content/layers/Layer.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "platform/text/PdfDocEncoding.h"
#include "tests/docengine/support/TovrelTestSupport.h"

namespace quib::testing {
namespace {

std::string Utf8(std::u16string_view aText) { return UnicodeToUtf8(aText); }

// The bytes of the literal strings of a PDF text, escapes undone.
std::vector<std::string> LiteralStrings(std::string_view aText) {
  std::vector<std::string> strings;
  for (std::size_t at = aText.find('('); at != std::string_view::npos; at = aText.find('(', at)) {
    std::string bytes;
    int depth = 1;
    for (++at; at < aText.size(); ++at) {
      const char c = aText[at];
      if (c == '\\' && at + 1 < aText.size()) {
        const char next = aText[++at];
        constexpr std::string_view From = "nrtbf";
        constexpr std::string_view To = "\n\r\t\b\f";
        const std::size_t escape = From.find(next);
        bytes += escape == std::string_view::npos ? next : To[escape];
        continue;
      }
      if (c == '(') ++depth;
      if (c == ')' && --depth == 0) break;
      bytes += c;
    }
    strings.push_back(bytes);
  }
  return strings;
}

// "%D1%81" and the like back to their bytes.
std::string PercentDecoded(std::string_view aText) {
  std::string decoded;
  for (std::size_t i = 0; i < aText.size(); ++i) {
    if (aText[i] == '%' && i + 2 < aText.size()) {
      decoded += static_cast<char>(std::stoi(std::string(aText.substr(i + 1, 2)), nullptr, 16));
      i += 2;
    } else {
      decoded += aText[i];
    }
  }
  return decoded;
}

class PdfNamesBeyondLatin1Test : public TovrelTest {
 protected:
  PdfNamesBeyondLatin1Test() {
    RegisterContentClasses();
    tovrel.SetPDFVersion(TPDFVersion::vsPDF15);
  }

  TQuibCanvas& Canvas() { return tovrel.Canvas(); }

  // The output of a mupdf script run over the file, one print a line.
  std::vector<std::string> MupdfPrints(const std::string& aScript, const fs::path& aFile) {
    const fs::path script = Dir() / "read.js";
    TestFolder::WriteBytes(script, "var doc = new PDFDocument(scriptArgs[0]);\n" + aScript);
    const ToolResult run = RunTool("mutool run " + Quoted(script) + " " + Quoted(aFile));
    EXPECT_EQ(run.Status, 0) << run.Output;
    return Lines(run.Output);
  }
  // Every link of the file as mupdf resolves it, page by page.
  std::vector<std::string> MupdfLinks(const fs::path& aFile) {
    return MupdfPrints(
        "for (var i = 0; i < doc.countPages(); ++i) {\n"
        "  var links = doc.loadPage(i).getLinks();\n"
        "  for (var k = 0; k < links.length; ++k) print(links[k].uri);\n"
        "}\n",
        aFile);
  }
  // The named destinations poppler finds, as "page name" lines.
  std::vector<std::string> PopplerDestinations(const fs::path& aFile) {
    const ToolResult dests = RunTool("pdfinfo -dests " + Quoted(aFile));
    EXPECT_EQ(dests.Status, 0) << dests.Output;
    std::vector<std::string> found;
    const std::regex line(R"re(^\s*(\d+) \[.*\] "(.*)"$)re");
    for (const std::string& text : Lines(dests.Output)) {
      std::smatch match;
      if (std::regex_match(text, match, line)) found.push_back(match[1].str() + " " + match[2].str());
    }
    return found;
  }
};

// ---- Named destinations ------------------------------------------------------------------

// How poppler shows a destination's key written in a code page: each byte
// as PDFDocEncoding has it.
std::string ShownKey(std::u16string_view aKey, int aCodePage) {
  std::string bytes;
  if (!TryUnicodeToAnsi(aKey, aCodePage, bytes)) return Utf8(aKey);
  std::u16string shown;
  for (const char byte : bytes) shown += platform::PdfDocEncodingCharacter(static_cast<unsigned char>(byte));
  return Utf8(shown);
}

// Names of letters beyond the code page, names the code page holds, and
// names that differ only in letter case (which are one name) stay apart in
// the file and each link reaches its own name's page, under either text
// encoding and in a code page that holds the Cyrillic names itself.
TEST_F(PdfNamesBeyondLatin1Test, EveryNamedDestinationStaysApartAndEachLinkReachesItsOwnPage) {
  struct TName {
    std::u16string Defined;
    std::u16string Linked;  // the same name in other letter case
  };
  const std::vector<TName> names = {
      {u"Глава", u"ГЛАВА"}, {u"Части", u"части"}, {u"Größe", u"GRÖßE"},
      {u"Intro", u"intro"}, {u"Ωmega", u"ωMEGA"}, {u"Часть", u"чАСТЬ"},
  };
  struct TCase {
    int CodePage;
    TTextEncoding Encoding;
  };
  for (const TCase c : {TCase{1252, TTextEncoding::tcAnsi}, TCase{1252, TTextEncoding::tcUnicode},
                        TCase{1251, TTextEncoding::tcAnsi}}) {
    SCOPED_TRACE(std::to_string(c.CodePage) + (c.Encoding == TTextEncoding::tcAnsi ? " Ansi" : " Unicode"));
    platform::LocaleInfo locale = LocaleWithPaper(9);
    locale.AnsiCodePage = c.CodePage;
    const platform::ScopedLocale codePage{locale};
    tovrel.SetTextEncoding(c.Encoding);
    tovrel.BeginDoc();
    // Name i on page i + 1 with a link to the next name (the last page's
    // to its own), then links on the last page to every name.
    for (std::size_t i = 0; i < names.size(); ++i) {
      if (i > 0) tovrel.NewPage();
      Canvas().DefineName(0, 100, names[i].Defined);
      Canvas().SetLink(0, 0, 100, 20, names[std::min(i + 1, names.size() - 1)].Linked);
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      const auto y = static_cast<std::int32_t>(40 + 30 * i);
      Canvas().SetLink(0, y, 100, y + 20, names[i].Linked);
    }
    tovrel.EndDoc();
    EXPECT_TRUE(ui.messages.empty());
    const fs::path file = File("out.pdf");
    CheckPdf(file);

    // poppler: each name once, in capitals, on its own page.
    std::vector<std::string> expected;
    for (std::size_t i = 0; i < names.size(); ++i) {
      expected.push_back(std::to_string(i + 1) + " " + ShownKey(UpperCase(names[i].Defined), c.CodePage));
    }
    std::vector<std::string> found = PopplerDestinations(file);
    std::ranges::sort(found);
    std::ranges::sort(expected);
    EXPECT_EQ(found, expected);

    // mupdf finds a link's key by bisection in the tree's node: the keys
    // must be sorted by their bytes, and each link reaches its name's page.
    std::vector<std::string> pages;
    for (std::size_t i = 0; i < names.size(); ++i) pages.push_back(std::to_string(std::min(i + 2, names.size())));
    for (std::size_t i = 0; i < names.size(); ++i) pages.push_back(std::to_string(i + 1));
    std::vector<std::string> links;
    for (const std::string& page : pages) links.push_back("#page=" + page + "&zoom=nan,0,100");
    EXPECT_EQ(MupdfLinks(file), links);

    const std::string bytes = TestFolder::ReadBytes(file);
    std::smatch tree;
    ASSERT_TRUE(std::regex_search(bytes, tree, std::regex("/Names \\[([^\\]]*)\\]\n/Limits")));
    const std::vector<std::string> keys = LiteralStrings(tree[1].str());
    EXPECT_EQ(keys.size(), names.size());
    EXPECT_TRUE(std::ranges::is_sorted(keys)) << tree[1].str();
    EXPECT_EQ(std::ranges::adjacent_find(keys), keys.end()) << tree[1].str();
  }
}

// ---- Web addresses and file links --------------------------------------------------------

TEST_F(PdfNamesBeyondLatin1Test, WebAddressesAndFileLinksGiveTheirTargetsBackWithUnicodeIntact) {
  const fs::path folder = Dir() / fs::path(u8"Документы");
  fs::create_directories(folder);
  const fs::path report = folder / fs::path(u8"отчёт.pdf");
  const fs::path notes = folder / fs::path(u8"заметки.txt");
  TestFolder::WriteBytes(report, "%PDF-1.4\n");
  TestFolder::WriteBytes(notes, "notes\n");
  const std::u16string address = u"https://example.org/страница?q=ü";
  for (const TTextEncoding encoding : {TTextEncoding::tcAnsi, TTextEncoding::tcUnicode}) {
    SCOPED_TRACE(encoding == TTextEncoding::tcAnsi ? "Ansi" : "Unicode");
    tovrel.SetTextEncoding(encoding);
    tovrel.BeginDoc();
    Canvas().TextOut(2, 2, u"Web");
    Canvas().TextOut(2, 32, u"Report");
    Canvas().TextOut(2, 62, u"Notes");
    Canvas().SetLink(0, 0, 100, 20, address);
    Canvas().SetLink(0, 30, 100, 50, Utf8ToUnicode(report.string()) + u"|Глава");
    // A relative name, as a reader takes it: from the output file's folder.
    Canvas().SetLink(0, 60, 100, 80, u"Документы/заметки.txt");
    tovrel.EndDoc();
    const fs::path file = File("out.pdf");
    CheckPdf(file);

    // The address as a URI, its characters beyond ASCII percent-encoded
    // UTF-8, the same for mupdf and poppler.
    const std::string uri = "https://example.org/%D1%81%D1%82%D1%80%D0%B0%D0%BD%D0%B8%D1%86%D0%B0?q=%C3%BC";
    EXPECT_EQ(PercentDecoded(uri), Utf8(address));
    const std::vector<std::string> links = MupdfLinks(file);
    ASSERT_EQ(links.size(), 3U);
    EXPECT_EQ(links[0], uri);
    const std::string html = RunTool("pdftohtml -xml -stdout -i -q " + Quoted(file)).Output;
    EXPECT_NE(html.find("<a href=\"" + uri + "\">Web</a>"), std::string::npos) << html;
    // The files by their whole names: mupdf reads them from the file
    // dictionary's Unicode entry (UF).
    EXPECT_TRUE(links[1].starts_with("file://" + report.string() + "#")) << links[1];
    EXPECT_EQ(links[2], "file://Документы/заметки.txt");
    // qpdf decodes that entry, and the destination in the other file; the
    // other entry holds the bytes the system names the file by.
    const std::string json = RunTool("qpdf --json=2 --json-key=qpdf " + Quoted(file)).Output;
    for (const std::string& text : {"\"/UF\": \"u:" + report.string() + "\"",
                                    std::string("\"/UF\": \"u:Документы/заметки.txt\""),
                                    std::string("\"/D\": \"u:Глава\"")}) {
      EXPECT_NE(json.find(text), std::string::npos) << text;
    }
    const std::string bytes = TestFolder::ReadBytes(file);
    EXPECT_NE(bytes.find("/F(" + report.string() + ")/UF("), std::string::npos);
    EXPECT_NE(bytes.find("/F(Документы/заметки.txt)/UF("), std::string::npos);
  }
}

// ---- Layer groups and topics --------------------------------------------------------------

TEST_F(PdfNamesBeyondLatin1Test, LayerGroupAndTopicNamesReadBackAsGiven) {
  for (const TTextEncoding encoding : {TTextEncoding::tcAnsi, TTextEncoding::tcUnicode}) {
    SCOPED_TRACE(encoding == TTextEncoding::tcAnsi ? "Ansi" : "Unicode");
    tovrel.SetTextEncoding(encoding);
    tovrel.BeginDoc();
    Canvas().DefineLayerTopic(u"Тема", false);
    Canvas().DefineLayerGroup(u"Слой A", u"Тема", true);
    Canvas().DefineLayerGroup(u"Walls", u"Тема", false);
    Canvas().DefineLayerGroup(u"Schaum – 5 €", u"", true);
    TQuibLayer& layer = Canvas().CreateLayer();
    Canvas().TextOut(72, 100, u"Layer");
    layer.RegisterInGroup(u"Слой A");
    layer.RegisterInGroup(u"Schaum – 5 €");
    layer.Put();
    tovrel.EndDoc();
    const fs::path file = File("out.pdf");
    CheckPdf(file);

    // mupdf: the groups of the file and its topic, as their text.
    const std::vector<std::string> read = MupdfPrints(
        "var properties = doc.getTrailer().get('Root').get('OCProperties');\n"
        "var groups = properties.get('OCGs');\n"
        "for (var i = 0; i < groups.length; ++i) print(groups.get(i).get('Name').asString());\n"
        "print(properties.get('D').get('Order').get(0).get(0).asString());\n",
        file);
    EXPECT_EQ(read, (std::vector<std::string>{"Слой A", "Schaum – 5 €", "Тема"}));
    // qpdf: the same, and the group no layer uses, written as it was
    // defined.
    const std::string json = RunTool("qpdf --json=2 --json-key=qpdf " + Quoted(file)).Output;
    for (const std::string name : {"Слой A", "Walls", "Schaum – 5 €"}) {
      EXPECT_NE(json.find("\"/Name\": \"u:" + name + "\""), std::string::npos) << name;
    }
    EXPECT_NE(json.find("\"/Order\": [\n            [\n              \"u:Тема\""), std::string::npos);
    // An ASCII name is written as it always was, under either encoding.
    EXPECT_NE(TestFolder::ReadBytes(file).find("/Name(Walls)\n"), std::string::npos);
  }
}

// ---- Attachments ------------------------------------------------------------------------

// Two names of as many letters beyond the code page, once written alike,
// and an ASCII one: each listed and saved under its own name.
TEST_F(PdfNamesBeyondLatin1Test, AnAttachmentIsListedAndSavedUnderItsOwnName) {
  const std::vector<std::pair<std::string, std::string>> files = {
      {"plan.txt", "Plan\n"}, {"отзыв.txt", "Review\n"}, {"отчёт.txt", "Report\n"}};
  fs::create_directories(Dir() / "in");
  for (const auto& [name, bytes] : files) TestFolder::WriteBytes(Dir() / "in" / fs::path(name), bytes);
  for (const TTextEncoding encoding : {TTextEncoding::tcAnsi, TTextEncoding::tcUnicode}) {
    SCOPED_TRACE(encoding == TTextEncoding::tcAnsi ? "Ansi" : "Unicode");
    tovrel.SetTextEncoding(encoding);
    tovrel.BeginDoc();
    std::int32_t x = 50;
    for (const auto& [name, bytes] : files) {
      TQuibAttachment& attachment = Canvas().CreateAttachment();
      attachment.Assign(TQuibVariant::UString(Utf8ToUnicode((Dir() / "in" / fs::path(name)).string())));
      EXPECT_EQ(attachment.Put(x, 50), TQuibVisualObjectStatus::stOk);
      x += 50;
    }
    tovrel.EndDoc();
    const fs::path file = File("out.pdf");
    CheckPdf(file);

    // poppler lists the document's files by their keys, then the
    // annotations' files; the keys go in the order of their bytes.
    const ToolResult list = RunTool("pdfdetach -list " + Quoted(file));
    ASSERT_EQ(list.Status, 0) << list.Output;
    const std::vector<std::string> lines = Lines(list.Output);
    ASSERT_GE(lines.size(), 4U) << list.Output;
    EXPECT_EQ(std::vector<std::string>(lines.begin() + 1, lines.begin() + 4),
              (std::vector<std::string>{"1: plan.txt", "2: отзыв.txt", "3: отчёт.txt"}));
    const fs::path out = Dir() / (encoding == TTextEncoding::tcAnsi ? "ansi" : "unicode");
    fs::create_directories(out);
    EXPECT_EQ(RunTool("pdfdetach -saveall -o " + Quoted(out) + " " + Quoted(file)).Status, 0);
    for (const auto& [name, bytes] : files) EXPECT_EQ(TestFolder::ReadBytes(out / fs::path(name)), bytes) << name;
    // qpdf by the name tree's keys, mupdf by the files' own names.
    const std::string listed = RunTool("qpdf --list-attachments " + Quoted(file)).Output;
    for (const auto& [name, bytes] : files) EXPECT_NE(listed.find(name + " -> "), std::string::npos) << listed;
    const std::vector<std::string> read = MupdfPrints(
        "var names = doc.getTrailer().get('Root').get('Names').get('EmbeddedFiles').get('Names');\n"
        "for (var i = 1; i < names.length; i += 2) {\n"
        "  var unicode = names.get(i).get('UF');\n"
        "  if (unicode && unicode.isString()) print(unicode.asString());\n"
        "}\n",
        file);
    EXPECT_EQ(read, (std::vector<std::string>{"отзыв.txt", "отчёт.txt"}));
  }
}

// ---- Recorded documents -----------------------------------------------------------------

// With Ansi text the recording keeps the names beyond the code page too: a
// replay and a saved file loaded again give the same file names, keys,
// addresses and layer names as the document written directly.
TEST_F(PdfNamesBeyondLatin1Test, ARecordingKeepsTheNamesAReplayAndALoadedFileWrite) {
  ASSERT_EQ(tovrel.TextEncoding(), TTextEncoding::tcAnsi);
  const fs::path attached = Dir() / fs::path(u8"отчёт.txt");
  TestFolder::WriteBytes(attached, "Report\n");
  tovrel.BeginDoc();
  Canvas().DefineName(0, 100, u"Глава");
  Canvas().DefineLayerTopic(u"Тема", false);
  Canvas().DefineLayerGroup(u"Слой A", u"Тема", true);
  TQuibLayer& layer = Canvas().CreateLayer();
  Canvas().TextOut(72, 100, u"Layer");
  layer.RegisterInGroup(u"Слой A");
  layer.Put();
  tovrel.NewPage();
  Canvas().DefineName(0, 200, u"Части");
  Canvas().SetLink(0, 0, 100, 20, u"глава");
  Canvas().SetLink(0, 30, 100, 50, u"ЧАСТИ");
  Canvas().SetLink(0, 60, 100, 80, u"https://example.org/страница");
  TQuibAttachment& attachment = Canvas().CreateAttachment();
  attachment.Assign(TQuibVariant::UString(Utf8ToUnicode(attached.string())));
  attachment.Put(300, 50);
  tovrel.EndDoc();

  const auto readersSee = [&](const fs::path& aFile) {
    CheckPdf(aFile);
    std::vector<std::string> seen = PopplerDestinations(aFile);
    for (const std::string& link : MupdfLinks(aFile)) seen.push_back(link);
    for (const std::string& name : MupdfPrints("var groups = doc.getTrailer().get('Root').get('OCProperties')"
                                               ".get('OCGs');\n"
                                               "print(groups.get(0).get('Name').asString());\n",
                                               aFile)) {
      seen.push_back(name);
    }
    const std::vector<std::string> detached = Lines(RunTool("pdfdetach -list " + Quoted(aFile)).Output);
    seen.insert(seen.end(), detached.begin(), detached.end());
    return seen;
  };
  const std::vector<std::string> direct = readersSee(File("out.pdf"));
  EXPECT_EQ(direct, (std::vector<std::string>{"1 ГЛАВА", "2 ЧАСТИ", "#page=1&zoom=nan,0,100", "#page=2&zoom=nan,0,200",
                                              "https://example.org/%D1%81%D1%82%D1%80%D0%B0%D0%BD%D0%B8%D1%86%D0%B0",
                                              "Слой A", "2 embedded files", "1: отчёт.txt", "2: отчёт.txt"}));

  tovrel.SetFileName(File("replayed.pdf").string());
  tovrel.Replay(TOutputChannel::chPDF);
  EXPECT_EQ(readersSee(File("replayed.pdf")), direct);
  tovrel.SaveDoc(File("names.quib").string());
  TTovrel loaded;
  loaded.SetChannel(TOutputChannel::chPDF);
  loaded.SetTempDir(Dir().string());
  loaded.LoadDoc(File("names.quib").string());
  EXPECT_EQ(readersSee(File("names.pdf")), direct);
}

}  // namespace
}  // namespace quib::testing
