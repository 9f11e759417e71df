#pragma once
// The PDF/A-1b rules a written file breaks, as pdfa1b_check.py finds them
// in the file's structure (through qpdf's JSON) and in its embedded fonts
// (through fontTools): one line per breach, nothing for a file that keeps
// every rule the checker knows. A test target that uses it defines
// DZ_FONTTOOLS_PYTHON and DZ_PDFA_CHECK_SCRIPT.

#include <filesystem>
#include <string>

#include "tests/docengine/support/PdfTestSupport.h"

namespace quib::testing {

inline std::string PdfA1bBreaches(const std::filesystem::path& aFile) {
  const ToolResult result =
      RunTool(std::string(DZ_FONTTOOLS_PYTHON) + " " + Quoted(DZ_PDFA_CHECK_SCRIPT) + " " + Quoted(aFile));
  if (result.Status != 0) return "the checker failed:\n" + result.Output;
  return result.Output;
}

}  // namespace quib::testing
