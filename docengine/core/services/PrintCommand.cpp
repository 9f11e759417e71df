// The print command of PDF files, from the registry.

#include "docengine/core/services/PrintCommand.h"

#include <optional>

#include "docengine/core/errors/QuibError.h"
#include "platform/system/Registry.h"
#include "platform/system/Shell.h"

namespace quib {
namespace {

using platform::RegistryRoot;

// The quotes are part of the match, so the replacements below bring their own quoted "%1" along
// with the switches.
constexpr std::string_view QuotedFilePlaceholder = R"("%1")";
constexpr std::string_view OpenToPrintTo = R"(/t "%1" "%2" "%3" "%4")";
constexpr std::string_view OpenToPrint = R"(/p /h "%1")";

[[noreturn]] void RaiseNoReader() { RaiseQuibError(TQuibMessage::ReaderNotFound); }

// A missing key and an empty value are kept apart: nullopt lets the caller fall back to another
// verb, while a key without a default value gives an empty string and counts as found.
std::optional<std::string> CommandOf(const platform::Registry& registry, const std::string& fileType,
                                     std::string_view verb) {
  // File type PdfDoc and verb Print give \PdfDoc\shell\Print\command.
  const std::string key = "\\" + fileType + "\\shell\\" + std::string(verb) + "\\command";
  if (!registry.KeyExists(RegistryRoot::ClassesRoot, key)) return std::nullopt;
  return registry.ReadString(RegistryRoot::ClassesRoot, key, platform::DefaultValueName).value_or(std::string{});
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  // The search resumes after the inserted text, because the replacements used here contain the
  // quoted "%1" themselves and would otherwise be matched again without end.
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// One argument of the command with its placeholders put in, in one pass.
// nullopt for an argument that held only placeholders that are dropped.
std::optional<std::string> FillArgument(std::string_view argument, std::string_view fileName,
                                        std::string_view printerName) {
  std::string filled;
  // An argument that is empty to begin with is not a dropped one, so it is kept as an empty
  // string.
  bool onlyDropped = !argument.empty();
  for (std::size_t i = 0; i < argument.size(); ++i) {
    const char next = i + 1 < argument.size() ? argument[i + 1] : '\0';
    // Other percent signs, as in "50%" or "%5", are copied as they stand.
    if (argument[i] == '%' && next >= '1' && next <= '4') {
      ++i;
      if (next == '1') {
        filled += fileName;
        onlyDropped = false;
      } else if (next == '2' && !printerName.empty()) {
        filled += printerName;
        onlyDropped = false;
      }
      continue;
    }
    filled += argument[i];
    onlyDropped = false;
  }
  if (onlyDropped) return std::nullopt;
  return filled;
}

}  // namespace

std::vector<std::string> PdfPrintCommand(const platform::Registry& aRegistry, std::string_view aFileName,
                                         std::string_view aPrinterName) {
  if (!aRegistry.KeyExists(RegistryRoot::ClassesRoot, platform::PdfClassKey)) RaiseNoReader();
  const std::string fileType =
      aRegistry.ReadString(RegistryRoot::ClassesRoot, platform::PdfClassKey, platform::DefaultValueName)
          .value_or(std::string{});
  const bool toPrinter = !aPrinterName.empty();
  std::optional<std::string> command = CommandOf(aRegistry, fileType, toPrinter ? "PrintTo" : "Print");
  if (!command) {
    command = CommandOf(aRegistry, fileType, "Open");
    if (!command) RaiseNoReader();
    // With no printer, reader.exe "%1" becomes reader.exe /p /h "%1"; with one, the last two of
    // the four placeholders put in are dropped again by FillArgument.
    command = ReplaceAll(std::move(*command), QuotedFilePlaceholder, toPrinter ? OpenToPrintTo : OpenToPrint);
  }
  std::vector<std::string> arguments;
  // Splitting comes before filling, so spaces or quotes in a file name cannot break it into
  // several arguments.
  for (const std::string& argument : platform::SplitCommandLine(*command)) {
    if (std::optional<std::string> filled = FillArgument(argument, aFileName, aPrinterName)) {
      arguments.push_back(std::move(*filled));
    }
  }
  if (arguments.empty()) RaiseNoReader();
  return arguments;
}

}  // namespace quib
