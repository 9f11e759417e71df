// The component's services around the finished file and its sources:
// e-mail through a stand-in sendmail, printing through a registry
// stand-in's command, downloads from a loopback HTTP server, and the office
// programs it starts.

#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "docengine/core/services/OfficeApplications.h"
#include "docengine/core/services/PrintCommand.h"
#include "platform/system/Mail.h"
#include "platform/system/Registry.h"
#include "platform/system/UrlDownload.h"
#include "tests/docengine/core/document/LifecycleTestSupport.h"
#include "tests/docengine/support/LoopbackHttpServer.h"
#include "tests/docengine/core/services/MailTestSupport.h"
#include "tests/docengine/content/tables/TinyWorkbook.h"
#include "tests/platform/support/FileWaits.h"

namespace quib::testing {
namespace {

using platform::RegistryRoot;

// The file's text once it is there; nullopt when it never came.
std::optional<std::string> WaitForFile(const fs::path& file) { return platform::testing::WaitForWholeFile(file); }

// Expected text of a recorded argument list: each argument is followed by a line feed, the last
// one too, so {"-oi", "--"} becomes "-oi\n--\n". A missing, extra or split argument therefore
// changes the text.
std::string Lines(std::initializer_list<std::string> lines) {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

// Points the component's temporary folder at the test's own folder, so downloads and profile
// folders appear among the files a test can list and check.
class ServicesFilesTest : public LifecycleTest {
 protected:
  ServicesFilesTest() { quib.SetTempDir(Dir().string()); }
};

// ---- E-mail -----------------------------------------------------------------------------

TEST_F(ServicesFilesTest, TheFinishedFileIsMailedWithItsBytesAsTheAttachment) {
  // When the program runs it leaves its arguments in sendmail.args and what it read in
  // sendmail.input, both beside it.
  const fs::path sendmail = WriteRecordingProgram(Dir(), "sendmail");
  // The composer path names no file, so this test passes only if sending without the dialog never
  // needs the composer.
  platform::SystemMail mail(sendmail.string(), (Dir() / "no-composer").string());
  // Declared after the mail object it is given, so it is destroyed first, while that object still
  // exists.
  platform::ScopedMail installed(mail);
  quib.SetTitle("Absorber report");
  Produce(2);

  // The semicolon inside the quotes belongs to the name, and the one at the end adds no empty
  // recipient, so two addresses come out. The subject is left empty, and the document's title
  // takes its place in the header checked below.
  EXPECT_TRUE(quib.EmailDoc(R"(ann@example.org; "Bob; Jr" <bob@example.org>;)", "", "See the report.", false));
  // "-oi" keeps a line holding a single dot from ending the message, and "--" ends the options, so
  // an address beginning with a dash could not be taken for one.
  EXPECT_EQ(TestFolder::ReadBytes(Dir() / "sendmail.args"),
            Lines({"-oi", "--", "ann@example.org", R"("Bob; Jr" <bob@example.org>)"}));
  const std::string message = TestFolder::ReadBytes(Dir() / "sendmail.input");
  EXPECT_NE(message.find("Subject: Absorber report\n"), std::string::npos);
  EXPECT_NE(message.find("Content-Disposition: attachment; filename=\"out.pdf\"\n"), std::string::npos);
  EXPECT_EQ(MimePart(message, "Content-Type: application/pdf"), Output());
  EXPECT_EQ(MimePart(message, "Content-Type: text/plain"), "See the report.");
}

// The last argument of EmailDoc picks the route: true hands subject, body and the file's path to
// the composer as arguments, and here the sendmail path names no file.
TEST_F(ServicesFilesTest, WithTheDialogTheComposerGetsTheMessage) {
  const fs::path composer = WriteRecordingProgram(Dir(), "composer");
  platform::SystemMail mail((Dir() / "no-sendmail").string(), composer.string());
  platform::ScopedMail installed(mail);
  Produce(1);
  EXPECT_TRUE(quib.EmailDoc("ann@example.org", "Report", "Hello", true));
  EXPECT_EQ(TestFolder::ReadBytes(Dir() / "composer.args"),
            Lines({"--utf8", "--subject", "Report", "--body", "Hello", "--attach", File().string(),
                   "ann@example.org"}));
}

// The steps build on each other: no document yet gives 24, a refusing program 17, and a finished
// file that has since been deleted 23. After that the mail object is replaced to tell a cancelled
// dialog from a failure.
TEST_F(ServicesFilesTest, MailFailuresAndACancelledDialog) {
  // A sendmail that refuses the message.
  const fs::path refusing = Dir() / "refusing";
  // The script reads all of its input before it fails, so the sender sees the exit code and not a
  // broken pipe. The temporary stream closes at the end of the statement, so the script is
  // complete before it is run.
  std::ofstream(refusing) << "#!/bin/sh\ncat > /dev/null\nexit 75\n";
  fs::permissions(refusing, fs::perms::owner_all);
  platform::SystemMail mail(refusing.string(), refusing.string());
  platform::ScopedMail installed(mail);

  EXPECT_EQ(RaisedError([&] { quib.EmailDoc("a@b.org", "", "", false); })->ErrorNo(), 24);
  Produce(1);
  EXPECT_EQ(RaisedError([&] { quib.EmailDoc("a@b.org", "", "", false); })->ErrorNo(), 17);
  // A line break in the subject would add header lines: refused.
  EXPECT_EQ(RaisedError([&] { quib.EmailDoc("a@b.org", "Hi\nBcc: c@d.org", "", false); })->ErrorNo(), 17);
  // The component still knows its finished document, but the file is gone. The error names that
  // path in its first parameter.
  fs::remove(File());
  const auto missing = RaisedError([&] { quib.EmailDoc("a@b.org", "", "", false); });
  EXPECT_EQ(missing->ErrorNo(), 23);
  EXPECT_EQ(missing->Param1(), File().string());

  // Answers each message with Cancelled, whatever its content, so no program is involved.
  class CancellingMail final : public platform::Mail {
   public:
    platform::MailResult Send(const platform::MailMessage&, bool) override { return platform::MailResult::Cancelled; }
  } cancelling;
  // Installed on top of the refusing mail object; the two scopes end in reverse order.
  platform::ScopedMail cancelled(cancelling);
  // The file was removed above, so a new one is needed before the mail object is reached at all.
  Produce(1);
  // A cancelled dialog is an ordinary false result and raises nothing.
  EXPECT_FALSE(quib.EmailDoc("a@b.org", "", "", true));

  // With a stream as the destination there is no file to attach. The cancelling mail object is
  // still installed and would have given false, so error 10 shows that the check comes before
  // sending.
  std::ostringstream stream;
  quib.SetOutStream(&stream);
  EXPECT_EQ(RaisedError([&] { quib.EmailDoc("a@b.org", "", "", true); })->ErrorNo(), 10);
}

// ---- Printing ---------------------------------------------------------------------------

class PrintTest : public ServicesFilesTest {
 protected:
  // Builds the two-step lookup: the default value of ".pdf" names the class TestPdf, and the
  // default value of that class's command key holds the command line. For the verb "Open" that key
  // is TestPdf\shell\Open\command.
  platform::Registry RegistryWith(std::string_view verb, std::string_view command) {
    platform::Registry registry;
    registry.SetString(RegistryRoot::ClassesRoot, ".pdf", platform::DefaultValueName, "TestPdf");
    registry.SetString(RegistryRoot::ClassesRoot, "TestPdf\\shell\\" + std::string(verb) + "\\command",
                       platform::DefaultValueName, command);
    return registry;
  }
  // Initialised after the base classes, so the test folder behind Dir() already exists. The
  // program notes its arguments in reader.args.
  fs::path printer_ = WriteRecordingProgram(Dir(), "reader");
};

// With no Print or PrintTo command registered, the Open command is extended with switches: "/t",
// the file and the printer when a printer is named, and "/p /h" with the file when none is.
TEST_F(PrintTest, AnOpenCommandAloneIsGivenThePrintToSwitchesAndThePrinter) {
  const platform::Registry registry = RegistryWith("Open", "\"" + printer_.string() + "\" \"%1\"");
  platform::ScopedRegistry installed(registry);
  Produce(1);
  // The printer name carries a semicolon and spaces, which a shell would split. It has to arrive
  // as one unchanged argument.
  quib.PrintDoc("Office Printer; rm -rf ~");
  // Waits for the record instead of reading it at once, so the test does not depend on the reader
  // having finished when PrintDoc returns.
  EXPECT_EQ(WaitForFile(Dir() / "reader.args"), Lines({"/t", File().string(), "Office Printer; rm -rf ~"}));
  // Without this the wait below could be met by the record of the first run.
  fs::remove(Dir() / "reader.args");
  quib.Print();
  EXPECT_EQ(WaitForFile(Dir() / "reader.args"), Lines({"/p", "/h", File().string()}));
}

TEST_F(PrintTest, PrintCommandsTakePlaceholdersWithinArgumentsAndNothingMore) {
  // The name holds a placeholder, spaces and quotes. Text put in for %1 must not be searched for
  // placeholders again or split at its own spaces.
  const std::string fileName = "/tmp/odd %2 \"name\".pdf";
  const auto command = [&](std::string_view verb, std::string_view text, std::string_view printerName) {
    return PdfPrintCommand(RegistryWith(verb, text), fileName, printerName);
  };
  // Quotes group but do not separate, so -P"%2" becomes the single argument "-PHP 4". "%3" has no
  // value, and its argument is dropped instead of being passed empty.
  EXPECT_EQ(command("PrintTo", R"(lpr -P"%2" "%1" "%3")", "HP 4"),
            (std::vector<std::string>{"lpr", "-PHP 4", fileName}));
  // An unquoted %1 still stays within its argument although the name has spaces. The printer name
  // is empty, so the argument made of "%2" alone disappears.
  EXPECT_EQ(command("Print", R"(reader --print=%1 "%2")", ""), (std::vector<std::string>{"reader", "--print=" + fileName}));
  // The installation's own commands go through the spooler.
  EXPECT_EQ(PdfPrintCommand(platform::DefaultRegistry(), fileName, "HP 4"),
            (std::vector<std::string>{"lp", "-d", "HP 4", "--", fileName}));
  // Without a printer name the "-d" goes together with its value; left alone it would take "--" as
  // the printer.
  EXPECT_EQ(PdfPrintCommand(platform::DefaultRegistry(), fileName, ""),
            (std::vector<std::string>{"lp", "--", fileName}));
}

// Three causes are kept apart: 23 when there is no finished file, 1 when no command is registered,
// and 11 when the registered program cannot be started.
TEST_F(PrintTest, WithoutACommandForPdfFilesNothingPrints) {
  const platform::Registry empty;
  platform::ScopedRegistry installed(empty);
  // File and command are both missing here, and the missing file is reported first.
  EXPECT_EQ(RaisedError([&] { quib.Print(); })->ErrorNo(), 23);
  Produce(1);
  EXPECT_EQ(RaisedError([&] { quib.Print(); })->ErrorNo(), 1);
  // The class and the Print command are found this time, so the failure comes from starting the
  // program. The error names the program alone, without its arguments.
  const platform::Registry noProgram = RegistryWith("Print", (Dir() / "no-such-reader").string() + " \"%1\"");
  platform::ScopedRegistry second(noProgram);
  const auto error = RaisedError([&] { quib.Print(); });
  EXPECT_EQ(error->ErrorNo(), 11);
  EXPECT_EQ(error->Param1(), (Dir() / "no-such-reader").string());
}

// ---- Downloads --------------------------------------------------------------------------

class DownloadTest : public ServicesFilesTest {
 protected:
  using Server = LoopbackHttpServer;
  // Each address stands for one way a transfer can go. The picture's length of 19 is given
  // explicitly because its bytes contain a zero, at which a plain literal would end.
  Server server{{
      {"/photos/cat.jpg", {Server::Answer::Content, std::string("\xFF\xD8\xFF\xE0 a cat\0 picture", 19)}},
      {"/empty.txt", {Server::Answer::Content, ""}},
      {"/silent.jpg", {Server::Answer::Silence, ""}},
      {"/cut.jpg", {Server::Answer::CutShort, "part of it"}},
  }};
  // Limits in force during each test, so the address that never answers ends in an error instead
  // of holding up the run.
  platform::ScopedDownloadTimeouts timeouts{{std::chrono::seconds(5), std::chrono::seconds(1)}};
};

// The extension comes from the path of the address alone. In "cat.jpg?size=2&v=1.5" the last dot
// lies in the query, yet the file ends in ".jpg".
TEST_F(DownloadTest, DownloadsTakeTheNextFreeNumberAndTheAddressExtension) {
  ASSERT_TRUE(server.Running());
  const std::string first = quib.DownloadUrl(server.Url("/photos/cat.jpg?size=2&v=1.5"));
  EXPECT_EQ(first, (Dir() / "Download1.jpg").string());
  EXPECT_EQ(TestFolder::ReadBytes(first), std::string("\xFF\xD8\xFF\xE0 a cat\0 picture", 19));
  const std::string second = quib.DownloadUrl(server.Url("/photos/cat.jpg"));
  EXPECT_EQ(second, (Dir() / "Download2.jpg").string());
  // A name taken by anything, even a link to nowhere, is passed over.
  fs::create_symlink(Dir() / "nowhere", Dir() / "Download3.jpg");
  // Number 3 is taken by the dangling link, so the file becomes Download4. A check that followed
  // links would find nothing there and choose the name. The fragment "#top" does not reach the
  // extension either.
  EXPECT_EQ(quib.DownloadUrl(server.Url("/photos/cat.jpg#top")), (Dir() / "Download4.jpg").string());
  // The downloads are registered as temporary files in the order they were made; the link, which
  // the component did not make, is not among them.
  EXPECT_EQ(quib.TempFiles().Names(), (std::vector<std::string>{first, second, (Dir() / "Download4.jpg").string()}));
}

// Error 23 carries the address and covers an unknown page, an empty answer and schemes that are
// not accepted. Error 45 carries the name of the step that failed: opening for the silent server,
// reading for the answer cut short.
TEST_F(DownloadTest, FailedDownloadsRaiseAndLeaveNoFile) {
  ASSERT_TRUE(server.Running());
  struct Case {
    std::string address;
    int error;
    std::string param;
  };
  const Case cases[] = {
      {server.Url("/missing.jpg"), 23, server.Url("/missing.jpg")},
      {server.Url("/empty.txt"), 23, server.Url("/empty.txt")},
      {server.Url("/cut.jpg"), 45, "InternetReadFile"},
      {server.Url("/silent.jpg"), 45, "InternetOpenURL"},
      {"file:///etc/passwd", 23, "file:///etc/passwd"},
      {"ftps-like://x/a.jpg", 23, "ftps-like://x/a.jpg"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    const auto error = RaisedError([&] { quib.DownloadUrl(c.address); });
    // Stops before the empty result would be dereferenced below.
    ASSERT_TRUE(error);
    EXPECT_EQ(error->ErrorNo(), c.error);
    EXPECT_EQ(error->Param1(), c.param);
  }
  EXPECT_TRUE(quib.TempFiles().Names().empty());
  // A search from the end limited to position 0 is a prefix test, so npos means the name does not
  // begin with "Download". The partial content of /cut.jpg must be gone as well.
  for (const std::string& name : Files()) EXPECT_EQ(name.rfind("Download", 0), std::string::npos) << name;
}

TEST_F(DownloadTest, DownloadsGoWithTheComponent) {
  std::string name;
  {
    // A component of its own, because the fixture's lives until the test is over and its
    // destruction could not be observed here.
    LifecycleQuib component;
    component.SetTempDir(Dir().string());
    name = component.DownloadUrl(server.Url("/photos/cat.jpg"));
    EXPECT_TRUE(fs::exists(name));
  }
  EXPECT_FALSE(fs::exists(name));
}

// ---- Office programs ----------------------------------------------------------------------

// The search path for the programs the component looks for, for one test.
class ScopedSearchPath {
 public:
  // Copies the old value before setting the new one, since setenv may invalidate the pointer
  // getenv returned. PATH belongs to the whole process, so programs started meanwhile inherit the
  // replacement.
  explicit ScopedSearchPath(const fs::path& folder) {
    if (const char* path = std::getenv("PATH")) previous_ = path;
    ::setenv("PATH", folder.c_str(), 1);
  }
  // Restores exactly what was found: an unset PATH is unset again and does not become an empty
  // one.
  ~ScopedSearchPath() {
    if (previous_) {
      ::setenv("PATH", previous_->c_str(), 1);
    } else {
      ::unsetenv("PATH");
    }
  }
  // A copy would restore PATH a second time, possibly over a later change.
  ScopedSearchPath(const ScopedSearchPath&) = delete;
  ScopedSearchPath& operator=(const ScopedSearchPath&) = delete;

 private:
  std::optional<std::string> previous_;
};

// The search path is a single empty folder, so no suite can be found even on a machine that has
// one installed.
TEST_F(ServicesFilesTest, WithoutAnOfficeSuiteTheWordProcessorCannotBeLaunched) {
  fs::create_directories(Dir() / "bin");
  ScopedSearchPath path(Dir() / "bin");
  const auto error = RaisedError([&] { quib.StartWord(); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 11);
  EXPECT_EQ(error->Param1(), "MS-Word");
  // Nothing is left of the attempt.
  EXPECT_EQ(Files(), std::vector<std::string>{"bin"});
}

// Follows the started program through its whole life: the same object on a second call, its
// arguments and process number while it runs, and no profile folder or process once the component
// is gone. The script ends in exec, which keeps the process number, so the noted number is that of
// the waiting program.
TEST_F(ServicesFilesTest, TheWordProcessorRunsHeadlessUntilTheComponentGoes) {
  fs::create_directories(Dir() / "bin");
  // Stands for the suite: notes its arguments and its process, then waits.
  WriteRecordingProgram(Dir() / "bin", "soffice",
                        platform::testing::WriteWholeFileCommand("echo $$", "\"$out.pid\"") + "exec sleep 600\n");
  ScopedSearchPath path(Dir() / "bin");
  // Profile and process number are kept outside the block because they are checked after the
  // component's destruction.
  fs::path profile;
  pid_t pid = 0;
  {
    LifecycleQuib component;
    component.SetTempDir(Dir().string());
    TWordProcessor& word = component.StartWord();
    EXPECT_EQ(&component.StartWord(), &word);
    profile = word.ProfileFolder();
    EXPECT_TRUE(fs::is_directory(profile));
    const auto arguments = WaitForFile(Dir() / "bin" / "soffice.args");
    ASSERT_TRUE(arguments);
    // The suite gets a profile folder of its own as a file URL, and the pipe name under which it
    // is to accept connections. Both come from the running object, as they are not fixed.
    EXPECT_EQ(*arguments, Lines({"--headless", "--invisible", "--nologo", "--norestore", "--nodefault",
                                 "--nolockcheck", "-env:UserInstallation=file://" + profile.string(),
                                 "--accept=pipe,name=" + word.PipeName() + ";urp;StarOffice.ComponentContext"}));
    const auto pidLine = WaitForFile(Dir() / "bin" / "soffice.pid");
    ASSERT_TRUE(pidLine);
    pid = std::stoi(*pidLine);
    EXPECT_TRUE(word.Running());
  }
  EXPECT_FALSE(fs::exists(profile));
  // Signal 0 delivers nothing and only asks whether the process exists. An ended child that nobody
  // waited for would still count, so ESRCH also requires that it was collected.
  EXPECT_EQ(::kill(pid, 0), -1);
  EXPECT_EQ(errno, ESRCH);
}

// Sheets, rows and columns count from zero. Row count, column count and cell text refer to the
// active sheet, so the same calls give other results after SelectSheet.
TEST_F(ServicesFilesTest, TheSpreadsheetApplicationReadsTheWorksheetsOfAWorkbook) {
  const fs::path file = Dir() / "absorbers.xls";
  TinyWorkbookWriter::Write(file, {{"Bands", {{std::string("Hz"), std::string("alpha")},
                                              {125.0, 0.25},
                                              {250.0, 0.675}}},
                                   {"Notes", {{std::string("Mineral wool"), 40.0}}}});
  TSpreadsheetApplication& excel = quib.StartExcel();
  TWorkbook& workbook = excel.OpenWorkbook(file.string());
  ASSERT_EQ(workbook.SheetCount(), 2);
  EXPECT_EQ(workbook.SheetName(1), "Notes");
  EXPECT_EQ(workbook.ActiveSheet(), 0);
  EXPECT_EQ(workbook.RowCount(), 3u);
  EXPECT_EQ(workbook.ColumnCount(), 2u);
  EXPECT_EQ(workbook.CellText(0, 1), "alpha");
  // Numbers come back as short text: 250.0 has no decimal part left, and 0.675 has no trailing
  // digits.
  EXPECT_EQ(workbook.CellText(2, 0), "250");
  EXPECT_EQ(workbook.CellText(2, 1), "0.675");
  // Row 3 lies just past the last of three rows; it reads as empty text and raises nothing.
  EXPECT_EQ(workbook.CellText(3, 0), "");
  // The sheet is called "Notes", so the lookup by name ignores case.
  EXPECT_TRUE(workbook.SelectSheet(workbook.SheetIndex("NOTES")));
  EXPECT_EQ(workbook.RowCount(), 1u);
  EXPECT_EQ(workbook.CellText(0, 0), "Mineral wool");
  // The valid indexes are 0 and 1. A refused selection leaves the active sheet as it was.
  EXPECT_FALSE(workbook.SelectSheet(2));
  EXPECT_EQ(workbook.ActiveSheet(), 1);
  EXPECT_EQ(workbook.SheetIndex("Missing"), -1);
  EXPECT_EQ(excel.WorkbookCount(), 1u);
}

TEST_F(ServicesFilesTest, TheSpreadsheetApplicationIsStartedOnceAndOpensOnlyWorkbooks) {
  TSpreadsheetApplication& excel = quib.StartExcel();
  EXPECT_EQ(&quib.StartExcel(), &excel);
  // Tab-separated text under a workbook's extension: the content decides, not the name. The
  // refused file must not be counted as an open workbook.
  std::ofstream(Dir() / "table.xls") << "name\tvalue\n";
  const auto error = RaisedError([&] { excel.OpenWorkbook((Dir() / "table.xls").string()); });
  ASSERT_TRUE(error);
  EXPECT_EQ(error->ErrorNo(), 12);
  EXPECT_EQ(error->Param1(), (Dir() / "table.xls").string());
  EXPECT_EQ(excel.WorkbookCount(), 0u);
}

}  // namespace
}  // namespace quib::testing
