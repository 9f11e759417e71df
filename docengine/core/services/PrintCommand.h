#pragma once
// The command that prints a PDF file, as the file type registered for
// ".pdf" declares it: its PrintTo command for a named printer, its Print
// command for the default one, or else its Open command given the
// switches that make a PDF reader print ("/t" file and printer, "/p /h"
// file). Placeholders: "%1" the file, "%2" the printer; "%2" without a
// printer, "%3" and "%4" are dropped.

#include <string>
#include <string_view>
#include <vector>

namespace platform {
class Registry;
}

namespace quib {

// The command as an argument vector, every argument complete: a file or
// printer name stays one argument whatever characters it holds, and is
// never read again for placeholders. An argument that held nothing but
// dropped placeholders is left out. "001" when the registry names no such
// command.
std::vector<std::string> PdfPrintCommand(const platform::Registry& aRegistry, std::string_view aFileName,
                                         std::string_view aPrinterName);

}  // namespace quib
