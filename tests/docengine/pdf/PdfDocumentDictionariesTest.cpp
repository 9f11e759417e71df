// The objects that describe a PDF document as a whole: its outline, named
// destinations, form, viewer preferences and XMP metadata, read back with
// qpdf, pdfinfo, mutool and xmllint.

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/pdf/XmpPacket.h"
#include "tests/docengine/support/PdfTestSupport.h"

namespace quib::testing {
namespace {

// The catalog's dictionary text (the object the trailer's /Root names).
std::string CatalogText(const std::string& bytes) {
  // The pattern takes the first /Root reference in the file. A missing one is reported as a failed
  // expectation first, and then std::stoi throws on the empty match, which ends the test.
  std::smatch match;
  EXPECT_TRUE(std::regex_search(bytes, match, std::regex("/Root (\\d+) 0 R")));
  return ObjectText(bytes, std::stoi(match[1].str()));
}

// The object a dictionary's key refers to ("/Names 12 0 R"); 0 for none.
int RefOf(const std::string& dictionary, const std::string& key) {
  std::smatch match;
  // The key goes into the pattern as it is, so it must hold no characters special to a regex. It
  // matches only where one space and a reference of generation 0 follow; a dictionary written in
  // place of a reference gives 0, as an absent key does.
  if (!std::regex_search(dictionary, match, std::regex(key + " (\\d+) 0 R"))) return 0;
  return std::stoi(match[1].str());
}

// ---- Outline -----------------------------------------------------------------------------

TEST_F(PdfStreamTest, TheOutlineCountsTheItemsShownAtStart) {
  Open();
  // The last two arguments are the level and whether the item starts open. A level 2 item becomes
  // a child of the level 1 item before it, so A gets A.1 and A.2, and B gets B.1.
  Pdf().SetBookmark(10, 20, u"A", 1, true);
  Pdf().SetBookmark(10, 40, u"A.1", 2, false);
  // The page changes between two children of A, so that siblings have destinations on different
  // pages.
  quib.NewPage();
  Pdf().SetBookmark(10, 60, u"A.2", 2, false);
  Pdf().SetBookmark(10, 80, u"B", 1, false);
  Pdf().SetBookmark(10, 90, u"B.1", 2, false);
  const std::string bytes = Close();
  const fs::path file = Save(bytes);
  ExpectValidPdf(file);
  const ToolResult json = RunTool("qpdf --json --json-key=outlines " + Quoted(file));
  ASSERT_EQ(json.Status, 0) << json.Output;
  // Each item with its open state and its count, children before their
  // parents as qpdf lists them: A open with its two children, B closed
  // with one.
  std::vector<std::string> items;
  // This relies on qpdf writing the keys object, open and title next to each other in this order.
  // The captures are the object number, the open state and the title.
  const std::regex item("\"object\": \"(\\d+) 0 R\",\\s*\"open\": (true|false),\\s*\"title\": \"([^\"]*)\"");
  for (std::sregex_iterator it(json.Output.begin(), json.Output.end(), item), end; it != end; ++it) {
    // The JSON gives no count, so it is read from the item's own object in the file. A closed item
    // has a negative count: the number of items that opening it would show.
    std::smatch count;
    const std::string object = ObjectText(bytes, std::stoi((*it)[1].str()));
    EXPECT_TRUE(std::regex_search(object, count, std::regex("/Count (-?\\d+)\n"))) << object;
    items.push_back((*it)[3].str() + " " + (*it)[2].str() + " " + count[1].str());
  }
  EXPECT_EQ(items, (std::vector<std::string>{"A.1 true 0", "A.2 true 0", "A true 2", "B.1 true 0", "B false -1"}))
      << json.Output;
  // The second child of A goes to the second page.
  EXPECT_NE(json.Output.find("\"destpageposfrom1\": 2,\n          \"kids\": [],\n          \"object\": \"11 0 R\""),
            std::string::npos);
  const std::string catalog = CatalogText(bytes);
  // B.1 is left out of the root's count because its parent B starts closed: A, A.1, A.2 and B make
  // 4.
  const int outlines = RefOf(catalog, "/Outlines");
  ASSERT_NE(outlines, 0);
  // A, its two children and B.
  EXPECT_NE(ObjectText(bytes, outlines).find("/Count 4\n"), std::string::npos);
}

// ---- Named destinations ------------------------------------------------------------------

TEST_F(PdfStreamTest, LinksToLocationsAndPagesResolveThroughTheNameTree) {
  Open();
  // The names are defined out of alphabetical order and in mixed case, and the links spell them in
  // other cases. The test therefore depends on the keys being folded to upper case and sorted when
  // the tree is written.
  Pdf().DefineName(0, 100, u"Results");
  Pdf().DefineName(0, 200, u"Absorber");
  Pdf().SetLink(0, 0, 100, 20, u"results");
  quib.NewPage();
  Pdf().DefineName(0, 300, u"Zeta");
  Pdf().DefineName(0, 300, u"alpha");
  // No name is defined for this target. The link itself brings the key PAGE 1|FITWIDTH into the
  // tree, with a destination that fits the page's width.
  Pdf().SetLink(0, 0, 100, 20, u"Page 1|FitWidth");
  Pdf().SetLink(0, 30, 100, 50, u"Absorber");
  Pdf().SetLink(0, 60, 100, 80, u"ALPHA");
  Pdf().SetLink(0, 90, 100, 110, u"zeta");
  const std::string bytes = Close();
  const fs::path file = Save(bytes);
  ExpectValidPdf(file);

  const std::string catalog = CatalogText(bytes);
  // The way to the names is catalog, /Names, /Dests, node. Each reference is checked before it is
  // followed, as RefOf gives 0 when there is none.
  const int names = RefOf(catalog, "/Names");
  ASSERT_NE(names, 0) << catalog;
  const int tree = RefOf(ObjectText(bytes, names), "/Dests");
  ASSERT_NE(tree, 0);
  const std::string node = ObjectText(bytes, tree);
  // Sorted by bytes; the limits are the first and last keys.
  std::vector<std::string> keys;
  // Only a string directly followed by a reference counts as a key. The two strings of /Limits are
  // followed by a parenthesis or a bracket, so they are not collected as keys too.
  const std::regex key("\\(([^)]*)\\)\\d+ 0 R");
  for (std::sregex_iterator it(node.begin(), node.end(), key), end; it != end; ++it) keys.push_back((*it)[1].str());
  // Four defined names and one page target make five keys. Results and Absorber are each defined
  // and linked to, yet appear once.
  EXPECT_EQ(keys, (std::vector<std::string>{"ABSORBER", "ALPHA", "PAGE 1|FITWIDTH", "RESULTS", "ZETA"}));
  EXPECT_NE(node.find("/Limits [(ABSORBER)(ZETA)]"), std::string::npos) << node;

  const ToolResult dests = RunTool("pdfinfo -dests " + Quoted(file));
  ASSERT_EQ(dests.Status, 0) << dests.Output;
  for (const std::string& name : keys) EXPECT_NE(dests.Output.find(name), std::string::npos) << dests.Output;
  // Every link's destination is found: mutool resolves each to its page
  // and reports none undefined.
  const fs::path script = Dir() / "links.js";
  TestFolder::WriteBytes(script,
                         "var doc = new PDFDocument(scriptArgs[0]);\n"
                         "for (var i = 0; i < doc.countPages(); ++i) {\n"
                         "  var links = doc.loadPage(i).getLinks();\n"
                         "  for (var k = 0; k < links.length; ++k) print(links[k].uri);\n"
                         "}\n");
  const ToolResult links = RunTool("mutool run " + Quoted(script) + " " + Quoted(file));
  ASSERT_EQ(links.Status, 0) << links.Output;
  // The links come page by page in the order they were set: one from the first page, then four
  // from the second. The last number is the height given to DefineName, so results gives 100 on
  // page 1; zoom=nan stands for a destination that sets no zoom.
  EXPECT_EQ(Lines(links.Output),
            (std::vector<std::string>{"#page=1&zoom=nan,0,100", "#page=1&view=FitH,0", "#page=1&zoom=nan,0,200",
                                      "#page=2&zoom=nan,0,300", "#page=2&zoom=nan,0,300"}))
      << links.Output;
}

// With RC4 encryption in PDF, the key for a string depends on the number of the object that holds
// it. A name encrypted under another object's number would turn into garbage when a reader
// decrypts the node.
TEST_F(PdfStreamTest, NameTreeKeysAreEncryptedWithTheirNode) {
  quib.Encrypt("owner", "user", TEncryptionAlgorithm::enRC128, TUserPermissions::All());
  Open();
  Pdf().DefineName(0, 100, u"Results");
  Pdf().SetLink(0, 0, 100, 20, u"Results");
  const std::string bytes = Close();
  // The search is for the upper-case form, because that is how the tree spells its keys; a search
  // for the name as defined would prove nothing about the tree.
  EXPECT_EQ(bytes.find("RESULTS"), std::string::npos);
  const fs::path file = Save(bytes);
  const ToolResult check = RunTool("qpdf --check --password=user " + Quoted(file));
  EXPECT_EQ(check.Status, 0) << check.Output;
  // With a single name in the tree, the first and last key are the same, so RESULTS is expected at
  // both ends of the limits.
  const ToolResult json = RunTool("qpdf --json --password=user " + Quoted(file));
  ASSERT_EQ(json.Status, 0) << json.Output;
  // The decrypted node names the key and its limits alike.
  EXPECT_NE(json.Output.find("\"/Limits\": [\n            \"u:RESULTS\",\n            \"u:RESULTS\""),
            std::string::npos)
      << json.Output.substr(0, 4000);
  const ToolResult dests = RunTool("pdfinfo -upw user -dests " + Quoted(file));
  EXPECT_NE(dests.Output.find("RESULTS"), std::string::npos) << dests.Output;
}

// ---- Viewer settings ---------------------------------------------------------------------

TEST_F(PdfTest, TheViewerSettingsBecomeCatalogEntries) {
  // Duplex printing is a setting of PDF 1.7.
  quib.SetPDFVersion(TPDFVersion::vsPDF17);
  quib.SetViewerExplorerLayout(TViewerExplorerLayout::exBookmarks);
  quib.SetViewerPageLayout(TViewerPageLayout::pgDoublePageRightContinuous);
  // The preferences are given in a different order from the one expected in the file, where
  // /Duplex comes last. The comparison below covers the whole dictionary, so an extra entry or a
  // changed order fails it.
  quib.SetViewerPreferences({TViewerPreference::pfDuplex, TViewerPreference::pfHideMenu,
                             TViewerPreference::pfDisplayTitle, TViewerPreference::pfHideDefaultPrintScaling});
  const std::string bytes = ProduceToStream();
  const std::string catalog = CatalogText(bytes);
  EXPECT_NE(catalog.find("/PageMode/UseOutlines\n/PageLayout/TwoColumnRight\n"), std::string::npos) << catalog;
  const int preferences = RefOf(catalog, "/ViewerPreferences");
  ASSERT_NE(preferences, 0);
  EXPECT_NE(ObjectText(bytes, preferences)
                .find("<<\n/HideMenubar true\n/DisplayDocTitle true\n/PrintScaling/None\n/Duplex/DuplexFlipLongEdge\n>>"),
            std::string::npos);
  const fs::path file = Save(bytes);
  ExpectValidPdf(file);
  const ToolResult json = RunTool("qpdf --json --json-key=qpdf " + Quoted(file));
  EXPECT_NE(json.Output.find("\"/PageLayout\": \"/TwoColumnRight\""), std::string::npos);
  EXPECT_NE(json.Output.find("\"/Duplex\": \"/DuplexFlipLongEdge\""), std::string::npos);

  struct Case {
    TViewerExplorerLayout Mode;
    TViewerPageLayout Layout;
    std::string Entries;
  };
  // In the last case /PageLayout has to follow /Pages directly, which shows that exNone writes no
  // /PageMode at all.
  const Case cases[] = {
      {TViewerExplorerLayout::exThumbnails, TViewerPageLayout::pgSinglePageContinuous,
       "/PageMode/UseThumbs\n/PageLayout/OneColumn\n"},
      {TViewerExplorerLayout::exAttachments, TViewerPageLayout::pgDoublePageLeft,
       "/PageMode/UseAttachments\n/PageLayout/TwoPageLeft\n"},
      {TViewerExplorerLayout::exLayers, TViewerPageLayout::pgDoublePageLeftContinuous,
       "/PageMode/UseOC\n/PageLayout/TwoColumnLeft\n"},
      {TViewerExplorerLayout::exNone, TViewerPageLayout::pgDoublePageRight, "/Pages 2 0 R\n/PageLayout/TwoPageRight\n"},
  };
  // The settings stay with the component from one document to the next. Without this reset the
  // preferences from above would be written again, and the check in the loop that there are none
  // would fail.
  quib.SetViewerPreferences({});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Entries);
    quib.SetViewerExplorerLayout(c.Mode);
    quib.SetViewerPageLayout(c.Layout);
    const std::string written = ProduceToStream();
    EXPECT_NE(CatalogText(written).find(c.Entries), std::string::npos) << CatalogText(written);
    EXPECT_EQ(written.find("/ViewerPreferences"), std::string::npos);
  }
}

// ---- Form --------------------------------------------------------------------------------

TEST_F(PdfStreamTest, WrittenFieldsAreListedInTheFormDictionary) {
  Open();
  // A field writes its object and registers its number, as fields do.
  const std::int32_t field = Pdf().BeginObject();
  Pdf().EmitLine("/FT/Tx/T(Thickness)/V(50 mm)");
  Pdf().EndDictObject();
  // The number has to be registered before the document is closed, since the form dictionary is
  // looked for in the bytes that Close returns.
  Pdf().FieldObjNos().push_back(field);
  const std::string bytes = Close();
  const std::string catalog = CatalogText(bytes);
  const int form = RefOf(catalog, "/AcroForm");
  ASSERT_NE(form, 0) << catalog;
  EXPECT_NE(ObjectText(bytes, form).find("/Fields[\n" + std::to_string(field) +
                                         " 0 R\n]\n/NeedAppearances true\n/DR " +
                                         std::to_string(Pdf().ResourceObjNo()) + " 0 R\n"),
            std::string::npos);
  ExpectValidPdf(Save(bytes));
}

// ---- Optional content --------------------------------------------------------------------

TEST_F(PdfStreamTest, ALayerGroupIsWrittenAsItIsDefined) {
  Open();
  Pdf().DefineLayerGroup(u"Foam", u"", true);
  // The group just defined is the last resource in the list. Its number is read here, before a
  // later call can add another resource behind it.
  const std::int32_t group = quib.Resources()[quib.Resources().Count() - 1].PdfObjNo();
  Pdf().TextOut(10, 10, u"Absorber");
  const std::string bytes = Close();
  // Before the page's content, which is written as the page ends.
  const std::size_t groupAt = bytes.find("\n" + std::to_string(group) + " 0 obj\n<<\n/Type/OCG\n/Name(Foam)\n>>");
  ASSERT_NE(groupAt, std::string::npos);
  // The first stream in the file marks where content begins, so a smaller position means the
  // group's object was written ahead of it.
  EXPECT_LT(groupAt, bytes.find("stream\n"));
  // Written once, though no action or layer uses it.
  EXPECT_EQ(bytes.find("/Type/OCG", groupAt + 20), std::string::npos);
  ExpectValidPdf(Save(bytes));
}

// ---- XMP metadata ------------------------------------------------------------------------

// The process's local time zone, for the test's lifetime.
class TScopedTimeZone {
 public:
  explicit TScopedTimeZone(const char* aZone) {
    // The old value is copied into a string, because the pointer from getenv may no longer be
    // valid once setenv has changed the variable.
    if (const char* old = std::getenv("TZ")) FOld = old;
    ::setenv("TZ", aZone, 1);
    ::tzset();
  }
  ~TScopedTimeZone() {
    // A variable that was not set before is removed again. Setting it to an empty string would not
    // be the same, as an empty TZ is itself a setting.
    if (FOld.has_value()) {
      ::setenv("TZ", FOld->c_str(), 1);
    } else {
      ::unsetenv("TZ");
    }
    ::tzset();
  }
  // A copy would restore the zone a second time, possibly in the middle of another test.
  TScopedTimeZone(const TScopedTimeZone&) = delete;
  TScopedTimeZone& operator=(const TScopedTimeZone&) = delete;

 private:
  // Empty when TZ was not set, which differs from TZ holding an empty string.
  std::optional<std::string> FOld;
};

TEST(XmpPacket, DatesCarryTheirOffsetAndTextsAreEscaped) {
  // The last argument is the offset from UTC in minutes, and 0 is written as Z.
  EXPECT_EQ(XmpDate(2024, 1, 5, 9, 7, 3, 0), "2024-01-05T09:07:03Z");
  EXPECT_EQ(XmpDate(2024, 7, 5, 9, 7, 3, 120), "2024-07-05T09:07:03+02:00");
  // The sign applies to the whole offset: 570 minutes are 9 hours and 30 minutes, so -570 gives
  // -09:30.
  EXPECT_EQ(XmpDate(2024, 7, 5, 9, 7, 3, -570), "2024-07-05T09:07:03-09:30");
  // The control character is dropped, since XML 1.0 has no way to write it, while the two bytes of
  // the accented letter pass through unchanged.
  EXPECT_EQ(XmlText("R&D <\"wall\"> \x01\xC3\xA9"), "R&amp;D &lt;&quot;wall&quot;&gt; \xC3\xA9");
  // A byte that begins no character becomes the replacement character.
  EXPECT_EQ(XmlText("a\xFF"), "a\xEF\xBF\xBD");
}

TEST_F(PdfTest, APdfADocumentCarriesWellFormedXmpThatMatchesItsSettings) {
  // In this notation the sign is reversed: CET-1 lies one hour east of UTC. Summer time runs from
  // the last Sunday of March to the last Sunday of October. Spelling out the rule keeps the test
  // independent of the zone files installed.
  const TScopedTimeZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
  quib.SetFixedIdentity();
  quib.SetPDF_A(true);
  // The title contains characters that XML must escape. Unescaped they would break the packet, and
  // escaped twice they would come back changed from the query below.
  quib.SetTitle("Absorbers <slotted> & perforated");
  quib.SetAuthor("J\xC3\xB6rg Acoustician");
  quib.SetSubject("Porous layers");
  quib.SetKeywords("absorption; panels");
  const std::string bytes = ProduceToStream();
  const std::string catalog = CatalogText(bytes);
  const int metadata = RefOf(catalog, "/Metadata");
  ASSERT_NE(metadata, 0) << catalog;
  EXPECT_NE(ObjectText(bytes, metadata).find("/Type/Metadata\n/Subtype/XML\n/Length "), std::string::npos);
  EXPECT_NE(catalog.find("/OutputIntents[<</Type/OutputIntent/S/GTS_PDFA1"), std::string::npos);
  const fs::path file = Save(bytes);
  ExpectValidPdf(file);

  const ToolResult meta = RunTool("pdfinfo -meta " + Quoted(file));
  ASSERT_EQ(meta.Status, 0) << meta.Output;
  const fs::path xmp = Dir() / "packet.xml";
  TestFolder::WriteBytes(xmp, meta.Output);
  const ToolResult lint = RunTool("xmllint --noout " + Quoted(xmp));
  EXPECT_EQ(lint.Status, 0) << lint.Output << meta.Output;
  // The shell command puts the XPath in single quotes, so the expressions may use only double
  // quotes. They match on local-name() because no namespace prefixes are registered with xmllint.
  // A path that finds nothing gives an empty string, which fails the comparison.
  const auto value = [&](const std::string& xpath) {
    std::string text = RunTool("xmllint --xpath 'string(" + xpath + ")' " + Quoted(xmp)).Output;
    if (text.ends_with('\n')) text.pop_back();
    return text;
  };
  // Part 1 with conformance B is the level PDF/A-1b.
  EXPECT_EQ(value("//*[local-name()=\"part\"]"), "1");
  EXPECT_EQ(value("//*[local-name()=\"conformance\"]"), "B");
  EXPECT_EQ(value("//*[local-name()=\"title\"]/*/*[@xml:lang=\"x-default\"]"), "Absorbers <slotted> & perforated");
  EXPECT_EQ(value("//*[local-name()=\"creator\"]/*[local-name()=\"Seq\"]/*"), "J\xC3\xB6rg Acoustician");
  EXPECT_EQ(value("//*[local-name()=\"description\"]/*/*"), "Porous layers");
  EXPECT_EQ(value("//*[local-name()=\"Keywords\"]"), "absorption; panels");
  EXPECT_EQ(value("//*[local-name()=\"Producer\"]"), "Pramolis All Omnitrel version 4.02");
  // The creation date is the local time with the zone's offset: central
  // European winter time for the fixed start time.
  EXPECT_EQ(value("//*[local-name()=\"CreateDate\"]"), "2024-01-05T09:07:03+01:00");
}

TEST_F(PdfTest, APlainDocumentHasNoMetadataStream) {
  quib.SetTitle("Plain");
  const std::string bytes = ProduceToStream();
  // The title alone must not bring in the metadata; the counterpart with PDF/A switched on is the
  // test above.
  EXPECT_EQ(bytes.find("/Metadata"), std::string::npos);
  EXPECT_EQ(bytes.find("xpacket"), std::string::npos);
}

}  // namespace
}  // namespace quib::testing
