#pragma once
// The columns pdfimages -list gives for the one image of a PDF file.

#include <sstream>
#include <string>
#include <vector>

#include "tests/docengine/support/PdfTestSupport.h"

namespace quib::testing {

// The fields of the image's row (page, num, type, width, height, color,
// comp, bpc, enc, ...); empty when pdfimages fails or lists other than one
// image, with the reason in *aReport.
inline std::vector<std::string> SingleImageListed(const fs::path& aPath, std::string* aReport) {
  const ToolResult list = RunTool("pdfimages -list " + Quoted(aPath));
  *aReport = list.Output;
  const std::vector<std::string> rows = Lines(list.Output);
  if (list.Status != 0 || rows.size() != 3) return {};
  std::istringstream columns(rows[2]);
  std::vector<std::string> fields;
  for (std::string field; columns >> field;) fields.push_back(field);
  return fields;
}

}  // namespace quib::testing
