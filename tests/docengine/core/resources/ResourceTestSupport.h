#pragma once
// Shared set-up of the resource, location and bookmark tests: an output
// canvas that writes PDF objects as lines and makes its own bookmark nodes,
// on pages 600 by 800 points.

#include <charconv>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/resources/PdfObjectWriter.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/document/QuibBookmark.h"
#include "docengine/core/resources/QuibLocation.h"
#include "tests/docengine/core/document/CanvasTestSupport.h"

namespace quib::testing {

// The node class of the test canvas, so that tests can tell who made a node.
class TestBookmark : public TQuibBookmark {
 public:
  using TQuibBookmark::TQuibBookmark;
};

class TestPdfCanvas : public TestPageCanvas, public TPdfObjectWriter {
 public:
  using TestPageCanvas::TestPageCanvas;

  std::unique_ptr<TQuibBookmark> CreateBookmark(TQuibBookmark* aParent, std::int32_t aX, std::int32_t aY,
                                                std::u16string aText, bool WantOpenAtStart) override {
    return std::make_unique<TestBookmark>(*this, aParent, aX, aY, std::move(aText), WantOpenAtStart);
  }

  std::int32_t NewObjNo() override { return nextObjNo++; }
  std::int32_t BeginObject() override { return BeginReservedObject(NewObjNo()); }
  std::int32_t BeginReservedObject(std::int32_t aObjNo) override {
    lines.push_back(std::to_string(aObjNo) + " 0 obj");
    lines.emplace_back("<<");
    return aObjNo;
  }
  void EmitLine(std::string_view aLine) override { lines.emplace_back(aLine); }
  void EndDictObject() override {
    lines.emplace_back(">>");
    lines.emplace_back("endobj");
  }
  std::span<const std::int32_t> PageObjNos() const override { return pageObjNos; }
  std::string PdfLength(std::int32_t x) const override { return Number(UnitToPoint(x)); }
  std::string PdfY(std::int32_t y) const override { return Number(UnitToPoint(Quib().PageHeight() - y)); }
  // Strings as they are, in parentheses; a link as its target.
  std::string PdfLiteralString(std::string_view aBytes, std::int32_t /*aObjNo*/) const override {
    return "(" + std::string(aBytes) + ")";
  }
  std::string PdfTextString(std::u16string_view aText, std::int32_t aObjNo) const override {
    return PdfLiteralString(UnicodeToAnsi(aText), aObjNo);
  }
  std::string PdfNameTextString(std::u16string_view aName, std::int32_t aObjNo) const override {
    return PdfTextString(aName, aObjNo);
  }
  void WriteLinkAction(std::u16string_view aLink, std::int32_t aObjNo) override {
    lines.push_back("/Link" + PdfTextString(aLink, aObjNo));
  }

  std::vector<std::string> lines;
  std::vector<std::int32_t> pageObjNos;
  std::int32_t nextObjNo = 20;

 private:
  // At most three decimals, no trailing zeros.
  static std::string Number(double value) {
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 3).ptr;
    std::string text(buffer, end);
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
  }
};

// A component with the test PDF canvas, measuring in points.
class PdfCanvasQuib : public CanvasQuib {
 public:
  PdfCanvasQuib() {
    SetCanvas(std::make_unique<TestPdfCanvas>(*this));
    SetLengthUnit(TLengthUnit::luPoint);
    SetPageWidth(600);
    SetPageHeight(800);
    FeedPage();
  }
  TestPdfCanvas& PdfCanvas() { return static_cast<TestPdfCanvas&>(Canvas()); }
  // The start of a document as the lifecycle makes it, for its resources.
  void BeginResourcedDocument() {
    Resources().PrepareForDocument(IsPlaying());
    BeginDocument();
  }
};

class ResourceTest : public ::testing::Test {
 protected:
  TestPdfCanvas& Canvas() { return quib.PdfCanvas(); }
  TQuibResources& Resources() { return quib.Resources(); }
  std::string WarningText(TQuibMessage message, std::string_view param1 = {}) const {
    return ComposeErrorMessage(WarningKind, QuibMessageText(message), param1);
  }
  std::vector<std::string> Warnings() const {
    std::vector<std::string> texts;
    for (const platform::MessageRequest& message : ui.Messages()) texts.push_back(message.Text);
    return texts;
  }
  // A document of `pages` pages, recorded, on its last page.
  void StartDocument(int pages) {
    quib.CreateRecorder();
    quib.BeginResourcedDocument();
    for (int i = 0; i < pages; ++i) quib.NewPage();
  }

  platform::ScopedLocale locale{LocaleWithPaper(9)};
  platform::HeadlessUi ui{"Dezozoro"};
  platform::ScopedUi installed{ui};
  PdfCanvasQuib quib;
};

}  // namespace quib::testing
