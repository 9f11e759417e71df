#pragma once
// Shared set-up of the tests of page content on the PDF canvas: a document
// written into a string, the lines drawn into the current content stream,
// the content stream of a written page, and a security handler that
// "encrypts" by adding 1 to every byte, so that a test sees which bytes
// went through it.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/recording/QuibDocument.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfSecurityHandler.h"
#include "tests/docengine/support/PdfTestSupport.h"

namespace quib::testing {

class ShiftingSecurity final : public TPdfSecurityHandler {
 public:
  void EncryptObjectData(std::int32_t /*aObjNo*/, std::span<std::byte> aData) const override {
    for (std::byte& b : aData) b = std::byte(static_cast<std::uint8_t>(static_cast<std::uint8_t>(b) + 1));
  }
  // No dictionary: the file stays readable by the tools.
  std::int32_t WriteEncryptDictionary(TPdfCanvas& /*aCanvas*/) const override { return 0; }
};

// The bytes a ShiftingSecurity makes of the text.
inline std::string Shifted(std::string_view text) {
  std::string shifted(text);
  for (char& c : shifted) c = static_cast<char>(static_cast<std::uint8_t>(c) + 1);
  return shifted;
}

class PdfContentTest : public PdfTest {
 protected:
  // qpdf's structural check alone, for files that name what later parts
  // of the writer add (named destinations), which renderers warn about.
  static void ExpectSoundStructure(const fs::path& path) {
    const ToolResult check = RunTool("qpdf --check " + Quoted(path));
    EXPECT_EQ(check.Status, 0) << check.Output;
    EXPECT_NE(check.Output.find("No syntax or stream encoding errors found"), std::string::npos) << check.Output;
  }
  // A document open on its first page, written into a string.
  void Open() {
    out_.str({});
    quib.SetOutStream(&out_);
    quib.BeginDoc();
    mark_ = 0;
  }
  std::string Close() {
    quib.EndDoc();
    quib.SetOutStream(nullptr);
    return out_.str();
  }
  // The lines drawn into the current content stream since the last call.
  std::vector<std::string> Drawn() {
    // The stream runs ahead of its data; the data ends where it is written.
    const TQuibMemoryStream& stream = Pdf().CurrentPdfCode();
    const std::span<const std::byte> code = stream.Memory().first(std::min(stream.Size(), stream.Position()));
    if (mark_ > code.size()) mark_ = 0;
    std::string text(reinterpret_cast<const char*>(code.data()) + mark_, code.size() - mark_);
    mark_ = code.size();
    if (text.starts_with('\n')) text.erase(0, 1);
    return Lines(text);
  }

  std::ostringstream out_;

 private:
  std::size_t mark_ = 0;
};

// The data of the stream object n of the file ("stream" to "endstream").
inline std::string StreamData(std::string_view file, int n) {
  const std::string object = ObjectText(file, n);
  const std::size_t start = object.find("stream\n");
  const std::size_t end = object.rfind("\nendstream");
  if (start == std::string::npos || end == std::string::npos) return {};
  return object.substr(start + 7, end - start - 7);
}

// The object number a "/Key n 0 R" entry of the text refers to; 0 when none.
inline int ReferenceAfter(std::string_view text, std::string_view key) {
  const std::size_t at = text.find(key);
  if (at == std::string_view::npos) return 0;
  return std::stoi(std::string(text.substr(at + key.size())));
}

// The content stream of page n (from 1) of the written file.
inline std::string PageContent(std::string_view file, std::span<const std::int32_t> pageObjNos, std::size_t n) {
  return StreamData(file, ReferenceAfter(ObjectText(file, pageObjNos[n - 1]), "/Contents "));
}

// The file a new PDF component writes as it replays the recorded code
// from page aStartPage to the end; fixed time and identifier, as the
// recording tests give the component they record with.
inline std::string ReplayedPdf(std::span<const std::byte> aCode, std::int32_t aStartPage = 1) {
  const std::vector<std::byte> recorded(aCode.begin(), aCode.end());
  PdfQuib replaying;
  std::ostringstream replayed;
  replaying.SetOutStream(&replayed);
  replaying.SetFixedIdentity();
  TQuibDocument player(&replaying);
  player.AssignCode(recorded);
  player.Play(replaying, aStartPage, std::numeric_limits<std::int32_t>::max(), true, false, true, true);
  replaying.FreePlayer();
  return replayed.str();
}

}  // namespace quib::testing
