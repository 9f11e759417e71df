#pragma once
// The office programs a component starts for the sources that need them
// and keeps for its lifetime: the spreadsheet application, which opens
// ".xls" workbooks read-only (FreeXL), and the word processor, an office
// suite running headless and invisible (LibreOffice), that turns word
// processor documents into pages.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/Shell.h"

namespace quib {

// The names failures to start them give ("011:Can't launch").
inline constexpr std::string_view SpreadsheetApplicationName = "MS-Excel";
inline constexpr std::string_view WordProcessorName = "MS-Word";

// One worksheet value as text: numbers in their shortest decimal form with
// a point, dates as YYYY-MM-DD, times as HH:MM:SS; empty for an empty cell.
using TCellText = std::string;

// An open workbook and its active worksheet (the first one at first).
class TWorkbook {
 public:
  ~TWorkbook();
  TWorkbook(const TWorkbook&) = delete;
  TWorkbook& operator=(const TWorkbook&) = delete;

  const std::string& FileName() const { return FFileName; }
  int SheetCount() const { return static_cast<int>(FSheetNames.size()); }
  // Sheets are numbered from 0.
  const std::string& SheetName(int aIndex) const { return FSheetNames.at(static_cast<std::size_t>(aIndex)); }
  // The sheet of that name, letter case ignored; -1 when there is none.
  int SheetIndex(std::string_view aName) const;
  // False for a number out of range, the active sheet then unchanged.
  bool SelectSheet(int aIndex);
  int ActiveSheet() const { return FActiveSheet; }
  // The used rows and columns of the active sheet.
  std::uint32_t RowCount() const { return FRowCount; }
  std::uint32_t ColumnCount() const { return FColumnCount; }
  // From row 0, column 0; empty outside the used cells.
  TCellText CellText(std::uint32_t aRow, std::uint32_t aColumn) const;

 private:
  friend class TSpreadsheetApplication;
  TWorkbook(std::string aFileName, const void* aHandle);

  std::string FFileName;
  const void* FHandle;
  std::vector<std::string> FSheetNames;
  int FActiveSheet = -1;
  std::uint32_t FRowCount = 0;
  std::uint32_t FColumnCount = 0;
};

class TSpreadsheetApplication {
 public:
  TSpreadsheetApplication() = default;
  ~TSpreadsheetApplication() { Quit(); }
  TSpreadsheetApplication(const TSpreadsheetApplication&) = delete;
  TSpreadsheetApplication& operator=(const TSpreadsheetApplication&) = delete;

  // Opens the workbook read-only and keeps it open until it is closed or
  // Quit; "012:Can't open file" with the name when it is no workbook the
  // reader can read.
  TWorkbook& OpenWorkbook(const std::string& aFileName);
  // Closes a workbook OpenWorkbook gave; nothing for one already closed.
  void CloseWorkbook(const TWorkbook& aWorkbook) noexcept;
  std::size_t WorkbookCount() const { return FWorkbooks.size(); }
  // Closes every workbook.
  void Quit() noexcept { FWorkbooks.clear(); }

 private:
  std::vector<std::unique_ptr<TWorkbook>> FWorkbooks;
};

// The office suite found on the search path ("soffice", else
// "libreoffice"), started without a window, dialogs or crash recovery, in
// a profile folder of its own (so that an office the user has open is left
// alone), listening for its clients on a named pipe.
class TWordProcessor {
 public:
  // "011:Can't launch" with the word processor's name when no suite is
  // installed or it cannot be started; aTempDir receives the profile.
  explicit TWordProcessor(const std::filesystem::path& aTempDir);
  ~TWordProcessor() { Quit(); }
  TWordProcessor(const TWordProcessor&) = delete;
  TWordProcessor& operator=(const TWordProcessor&) = delete;

  const std::string& Program() const { return FProgram; }
  // The pipe its clients connect to.
  const std::string& PipeName() const { return FPipeName; }
  const std::filesystem::path& ProfileFolder() const { return FProfileFolder; }
  bool Running() { return FProcess.Running(); }
  // Ends the suite and removes its profile; errors are passed over.
  void Quit() noexcept;

 private:
  std::string FProgram;
  std::string FPipeName;
  std::filesystem::path FProfileFolder;
  platform::ChildProgram FProcess;
};

}  // namespace quib
