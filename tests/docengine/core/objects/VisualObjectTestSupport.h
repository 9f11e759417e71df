#pragma once
// Shared set-up of the content-object tests: the lines objects
// (LinesObject.h) with a table to bind them and a class that binds, an
// output canvas that writes down the lines it is asked to draw with their
// page, and a component whose documents run the real lifecycle.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordDump.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/VariantConversions.h"
#include "docengine/core/objects/VisualObject.h"
#include "platform/ui/HeadlessUi.h"
#include "platform/system/Locale.h"
#include "platform/ui/Ui.h"
#include "tests/docengine/support/QuibSettingsFixture.h"
#include "tests/docengine/core/objects/LinesObject.h"
#include "tests/docengine/support/RaisedError.h"
#include "tests/docengine/support/RecorderTestSupport.h"
#include "tests/docengine/core/document/SilentCanvas.h"

namespace quib::testing {

// A table with two fields: "Count" (whole numbers) and "Title" (texts).
class TableObject : public LinesObject, public TQuibOwnerTable {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  using LinesObject::LinesObject;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
  TQuibOwnerTable* GetOwnerTable() const override { return const_cast<TableObject*>(this); }
  void LoadRecords() override { ++loads; }
  std::int32_t FindFieldIndex(const TQuibVariant& aFieldID, TValueKind& aKind) override {
    const std::u16string name = VariantToStr(aFieldID);
    if (name == u"Count") {
      aKind = TValueKind::vkInteger;
      return 0;
    }
    if (name == u"Title") {
      aKind = TValueKind::vkString;
      return 1;
    }
    return -1;
  }
  TQuibVariant GetFieldValue(std::int32_t aFieldIndex) override {
    return aFieldIndex == 0 ? TQuibVariant::Integer(count) : TQuibVariant::UString(u"Title");
  }
  int loads = 0;
  std::int32_t count = 7;
};
inline const TQuibVisualObjectClass TableObject::ClassInfo =
    TestClass("TQuibTable", TQuibVisualObjectClassID::voQuibTable, MakeVisualObject<TableObject>);

// A lines object that a table can bind to its whole-number fields.
class BoundLines : public LinesObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  using LinesObject::LinesObject;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
  void Bind(const TQuibVariant& aFieldID) override { DoBind(aFieldID, {TValueKind::vkInteger}); }
};
inline const TQuibVisualObjectClass BoundLines::ClassInfo = TestClass(
    "TQuibEdit", TQuibVisualObjectClassID::voQuibEdit, MakeVisualObject<BoundLines>, u"Edit", FindLinesDriver);

// One line drawn: its page and text.
struct DrawnLine {
  std::int32_t page;
  std::int32_t y;
  std::string text;
};

class LinesCanvas : public SilentCanvas {
 public:
  using SilentCanvas::SilentCanvas;

 protected:
  void DoTextOut(std::int32_t, std::int32_t aY, std::u16string_view aText) override {
    drawn.push_back({Quib().PageNumber(), aY, UnicodeToUtf8(aText)});
  }
  void DoSetLink(std::int32_t aX1, std::int32_t aY1, std::int32_t aX2, std::int32_t aY2,
                 std::u16string_view aLink) override {
    links.push_back({{aX1, aY1, aX2, aY2}, UnicodeToUtf8(aLink)});
  }

 public:
  // Lines drawn on a page.
  std::int32_t LinesOnPage(std::int32_t page) const {
    return static_cast<std::int32_t>(
        std::count_if(drawn.begin(), drawn.end(), [page](const DrawnLine& line) { return line.page == page; }));
  }

  std::vector<DrawnLine> drawn;
  std::vector<std::pair<TRect, std::string>> links;
};

class VisualQuib : public TQuib {
 public:
  VisualQuib() { SetCanvas(std::make_unique<LinesCanvas>(*this)); }
  LinesCanvas& Lines() { return static_cast<LinesCanvas&>(Canvas()); }
};

class VisualObjectTest : public ::testing::Test {
 protected:
  TQuibCanvas& Canvas() { return quib.Canvas(); }
  // A recorded document begun on its first page.
  void Begin() {
    quib.CreateRecorder();
    quib.BeginDoc();
  }
  LinesObject& MakeLines(std::int32_t lines, bool persistent = true, std::u16string_view style = {}) {
    auto& object = static_cast<LinesObject&>(Canvas().CreateVisualObject(LinesObject::ClassInfo, nullptr, persistent,
                                                                         style));
    object.SetFormat(Utf8ToUnicode(std::to_string(lines)));
    object.Assign(TQuibVariant::Integer(lines));
    return object;
  }
  // The records since the last call, one line each without its offset.
  std::vector<std::string> Records() {
    const auto code = quib.Recorder()->Code();
    std::vector<std::string> lines;
    std::istringstream dump(DumpRecordedCode(code, CurrentFormatVersion));
    std::string line;
    std::size_t index = 0;
    while (std::getline(dump, line)) {
      if (index++ < seen_) continue;
      lines.push_back(line.substr(line.find(' ') + 1));
    }
    seen_ = index;
    return lines;
  }
  // The names of the records since the last call.
  std::vector<std::string> RecordNames() {
    std::vector<std::string> names;
    for (const std::string& line : Records()) {
      const std::size_t first = line.find(' ');
      names.push_back(line.substr(first + 1, line.find(' ', first + 1) - first - 1));
    }
    return names;
  }
  // The content library registers its classes; these tests register theirs.
  TVisualObjectClassRegistration linesClass{LinesObject::ClassInfo};
  TVisualObjectClassRegistration cellClass{CellObject::ClassInfo};
  TDriverClassRegistration linesDriver{1, LinesDriver::ClassInfo};
  platform::ScopedLocale locale{LocaleWithPaper(9)};
  platform::HeadlessUi ui{"Dezozoro"};
  platform::ScopedUi installed{ui};
  VisualQuib quib;

 private:
  std::size_t seen_ = 0;
};

}  // namespace quib::testing
