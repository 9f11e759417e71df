/*
 * Pins down how numbered messages become the text users see and how errors are raised, warned
 * about or made fatal. The first tests compare the message table and the composing function with
 * literal texts. The next ones build and throw the exception, which takes its number and its
 * message from such texts. The last ones run the reporting functions against a headless user
 * interface that records messages and exit statuses, so a test must install that interface before
 * it reports anything. The final test lets a fatal error really end a child process.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <set>
#include <string>

#include "docengine/core/errors/QuibError.h"
#include "platform/ui/HeadlessUi.h"

namespace quib {
namespace {

// Thrown in place of ending the process, so that a test can get control back from a fatal error
// and look at the status it asked for.
struct ExitRequested {
  int status;
};

// Gives each test its own recording interface, already installed, so messages and exit statuses
// start empty and cannot leak from one test to the next.
class QuibErrorReports : public ::testing::Test {
 protected:
  // The members are constructed before this body runs, so the action is in place before any test
  // code. It leaves by an exception because an action that simply returned would not stop
  // FatalError: the process would still end, and the test run with it.
  QuibErrorReports() { ui.SetExitAction([](int status) { throw ExitRequested{status}; }); }

  // Must stay declared before the member below, which holds on to it: members are destroyed in
  // reverse order, so the installation is undone while this object still exists. The name given
  // here is the caption the tests expect on every message.
  platform::HeadlessUi ui{"Dezozoro"};
  platform::ScopedUi installed{ui};
};

// The texts are written out in full because the number at the front is part of the contract.
// Numbers cannot be derived from an entry's position: 038, 049 and 105 are not used, the list
// jumps from 086 to 100, and 072 occurs twice.
TEST(QuibMessages, EveryTextByName) {
  const struct {
    TQuibMessage message;
    std::string_view text;
  } expected[] = {
      {TQuibMessage::InternalError, "000:Internal error"},
      {TQuibMessage::ReaderNotFound, "001:Adobe Reader not found"},
      {TQuibMessage::DocumentAlreadyOpen, "002:Document already open"},
      {TQuibMessage::BadBookmarkLevel, "003:Bad bookmark level"},
      {TQuibMessage::FontEmbeddingNotAllowed, "004:Embedding this font is not allowed by font publisher"},
      {TQuibMessage::ControlsDestroyedBeforeEndDoc, "005:Controls must not been destroyed before EndDoc"},
      {TQuibMessage::BadMethodParameters, "006:Bad parameters for method"},
      {TQuibMessage::BadRectangle, "007:Bad rectangle definition"},
      {TQuibMessage::InvalidBarcodeCharacter, "008:Invalid character in bar code"},
      {TQuibMessage::CannotEditDocument, "009:Can't edit document now"},
      {TQuibMessage::CannotEmailWithoutFileName, "010:Can't email document: no file name"},
      {TQuibMessage::CannotLaunch, "011:Can't launch"},
      {TQuibMessage::CannotOpenFile, "012:Can't open file"},
      {TQuibMessage::FontCharsetNotSupported, "013:Font character set not supported"},
      {TQuibMessage::CircularStyleReference, "014:Circular reference in style sheet"},
      {TQuibMessage::DeprecatedProperty, "015:From version 4.0, the \"%s\" property, which was formerly PUBLISHED, is deprecated and declared as PUBLIC.\r\nThis property still works, but developers are encouraged to use new features: %s.\r\n\r\nIf you persist to use this property, you must now assign it programmatically in your source code.\r\nThe value \"%s\" that was stored in the .DFM file will be ignored."},
      {TQuibMessage::DocumentNotOpened, "016:Document not opened"},
      {TQuibMessage::CannotSendEmail, "017:Could not send email"},
      {TQuibMessage::ControlAlreadyPut, "018:Control already put on form"},
      {TQuibMessage::DuplicateName, "019:Duplicate name"},
      {TQuibMessage::CertificateNotFound, "020:Certificate not found or not allowed"},
      {TQuibMessage::CannotLoadCertificate, "021:Can't load certificate"},
      {TQuibMessage::FileLocked, "022:File locked"},
      {TQuibMessage::FileNotFound, "023:File not found"},
      {TQuibMessage::FileNameNotAssigned, "024:FileName not assigned"},
      {TQuibMessage::NotSupportedOnLayers, "025:Feature not supported on layers"},
      {TQuibMessage::SigningOrEncryptionError, "026:Error during signing or encryption"},
      {TQuibMessage::PathStarted, "027:Can't call this method when a graphic path is started"},
      {TQuibMessage::TextFormatNotSupported, "028:Text format not supported"},
      {TQuibMessage::ReadOnlyProperty, "029:Property \"%s\" is read-only for \"%s\" objects"},
      {TQuibMessage::InvalidLibraryVersion, "030:Invalid version for library"},
      {TQuibMessage::TableTooWide, "031:Table too wide"},
      {TQuibMessage::ImageFormatNotSupported, "032:Image format or compression scheme not supported"},
      {TQuibMessage::CannotInvokeWhenActive, "033:Can't invoke this method when active"},
      {TQuibMessage::InvalidCell, "034:Invalid cell"},
      {TQuibMessage::InvalidColor, "035:Invalid color specification"},
      {TQuibMessage::SignatureExists, "036:Signature already exists"},
      {TQuibMessage::InvalidLink, "037:Invalid link definition"},
      {TQuibMessage::ObjectTooWide, "039:Object is too wide"},
      {TQuibMessage::InvalidName, "040:Invalid name"},
      {TQuibMessage::InvalidArgument, "041:Invalid \"%s\" argument for method \"%s\""},
      {TQuibMessage::InvalidPropertyValue, "042:Invalid property value"},
      {TQuibMessage::InvalidMethodCall, "043:Invalid method call"},
      {TQuibMessage::InvalidStyleParameter, "044:Invalid style parameter"},
      {TQuibMessage::InvalidWindowsCall, "045:Invalid Windows function call"},
      {TQuibMessage::LayerMaskOfItself, "046:Layer can't be used as mask for itself"},
      {TQuibMessage::LinkDestinationNotDefined, "047:Link destination name not defined"},
      {TQuibMessage::CircularChaining, "048:Circular chaining of objects"},
      {TQuibMessage::NotPutOnLayer, "050:This feature can be invoked only if current object is put on a layer"},
      {TQuibMessage::PdfVersionRequired, "051:Feature not available in selected PDF version: \"%s\".\r\nRequired version: %s"},
      {TQuibMessage::NotInPdfA, "052:Feature not available in PDF/A"},
      {TQuibMessage::NotTrueType, "053:This font is not TrueType"},
      {TQuibMessage::CannotSetLink, "054:Can't set a link on this object"},
      {TQuibMessage::CompressionError, "055:Error during compression"},
      {TQuibMessage::CannotChangeProperties, "056:Can't change object properties at this time"},
      {TQuibMessage::ObjectNotFound, "057:Object not found"},
      {TQuibMessage::LayerNotCompleted, "058:Layer not completed"},
      {TQuibMessage::CannotOpenDataSource, "059:Can't open data source"},
      {TQuibMessage::PathNotStarted, "060:Path not started"},
      {TQuibMessage::NoAlphaChannel, "061:This image contains no Alpha channel"},
      {TQuibMessage::FontNotSupported, "062:Font not supported"},
      {TQuibMessage::FontEmbeddingMandatory, "063:Font embedding is mandatory"},
      {TQuibMessage::CannotModifyWhenActive, "064:Can't modify property when active"},
      {TQuibMessage::CompatibilityIssue, "065:There is an ascending compatibility issue with \"%s\". Please refer to the Programmer's Manual."},
      {TQuibMessage::StyleNotFound, "066:Style not found"},
      {TQuibMessage::SameLineAppendForbidden, "067:Appending a new text on same line is forbidden when synchronizing channels."},
      {TQuibMessage::FileWriteError, "068:File write error, or disk full"},
      {TQuibMessage::SourceNotAssigned, "069:Object source not assigned"},
      {TQuibMessage::InvalidSource, "070:Invalid source"},
      {TQuibMessage::BadIdentifier, "071:Bad identifier"},
      {TQuibMessage::InvalidObjectPosition, "072:Invalid object position"},
      {TQuibMessage::InvalidBarcodeLength, "072:Invalid number of characters for specified bar code type"},
      {TQuibMessage::InvalidCompression, "073:Invalid compression scheme or parameter"},
      {TQuibMessage::InvalidDataFieldId, "074:Invalid data field ID"},
      {TQuibMessage::InvalidSelection, "075:Invalid selection"},
      {TQuibMessage::StandaloneBandRole, "076:Can't give a role to a standalone band"},
      {TQuibMessage::ContinuationColumnConflict, "077:Continuation col is not compatible with multiple objects in cell"},
      {TQuibMessage::TooManyGroupingCriteria, "078:Too many grouping criteria"},
      {TQuibMessage::CannotBindObject, "079:Can't bind object"},
      {TQuibMessage::NameExists, "080:Name already exists"},
      {TQuibMessage::CannotCreateObject, "081:Can't create object"},
      {TQuibMessage::BadInstallation, "082:Bad software installation"},
      {TQuibMessage::AnsiStringRequired, "083:Ansi string required"},
      {TQuibMessage::InvalidAddOnClass, "084:Invalid add-on class"},
      {TQuibMessage::DatabaseError, "085:Database error"},
      {TQuibMessage::ParagraphsNeedUnsynchronized, "086:Paragraph management methods require SynchronizeChannels to be set to FALSE before BeginDoc"},
      {TQuibMessage::AbnormalTermination, "100:Abnormal termination"},
      {TQuibMessage::InvalidFileExtension, "101:Invalid file name extension"},
      {TQuibMessage::BadPaperTray, "102:Bad paper tray"},
      {TQuibMessage::BadToolId, "103:Bad tool ID"},
      {TQuibMessage::CannotAccessPrinterDriver, "104:Can't access printer driver"},
      {TQuibMessage::CloseDisplayBeforeEndDoc, "106:Can't call CloseDisplay before EndDoc"},
      {TQuibMessage::DocumentEmpty, "107:Document is empty"},
      {TQuibMessage::FileCorrupted, "108:File corrupted"},
      {TQuibMessage::DisplayHostNotDefined, "109:Display Host not defined"},
      {TQuibMessage::EndEditWithoutBeginEdit, "110:EndEdit must be called after BeginEdit"},
      {TQuibMessage::NoPrinterInstalled, "111:No printer installed"},
      {TQuibMessage::NoDefaultPrinter, "112:No printer selected by default"},
      {TQuibMessage::NotARecordedDocument, "113:This is not a All Omnitrel document"},
      {TQuibMessage::CannotModifyWhenDisplaying, "114:Can't modify property when displaying"},
      {TQuibMessage::DuplicateTool, "115:Duplicate tool"},
      {TQuibMessage::ToolImageNotSquare, "116:Tool image must be square"},
      {TQuibMessage::ToolImageSizesDiffer, "117:All tool images must have the same size"},
      {TQuibMessage::ToolNotDefined, "118:Tool not defined"},
  };
  // Together with the duplicate check in the loop this makes the table complete: as many rows as
  // there are messages, and no message twice, leaves none out. A message added without a row here
  // stops the test at this point.
  ASSERT_EQ(std::size(expected), QuibMessageCount);
  std::set<TQuibMessage> seen;
  for (const auto& e : expected) {
    EXPECT_EQ(QuibMessageText(e.message), e.text);
    // The insertion reports false when the message was already listed. Without this check a row
    // copied twice could hide a missing one, since the total would still be right.
    EXPECT_TRUE(seen.insert(e.message).second);
  }
  // Both 072 texts are raised under the same code.
  EXPECT_EQ(EQuibError(TQuibMessage::InvalidObjectPosition).ErrorNo(), 72);
  // The digits are read as decimal in spite of the leading zero; read as octal, 072 would give 58.
  // As two messages share the number, code that must tell them apart cannot rely on ErrorNo alone.
  EXPECT_EQ(EQuibError(TQuibMessage::InvalidBarcodeLength).ErrorNo(), 72);
}

// Each row gives a kind, a text, three parameters and the exact result. A header is made only when
// the text starts with three digits and a colon: "023:File not found" gives "[Error#023]", a line
// break and the words, whereas "12", "1a3:x" and "404 Not Found" pass through without one.
TEST(ComposeErrorMessage, Cases) {
  const std::string p30(30, 'a');
  // One character over the limit, so the composer puts a line break before it, while the 30
  // characters above stay on the line of the text.
  const std::string p31(31, 'b');
  std::string accented30;  // 30 characters, 60 bytes
  // Each pass adds one accented letter, which takes two bytes in UTF-8. The row using this string
  // expects no line break, which holds only if the limit counts characters: a count of bytes would
  // see 60 and break the line.
  for (int i = 0; i < 30; ++i) accented30 += "\xC3\xA9";
  const struct {
    std::string_view kind, text;
    // The second parameter's limit includes its decoration. With 27 characters, the space and two
    // brackets bring it to 30 and it stays on the line; with 28 it comes to 31 and moves to a new
    // line, keeping its leading space. Without "%s" places the third parameter is not shown. With
    // them, a place that has no parameter left becomes empty, so four places and a, b, c give "a b
    // c ".
    std::string param1, param2, param3;
    std::string expected;
  } cases[] = {
      {"Error", "066:Style not found", "Title", "", "", "[Error#066]\r\nStyle not found: Title"},
      {"Error", "000:Internal error", "", "", "", "[Error#000]\r\nInternal error"},
      {"Warning", "058:Layer not completed", "", "", "", "[Warning#058]\r\nLayer not completed"},
      {"Error", "023:File not found", "a.pdf", "x", "", "[Error#023]\r\nFile not found: a.pdf [x]"},
      // An empty text stays empty whatever the parameters.
      {"Error", "", "p1", "p2", "p3", ""},
      // The first parameter decides whether any parameter is shown.
      {"Error", "016:Document not opened", "", "p2", "", "[Error#016]\r\nDocument not opened"},
      // Plain texts keep their words and take no header.
      {"Error", "Stream read error", "", "", "", "Stream read error"},
      {"Error", "Stream read error", "f.bin", "", "", "Stream read error: f.bin"},
      {"Error", "404 Not Found", "", "", "", "404 Not Found"},
      {"Error", "Bad: value", "", "", "", "Bad: value"},
      {"Error", "12", "x", "", "", "12: x"},
      {"Error", "1a3:x", "", "", "", "1a3:x"},
      {"Error", "023:", "", "", "", "[Error#023]\r\n"},
      // Long parameters go to their own line: 30 characters is not long.
      {"Error", "023:File not found", p30, "", "", "[Error#023]\r\nFile not found: " + p30},
      {"Error", "023:File not found", p31, "", "", "[Error#023]\r\nFile not found: \r\n" + p31},
      {"Error", "023:File not found", accented30, "", "", "[Error#023]\r\nFile not found: " + accented30},
      {"Error", "023:File not found", "f", std::string(27, 'c'), "",
       "[Error#023]\r\nFile not found: f [" + std::string(27, 'c') + "]"},
      {"Error", "023:File not found", "f", std::string(28, 'c'), "",
       "[Error#023]\r\nFile not found: f\r\n [" + std::string(28, 'c') + "]"},
      {"Error", "023:File not found", p31, std::string(28, 'c'), "",
       "[Error#023]\r\nFile not found: \r\n" + p31 + "\r\n [" + std::string(28, 'c') + "]"},
      // "%s" places take the parameters and nothing is appended.
      {"Error", QuibMessageText(TQuibMessage::InvalidArgument), "CertIndex", "CertificateParam", "",
       "[Error#041]\r\nInvalid \"CertIndex\" argument for method \"CertificateParam\""},
      {"Error", QuibMessageText(TQuibMessage::CompatibilityIssue), "Align", "left over", "unused",
       "[Error#065]\r\nThere is an ascending compatibility issue with \"Align\". Please refer to the "
       "Programmer's Manual."},
      {"Error", QuibMessageText(TQuibMessage::PdfVersionRequired), "Layers", "", "",
       "[Error#051]\r\nFeature not available in selected PDF version: \"Layers\".\r\nRequired version: "},
      {"Warning", QuibMessageText(TQuibMessage::DeprecatedProperty), "OldProp", "NewProp", "7",
       "[Warning#015]\r\nFrom version 4.0, the \"OldProp\" property, which was formerly PUBLISHED, is "
       "deprecated and declared as PUBLIC.\r\nThis property still works, but developers are encouraged "
       "to use new features: NewProp.\r\n\r\nIf you persist to use this property, you must now assign "
       "it programmatically in your source code.\r\nThe value \"7\" that was stored in the .DFM file "
       "will be ignored."},
      // A parameter's own "%s" is not filled again; "%%" is a percent sign.
      {"Error", "100%% of %s", "%s", "z", "", "100% of %s"},
      {"Error", "%s %s %s %s", "a", "b", "c", "a b c "},
  };
  for (const auto& c : cases) {
    // Several rows share one text, so the first parameter is printed as well to tell which row
    // failed.
    EXPECT_EQ(ComposeErrorMessage(c.kind, c.text, c.param1, c.param2, c.param3), c.expected)
        << c.text << " / " << c.param1;
  }
}

TEST(EQuibError, KeepsCodeTextAndTwoParameters) {
  // The third parameter is passed to show that it leaves no trace: the message checked below ends
  // with the second one in brackets.
  const EQuibError e("066:Style not found", "Title", "Body", "third");
  EXPECT_EQ(e.ErrorNo(), 66);
  // The number and its colon are taken off here, as ErrorNo already carries them.
  EXPECT_EQ(e.StdMsg(), "Style not found");
  EXPECT_EQ(e.Param1(), "Title");
  EXPECT_EQ(e.Param2(), "Body");
  EXPECT_EQ(e.Message(), "[Error#066]\r\nStyle not found: Title [Body]");
  // Handlers that know only std::exception see the same full text, header included.
  EXPECT_STREQ(e.what(), e.Message().c_str());

  const EQuibError internal(TQuibMessage::InternalError);
  EXPECT_EQ(internal.ErrorNo(), 0);
  // Unlike the 066 text above, this one keeps its prefix in StdMsg, although Message still turns
  // it into a header. The number 0 is also what a text without a code yields, so ErrorNo cannot
  // distinguish the two.
  EXPECT_EQ(internal.StdMsg(), "000:Internal error");
  EXPECT_EQ(internal.Message(), "[Error#000]\r\nInternal error");

  // Texts without a code, however short, are kept whole.
  for (const std::string_view text : {"404 Not Found", "12", "", "abc:def", "-12:x"}) {
    // Each text misses the prefix in its own way: no colon after the digits, too short, empty,
    // letters before the colon, and a sign where a digit must be. The last would pass if the first
    // three characters were merely converted to a number.
    const EQuibError plain(text);
    EXPECT_EQ(plain.ErrorNo(), 0) << text;
    EXPECT_EQ(plain.StdMsg(), text);
  }
  // The highest number in the table, and one without a leading zero.
  EXPECT_EQ(EQuibError("118:Tool not defined").ErrorNo(), 118);
}

TEST(EQuibError, RaiseThrowsTheComposedError) {
  try {
    RaiseQuibError(TQuibMessage::InvalidArgument, "CertIndex", "CertificateParam");
    // Reached only if the call returns; without it, a function that raised nothing would pass with
    // no check made.
    FAIL() << "no exception";
  } catch (const EQuibError& e) {
    EXPECT_EQ(e.ErrorNo(), 41);
    // The parameter stays available on its own even though the text has already used it up in a
    // "%s" place.
    EXPECT_EQ(e.Param2(), "CertificateParam");
    EXPECT_EQ(e.Message(),
              "[Error#041]\r\nInvalid \"CertIndex\" argument for method \"CertificateParam\"");
  }
  // The overload taking a bare text must throw the same type, so one handler catches both forms.
  EXPECT_THROW(RaiseQuibError("plain"), EQuibError);
}

TEST_F(QuibErrorReports, WarningIsShownAndWorkGoesOn) {
  ShowWarning(TQuibMessage::NotInPdfA, "Encryption");
  // Stops the test here if nothing was recorded, as the next line reads the first element.
  ASSERT_EQ(ui.Messages().size(), 1u);
  const platform::MessageRequest& shown = ui.Messages()[0];
  EXPECT_EQ(shown.Kind, platform::MessageKind::Warning);
  EXPECT_EQ(shown.Caption, "Dezozoro");
  EXPECT_EQ(shown.Text, "[Warning#052]\r\nFeature not available in PDF/A: Encryption");
  EXPECT_EQ(shown.Buttons, platform::MessageButtons::Ok);
  // A warning must not ask for an exit; the fixture's action would have thrown out of the call
  // above.
  EXPECT_TRUE(ui.ExitStatuses().empty());
}

TEST_F(QuibErrorReports, FatalErrorRestoresCursorShowsAndExits) {
  // Put up beforehand so that the later check means something: the cursor can be gone only because
  // FatalError took it down.
  ui.SetWaitCursor(true);
  try {
    FatalError(TQuibMessage::InvalidLibraryVersion, "QuibLib.so", "4.01");
    FAIL() << "FatalError returned";
  } catch (const ExitRequested& exit) {
    EXPECT_EQ(exit.status, FatalErrorExitStatus);
  }
  EXPECT_FALSE(ui.WaitCursorShown());
  ASSERT_EQ(ui.Messages().size(), 1u);
  EXPECT_EQ(ui.Messages()[0].Kind, platform::MessageKind::Error);
  EXPECT_EQ(ui.Messages()[0].Caption, "Dezozoro");
  // The header says "Fatal error" though the message kind is the ordinary Error: the wording comes
  // from the text alone.
  EXPECT_EQ(ui.Messages()[0].Text, "[Fatal error#030]\r\nInvalid version for library: QuibLib.so [4.01]");
  // The status is on record even though the action left by an exception, and it is there exactly
  // once.
  EXPECT_EQ(ui.ExitStatuses(), std::vector<int>{FatalErrorExitStatus});
}

// Stands apart from the fixture, whose throwing action would keep the process alive. GoogleTest
// runs suites whose names end in DeathTest before the others.
TEST(QuibErrorReportsDeathTest, FatalErrorEndsTheProcessNonZero) {
  const auto fatal = [](bool exitReturns) {
    // Messages are echoed to standard error because that is the output EXPECT_EXIT compares with
    // its pattern.
    platform::HeadlessUi ui("Dezozoro", &std::cerr);
    // Replaces the exit with an action that does nothing, to test what FatalError does when
    // control comes back to it. Otherwise the interface keeps its own way of exiting.
    if (exitReturns) ui.SetExitAction([](int) {});
    platform::ScopedUi installed(ui);
    FatalError(TQuibMessage::BadInstallation, "QuibLib.so");
  };
  // Runs in a child process, so the test program survives. The brackets are escaped because the
  // text is a regular expression, and a plain line feed follows the header: the carriage return of
  // the composed message does not appear in the echoed output.
  EXPECT_EXIT(fatal(false), ::testing::ExitedWithCode(FatalErrorExitStatus),
              "Dezozoro: \\[Fatal error#082\\]\nBad software installation: QuibLib.so");
  // Even an exit hook that returns does not let the caller continue.
  EXPECT_EXIT(fatal(true), ::testing::ExitedWithCode(FatalErrorExitStatus), "Fatal error#082");
}

}  // namespace
}  // namespace quib
