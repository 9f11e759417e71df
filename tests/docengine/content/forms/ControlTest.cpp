// Form fields on pages of PDF documents the concrete component makes: their
// default names, the form's fields as qpdf reads them (types, values, field
// flags, actions, appearance characteristics), the options' refusals, a
// field put twice or freed before the document ends, the value a viewer
// draws, and the same form from a replay.

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <string>

#include "docengine/content/forms/Control.h"
#include "docengine/content/forms/ControlEdits.h"
#include "docengine/core/text/AnsiText.h"
#include "tests/docengine/support/PdfRenderSupport.h"
#include "tests/docengine/content/forms/ControlTestSupport.h"

namespace quib::testing {
namespace {

using TStatus = TQuibVisualObjectStatus;

class ControlTest : public ControlPdfTest {
};

// Traces which number each new field takes while earlier fields are renamed. The references stay
// in use after later fields are created, so a field must keep its address as others are added.
TEST_F(ControlTest, DefaultNamesAreTheKindAndTheFirstNumberNoFieldHasInAnyCase) {
  tovrel.BeginDoc();
  TQuibEdit& first = Canvas().CreateEditBox();
  TQuibEdit& second = Canvas().CreateEditBox();
  EXPECT_EQ(first.Name(), u"Edit1");
  EXPECT_EQ(second.Name(), u"Edit2");
  // The number of a name another kind of field holds, in other letters,
  // is taken too.
  first.SetName(u"Job");
  TQuibMemo& memo = Canvas().CreateMemoBox();
  EXPECT_EQ(memo.Name(), u"Memo1");
  memo.SetName(u"EDIT1");
  // Renaming the first field gave up Edit1, but the memo's EDIT1 holds that number again and the
  // second field still has Edit2, so the search ends at 3.
  EXPECT_EQ(Canvas().CreateEditBox().Name(), u"Edit3");
  first.SetName(u"Edit9");
  second.SetName(u"Edit8");
  memo.SetName(u"Notes");
  // Edit3, Edit8, Edit9 and Notes are now in use, so 1 is free again. The lowest free number is
  // taken, not one past the highest or a running count.
  EXPECT_EQ(Canvas().CreateEditBox().Name(), u"Edit1");
  tovrel.EndDoc();
}

// Three fields cover the cases: one with a value and default flags, one empty with three flags,
// and one that adds password, alignment and a length limit to those flags.
TEST_F(ControlTest, EditFieldsAreFieldsOfTheFormWithTheirTypesValuesAndFlags) {
  tovrel.BeginDoc();
  TQuibEdit& job = Canvas().CreateEditBox();
  job.Assign(TQuibVariant::UString(u"Absorber 17"));
  job.SetDescription(u"The job's name");
  EXPECT_EQ(job.Put(100, 100), TStatus::stOk);
  EXPECT_TRUE(job.IsPut());
  TQuibEdit& locked = Canvas().CreateEditBox();
  locked.SetReadOnly(true);
  locked.SetRequired(true);
  locked.SetExportable(false);
  locked.Put(100, 200);
  TQuibEdit& secret = Canvas().CreateEditBox(u"Alignment=Right");
  secret.SetReadOnly(true);
  secret.SetRequired(true);
  secret.SetExportable(false);
  secret.SetIsPassword(true);
  secret.SetMaxLength(8);
  secret.Put(100, 300);
  // A field put twice is refused.
  EXPECT_EQ(RaisedMessage([&] { job.Put(100, 400); }).Number, 18);
  // RaisedMessage caught the refusal, so the document is still open here and has to end as a valid
  // file.
  tovrel.EndDoc();

  const fs::path file = File("out.pdf");
  CheckPdf(file);
  const std::string json = Json(file);
  EXPECT_NE(json.find("\"fullname\": \"Edit1\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"fullname\": \"Edit2\""), std::string::npos) << json;
  EXPECT_NE(json.find("\"fieldtype\": \"/Tx\""), std::string::npos) << json;
  EXPECT_NE(json.find("Absorber 17"), std::string::npos) << json;
  EXPECT_NE(json.find("\"alternativename\": \"The job's name\""), std::string::npos) << json;

  // The control is asked for its object number after EndDoc, so it has to outlive the document's
  // end.
  const std::string first = Shown(file, ObjNo(job));
  EXPECT_NE(first.find("/Subtype /Widget"), std::string::npos) << first;
  EXPECT_NE(first.find("/FT /Tx"), std::string::npos) << first;
  EXPECT_NE(first.find("/V (Absorber 17)"), std::string::npos) << first;
  // The assigned value is also the default, which a reset of the form brings back.
  EXPECT_NE(first.find("/DV (Absorber 17)"), std::string::npos) << first;
  // With no flag set the entry is left out instead of written as 0; the same goes for the
  // alignment of a left-aligned field below.
  EXPECT_EQ(first.find("/Ff"), std::string::npos) << first;
  EXPECT_EQ(first.find("/Q "), std::string::npos) << first;
  EXPECT_NE(first.find("/DA (/F"), std::string::npos) << first;
  // Read-only is 1, required is 2 and no-export is 4, which SetExportable(false) turns on: 1 + 2 +
  // 4 = 7.
  EXPECT_NE(Shown(file, ObjNo(locked)).find("/Ff 7"), std::string::npos);
  const std::string password = Shown(file, ObjNo(secret));
  // The password flag is bit 14, worth 8192, added to the same three flags: 8192 + 7 = 8199.
  EXPECT_NE(password.find("/Ff 8199"), std::string::npos) << password;
  EXPECT_NE(password.find("/Q 2"), std::string::npos) << password;
  EXPECT_NE(password.find("/MaxLen 8"), std::string::npos) << password;
  // An empty text field writes no value.
  EXPECT_EQ(Shown(file, ObjNo(locked)).find("/V "), std::string::npos);
}

TEST_F(ControlTest, OptionsRefuseWhatTheVersionOrTheirRangeCannotHold) {
  // PDF 1.4 brought in the file-select and multi-select flags, so 1.3 is the version just too old
  // for both.
  tovrel.SetPDFVersion(TPDFVersion::vsPDF13);
  tovrel.BeginDoc();
  TQuibEdit& edit = Canvas().CreateEditBox();
  const TRaisedMessage fileSelect = RaisedMessage([&] { edit.SetFileSelect(true); });
  EXPECT_EQ(fileSelect.Number, 51);
  EXPECT_EQ(fileSelect.Param, "FileSelect");
  // The setter must refuse before it stores anything, or the field would carry a flag the version
  // lacks.
  EXPECT_FALSE(edit.FileSelect());
  // The list box is created inside the call as well, so the parameter checked below shows that the
  // setter raised the message and not the creation.
  const TRaisedMessage multiSelect = RaisedMessage([&] { Canvas().CreateListBox().SetMultiSelect(true); });
  EXPECT_EQ(multiSelect.Number, 51);
  EXPECT_EQ(multiSelect.Param, "MultiSelect");
  const TRaisedMessage maxLength = RaisedMessage([&] { edit.SetMaxLength(-1); });
  EXPECT_EQ(maxLength.Number, 42);
  EXPECT_EQ(maxLength.Param, "MaxLength");
  // Unchanged values pass whatever the version.
  edit.SetFileSelect(false);
  tovrel.EndDoc();
}

TEST_F(ControlTest, ActionsChainPerEventAndCharacteristicsLeaveOutWhiteAndAClearPen) {
  tovrel.SetPDFVersion(TPDFVersion::vsPDF14);
  tovrel.BeginDoc();
  TQuibEdit& edit = Canvas().CreateEditBox();
  edit.Trigger(TControlEvent::evOnChange, TQuibAction::acJavaScript, u"app.alert('one');");
  edit.Trigger(TControlEvent::evOnKeyPress, TQuibAction::acResetForm, u"");
  // The key-press action set in between must neither break the chain of the change event nor end
  // up in it.
  edit.Trigger(TControlEvent::evOnChange, TQuibAction::acJavaScript, u"app.alert('two');");
  edit.SetPenStyle(platform::TPenStyle::psClear);
  edit.SetFillColor(0xFFFFFF);
  edit.Put(100, 100);
  TQuibEdit& coloured = Canvas().CreateEditBox();
  coloured.SetPenStyle(platform::TPenStyle::psSolid);
  // Colours hold red in the lowest byte, so 0x0000FF is red and is expected as [ 1 0 0 ] below.
  coloured.SetBorderColor(0x0000FF);
  coloured.SetFillColor(0x00FF00);
  coloured.Put(100, 200);
  tovrel.EndDoc();

  const fs::path file = File("out.pdf");
  CheckPdf(file);
  const std::string shown = Shown(file, ObjNo(edit));
  const std::size_t actions = shown.find("/AA << ");
  ASSERT_NE(actions, std::string::npos) << shown;
  // Cutting at the first >> works because the entries are references, with no dictionary nested
  // inside.
  const std::string aa = shown.substr(actions, shown.find(">>", actions) - actions);
  EXPECT_NE(aa.find("/V "), std::string::npos) << aa;
  EXPECT_NE(aa.find("/K "), std::string::npos) << aa;
  // Both change actions share one /V entry: it refers to the first, whose /Next leads to the
  // second. A second /V would be a duplicate key.
  EXPECT_EQ(aa.find("/V ", aa.find("/V ") + 1), std::string::npos) << aa;
  const int change = ReferenceAfter(aa, "/V ");
  const std::string first = Shown(file, change);
  // Parentheses inside a PDF string are shown escaped, hence the backslashes in the text sought.
  EXPECT_NE(first.find("app.alert\\('one'\\);"), std::string::npos) << first;
  const std::string second = Shown(file, ReferenceAfter(first, "/Next "));
  EXPECT_NE(second.find("app.alert\\('two'\\);"), std::string::npos) << second;

  const std::string plain = Shown(file, ReferenceAfter(shown, "/MK "));
  EXPECT_EQ(plain.find("/BC"), std::string::npos) << plain;
  EXPECT_EQ(plain.find("/BG"), std::string::npos) << plain;
  const std::string colours = Shown(file, ReferenceAfter(Shown(file, ObjNo(coloured)), "/MK "));
  EXPECT_NE(colours.find("/BC [ 1 0 0 ]"), std::string::npos) << colours;
  EXPECT_NE(colours.find("/BG [ 0 1 0 ]"), std::string::npos) << colours;
}

TEST_F(ControlTest, AFieldFreedBeforeTheDocumentEndsAbandonsItAndSaysSo) {
  tovrel.BeginDoc();
  TQuibEdit& edit = Canvas().CreateEditBox();
  edit.Put(100, 100);
  // The document is still open and already holds the field, so freeing it ends the document at
  // once, without an EndDoc and without a file.
  edit.Free();
  EXPECT_FALSE(tovrel.Active());
  EXPECT_TRUE(tovrel.Aborted());
  // Stops the test here if no message came, since back() on an empty list is undefined.
  ASSERT_FALSE(ui.messages.empty());
  EXPECT_NE(ui.messages.back().Text.find("005"), std::string::npos) << ui.messages.back().Text;
  EXPECT_FALSE(fs::exists(File("out.pdf")));
  // After the document a field goes quietly.
  tovrel.BeginDoc();
  TQuibEdit& later = Canvas().CreateEditBox();
  tovrel.EndDoc();
  // The abandoned document has already left messages, so the count is compared before and after,
  // not with zero.
  const std::size_t shown = ui.messages.size();
  later.Free();
  EXPECT_EQ(ui.messages.size(), shown);
}

TEST_F(ControlTest, ViewersDrawTheValueOfAnEditFieldAndAReplayWritesTheSameForm) {
  // The recorder has to exist before BeginDoc so that the code replayed below covers the whole
  // document.
  tovrel.CreateRecorder();
  tovrel.BeginDoc();
  Canvas().SetStyle(u"FontName=Arial;FontSize=14");
  TQuibEdit& edit = Canvas().CreateEditBox();
  edit.Assign(TQuibVariant::UString(u"HELLO FIELD"));
  edit.SetBorderStyle(TQuibBorderStyle::brRect);
  edit.SetBorderWidth(1);
  edit.Put(TRect{100, 100, 400, 140});
  tovrel.EndDoc();
  const fs::path file = File("out.pdf");
  CheckPdf(file);
  // Setting DZ_KEEP_PDF to a path keeps a copy of the file for viewing by eye.
  if (const char* keep = std::getenv("DZ_KEEP_PDF")) fs::copy_file(file, keep, fs::copy_options::overwrite_existing);
  for (const TRenderer renderer : {TRenderer::Poppler, TRenderer::MuPdf}) {
    SCOPED_TRACE(RendererName(renderer));
    // At 72 pixels an inch a pixel is one point, so the field's coordinates serve as pixel
    // positions.
    const TRenderedPage page = RenderPage(renderer, file, 72);
    ASSERT_FALSE(page.Pixels.empty()) << page.Messages;
    // Ink inside the field's rectangle (100..400 wide, 100 down).
    EXPECT_GT(CellInk(page, 110, 102, 20), 0) << page.Messages;
  }
  const auto code = tovrel.Recorder()->Code();
  const std::string replayed = ReplayedPdf(code);
  const fs::path again = File("replayed.pdf");
  { std::ofstream(again, std::ios::binary) << replayed; }
  // The replayed file gets its own name and the same check, so the form is read from the replay
  // and not from the first file.
  CheckPdf(again);
  const std::string json = Json(again);
  EXPECT_NE(json.find("\"fullname\": \"Edit1\""), std::string::npos) << json;
  EXPECT_NE(json.find("HELLO FIELD"), std::string::npos) << json;
}

}  // namespace
}  // namespace quib::testing
