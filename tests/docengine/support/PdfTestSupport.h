#pragma once
// Shared set-up of the PDF writer tests: a component whose canvas is the
// PDF canvas, measuring in points on pages of 600 by 800, a folder of its
// own for the files, and the PDF tools that check what the tests write
// (qpdf, pdfinfo, pdftoppm, mutool); poppler's tools fail a test that
// hands them a file with a syntax error.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/pdf/PdfCanvas.h"
#include "platform/ui/HeadlessUi.h"
#include "platform/system/Locale.h"
#include "tests/docengine/support/TestFolder.h"
#include "tests/docengine/support/QuibSettingsFixture.h"
#include "tests/platform/support/ToolRun.h"

namespace quib::testing {

namespace fs = std::filesystem;

// 5 January 2024, 09:07:03.
inline constexpr TDateTime FixedTime = 45296.0 + (9 * 3600 + 7 * 60 + 3) / 86400.0;
inline constexpr std::string_view FixedIdentifier = "0123456789abcdef";

class PdfQuib : public TestQuib {
 public:
  PdfQuib() {
    SetCanvas(std::make_unique<TPdfCanvas>(*this));
    SetLengthUnit(TLengthUnit::luPoint);
    SetPageWidth(600);
    SetPageHeight(800);
  }
  TPdfCanvas& Pdf() { return static_cast<TPdfCanvas&>(Canvas()); }
  void SetFixedIdentity() { Pdf().SetFixedIdentity(TPdfFixedIdentity{FixedTime, std::string(FixedIdentifier)}); }
};

using platform::testing::Quoted;
using platform::testing::ToolResult;

// The poppler tools the tests read files with. They report what they find
// wrong in a file on their error output ("Syntax Error (120): ...") and go
// on, so that a file they mend as they read passes unseen.
inline constexpr std::array<std::string_view, 13> PopplerTools = {
    "pdfattach", "pdfdetach", "pdffonts", "pdfimages", "pdfinfo", "pdfseparate", "pdfsig",
    "pdftocairo", "pdftohtml", "pdftoppm", "pdftops", "pdftotext", "pdfunite"};

// Whether the command runs one of the poppler tools.
inline bool RunsPoppler(std::string_view aCommand) {
  for (const std::string_view tool : PopplerTools) {
    for (std::size_t at = aCommand.find(tool); at != std::string_view::npos; at = aCommand.find(tool, at + 1)) {
      const bool starts = at == 0 || aCommand[at - 1] == ' ' || aCommand[at - 1] == '(' || aCommand[at - 1] == '/';
      const std::size_t end = at + tool.size();
      if (starts && (end == aCommand.size() || aCommand[end] == ' ')) return true;
    }
  }
  return false;
}

// Poppler read the file without a syntax error or warning.
inline void ExpectNoPopplerSyntaxError(std::string_view aMessages, std::string_view aCommand) {
  EXPECT_EQ(aMessages.find("Syntax Error"), std::string_view::npos) << aCommand << "\n" << aMessages;
  EXPECT_EQ(aMessages.find("Syntax Warning"), std::string_view::npos) << aCommand << "\n" << aMessages;
}

// Runs a command as platform::testing::RunTool does; a poppler tool that
// finds a syntax error in the file fails the test.
inline ToolResult RunTool(const std::string& aCommand) {
  ToolResult result = platform::testing::RunTool(aCommand);
  if (RunsPoppler(aCommand)) ExpectNoPopplerSyntaxError(result.Output, aCommand);
  return result;
}

// The references of a file that name no object it holds, or one that is
// only null (a number reserved and never written), as qpdf's JSON gives
// them: "12 0 R" for the object, its references as strings of that form.
inline std::vector<std::string> UnwrittenReferences(const fs::path& path) {
  const ToolResult json = RunTool("qpdf --json=2 --json-stream-data=none " + Quoted(path));
  const std::string& text = json.Output;
  std::set<std::string> written;
  std::set<std::string> referenced;
  const auto isReference = [](std::string_view s) {
    std::size_t at = 0;
    for (int part = 0; part < 2; ++part) {
      const std::size_t digits = at;
      while (at < s.size() && s[at] >= '0' && s[at] <= '9') ++at;
      if (at == digits || at >= s.size() || s[at] != ' ') return false;
      ++at;
    }
    return s.substr(at) == "R";
  };
  for (std::size_t at = text.find('"'); at != std::string::npos; at = text.find('"', at)) {
    std::size_t end = at + 1;
    while (end < text.size() && text[end] != '"') end += text[end] == '\\' ? 2 : 1;
    const std::string_view literal(text.data() + at + 1, std::min(end, text.size()) - at - 1);
    if (literal.starts_with("obj:")) {
      // An object written as null stands for none.
      const std::size_t value = text.find_first_not_of(" \n:{", end + 1);
      if (value == std::string::npos || text.compare(value, 14, "\"value\": null") != 0) {
        written.emplace(literal.substr(4));
      }
    } else if (isReference(literal)) {
      referenced.emplace(literal);
    }
    at = end + 1;
  }
  std::vector<std::string> unwritten;
  for (const std::string& reference : referenced) {
    if (!written.contains(reference)) unwritten.push_back(reference);
  }
  return unwritten;
}

// The file passes qpdf's structural check, every reference names an object
// written, both renderers draw its first page (into files in `scratch`),
// and pdfinfo reads it; pdfinfo's report.
inline std::string ExpectValidPdfFile(const fs::path& path, const fs::path& scratch) {
  const ToolResult check = RunTool("qpdf --check " + Quoted(path));
  EXPECT_EQ(check.Status, 0) << check.Output;
  EXPECT_NE(check.Output.find("No syntax or stream encoding errors found"), std::string::npos) << check.Output;
  EXPECT_EQ(UnwrittenReferences(path), std::vector<std::string>{});
  const ToolResult poppler = RunTool("pdftoppm -r 20 -f 1 -l 1 -png " + Quoted(path) + " " + Quoted(scratch / "page"));
  EXPECT_EQ(poppler.Status, 0) << poppler.Output;
  EXPECT_TRUE(poppler.Output.empty()) << poppler.Output;
  ToolResult mupdf = RunTool("mutool draw -q -r 20 -o " + Quoted(scratch / "mu.png") + " " + Quoted(path) + " 1");
  EXPECT_EQ(mupdf.Status, 0) << mupdf.Output;
  // This build of mutool says so whatever it draws.
  const std::string noIcc = "warning: ICC support is not available\n";
  if (mupdf.Output.starts_with(noIcc)) mupdf.Output.erase(0, noIcc.size());
  EXPECT_TRUE(mupdf.Output.empty()) << mupdf.Output;
  const ToolResult info = RunTool("pdfinfo " + Quoted(path));
  EXPECT_EQ(info.Status, 0) << info.Output;
  return info.Output;
}

class PdfTest : public ::testing::Test {
 protected:
  PdfTest() {
    quib.SetFileName(File().string());
    savedLibraryPath_ = QuibEnvironment().LibraryPath;
    QuibEnvironment().LibraryPath = QUIB_TEST_INSTALLED_DIR;
  }
  ~PdfTest() override { QuibEnvironment().LibraryPath = savedLibraryPath_; }

  TPdfCanvas& Pdf() { return quib.Pdf(); }
  fs::path File() const { return folder_.Path() / "out.pdf"; }
  const fs::path& Dir() const { return folder_.Path(); }

  // A document of `pages` empty pages, written into a string.
  std::string ProduceToStream(int pages = 1) {
    std::ostringstream out;
    quib.SetOutStream(&out);
    Produce(pages);
    quib.SetOutStream(nullptr);
    return out.str();
  }
  void Produce(int pages) {
    quib.BeginDoc();
    for (int i = 1; i < pages; ++i) quib.NewPage();
    quib.EndDoc();
  }
  // Writes the bytes as a file of the test's folder, for the tools.
  fs::path Save(const std::string& bytes, const std::string& name = "saved.pdf") const {
    const fs::path path = folder_.Path() / name;
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }
  static std::string FileBytes(const fs::path& path) { return TestFolder::ReadBytes(path); }
  // Every file in the test's folder, temporary ones included.
  std::vector<std::string> Files() const { return folder_.FileNames(); }

  // The file passes qpdf's structural check, both renderers draw its first
  // page, and pdfinfo reads it; pdfinfo's report.
  std::string ExpectValidPdf(const fs::path& path) { return ExpectValidPdfFile(path, folder_.Path()); }

  platform::ScopedLocale locale{LocaleWithPaper(9)};
  platform::HeadlessUi ui{"Dezozoro"};
  platform::ScopedUi installed{ui};
  TestFolder folder_{"dz-pdf"};
  std::string savedLibraryPath_;
  PdfQuib quib;
};

// A document written into `out`: Open begins it on its first page, Close
// ends it and gives its bytes.
class PdfStreamTest : public PdfTest {
 protected:
  void Open() {
    quib.SetOutStream(&out);
    quib.BeginDoc();
  }
  std::string Close() {
    quib.EndDoc();
    quib.SetOutStream(nullptr);
    return out.str();
  }

  std::ostringstream out;
};

// The value pdfinfo reports for a key ("Producer"), without the padding.
inline std::string InfoField(const std::string& info, std::string_view key) {
  const std::string label = "\n" + std::string(key) + ":";
  const std::size_t at = ("\n" + info).find(label);
  if (at == std::string::npos) return "(none)";
  const std::size_t start = info.find_first_not_of(' ', at + label.size() - 1);
  const std::size_t end = info.find('\n', at);
  return start == std::string::npos || start >= end ? std::string{} : info.substr(start, end - start);
}

// The lines of a text that ends each with a line feed.
inline std::vector<std::string> Lines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    const std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) {
      lines.emplace_back(text.substr(start));
      break;
    }
    lines.emplace_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The text of object n ("n 0 obj" up to its "endobj"); empty when absent.
inline std::string ObjectText(std::string_view file, int n) {
  const std::string header = "\n" + std::to_string(n) + " 0 obj\n";
  const std::size_t start = file.find(header);
  if (start == std::string_view::npos) return {};
  const std::size_t end = file.find("endobj\n", start);
  return std::string(file.substr(start + 1, end + 7 - start - 1));
}

}  // namespace quib::testing
