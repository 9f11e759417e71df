// Canvas calls that build on the drawing calls, through the PDF writer:
// links written with their text, document triggers, layer groups and
// topics, the PDF/A test of actions; each recorded and replayed.

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/core/document/Triggers.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/resources/LayerGroups.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/support/PdfContentTestSupport.h"

namespace quib::testing {
namespace {

class PdfCanvasCallsTest : public PdfContentTest {
 protected:
  // Begins a recorded document on its first page, written into a string.
  void OpenRecorded() {
    quib.CreateRecorder();
    quib.SetFixedIdentity();
    Open();
  }
  // What a new PDF component writes as it replays the recording.
  std::string Replay(std::int32_t aStartPage = 1) { return ReplayedPdf(quib.Recorder()->Code(), aStartPage); }
  // What a script prints that reads qpdf's JSON of the file, with the
  // objects, the catalog and a group's name at hand.
  std::string Python(const fs::path& file, std::string_view script) {
    const fs::path scriptFile = Dir() / "read.py";
    std::ofstream(scriptFile) << R"(import json, sys
objects = json.load(sys.stdin)["qpdf"][1]
def value(ref):
    return objects["obj:" + ref]["value"]
def name(ref):
    return value(ref)["/Name"][2:]
catalog = value(objects["trailer"]["value"]["/Root"])
)" << script;
    const ToolResult result =
        RunTool("qpdf --json=2 --json-key=qpdf " + Quoted(file) + " | python3 " + Quoted(scriptFile));
    EXPECT_EQ(result.Status, 0) << result.Output;
    return result.Output;
  }
  std::string PdfText(const fs::path& file) {
    const ToolResult text = RunTool("pdftotext -enc UTF-8 " + Quoted(file) + " -");
    EXPECT_EQ(text.Status, 0) << text.Output;
    return text.Output;
  }
  // The resources of the component of class T, in the order they were made.
  template <class T>
  std::vector<T*> ResourcesOf() {
    std::vector<T*> found;
    for (std::size_t i = 0; i < quib.Resources().Count(); ++i) {
      if (auto* resource = dynamic_cast<T*>(&quib.Resources()[i])) found.push_back(resource);
    }
    return found;
  }
};

// ---- Links --------------------------------------------------------------------------------

TEST_F(PdfCanvasCallsTest, WriteLinkMakesTheTextItCoversALink) {
  Open();
  Pdf().SetFontSize(20);
  const std::int32_t width = Pdf().TextWidth(u"See the results");
  const std::int32_t height = Pdf().TextHeight(u"See the results");
  Pdf().WriteLink(100, 50, u"See the results", u"https://example.org/results");
  const std::vector<std::int32_t> annotations = Pdf().CurrentPageAnnotObjNos();
  const std::string file = Close();
  ASSERT_EQ(annotations.size(), 1u);
  const std::string annotation = ObjectText(file, annotations[0]);
  // Points from the page's top; the PDF counts them from its bottom.
  EXPECT_NE(annotation.find("/Rect[100 750 " + std::to_string(100 + width) + " " + std::to_string(750 - height) + "]"),
            std::string::npos)
      << annotation;
  EXPECT_NE(annotation.find("/URI(https://example.org/results)"), std::string::npos) << annotation;
  const fs::path saved = Save(file);
  ExpectValidPdf(saved);
  EXPECT_NE(PdfText(saved).find("See the results"), std::string::npos);
}

TEST_F(PdfCanvasCallsTest, ALinkOutsideADocumentIsRefused) {
  // Before the document, and after it was abandoned: there is no page.
  auto error = RaisedError([&] { Pdf().SetLink(0, 0, 10, 10, u"FirstPage"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 16);
  Open();
  quib.Abort();
  error = RaisedError([&] { Pdf().SetLink(0, 0, 10, 10, u"FirstPage"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 16);
  quib.SetOutStream(nullptr);
}

TEST_F(PdfCanvasCallsTest, PdfAKeepsLinksWithinReachOnly) {
  std::ofstream(Dir() / "report.pdf") << "%PDF-1.4\n";
  quib.SetPDF_A(true);
  Open();
  for (const std::u16string_view target : {u"lastpage", u"NextPage", u"http://example.org", u"missing.pdf|x"}) {
    EXPECT_FALSE(RaisedError([&] { Pdf().CheckPdfAAction(TQuibAction::acLink, target); }).has_value())
        << UnicodeToUtf8(target);
  }
  struct Refused {
    TQuibAction action;
    std::u16string target;
    std::string param;
  };
  const std::vector<Refused> refused = {
      {TQuibAction::acLink, u"report.pdf|Summary", "Link to report.pdf|Summary"},
      {TQuibAction::acLink, u"report.pdf", "Link to report.pdf"},
      {TQuibAction::acResetForm, u"", "ResetForm"},
      {TQuibAction::acHideControl, u"Name", "HideControl"},
      {TQuibAction::acShowControl, u"Name", "ShowControl"},
      {TQuibAction::acSubmitForm, u"http://example.org", "SubmitForm"},
      {TQuibAction::acImportData, u"data.fdf", "ImportData"},
      {TQuibAction::acJavaScript, u"app.alert(1);", "JavaScript"},
      {TQuibAction::acHideLayerGroup, u"Print only", "HideLayerGroup"},
      {TQuibAction::acShowLayerGroup, u"Print only", "ShowLayerGroup"},
      {TQuibAction::acToggleLayerGroup, u"Print only", "ToggleLayerGroup"},
  };
  for (const Refused& r : refused) {
    const auto error = RaisedError([&] { Pdf().CheckPdfAAction(r.action, r.target); });
    ASSERT_TRUE(error.has_value()) << r.param;
    EXPECT_EQ(error->ErrorNo(), 52);
    EXPECT_EQ(error->Param1(), r.param);
  }
  // Triggers are held to the same test; the ones that pass are made.
  const auto error = RaisedError([&] {
    Pdf().Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"app.alert(1);");
  });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->Param1(), "JavaScript");
  Pdf().Trigger(TDocumentEvent::evOnOpen, TQuibAction::acLink, u"LastPage");
  EXPECT_EQ(Pdf().DocumentTriggers().Count(), 1u);
  ExpectSoundStructure(Save(Close()));
}

// ---- Triggers -------------------------------------------------------------------------------

TEST_F(PdfCanvasCallsTest, TriggersNeedPdf14) {
  quib.SetPDFVersion(TPDFVersion::vsPDF13);
  OpenRecorded();
  const std::size_t before = quib.Recorder()->CodeSize();
  const auto error =
      RaisedError([&] { Pdf().Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"go();"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 51);
  EXPECT_EQ(error->Param1(), "Trigger");
  EXPECT_TRUE(Pdf().DocumentTriggers().Empty());
  EXPECT_EQ(quib.Recorder()->CodeSize(), before);
  Close();
}

TEST_F(PdfCanvasCallsTest, TriggersChainAndAreReplayed) {
  OpenRecorded();
  Pdf().Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"first();");
  Pdf().Trigger(TDocumentEvent::evBeforePrint, TQuibAction::acJavaScript, u"printing();");
  Pdf().Trigger(TDocumentEvent::evOnOpen, TQuibAction::acLink, u"LastPage");
  TDocumentTrigger* first = Pdf().FindDocumentTrigger(TDocumentEvent::evOnOpen);
  ASSERT_NE(first, nullptr);
  ASSERT_NE(first->NextTrigger(), nullptr);
  EXPECT_EQ(first->NextTrigger()->Action(), TQuibAction::acLink);
  const std::string original = Close();
  ExpectValidPdf(Save(original));
  for (const std::string_view entry : {"/OpenAction ", "/JS(first\\(\\);)", "/WP ", "/JS(printing\\(\\);)",
                                       "/N/LastPage", "/Next "}) {
    EXPECT_NE(original.find(entry), std::string::npos) << entry;
  }
  EXPECT_EQ(Replay(), original);
}

TEST_F(PdfCanvasCallsTest, AReplayFromALaterPageKeepsTheDocumentsTriggersNotThoseOfEarlierPages) {
  OpenRecorded();
  Pdf().Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"opened();");
  Pdf().Trigger(TDocumentEvent::evOnOpenPage, TQuibAction::acJavaScript, u"firstPage();");
  quib.NewPage();
  Pdf().Trigger(TDocumentEvent::evOnOpenPage, TQuibAction::acJavaScript, u"secondPage();");
  Close();
  const std::string replayed = Replay(2);
  ExpectValidPdf(Save(replayed));
  EXPECT_NE(replayed.find("/JS(opened\\(\\);)"), std::string::npos);
  EXPECT_NE(replayed.find("/JS(secondPage\\(\\);)"), std::string::npos);
  EXPECT_EQ(replayed.find("firstPage"), std::string::npos);
}

// ---- Layer groups and topics -------------------------------------------------------------

TEST_F(PdfCanvasCallsTest, GroupsJoinTheirTopics) {
  OpenRecorded();
  TQuibCanvas& canvas = Pdf();
  EXPECT_FALSE(canvas.HasLayerGroups());
  canvas.DefineLayerTopic(u"Absorbers", true);
  canvas.DefineLayerTopic(u"Notes", false);
  canvas.DefineLayerGroup(u"Foam", u"absorbers", true);
  canvas.DefineLayerGroup(u"Fibre", u"Absorbers", true);
  canvas.DefineLayerGroup(u"Remarks", u"Notes", true);
  canvas.DefineLayerGroup(u"Hints", u"Notes", true);
  canvas.DefineLayerGroup(u"Grid", u"", false);
  EXPECT_TRUE(canvas.HasLayerGroups());

  // An unknown topic makes no group.
  const auto error = RaisedError([&] { canvas.DefineLayerGroup(u"Lost", u"Nowhere", true); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 57);
  EXPECT_EQ(error->Param1(), "Nowhere");

  const auto groups = ResourcesOf<TQuibLayerGroupResource>();
  ASSERT_EQ(groups.size(), 5u);
  struct Expected {
    std::u16string name, topic;
    bool shown;
  };
  // Of exclusive groups, the last one shown at start is the one shown.
  const std::vector<Expected> expected = {{u"Foam", u"Absorbers", false},
                                          {u"Fibre", u"Absorbers", true},
                                          {u"Remarks", u"Notes", true},
                                          {u"Hints", u"Notes", true},
                                          {u"Grid", u"", false}};
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(groups[i]->Name(), expected[i].name);
    EXPECT_EQ(groups[i]->Topic(), expected[i].topic);
    EXPECT_EQ(groups[i]->ShowAtStart(), expected[i].shown) << UnicodeToUtf8(expected[i].name);
  }
  const auto topics = ResourcesOf<TQuibLayerTopicResource>();
  ASSERT_EQ(topics.size(), 2u);
  EXPECT_TRUE(topics[0]->ExclusiveGroups());
  EXPECT_EQ(topics[0]->Groups(), (std::vector<TQuibLayerGroupResource*>{groups[0], groups[1]}));
  EXPECT_EQ(topics[1]->Groups(), (std::vector<TQuibLayerGroupResource*>{groups[2], groups[3]}));

  // Found by name in any letter case; a group in use puts its topic in use.
  EXPECT_EQ(&canvas.FindLayerGroup(u"FIBRE"), groups[1]);
  EXPECT_FALSE(topics[0]->InUse());
  groups[1]->SetInUse(true);
  EXPECT_TRUE(topics[0]->InUse());
  EXPECT_FALSE(topics[1]->InUse());

  // The built-in groups are made once, on their first use.
  TQuibLayerGroupResource& printOnly = canvas.FindLayerGroup(u"print ONLY");
  EXPECT_EQ(printOnly.Name(), u"Print only");
  EXPECT_EQ(&canvas.FindLayerGroup(u"Print Only"), &printOnly);
  EXPECT_EQ(ResourcesOf<TQuibLayerGroupResource>().size(), 6u);
  ExpectValidPdf(Save(Close()));
}

TEST_F(PdfCanvasCallsTest, AGroupAnActionSwitchesIsWrittenAndReplayed) {
  quib.SetPDFVersion(TPDFVersion::vsPDF15);
  OpenRecorded();
  Pdf().DefineLayerTopic(u"Absorbers", true);
  Pdf().DefineLayerGroup(u"Foam", u"Absorbers", true);
  Pdf().Trigger(TDocumentEvent::evOnOpen, TQuibAction::acHideLayerGroup, u"foam");
  const std::string original = Close();
  const fs::path file = Save(original);
  ExpectValidPdf(file);
  EXPECT_EQ(Python(file, "print([name(r) for r in value(catalog['/OCProperties'])['/OCGs']])\n"), "['Foam']\n");
  EXPECT_NE(original.find("/S/SetOCGState"), std::string::npos);

  // The replay defines the topic and the group again before the action
  // that names the group.
  EXPECT_EQ(Replay(), original);
}

TEST_F(PdfCanvasCallsTest, TheCatalogListsTheGroupsInUseUnderTheirTopics) {
  quib.SetPDFVersion(TPDFVersion::vsPDF15);
  Open();
  TQuibCanvas& canvas = Pdf();
  canvas.DefineLayerTopic(u"Absorbers", true);
  canvas.DefineLayerTopic(u"Unused", false);
  canvas.DefineLayerGroup(u"Foam", u"Absorbers", true);
  canvas.DefineLayerGroup(u"Fibre", u"Absorbers", true);
  canvas.DefineLayerGroup(u"Spare", u"Absorbers", false);
  canvas.DefineLayerGroup(u"Grid", u"", false);
  canvas.DefineLayerGroup(u"Idle", u"Unused", true);
  // Groups are in use as actions switch them; Spare and Idle are not.
  canvas.Trigger(TDocumentEvent::evOnOpen, TQuibAction::acShowLayerGroup, u"Foam");
  canvas.Trigger(TDocumentEvent::evOnOpen, TQuibAction::acToggleLayerGroup, u"Fibre");
  canvas.Trigger(TDocumentEvent::evOnOpen, TQuibAction::acHideLayerGroup, u"Grid");
  const fs::path file = Save(Close());
  ExpectValidPdf(file);
  // What a reader finds from the catalog: every group, those off at start,
  // the panel's order and the exclusive sets, and the usage events.
  EXPECT_EQ(Python(file, R"(
properties = value(catalog["/OCProperties"])
default = value(properties["/D"])
print([name(r) for r in properties["/OCGs"]])
print([name(r) for r in default["/OFF"]])
print([[t[0][2:]] + [name(r) for r in t[1:]] for t in default["/Order"]])
print([[name(r) for r in g] for g in default["/RBGroups"]])
print([value(r)["/Event"] for r in default["/AS"]])
)"),
            "['Foam', 'Fibre', 'Grid']\n"
            "['Foam', 'Grid']\n"
            "[['Absorbers', 'Foam', 'Fibre']]\n"
            "[['Foam', 'Fibre']]\n"
            "['/View', '/Print', '/Export']\n");
}

}  // namespace
}  // namespace quib::testing
