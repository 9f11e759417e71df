#pragma once
// A content class that shows a number of lines of one height and breaks
// between them (until the text objects exist, the breakable object the
// tests of the content-object base need), its driver, and a cell that
// holds such objects; the player's fuzz target registers them too, so that
// hostile streams reach the content objects.
//
// A lines object's count of lines is its Format: the base records no
// source of its own (each content class records its source its own way),
// and Format is what the stream carries, so a replay lays out the same
// lines. Any whole number as source picks the lines driver.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/objects/VisualObject.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib::testing {

using TStatus = TQuibVisualObjectStatus;

class LinesObject;

// Loads the object's count of lines from its Format.
class LinesDriver : public TQuibVisualObjectDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  using TQuibVisualObjectDriver::TQuibVisualObjectDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }
  void Load() override;
  void CountItems() override;
};

class LinesObject : public TQuibVisualObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  static constexpr std::int32_t LineHeight = 40;
  // The most lines an object shows.
  static constexpr std::int32_t MaxLines = 1000;

  using TQuibVisualObject::TQuibVisualObject;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  std::int32_t totalLines = 0;
  std::int32_t drawnLines = 0;
  int bottomOfPageCalls = 0;
  int topOfPageCalls = 0;
  // Runs inside Draw, while the object is locked by its put.
  std::function<void(LinesObject&)> onDraw;

  void DoBottomOfPage() override { ++bottomOfPageCalls; }
  void DoTopOfPage() override { ++topOfPageCalls; }
  using TQuibVisualObject::ComputeBoundingRect;
  using TQuibVisualObject::SetClientRect;
  using TQuibVisualObject::SetBorderRect;

 protected:
  bool AllowsBreakable() const override { return true; }
  void Prepare(bool Continuing, bool NewLine) override {
    TQuibVisualObject::Prepare(Continuing, NewLine);
    if (!Continuing) drawnLines = 0;
    const TRect area = GetAvailableRect();
    const std::int32_t left = totalLines - drawnLines;
    const auto fit = static_cast<std::int32_t>(
        std::clamp<std::int64_t>((std::int64_t{area.Bottom} - area.Top) / LineHeight, 0, MaxLines));
    shown_ = Breakable() ? std::min(left, fit) : left;
    const std::int64_t bottom = std::int64_t{area.Top} + std::int64_t{shown_} * LineHeight;
    SetClientRect({area.Left, area.Top, area.Right,
                   static_cast<std::int32_t>(std::min<std::int64_t>(bottom, INT32_MAX))});
    SetStatus(TStatus::stPrepared);
  }
  void Draw() override {
    if (Status() == TStatus::stEmpty) return;
    if (onDraw) onDraw(*this);
    const TRect client = ClientRect();
    for (std::int32_t i = 0; i < shown_; ++i) {
      Canvas().TextOut(client.Left, static_cast<std::int32_t>(client.Top + std::int64_t{i} * LineHeight),
                       Utf8ToUnicode("line " + std::to_string(drawnLines + i + 1)));
    }
    drawnLines += shown_;
    WriteLinkAndLocation();
    Canvas().SetTextPos({client.Left, client.Bottom});
    SetStatus(drawnLines < totalLines ? TStatus::stBroken : TStatus::stOk);
  }

 private:
  std::int32_t shown_ = 0;
};

inline void LinesDriver::Load() {
  auto& lines = static_cast<LinesObject&>(VisualObject());
  std::int32_t count = 0;
  TryVariantToInt(TQuibVariant::UString(lines.Format()), count);
  lines.totalLines = std::clamp(count, 0, LinesObject::MaxLines);
  lines.SetStatus(lines.totalLines > 0 ? TStatus::stLoaded : TStatus::stEmpty);
}

inline void LinesDriver::CountItems() {
  VisualObject().SetItemCount(static_cast<LinesObject&>(VisualObject()).totalLines);
}

inline const TQuibVisualObjectDriverClass LinesDriver::ClassInfo{
    "TLinesDriver", [](TQuibVisualObject& object) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<LinesDriver>(object);
    }};

inline bool FindLinesDriver(const TQuibVariant& aValue, const TQuibVariant& /*aSelection*/,
                            const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  const TValueKind kind = VariantKind(aValue);
  if (kind != TValueKind::vkInteger) return false;
  aDriverClass = &LinesDriver::ClassInfo;
  return true;
}

// A content class of these tests.
inline TQuibVisualObjectClass TestClass(
    std::string_view aName, TQuibVisualObjectClassID aID,
    std::unique_ptr<TQuibVisualObject> (*aCreate)(TQuib&, TQuibVisualObject*, std::u16string_view, bool),
    std::u16string_view aNamePrefix = {},
    bool (*aFindValueDriver)(const TQuibVariant&, const TQuibVariant&, const TQuibVisualObjectDriverClass*&,
                             bool) = nullptr) {
  TQuibVisualObjectClass cls;
  cls.Name = aName;
  cls.ID = aID;
  cls.Create = aCreate;
  cls.NamePrefix = aNamePrefix;
  cls.FindValueDriver = aFindValueDriver;
  return cls;
}

inline const TQuibVisualObjectClass LinesObject::ClassInfo = TestClass("TQuibLines", TQuibVisualObjectClassID::voQuibText,
                                                                   MakeVisualObject<LinesObject>, u"Lines",
                                                                   FindLinesDriver);

// A cell that gives its children its border rectangle less 10 on each side.
class CellObject : public LinesObject {
 public:
  static const TQuibVisualObjectClass ClassInfo;
  using LinesObject::LinesObject;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }
  bool CellContentRect(const TRenderingManager&, TRect& aRect) const override {
    const TRect& border = BorderRect();
    aRect = {border.Left + 10, border.Top + 10, border.Right - 10, border.Bottom - 10};
    return true;
  }
};
inline const TQuibVisualObjectClass CellObject::ClassInfo =
    TestClass("TQuibCell", TQuibVisualObjectClassID::voQuibCell, MakeVisualObject<CellObject>);

}  // namespace quib::testing
