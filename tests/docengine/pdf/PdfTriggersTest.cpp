// Triggers in PDF files: the action dictionaries of the ten actions, the
// chains of one event through /Next, where the catalog and the pages start
// them, layer actions and their groups; read back with qpdf.

#include <gtest/gtest.h>

#include <fstream>
#include <span>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/core/document/Triggers.h"
#include "docengine/core/resources/LayerGroups.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "tests/docengine/support/PdfTestSupport.h"

namespace quib::testing {
namespace {

// What qpdf's JSON holds: the objects by "obj:n 0 R" and the trailer.
constexpr std::string_view ReadObjects = R"(import json, sys
objects = json.load(sys.stdin)["qpdf"][1]
def value(ref):
    return objects["obj:" + ref]["value"]
catalog = value(objects["trailer"]["value"]["/Root"])
)";

// Prints the type and script of each action from the catalog's open action
// on, through /Next.
constexpr std::string_view FollowOpenActions = R"(
action = catalog["/OpenAction"]
while True:
    entries = value(action)
    print(entries["/S"], entries["/JS"])
    if "/Next" not in entries:
        break
    action = entries["/Next"]
)";

// Makes triggers through the document's trigger list, closes the document and checks the result
// twice: as raw object text, and as a Python script sees it in qpdf's JSON. Entries() and
// Catalog() cut the wanted part out of the bytes Close() returns, and Ref() builds the references
// expected there. Python() needs the saved file, so tests call Save() first. The order of
// Trigger() calls matters, since triggers of one event are chained in the order they are made.
class PdfTriggerTest : public PdfStreamTest {
 protected:
  // The reference returned belongs to the document's list. For page events it must not be used
  // after NewPage(), which drops those triggers from the list.
  TDocumentTrigger& Trigger(TDocumentEvent aEvent, TQuibAction aAction, std::u16string aValue = {}) {
    return Pdf().DocumentTriggers().Make(Pdf(), aEvent, aAction, std::move(aValue));
  }
  // The lines of object n between "<<" and ">>".
  static std::vector<std::string> Entries(const std::string& bytes, std::int32_t n) {
    std::vector<std::string> lines = Lines(ObjectText(bytes, n));
    // Two lines are cut at each end: the object header with "<<", and ">>" with the end of the
    // object. Below four lines the two cuts would cross, so a missing or shorter object gives an
    // empty list, which then fails the comparison.
    if (lines.size() < 4) return {};
    return {lines.begin() + 2, lines.end() - 2};
  }
  static std::string Ref(std::int32_t n) { return std::to_string(n) + " 0 R"; }
  // The text of the catalog, the trailer's /Root.
  static std::string Catalog(const std::string& bytes) {
    // The search runs from the end because the trailer follows the objects. The 6 skips "/Root "
    // and stoi stops at the blank after the number, so "/Root 12 0 R" gives 12.
    const std::size_t root = bytes.rfind("/Root ");
    if (root == std::string::npos) return {};
    return ObjectText(bytes, std::stoi(bytes.substr(root + 6)));
  }
  // What a program reading qpdf's JSON of the saved file prints.
  std::string Python(const fs::path& file, std::string_view script) {
    const fs::path scriptFile = Dir() / "read.py";
    // ReadObjects goes first, as it defines value() and catalog, which the scripts use. The stream
    // is a temporary, closed at the end of this statement, so the script is complete on disk
    // before python3 starts.
    std::ofstream(scriptFile) << ReadObjects << script;
    const ToolResult result =
        RunTool("qpdf --json=2 --json-key=qpdf " + Quoted(file) + " | python3 " + Quoted(scriptFile));
    EXPECT_EQ(result.Status, 0) << result.Output;
    return result.Output;
  }
};


TEST_F(PdfTriggerTest, ThreeOpenActionsChainFromTheCatalog) {
  Open();
  TDocumentTrigger& first = Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"first();");
  TDocumentTrigger& second = Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"second();");
  TDocumentTrigger& third = Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"third();");
  EXPECT_FALSE(first.HasPredecessor());
  // Each new trigger is linked behind the last one of its event at once, so the chain can be
  // checked before the document is closed.
  EXPECT_EQ(first.NextTrigger(), &second);
  EXPECT_TRUE(second.HasPredecessor());
  EXPECT_EQ(second.NextTrigger(), &third);
  EXPECT_TRUE(third.HasPredecessor());
  EXPECT_EQ(third.NextTrigger(), nullptr);
  EXPECT_EQ(Pdf().FindDocumentTrigger(TDocumentEvent::evOnOpen), &first);
  const std::string bytes = Close();

  // Parentheses in a script are escaped inside the PDF string. The last trigger of the chain has
  // no /Next entry at all, which is what ends the walk for a reader.
  EXPECT_EQ(Entries(bytes, first.PdfObjNo()),
            (std::vector<std::string>{"/S/JavaScript", "/JS(first\\(\\);)", "/Next " + Ref(second.PdfObjNo())}));
  EXPECT_EQ(Entries(bytes, second.PdfObjNo()),
            (std::vector<std::string>{"/S/JavaScript", "/JS(second\\(\\);)", "/Next " + Ref(third.PdfObjNo())}));
  EXPECT_EQ(Entries(bytes, third.PdfObjNo()), (std::vector<std::string>{"/S/JavaScript", "/JS(third\\(\\);)"}));
  // Only the first is the catalog's; the others are reached through it.
  const std::string catalog = Catalog(bytes);
  EXPECT_NE(catalog.find("/Type/Catalog\n"), std::string::npos) << catalog;
  EXPECT_NE(catalog.find("/OpenAction " + Ref(first.PdfObjNo()) + "\n"), std::string::npos) << catalog;
  EXPECT_EQ(catalog.find(Ref(second.PdfObjNo())), std::string::npos) << catalog;
  EXPECT_EQ(catalog.find(Ref(third.PdfObjNo())), std::string::npos) << catalog;
  EXPECT_EQ(catalog.find("/AA"), std::string::npos) << catalog;

  const fs::path file = Save(bytes);
  ExpectValidPdf(file);
  // The "u:" in front of each script is qpdf's mark for a text string; it is not part of the
  // script.
  EXPECT_EQ(Python(file, FollowOpenActions),
            "/JavaScript u:first();\n/JavaScript u:second();\n/JavaScript u:third();\n");
}

TEST_F(PdfTriggerTest, ASlideShowOpensFullScreenThenRunsTheOpenActionsAndMovesOnWithItsTransition) {
  // Show mode and slide show settings are made before Open(), so they are in place when the
  // document begins.
  quib.SetViewerShowMode(TViewerShowMode::shSlideShow);
  quib.SlideShow(7, TSlideTransitionStyle::tnFlyIn, TSlideTransitionSpeed::spFast, 2);
  Open();
  // Only the first trigger is kept, to check where the viewer's action leads; the order of the
  // rest is seen in the Python output below.
  const TDocumentTrigger& first = Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"first();");
  Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"second();");
  Trigger(TDocumentEvent::evOnOpen, TQuibAction::acJavaScript, u"third();");
  const std::string bytes = Close();
  // The viewer's action starts the chain and leads to the triggers.
  EXPECT_EQ(Entries(bytes, 1), (std::vector<std::string>{"/S/JavaScript", "/JS(app.fs.isFullScreen=true;)",
                                                        "/Next " + Ref(first.PdfObjNo())}));
  // The 7 given to SlideShow becomes the page's /Dur, the seconds it is shown, and the fast speed
  // becomes a transition of 0.7 seconds. The match includes the line ends, so order and spacing of
  // the entries count too.
  EXPECT_NE(ObjectText(bytes, Pdf().PageObjNos()[0]).find("/Dur 7\n/Trans<</Type/Trans/D 0.7/S/Fly/M/I/Di 180/SS 0.5>>\n"),
            std::string::npos);

  const fs::path file = Save(bytes);
  ExpectValidPdf(file);
  EXPECT_EQ(Python(file, FollowOpenActions),
            "/JavaScript u:app.fs.isFullScreen=true;\n/JavaScript u:first();\n/JavaScript u:second();\n"
            "/JavaScript u:third();\n");
  // The scale of the fly-in is a number, which readers take as it is.
  EXPECT_EQ(Python(file, R"(
page = value(value(catalog["/Pages"])["/Kids"][0])
print(page["/Dur"], json.dumps(page["/Trans"]["/SS"]), page["/Trans"]["/D"], page["/Trans"]["/S"])
)"),
            "7 0.5 0.7 /Fly\n");
}


TEST_F(PdfTriggerTest, EachActionWritesItsDictionary) {
  struct Case {
    TQuibAction Action;
    std::u16string Value;
    std::vector<std::string> Entries;  // a layer group's reference follows
  };
  // For the layer actions the last entry is left open after the state name; the group's object
  // number is known only once the trigger exists. The group names vary in letter case on purpose
  // of the lookup: "display ONLY" must lead to "Display only".
  const std::vector<Case> cases = {
      {TQuibAction::acLink, u"NextPage", {"/S/Named", "/N/NextPage"}},
      {TQuibAction::acHideControl, u"Name", {"/S/Hide", "/T(Name)", "/H true"}},
      {TQuibAction::acShowControl, u"Name", {"/S/Hide", "/T(Name)", "/H false"}},
      {TQuibAction::acSubmitForm, u"http://example.org/in", {"/S/SubmitForm", "/F (http://example.org/in)"}},
      {TQuibAction::acResetForm, u"", {"/S/ResetForm"}},
      {TQuibAction::acImportData, u"data.fdf", {"/S/ImportData", "/F(data.fdf)"}},
      {TQuibAction::acJavaScript, u"app.beep(0);", {"/S/JavaScript", "/JS(app.beep\\(0\\);)"}},
      {TQuibAction::acHideLayerGroup, u"Print only", {"/S/SetOCGState", "/State[/OFF "}},
      {TQuibAction::acShowLayerGroup, u"display ONLY", {"/S/SetOCGState", "/State[/ON "}},
      {TQuibAction::acToggleLayerGroup, u"PRINT ONLY", {"/S/SetOCGState", "/State[/Toggle "}},
  };
  Open();
  std::vector<const TDocumentTrigger*> triggers;
  // All ten share one event, so they form a single chain in the order of the table, and trigger i
  // belongs to case i.
  for (const Case& c : cases) triggers.push_back(&Trigger(TDocumentEvent::evOnClose, c.Action, c.Value));
  const std::string bytes = Close();

  // The two built-in groups, each made once, at the number the actions name.
  const TQuibLayerGroupResource* printOnly = triggers[7]->LayerGroup();
  const TQuibLayerGroupResource* displayOnly = triggers[8]->LayerGroup();
  ASSERT_NE(printOnly, nullptr);
  ASSERT_NE(displayOnly, nullptr);
  // Hiding "Print only" and toggling "PRINT ONLY" must share one group; a second one would also
  // raise the resource count to 3.
  EXPECT_EQ(triggers[9]->LayerGroup(), printOnly);
  EXPECT_EQ(quib.Resources().Count(), 2u);
  // The usage entries carry the meaning of the group: off in the view, on for print and export.
  // "Display only" has the three states the other way round.
  EXPECT_EQ(Entries(bytes, printOnly->PdfObjNo()),
            (std::vector<std::string>{
                "/Type/OCG", "/Name(Print only)",
                "/Usage<</View<</ViewState/OFF>>/Print<</PrintState/ON>>/Export<</ExportState/ON>>>>"}));
  EXPECT_EQ(Entries(bytes, displayOnly->PdfObjNo()),
            (std::vector<std::string>{
                "/Type/OCG", "/Name(Display only)",
                "/Usage<</View<</ViewState/ON>>/Print<</PrintState/OFF>>/Export<</ExportState/OFF>>>>"}));

  for (std::size_t i = 0; i < cases.size(); ++i) {
    std::vector<std::string> expected = cases[i].Entries;
    if (const TQuibLayerGroupResource* group = triggers[i]->LayerGroup()) {
      // Completes the open entry, for instance "/State[/OFF " with group object 9 to "/State[/OFF
      // 9 0 R]".
      expected.back() += Ref(group->PdfObjNo()) + "]";
    }
    // Every trigger but the last names its successor.
    if (i + 1 < cases.size()) expected.push_back("/Next " + Ref(triggers[i + 1]->PdfObjNo()));
    EXPECT_EQ(Entries(bytes, triggers[i]->PdfObjNo()), expected) << i;
  }

  const fs::path file = Save(bytes);
  ExpectValidPdf(file);
  // entries.get yields None after the last action, which ends the loop. Each type is printed with
  // a blank behind it, so the expected text ends in one too.
  EXPECT_EQ(Python(file, R"(
action = catalog["/AA"]["/WC"]
while action:
    entries = value(action)
    print(entries["/S"], end=" ")
    action = entries.get("/Next")
)"),
            "/Named /Hide /Hide /SubmitForm /ResetForm /ImportData /JavaScript /SetOCGState /SetOCGState "
            "/SetOCGState ");
}

TEST_F(PdfTriggerTest, TheCatalogStartsTheChainOfEachDocumentEvent) {
  Open();
  // Made in the reverse order of the keys, two on closing.
  const TDocumentTrigger& afterPrint = Trigger(TDocumentEvent::evAfterPrint, TQuibAction::acResetForm);
  const TDocumentTrigger& beforePrint = Trigger(TDocumentEvent::evBeforePrint, TQuibAction::acResetForm);
  const TDocumentTrigger& afterSave = Trigger(TDocumentEvent::evAfterSave, TQuibAction::acResetForm);
  const TDocumentTrigger& beforeSave = Trigger(TDocumentEvent::evBeforeSave, TQuibAction::acResetForm);
  const TDocumentTrigger& close = Trigger(TDocumentEvent::evOnClose, TQuibAction::acResetForm);
  const TDocumentTrigger& secondClose = Trigger(TDocumentEvent::evOnClose, TQuibAction::acJavaScript, u"x");
  const std::string bytes = Close();
  // Chains stay within one event: the second closing action follows the first, while the others,
  // though made one after another, are not linked.
  EXPECT_EQ(close.NextTrigger(), &secondClose);
  EXPECT_EQ(afterPrint.NextTrigger(), nullptr);
  const std::string catalog = Catalog(bytes);
  // The keys come in a fixed order, whatever the order of making: closing, before and after
  // saving, before and after printing. Closing names only its first trigger. As the whole block is
  // matched, an extra key would fail the test.
  EXPECT_NE(catalog.find("\n/AA<<\n/WC " + Ref(close.PdfObjNo()) + "\n/WS " + Ref(beforeSave.PdfObjNo()) + "\n/DS " +
                         Ref(afterSave.PdfObjNo()) + "\n/WP " + Ref(beforePrint.PdfObjNo()) + "\n/DP " +
                         Ref(afterPrint.PdfObjNo()) + "\n>>\n"),
            std::string::npos)
      << catalog;
  // No trigger was made for opening, so the key must be left out, not written empty.
  EXPECT_EQ(catalog.find("/OpenAction"), std::string::npos);
  ExpectValidPdf(Save(bytes));
}

TEST_F(PdfTriggerTest, PageActionsBelongToTheirPage) {
  Open();
  // Only the object number is kept, since the trigger itself does not outlive its page. The number
  // remains valid for looking into the finished bytes.
  const std::int32_t open1 = Trigger(TDocumentEvent::evOnOpenPage, TQuibAction::acJavaScript, u"a").PdfObjNo();
  const TDocumentTrigger& close1 = Trigger(TDocumentEvent::evOnClosePage, TQuibAction::acJavaScript, u"b");
  const std::int32_t close1ObjNo = close1.PdfObjNo();
  // Made after a closing action, yet it has to join the chain of the first opening action, as the
  // /Next check below shows.
  const std::int32_t open1b = Trigger(TDocumentEvent::evOnOpenPage, TQuibAction::acJavaScript, u"c").PdfObjNo();
  // A document action among them stays for the document.
  const TDocumentTrigger& close = Trigger(TDocumentEvent::evOnClose, TQuibAction::acResetForm);
  quib.NewPage();
  // The page's actions went with it.
  EXPECT_EQ(Pdf().DocumentTriggers().Count(), 1u);
  EXPECT_EQ(&Pdf().DocumentTriggers()[0], &close);
  const TDocumentTrigger& open2 = Trigger(TDocumentEvent::evOnOpenPage, TQuibAction::acJavaScript, u"d");
  // The first page's opening actions are gone from the list, so the second page starts a chain of
  // its own.
  EXPECT_FALSE(open2.HasPredecessor());
  const std::int32_t open2ObjNo = open2.PdfObjNo();
  // A third page without any action, to show that nothing is carried over to it.
  quib.NewPage();
  const std::string bytes = Close();

  const std::span<const std::int32_t> pages = Pdf().PageObjNos();
  ASSERT_EQ(pages.size(), 3u);
  // The first ">>" closes /AA and the second the page, so the actions are the page's last entry.
  // Only the first opening action is named; the later one is reached through it.
  EXPECT_NE(ObjectText(bytes, pages[0]).find("\n/AA<<\n/O " + Ref(open1) + "\n/C " + Ref(close1ObjNo) + "\n>>\n>>\n"),
            std::string::npos);
  EXPECT_NE(ObjectText(bytes, pages[1]).find("\n/AA<<\n/O " + Ref(open2ObjNo) + "\n>>\n>>\n"), std::string::npos);
  EXPECT_EQ(ObjectText(bytes, pages[2]).find("/AA"), std::string::npos);
  EXPECT_EQ(Entries(bytes, open1), (std::vector<std::string>{"/S/JavaScript", "/JS(a)", "/Next " + Ref(open1b)}));
  EXPECT_EQ(Entries(bytes, open2ObjNo), (std::vector<std::string>{"/S/JavaScript", "/JS(d)"}));
  // Page actions come before their page, after its content.
  EXPECT_LT(Pdf().ObjectAddress(open1), Pdf().ObjectAddress(pages[0]));
  EXPECT_LT(Pdf().ObjectAddress(open2ObjNo), Pdf().ObjectAddress(pages[1]));
  ExpectValidPdf(Save(bytes));
}

TEST_F(PdfTriggerTest, AnActionOnAnUnknownLayerGroupIsRefusedWhenItIsMade) {
  Open();
  // Taken before the attempt, so that an object number reserved and then abandoned would show as a
  // difference.
  const std::int32_t objects = Pdf().ObjectCount();
  // "Maps" is neither a built-in group nor defined yet, so the error comes from making the trigger
  // and not later from Close().
  const auto error = RaisedError([&] { Trigger(TDocumentEvent::evOnOpen, TQuibAction::acShowLayerGroup, u"Maps"); });
  ASSERT_TRUE(error.has_value());
  EXPECT_EQ(error->ErrorNo(), 57);
  EXPECT_EQ(error->Param1(), "Maps");
  // Nothing was made, reserved or listed, and the document goes on.
  EXPECT_EQ(Pdf().ObjectCount(), objects);
  EXPECT_TRUE(Pdf().DocumentTriggers().Empty());
  EXPECT_TRUE(quib.Resources().Empty());
  EXPECT_TRUE(quib.Active());
  // A group the document defines is found whatever the letter case.
  const TQuibLayerGroupResource& maps = quib.Resources().Make<TQuibLayerGroupResource>(quib, u"Maps");
  // Comparing addresses shows that the existing group is used and no second one made for the other
  // spelling. The trigger also marks the group as in use.
  EXPECT_EQ(Trigger(TDocumentEvent::evOnOpen, TQuibAction::acShowLayerGroup, u"MAPS").LayerGroup(), &maps);
  EXPECT_TRUE(maps.InUse());
  const std::string bytes = Close();
  // A group the document defines this way has just its type and name, without the /Usage entry of
  // the built-in ones, and keeps the spelling it was made with, not that of the trigger.
  EXPECT_EQ(Entries(bytes, maps.PdfObjNo()), (std::vector<std::string>{"/Type/OCG", "/Name(Maps)"}));
  ExpectValidPdf(Save(bytes));
}

}  // namespace
}  // namespace quib::testing
