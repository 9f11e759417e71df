// The kinds of form fields on pages of PDF documents the concrete component
// makes: radio groups laid out in columns (or too low for their rows, or
// without buttons), their values by index, name and control, lists and
// combo boxes with their options and selections, check boxes, push buttons;
// the files checked with qpdf and both renderers, and replayed.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "docengine/content/forms/ControlButtons.h"
#include "docengine/content/forms/ControlEdits.h"
#include "docengine/content/forms/Signature.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/objects/TextSourceObjects.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/values/VariantConversions.h"
#include "tests/docengine/content/forms/ControlTestSupport.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/support/TestCertificates.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

// Puts each kind of form field on a page and compares what the control says, what its driver holds
// and what the PDF's objects contain. Nearly every test runs the same way: BeginDoc, create
// controls on the canvas, assign values, Put, EndDoc, then look the objects up by number in the
// finished file. The references to the controls stay in use after EndDoc, since their rectangles
// and object numbers are what the file is compared with. One test goes further and measures the
// ink of rendered pages, and another compares a replay with its recording.
class ControlKindsTest : public ControlPdfTest {
 protected:
  // A group of aCount buttons titled "Choice n".
  TQuibRadioGroup& Group(int aCount, std::u16string_view aStyle = {}) {
    TQuibRadioGroup& group = Canvas().CreateRadioGroup(aStyle);
    for (int i = 0; i < aCount; ++i) {
      // The number is a single character counted up from '1', so the titles read "Choice 1" to
      // "Choice 9"; aCount must not go beyond nine.
      group.CreateRadioButton().SetTitle(u"Choice " + std::u16string(1, static_cast<char16_t>(u'1' + i)));
    }
    return group;
  }
};

TEST_F(ControlKindsTest, FiveButtonsInTwoColumnsFillThreeRowsColumnByColumn) {
  tovrel.BeginDoc();
  Canvas().SetStyle(u"FontName=Arial;FontSize=10");
  TQuibRadioGroup& group = Group(5);
  group.SetTitle(u"Absorber");
  group.SetColCount(2);
  // The second button's name in capitals. It is matched without regard to case, and the file gets
  // the button's own spelling, /RadioGroup1_2.
  group.Assign(TQuibVariant::UString(u"RADIOGROUP1_2"));
  // Five buttons in two columns need three rows, 5 / 2 rounded up, so the last place of the second
  // column stays empty.
  EXPECT_EQ(group.Put(TRect{100, 100, 400, 300}), TStatus::stOk);
  tovrel.EndDoc();

  std::vector<TRect> places;
  for (int i = 0; i < 5; ++i) places.push_back(group.Button(i).ClientRect());
  // Buttons 0-2 in the first column, 3 and 4 in the second, each column
  // top to bottom, the rows as high as a third of the group.
  for (int i : {1, 2}) EXPECT_EQ(places[i].Left, places[0].Left);
  EXPECT_EQ(places[4].Left, places[3].Left);
  EXPECT_GT(places[3].Left, places[0].Left);
  EXPECT_EQ(places[3].Top, places[0].Top);
  EXPECT_EQ(places[4].Top, places[1].Top);
  EXPECT_LT(places[0].Top, places[1].Top);
  EXPECT_LT(places[1].Top, places[2].Top);

  const fs::path file = File("out.pdf");
  CheckPdf(file);
  // Setting the variable to a path keeps the file there for a look by eye; overwriting lets the
  // test run again with the same path.
  if (const char* keep = std::getenv("DZ_KEEP_PDF")) fs::copy_file(file, keep, fs::copy_options::overwrite_existing);
  const std::string groupShown = Shown(file, ObjNo(group));
  EXPECT_NE(groupShown.find("/FT /Btn"), std::string::npos) << groupShown;
  // Radio groups, check boxes and push buttons share the field type /Btn, so the flags have to
  // tell them apart: 32768 here, 65536 for the push button in a later test.
  EXPECT_NE(groupShown.find("/Ff 32768"), std::string::npos) << groupShown;
  EXPECT_NE(groupShown.find("/V /RadioGroup1_2"), std::string::npos) << groupShown;
  // The group is a field without a widget of its own; the rectangles and the appearance states
  // belong to its kids.
  EXPECT_EQ(groupShown.find("/Subtype"), std::string::npos) << groupShown;
  for (int i = 0; i < 5; ++i) {
    const std::string kid = Shown(file, ObjNo(group.Button(i)));
    EXPECT_NE(groupShown.find(std::to_string(ObjNo(group.Button(i))) + " 0 R"), std::string::npos) << groupShown;
    EXPECT_NE(kid.find("/Parent " + std::to_string(ObjNo(group)) + " 0 R"), std::string::npos) << kid;
    const TRect& c = places[static_cast<std::size_t>(i)];
    // The canvas counts y downwards and PDF upwards, so a top of 100 is written as 700. The top
    // edge is written before the bottom one, and the search needs exactly that order and spacing.
    const std::string rect = "/Rect [ " + std::to_string(c.Left) + " " + std::to_string(800 - c.Top) + " " +
                             std::to_string(c.Right) + " " + std::to_string(800 - c.Bottom) + " ]";
    EXPECT_NE(kid.find(rect), std::string::npos) << kid << rect;
    // Just one kid carries its own name as its state and the other four are Off, in step with the
    // group's /V.
    EXPECT_NE(kid.find("/AS /" + std::string(i == 1 ? "RadioGroup1_2" : "Off")), std::string::npos) << kid;
  }
  // The buttons' titles beside them.
  const std::string text = PdfText(file);
  EXPECT_NE(text.find("Choice 5"), std::string::npos) << text;
  EXPECT_NE(text.find("Absorber"), std::string::npos) << text;
}

TEST_F(ControlKindsTest, AGroupTooLowForItsRowsOrWithoutButtonsPlacesNothing) {
  tovrel.BeginDoc();
  TQuibRadioGroup& low = Group(4);
  // Four buttons do not fit into a height of 20. Put reports this by its status and does not
  // raise, and no button keeps a partly worked out place.
  EXPECT_EQ(low.Put(TRect{100, 100, 300, 120}), TStatus::stTooHigh);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(low.Button(i).ClientRect(), TRect{});
  TQuibRadioGroup& empty = Canvas().CreateRadioGroup();
  // Without buttons there are no rows to fit, and this counts as success.
  EXPECT_EQ(empty.Put(TRect{100, 200, 300, 300}), TStatus::stOk);
  // Zero columns are refused when they are set, before a layout could divide by them.
  EXPECT_EQ(RaisedMessage([&] { empty.SetColCount(0); }).Number, 42);
  tovrel.EndDoc();
  CheckPdf(File("out.pdf"));
}

TEST_F(ControlKindsTest, AGroupsValueIsAnIndexABooleanOrAButtonsNameAndOutOfRangeIsNone) {
  tovrel.BeginDoc();
  // A name in other letters stands for the group's second button.
  const TQuibVariant byName = TQuibVariant::UString(u"RADIOGROUP");
  // Index is the choice expected after Put, counted from 0, with -1 for none.
  struct TCase {
    TQuibVariant Value;
    std::int32_t Index;
  };
  const TCase cases[] = {
      {byName, 1},
      {TQuibVariant::Integer(2), 2},
      {TQuibVariant::Integer(7), -1},
      {TQuibVariant::Integer(-5), -1},
      {TQuibVariant::Boolean(true), 1},
  };
  int y = 100;
  // Each case gets a new group of three buttons, so the valid indexes are 0 to 2: 7 and -5 both
  // end as -1, and true counts as 1, the second button.
  for (const TCase& c : cases) {
    TQuibRadioGroup& group = Group(3);
    // The first case cannot hold its real value in the table, because the button's name is known
    // only once the group exists. It is recognised by its address, and its value is replaced by
    // this group's own second name in capitals.
    group.Assign(&c == &cases[0] ? TQuibVariant::UString(UpperCase(group.Button(1).Name())) : c.Value);
    group.Put(TRect{100, y, 400, y + 100});
    // Read after Put, because that is where a value is matched with the buttons, as the unknown
    // name below shows.
    EXPECT_EQ(VariantToInt(group.GetDriver()->DefaultValue()), c.Index);
    y += 120;
  }
  TQuibRadioGroup& unknown = Group(2);
  unknown.Assign(TQuibVariant::UString(u"nobody"));
  // Assign takes the unknown name without complaint and Put raises 70. An index out of range is
  // milder: it gives no choice and no error.
  EXPECT_EQ(RaisedMessage([&] { unknown.Put(TRect{400, 100, 550, 200}); }).Number, 70);
  // A radio group and a check box control give the choice.
  platform::HeadlessRadioGroup radio(0);
  TQuibRadioGroupSource radioSource(radio);
  TQuibRadioGroup& fromControl = Group(2);
  fromControl.Assign(radioSource);
  fromControl.Put(TRect{400, 300, 550, 400});
  // The first button is index 0, which must stay distinct from the -1 of no choice.
  EXPECT_EQ(VariantToInt(fromControl.GetDriver()->DefaultValue()), 0);
  tovrel.EndDoc();
  const fs::path file = File("out.pdf");
  CheckPdf(file);
  const std::string json = RunTool("qpdf --json --json-key=acroform " + Quoted(file)).Output;
  EXPECT_NE(json.find("\"fieldtype\": \"/Btn\""), std::string::npos) << json;
}

TEST_F(ControlKindsTest, ListsTakeTheirOptionsFromTheSourceAndTheirValueFromTheSelection) {
  tovrel.BeginDoc();
  TQuibCombo& combo = Canvas().CreateComboBox();
  // Semicolons part the options here and line breaks do in the lists below, and both give one
  // option a piece.
  combo.Assign(TQuibVariant::UString(u"Mechel;Stinson;Beranek"));
  combo.Put(100, 100);
  EXPECT_EQ(combo.Items(), (std::vector<std::u16string>{u"Mechel", u"Stinson", u"Beranek"}));
  TQuibList& beyond = Canvas().CreateListBox();
  beyond.Assign(TQuibVariant::UString(u"a\r\nb\r\nc"), TQuibVariant::Integer(5));
  beyond.Put(100, 200);
  // Index 5 lies beyond the three options. The list then has an empty value and the call still
  // succeeds.
  EXPECT_EQ(VariantToStr(beyond.GetDriver()->DefaultValue()), u"");
  TQuibList& chosen = Canvas().CreateListBox();
  chosen.Assign(TQuibVariant::UString(u"125 Hz\r\n250 Hz"), TQuibVariant::Integer(1));
  chosen.Put(300, 200);
  // Selections count from 0, so 1 picks the second option; the driver holds its text and not its
  // index.
  EXPECT_EQ(VariantToStr(chosen.GetDriver()->DefaultValue()), u"250 Hz");
  TQuibList& text = Canvas().CreateListBox();
  platform::HeadlessTextControl control(platform::TextControlKind::ListBox,
                                        std::vector<std::u16string>{u"one", u"two"});
  TQuibTextControlSource source(control);
  // A selection given as text is kept as it is, even when it is none of the options: "typed"
  // becomes the value beside "one" and "two".
  text.Assign(source, TQuibVariant::UString(u"typed"));
  text.Put(100, 500);
  EXPECT_EQ(text.Items(), (std::vector<std::u16string>{u"one", u"two"}));
  EXPECT_EQ(VariantToStr(text.GetDriver()->DefaultValue()), u"typed");
  tovrel.EndDoc();
  const fs::path file = File("out.pdf");
  CheckPdf(file);
  const std::string shown = Shown(file, ObjNo(combo));
  EXPECT_NE(shown.find("/FT /Ch"), std::string::npos) << shown;
  // Combo boxes and list boxes are both /Ch fields, so the flags matter here too.
  EXPECT_NE(shown.find("/Ff 131072"), std::string::npos) << shown;
  EXPECT_NE(shown.find("/Opt [ (Mechel) (Stinson) (Beranek) ]"), std::string::npos) << shown;
  EXPECT_NE(Shown(file, ObjNo(chosen)).find("/V (250 Hz)"), std::string::npos);
}

TEST_F(ControlKindsTest, TextFieldsWriteTheirAlignmentAndAClonedListKeepsItsOptionsNotMultiSelect) {
  tovrel.BeginDoc();
  struct TCase {
    THorzAlignment Alignment;
    const char* Entry;
  };
  // Left is what PDF assumes when /Q is absent, so for this case the test expects no entry at all.
  const TCase cases[] = {{THorzAlignment::haLeft, nullptr},
                         {THorzAlignment::haCenter, "/Q 1"},
                         {THorzAlignment::haRight, "/Q 2"}};
  std::vector<TQuibEdit*> edits;
  int y = 100;
  for (const TCase& c : cases) {
    TQuibEdit& edit = Canvas().CreateEditBox();
    edit.SetAlignment(c.Alignment);
    edit.Put(100, y);
    // The pointers are used after EndDoc for the object numbers, so the edits must keep their
    // addresses until then.
    edits.push_back(&edit);
    y += 60;
  }
  TQuibList& list = Canvas().CreateListBox();
  list.SetMultiSelect(true);
  list.Assign(TQuibVariant::UString(u"a|b"));
  list.Put(100, 400);
  // Cloned after the options were assigned and multiple selection was switched on: the options go
  // along, the switch does not. The clone is never put, so it is checked only in memory.
  TQuibList& clone = list.CreateClone({});
  EXPECT_EQ(clone.Items(), list.Items());
  EXPECT_FALSE(clone.MultiSelect());
  tovrel.EndDoc();
  const fs::path file = File("out.pdf");
  CheckPdf(file);
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string shown = Shown(file, ObjNo(*edits[i]));
    if (cases[i].Entry == nullptr) {
      EXPECT_EQ(shown.find("/Q "), std::string::npos) << shown;
    } else {
      EXPECT_NE(shown.find(cases[i].Entry), std::string::npos) << shown;
    }
  }
  // The original keeps its multiple selection in the file, so cloning left it untouched.
  EXPECT_NE(Shown(file, ObjNo(list)).find("/Ff 2097152"), std::string::npos);
}

TEST_F(ControlKindsTest, ACheckBoxFedTwoIsOnAndPushButtonsCaptionTheirTitle) {
  tovrel.BeginDoc();
  TQuibCheck& on = Canvas().CreateCheckBox();
  // 2 counts as on, just like 1 or true.
  on.Assign(TQuibVariant::Integer(2));
  on.SetTitle(u"Insulated cavity");
  on.Put(100, 100);
  TQuibCheck& off = Canvas().CreateCheckBox();
  platform::HeadlessCheckBox box(false);
  TQuibCheckBoxSource boxSource(box);
  off.Assign(boxSource);
  // The format gives the mark's character: "8" is written as /CA (8) below, while the box without
  // a format gets /CA (4).
  off.SetFormat(u"8");
  off.Put(100, 150);
  TQuibCheck& fromText = Canvas().CreateCheckBox();
  // A fraction is refused by Assign itself, unlike a radio group's unknown name, which waits for
  // Put. This box is never put, so it adds no field to the page.
  EXPECT_EQ(RaisedMessage([&] { fromText.Assign(TQuibVariant::Double(1.5)); }).Number, 70);
  TQuibButton& titled = Canvas().CreateButton();
  titled.SetTitle(u"Submit");
  titled.Put(100, 250);
  TQuibButton& bare = Canvas().CreateButton();
  bare.Put(100, 350);
  tovrel.EndDoc();

  const fs::path file = File("out.pdf");
  CheckPdf(file);
  const std::string checked = Shown(file, ObjNo(on));
  EXPECT_NE(checked.find("/V /Yes"), std::string::npos) << checked;
  EXPECT_NE(checked.find("/DV /Yes"), std::string::npos) << checked;
  // The field only refers to its /MK dictionary, so the object number is taken from the field's
  // text and that object is looked up in turn.
  EXPECT_NE(Shown(file, ReferenceAfter(checked, "/MK ")).find("/CA (4)"), std::string::npos);
  const std::string unchecked = Shown(file, ObjNo(off));
  // An unchecked box has no /V entry. The space in the search keeps longer keys that start with V
  // from matching.
  EXPECT_EQ(unchecked.find("/V "), std::string::npos) << unchecked;
  EXPECT_NE(Shown(file, ReferenceAfter(unchecked, "/MK ")).find("/CA (8)"), std::string::npos);
  const std::string button = Shown(file, ObjNo(titled));
  EXPECT_NE(button.find("/Ff 65536"), std::string::npos) << button;
  EXPECT_NE(Shown(file, ReferenceAfter(button, "/MK ")).find("/CA (Submit)"), std::string::npos);
  // A button without a title has an /MK dictionary but no caption in it, not even an empty one.
  EXPECT_EQ(Shown(file, ReferenceAfter(Shown(file, ObjNo(bare)), "/MK ")).find("/CA"), std::string::npos);
  EXPECT_NE(PdfText(file).find("Insulated cavity"), std::string::npos);
}

// The ink in the middle of a field's box drawn at 144 pixels an inch (two
// pixels a point): its middle half each way, where the mark lies, inside
// the frame (a square or a radio button's circle) that every state shows.
std::int64_t InkInBox(const TRenderedPage& aPage, const TRect& aBox) {
  // Half the width in points is a quarter of the width in pixels. A box from 100 to 110 covers
  // pixels 200 to 219, the quarter is 5, and pixels 205 to 214 are read.
  const int quarterWidth = (aBox.Right - aBox.Left) / 2;
  const int quarterHeight = (aBox.Bottom - aBox.Top) / 2;
  std::int64_t ink = 0;
  for (int y = 2 * aBox.Top + quarterHeight; y < 2 * aBox.Bottom - quarterHeight; ++y) {
    // White is 255 and adds nothing, a black pixel adds 255. The limit of 5000 used below is thus
    // reached by about twenty black pixels.
    for (int x = 2 * aBox.Left + quarterWidth; x < 2 * aBox.Right - quarterWidth; ++x) ink += 255 - aPage.At(x, y);
  }
  return ink;
}

// A checked box and the chosen radio button show their marks in poppler and
// mupdf, an unchecked box and the other buttons none: in a document whose
// readers make the fields' appearances, and in a signed and a PDF/A one,
// where they show the appearances the file holds. The state a reader shows
// is the widget's (/AS), each state with an appearance of its own.
TEST_F(ControlKindsTest, CheckedBoxesAndTheChosenButtonShowAsChosenInBothRenderers) {
  QuibEnvironment().LibraryPath = QUIB_TEST_INSTALLED_DIR;
  const SelfSigned signer{TestKey::Rsa, "Test Signer"};
  // Written once before the loop; the signed round loads it again with the same password.
  signer.WritePkcs12(File("signer.p12"), "pw");
  enum class TKind { Plain, Signed, PdfA };
  for (const TKind kind : {TKind::Plain, TKind::Signed, TKind::PdfA}) {
    SCOPED_TRACE(static_cast<int>(kind));
    // Set in every round, since one component makes all three documents and would otherwise carry
    // the setting from one round to the next.
    tovrel.SetPDF_A(kind == TKind::PdfA);
    tovrel.BeginDoc();
    Canvas().SetStyle(u"FontName=Arial;FontSize=10");
    TQuibCheck& checked = Canvas().CreateCheckBox();
    checked.Assign(TQuibVariant::Boolean(true));
    checked.Put(100, 100);
    TQuibCheck& crossed = Canvas().CreateCheckBox();
    crossed.SetFormat(u"8");
    crossed.Assign(TQuibVariant::Boolean(true));
    crossed.Put(100, 150);
    TQuibCheck& unchecked = Canvas().CreateCheckBox();
    unchecked.Assign(TQuibVariant::Boolean(false));
    unchecked.Put(100, 200);
    TQuibRadioGroup& group = Group(3);
    group.Assign(TQuibVariant::Integer(1));
    group.Put(TRect{250, 100, 450, 220});
    if (kind == TKind::Signed) {
      TQuibSignature& signature = Canvas().CreateSignature();
      // The certificate is given before the signature is put. The signature stands at y = 400,
      // clear of the boxes and the group whose ink is measured.
      signature.SetCertificate(tovrel.LoadCertificate(File("signer.p12").string(), "pw"));
      signature.Put(100, 400);
    }
    tovrel.EndDoc();

    const fs::path file = File("out.pdf");
    CheckPdf(file);
    if (const char* keep = std::getenv("DZ_KEEP_PDF")) {
      // Here the variable is a prefix: the round's number and ".pdf" are added, so the three files
      // do not overwrite each other.
      fs::copy_file(file, keep + std::to_string(static_cast<int>(kind)) + ".pdf", fs::copy_options::overwrite_existing);
    }
    const std::string shown = Shown(file, ObjNo(checked));
    EXPECT_NE(shown.find("/AS /Yes"), std::string::npos) << shown;
    EXPECT_NE(Shown(file, ObjNo(unchecked)).find("/AS /Off"), std::string::npos);
    for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
      SCOPED_TRACE(RendererName(renderer));
      // The resolution must stay at 144, because InkInBox doubles every coordinate to get from
      // points to pixels.
      const TRenderedPage page = RenderPage(renderer, file, 144);
      // Stops the test when a renderer gave no picture, since measuring the ink would read pixels
      // that are not there. The renderer's messages say why.
      ASSERT_FALSE(page.Pixels.empty()) << page.Messages;
      EXPECT_GT(InkInBox(page, checked.ClientRect()), 5000);
      EXPECT_GT(InkInBox(page, crossed.ClientRect()), 5000);
      // The gap between 1000 and 5000 leaves room for differences between the renderers, such as
      // smoothed edges, without mistaking an empty box for a marked one.
      EXPECT_LT(InkInBox(page, unchecked.ClientRect()), 1000);
      for (int i = 0; i < 3; ++i) {
        const std::int64_t ink = InkInBox(page, group.Button(i).ClientRect());
        if (i == 1) {
          EXPECT_GT(ink, 5000) << i;
        } else {
          EXPECT_LT(ink, 1000) << i;
        }
      }
    }
  }
}

TEST_F(ControlKindsTest, AReplayPlacesAGroupsButtonsWhereTheRecordingDid) {
  tovrel.CreateRecorder();
  tovrel.BeginDoc();
  TQuibRadioGroup& group = Group(3);
  // Three columns for three buttons put them in one row, so their rectangles differ from left to
  // right and a mixed-up order would show.
  group.SetColCount(3);
  group.Put(TRect{100, 100, 400, 200});
  TQuibCheck& check = Canvas().CreateCheckBox();
  check.Assign(TQuibVariant::Boolean(true));
  check.Put(100, 300);
  tovrel.EndDoc();
  const fs::path original = File("out.pdf");
  const auto code = tovrel.Recorder()->Code();
  const fs::path replayed = File("replayed.pdf");
  { std::ofstream(replayed, std::ios::binary) << ReplayedPdf(code); }
  CheckPdf(replayed);
  // This searches the raw bytes of the file, where no space stands between key and value, unlike
  // the text that Shown gives.
  EXPECT_NE(TestFolder::ReadBytes(replayed).find("/V/Yes"), std::string::npos);
  // The replay writes the same objects in the same order.
  const auto rectOf = [this](const fs::path& aFile, std::int32_t aObjNo) {
    // Cuts out the text from "/Rect [ " up to the closing bracket, or gives an empty string when
    // the object has no rectangle.
    const std::string shown = Shown(aFile, aObjNo);
    const std::size_t at = shown.find("/Rect [ ");
    return at == std::string::npos ? std::string() : shown.substr(at, shown.find(" ]", at) - at);
  };
  for (int i = 0; i < 3; ++i) {
    const std::int32_t objNo = ObjNo(group.Button(i));
    // Without this check two missing rectangles would compare as equal and the test would pass on
    // nothing.
    EXPECT_FALSE(rectOf(original, objNo).empty());
    EXPECT_EQ(rectOf(replayed, objNo), rectOf(original, objNo));
  }
}

TEST_F(ControlKindsTest, TitledFieldsAtTheEdgesOfTheCoordinatesKeepTheirTitlesWithinThem) {
  // A title stands above its field or beside its box, a group's buttons in
  // rows and columns within it. A field a damaged recording puts at the
  // very edge of the coordinates, or across all of them, has its title and
  // buttons stop at that edge; worked out in 32 bits they wrapped round.
  constexpr std::int32_t Low = INT32_MIN + 2;
  // Staying two units inside the limits keeps these constants off the extreme values, which the
  // third rectangle below takes up. Low + 300 and High - 300 are still plain 32-bit sums.
  constexpr std::int32_t High = INT32_MAX - 2;
  tovrel.BeginDoc();
  Canvas().SetStyle(u"FontName=Arial;FontSize=10");
  // The first two rectangles lie in opposite corners of the range. The third spans all of it, so
  // its width is 4294967295, more than 32 signed bits can hold.
  for (const TRect& place : {TRect{Low, Low, Low + 300, Low + 200}, TRect{High - 300, High - 200, High, High},
                             TRect{INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX}}) {
    TQuibRadioGroup& group = Group(2);
    group.SetTitle(u"Absorber");
    group.Put(place);
    TQuibEdit& edit = Canvas().CreateEditBox();
    edit.SetTitle(u"Thickness");
    edit.Put(place);
    // A box's title stands beside it, so both directions are tried at both corners. That makes
    // four check boxes for each rectangle and twelve in all.
    for (const char16_t* direction : {u"TextDirection=LeftToRight", u"TextDirection=RightToLeft"}) {
      for (const TPoint corner : {TPoint{place.Left, place.Top}, TPoint{place.Right, place.Bottom}}) {
        TQuibCheck& check = Canvas().CreateCheckBox(direction);
        check.SetTitle(u"Insulated cavity");
        check.Put(corner.X, corner.Y);
      }
    }
  }
  tovrel.EndDoc();
  // The positions are not compared here. The test asks that every Put and EndDoc finish without
  // raising and that the file pass the check.
  CheckPdf(File("out.pdf"));
}

}  // namespace
}  // namespace quib::testing
