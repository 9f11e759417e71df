// The spreadsheet application (FreeXL) and the word processor (a headless
// office suite) a component starts.

#include "docengine/core/services/OfficeApplications.h"

#include <freexl.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <system_error>

#include "docengine/core/errors/QuibError.h"
#include "platform/system/Ini.h"
#include "platform/text/PercentEncoding.h"

namespace quib {
namespace {

// Tried in this order; the first one found is started.
constexpr std::array<std::string_view, 2> OfficeSuitePrograms = {"soffice", "libreoffice"};

std::string NumberText(double value) {
  std::array<char, 32> buffer{};
  // Gives the shortest text that reads back as the same value, with a point in every locale: 3.0
  // becomes "3", 0.1 becomes "0.1".
  const auto [end, error] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
  return error == std::errc{} ? std::string(buffer.data(), end) : std::string{};
}

// A folder as a file URL.
std::string FileUrl(const std::filesystem::path& folder) {
  return "file://" + platform::PercentEncoded(folder.string(), "/");
}

[[noreturn]] void RaiseCannotLaunchWordProcessor() {
  RaiseQuibError(TQuibMessage::CannotLaunch, WordProcessorName);
}

}  // namespace

// ---- Workbooks ------------------------------------------------------------------

TWorkbook::TWorkbook(std::string aFileName, const void* aHandle) : FFileName(std::move(aFileName)), FHandle(aHandle) {
  // The workbook takes over the handle, and its destructor closes it. If the sheet count cannot be
  // read, the workbook has no sheets.
  unsigned int count = 0;
  if (freexl_get_info(FHandle, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK) count = 0;
  for (unsigned int i = 0; i < count; ++i) {
    const char* name = nullptr;
    const bool named = freexl_get_worksheet_name(FHandle, static_cast<unsigned short>(i), &name) == FREEXL_OK;
    // A sheet whose name cannot be read still gets an entry, so positions in the list match the
    // library's sheet numbers.
    FSheetNames.emplace_back(named && name != nullptr ? name : "");
  }
  // Makes the first sheet's cells readable at once. Without sheets the call returns false, which
  // is accepted here.
  SelectSheet(0);
}

TWorkbook::~TWorkbook() { freexl_close(FHandle); }

int TWorkbook::SheetIndex(std::string_view aName) const {
  for (std::size_t i = 0; i < FSheetNames.size(); ++i) {
    if (platform::SameIniName(FSheetNames[i], aName)) return static_cast<int>(i);
  }
  return -1;
}

bool TWorkbook::SelectSheet(int aIndex) {
  if (aIndex < 0 || aIndex >= SheetCount()) return false;
  const auto sheet = static_cast<unsigned short>(aIndex);
  unsigned int rows = 0;
  unsigned short columns = 0;
  if (freexl_select_active_worksheet(FHandle, sheet) != FREEXL_OK ||
      freexl_worksheet_dimensions(FHandle, &rows, &columns) != FREEXL_OK) {
    return false;
  }
  FActiveSheet = aIndex;
  FRowCount = rows;
  FColumnCount = columns;
  return true;
}

TCellText TWorkbook::CellText(std::uint32_t aRow, std::uint32_t aColumn) const {
  // The bounds are those of the active sheet. They also keep the cast below lossless, as
  // SelectSheet takes the column count from an unsigned short.
  if (aRow >= FRowCount || aColumn >= FColumnCount) return {};
  FreeXL_CellValue cell{};
  if (freexl_get_cell_value(FHandle, aRow, static_cast<unsigned short>(aColumn), &cell) != FREEXL_OK) return {};
  switch (cell.type) {
    case FREEXL_CELL_INT:
      return std::to_string(cell.value.int_value);
    case FREEXL_CELL_DOUBLE:
      return NumberText(cell.value.double_value);
    // FreeXL hands over dates and times as text, so they share the branch of the strings.
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
      return cell.value.text_value != nullptr ? std::string(cell.value.text_value) : std::string{};
    default:
      return {};
  }
}

TWorkbook& TSpreadsheetApplication::OpenWorkbook(const std::string& aFileName) {
  const void* handle = nullptr;
  // On some damaged compound files the library answers that the open went
  // well and gives no workbook: that is a file it cannot read too. Whatever
  // it did give is freed.
  unsigned int sheets = 0;
  // The order matters: the handle is tested before it is used to ask for the sheet count, which
  // proves that the workbook can be read.
  if (freexl_open(aFileName.c_str(), &handle) != FREEXL_OK || handle == nullptr ||
      freexl_get_info(handle, FREEXL_BIFF_SHEET_COUNT, &sheets) != FREEXL_OK) {
    if (handle != nullptr) freexl_close(handle);
    RaiseQuibError(TQuibMessage::CannotOpenFile, aFileName);
  }
  // The list holds pointers, so the returned reference stays valid while further workbooks are
  // opened, until this one is closed.
  FWorkbooks.push_back(std::unique_ptr<TWorkbook>(new TWorkbook(aFileName, handle)));
  return *FWorkbooks.back();
}

void TSpreadsheetApplication::CloseWorkbook(const TWorkbook& aWorkbook) noexcept {
  // Compares addresses, so a workbook that is not listed changes nothing. A listed one is
  // destroyed here, which closes its handle and leaves the caller's reference dangling.
  std::erase_if(FWorkbooks, [&aWorkbook](const std::unique_ptr<TWorkbook>& book) { return book.get() == &aWorkbook; });
}

// ---- The word processor -------------------------------------------------------------

TWordProcessor::TWordProcessor(const std::filesystem::path& aTempDir) {
  for (const std::string_view name : OfficeSuitePrograms) {
    FProgram = platform::FindProgram(name);
    if (!FProgram.empty()) break;
  }
  if (FProgram.empty()) RaiseCannotLaunchWordProcessor();
  // mkdtemp overwrites the six X in place, so the pattern must be a writable string; afterwards it
  // holds the real folder name.
  std::string pattern = (aTempDir / "QuibOffice-XXXXXX").string();
  // The suite keeps its settings in a folder of its own; without one it
  // cannot start, and the reason is the folder, not the suite.
  if (::mkdtemp(pattern.data()) == nullptr) {
    // Copied first, since building the message may change errno.
    const std::string reason = std::strerror(errno);
    RaiseQuibError(TQuibMessage::CannotLaunch, WordProcessorName,
                   "no folder for its settings in " + aTempDir.string() + ": " + reason);
  }
  FProfileFolder = pattern;
  // The 11 characters skipped are "QuibOffice-". Folder QuibOffice-Ab12Cd in process 4321 gives
  // the pipe QuibOffice_4321_Ab12Cd, so two word processors of one process do not share a pipe.
  FPipeName = "QuibOffice_" + std::to_string(::getpid()) + "_" + FProfileFolder.filename().string().substr(11);
  // The profile folder of its own keeps this instance apart from an office suite the user has
  // open. The accept argument makes the suite listen on the named pipe for its clients.
  const std::string arguments[] = {
      FProgram,
      "--headless",
      "--invisible",
      "--nologo",
      "--norestore",
      "--nodefault",
      "--nolockcheck",
      "-env:UserInstallation=" + FileUrl(FProfileFolder),
      "--accept=pipe,name=" + FPipeName + ";urp;StarOffice.ComponentContext",
  };
  if (!FProcess.Start(arguments)) {
    // The destructor does not run when a constructor raises, so the settings folder has to be
    // removed here.
    Quit();
    RaiseCannotLaunchWordProcessor();
  }
}

void TWordProcessor::Quit() noexcept {
  // The process is stopped before its settings folder is removed, as it may still write there.
  // Clearing the path lets a second call skip the removal, and file errors are ignored because
  // this function must not raise.
  FProcess.Stop();
  if (!FProfileFolder.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(FProfileFolder, ignored);
    FProfileFolder.clear();
  }
}

}  // namespace quib
