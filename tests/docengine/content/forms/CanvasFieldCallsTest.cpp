// The canvas's form-field calls by name on PDF documents the concrete
// component makes: fields defined, put, set and given actions by name, radio
// buttons "group.button" gathered in their group and put with it as the page
// ends, the refusals, and the records of older streams replayed as calls.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <functional>
#include <string>

#include "docengine/content/forms/ControlButtons.h"
#include "docengine/content/forms/ControlEdits.h"
#include "docengine/core/recording/QuibDocument.h"
#include "tests/docengine/content/forms/ControlTestSupport.h"

namespace quib::testing {
namespace {

// Drives a canvas's form-field calls by name and checks the controls in memory first, then the PDF
// that EndDoc writes. Names lead from the calls to the controls through FindControl; each
// control's driver then gives the object number under which its dictionary is looked up in the
// file. The first test also replays its recording into a second file and compares the objects, and
// the last one skips the canvas calls and writes their records straight into the recorder. In each
// test the fields have to be defined and placed between BeginDoc and EndDoc, and the file is read
// only after EndDoc.
class CanvasFieldCallsTest : public ControlPdfTest {
};

TEST_F(CanvasFieldCallsTest, NamedFieldsAndARadioGroupOfTwoButtonsFromDottedNames) {
  // Comes before BeginDoc, because the code taken from the recorder at the end has to hold the
  // whole document for the replay.
  tovrel.CreateRecorder();
  tovrel.BeginDoc();
  TQuibCanvas& canvas = Canvas();
  canvas.SetStyle(u"FontName=Arial;FontSize=11");
  canvas.DefineField(u"job", TPdfFieldType::ftEditBox, u"Job name", u"The job's name");
  canvas.DefineField(u"g.a", TPdfFieldType::ftRadioButton, u"Rigid wall", u"Backing");
  canvas.DefineField(u"g.b", TPdfFieldType::ftRadioButton, u"Light wall", u"Backing");
  // No call defined a group: the part before the dot in "g.a" made it, and "g.b" joined the same
  // one. Asking for "G" shows that the lookup ignores case. The cast gives null for any other kind
  // of control, so the assertion stops the test before the pointer is used.
  auto* group = dynamic_cast<TQuibRadioGroup*>(canvas.FindControl(u"G", true));
  ASSERT_NE(group, nullptr);
  EXPECT_EQ(group->ButtonCount(), 2);
  EXPECT_EQ(group->Description(), u"Backing");
  EXPECT_EQ(canvas.FindControl(u"g.B", true), &group->Button(1));
  EXPECT_EQ(canvas.FindControl(u"job", true)->Title(), u"Job name");

  canvas.SetField(u"job", TPdfFieldProp::fpDefault, TQuibVariant::UString(u"Hall 3"));
  canvas.SetField(u"job", TPdfFieldProp::fpBorderStyle, TQuibVariant::Integer(130));
  EXPECT_EQ(canvas.FindControl(u"job", true)->BorderStyle(), TQuibBorderStyle::brBeveled);
  // 130 was taken as the bevelled style, while 9 changes nothing and raises nothing, so the
  // earlier style stands.
  canvas.SetField(u"job", TPdfFieldProp::fpBorderStyle, TQuibVariant::Integer(9));
  EXPECT_EQ(canvas.FindControl(u"job", true)->BorderStyle(), TQuibBorderStyle::brBeveled);
  canvas.SetField(u"job", TPdfFieldProp::fpRequired, TQuibVariant::Boolean(true));
  // A button's true default makes it its group's choice, which turns up below as the group's /V
  // /g.b.
  canvas.SetField(u"g.b", TPdfFieldProp::fpDefault, TQuibVariant::Boolean(true));
  canvas.SetAction(u"job", TControlEvent::evOnKeyPress, TQuibAction::acResetForm, u"");
  canvas.PutField(u"job", 100, 100, 200, 0);
  canvas.PutField(u"g.a", 100, 200, 0, 0);
  canvas.PutField(u"g.b", 100, 230, 0, 0);
  // Placed, not drawn: the group is put once as the page ends.
  EXPECT_FALSE(group->IsPut());
  // Placing buttons one by one turns the automatic layout off; otherwise putting the group at the
  // page's end could move them from the places given here.
  EXPECT_FALSE(group->AutoLayout());
  tovrel.EndDoc();
  EXPECT_TRUE(group->IsPut());
  // Two columns are counted although both buttons stand at x = 100, at y = 200 and 230: with the
  // automatic layout off the count does not move them.
  EXPECT_EQ(group->ColCount(), 2);
  EXPECT_EQ(group->Button(0).ClientRect().Left, 100);
  EXPECT_EQ(group->Button(1).ClientRect().Top, 230);

  const fs::path file = File("out.pdf");
  CheckPdf(file);
  const std::string json = Json(file);
  EXPECT_NE(json.find("\"fullname\": \"job\""), std::string::npos) << json;
  EXPECT_NE(json.find("Hall 3"), std::string::npos) << json;
  EXPECT_NE(json.find("\"fullname\": \"g\""), std::string::npos) << json;
  const std::string groupShown = Shown(file, group->GetDriver()->InteractiveObjNo());
  const std::size_t kids = groupShown.find("/Kids [ ");
  ASSERT_NE(kids, std::string::npos) << groupShown;
  const std::string kidList = groupShown.substr(kids, groupShown.find(']', kids) - kids);
  // Each reference in the array reads like "12 0 R", so counting the letter R between the brackets
  // counts the kids.
  EXPECT_EQ(std::count(kidList.begin(), kidList.end(), 'R'), 2) << kidList;
  EXPECT_NE(groupShown.find("/V /g.b"), std::string::npos) << groupShown;
  EXPECT_NE(groupShown.find("/T (g)"), std::string::npos) << groupShown;
  const std::string text = PdfText(file);
  EXPECT_NE(text.find("Job name"), std::string::npos) << text;
  EXPECT_NE(text.find("Light wall"), std::string::npos) << text;

  // A replay writes the same form: the group with its buttons where they
  // were placed, the field with its value.
  const fs::path replayed = File("replayed.pdf");
  { std::ofstream(replayed, std::ios::binary) << ReplayedPdf(tovrel.Recorder()->Code()); }
  CheckPdf(replayed);
  // The object number comes from the first document, so this lookup relies on the replay numbering
  // its objects in the same order.
  const std::string replayedGroup = Shown(replayed, group->GetDriver()->InteractiveObjNo());
  EXPECT_EQ(replayedGroup, groupShown);
  for (int i = 0; i < 2; ++i) {
    const std::int32_t button = group->Button(i).GetDriver()->InteractiveObjNo();
    EXPECT_EQ(Shown(replayed, button), Shown(file, button));
  }
  EXPECT_NE(Json(replayed).find("Hall 3"), std::string::npos);
}

TEST_F(CanvasFieldCallsTest, RefusalsOfTheCallsByName) {
  tovrel.BeginDoc();
  TQuibCanvas& canvas = Canvas();
  // A dot with nothing before it names no group, so the button is refused. Number 43 carries the
  // name of the refused call as its parameter.
  const TRaisedMessage dot = RaisedMessage([&] { canvas.DefineField(u".a", TPdfFieldType::ftRadioButton, u"", u""); });
  EXPECT_EQ(dot.Number, 43);
  EXPECT_EQ(dot.Param, "DefineField");
  // A whole group cannot be defined by name; it comes into being only through its dotted buttons,
  // as on the next line.
  EXPECT_EQ(RaisedMessage([&] { canvas.DefineField(u"g", TPdfFieldType::ftRadioGroup, u"", u""); }).Number, 43);
  canvas.DefineField(u"g.a", TPdfFieldType::ftRadioButton, u"", u"");
  // The group exists by now, so this is a refusal of its kind and not of an unknown name, which
  // gives 57 with the field's name as parameter.
  const TRaisedMessage group = RaisedMessage([&] { canvas.PutField(u"g", 10, 10, 0, 0); });
  EXPECT_EQ(group.Number, 43);
  EXPECT_EQ(group.Param, "PutField");
  const TRaisedMessage missing =
      RaisedMessage([&] { canvas.SetField(u"nobody", TPdfFieldProp::fpVisible, TQuibVariant::Boolean(false)); });
  EXPECT_EQ(missing.Number, 57);
  EXPECT_EQ(missing.Param, "nobody");
  // With false as second argument an unknown button of a known group gives null and raises
  // nothing.
  EXPECT_EQ(canvas.FindControl(u"g.zz", false), nullptr);
  // A label left empty is a blank.
  canvas.DefineField(u"box", TPdfFieldType::ftCheckBox, u"", u"");
  EXPECT_EQ(canvas.FindControl(u"box", true)->Title(), u" ");
  tovrel.EndDoc();
}

// Older streams recorded the calls by name; their replay makes the calls.
TEST_F(CanvasFieldCallsTest, AnOlderStreamsFieldRecordsReplayAsTheCalls) {
  // Both settings come before BeginDoc. The test does not call CreateRecorder, yet it uses the
  // recorder right after BeginDoc.
  tovrel.SetFileName(File("recorded.pdf").string());
  tovrel.SetWantPageCount(true);
  tovrel.BeginDoc();
  TQuibDocument& recorder = *tovrel.Recorder();
  // A record's order differs from the call's: here the type stands before the name, and in the
  // SetAction record below the text comes before the event and the action.
  recorder.WriteRecord<TQuibOpCode::DefineField>(TPdfFieldType::ftEditBox, std::u16string_view(u"old"),
                                                 std::u16string_view(u"Old field"), std::u16string_view(u"Tip"),
                                                 std::u16string_view(u""));
  recorder.WriteRecord<TQuibOpCode::SetField>(std::u16string_view(u"old"), TPdfFieldProp::fpDefault,
                                              TQuibVariant::UString(u"kept"));
  recorder.WriteRecord<TQuibOpCode::SetAction>(std::u16string_view(u"old"), std::u16string_view(u""),
                                               TControlEvent::evOnChange, TQuibAction::acResetForm);
  recorder.WriteRecord<TQuibOpCode::PutField>(std::u16string_view(u"old"), std::int32_t{100}, std::int32_t{100},
                                              std::int32_t{0}, std::int32_t{0});
  tovrel.EndDoc();
  const fs::path file = File("recorded.pdf");
  CheckPdf(file);
  const std::string json = Json(file);
  // No canvas call was made in this test, so the field can have reached the file only through its
  // records.
  EXPECT_NE(json.find("\"fullname\": \"old\""), std::string::npos) << json;
  EXPECT_NE(json.find("kept"), std::string::npos) << json;
}

}  // namespace
}  // namespace quib::testing
