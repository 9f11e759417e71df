// TQuibCanvas: the canvas style, its history, named styles and the text
// position that follows the style's line height.

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <string>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/styles/NamedStyles.h"
#include "docengine/core/text/NumberText.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/styles/StyleParams.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib {
namespace {

constexpr std::u16string_view TabPrefix = u"TAB";

std::int32_t ClampToInt32(std::int64_t value) {
  return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, std::numeric_limits<std::int32_t>::min(),
                                                            std::numeric_limits<std::int32_t>::max()));
}

}  // namespace

// ---- The canvas style -------------------------------------------------------------

void TQuibCanvas::SetStyle(std::u16string_view aValue) {
  TQuibRenderingObject::SetStyle(aValue);
  FNewParaY = std::max(FNewParaY, TopMargin());
}

void TQuibCanvas::SaveStyle() {
  auto copy = std::make_unique<TRenderingManager>(RenderingManager().Context());
  copy->LoadFromRenderingManager(RenderingManager());
  FStyleHistory.push_back({std::move(copy), nullptr, false});
}

void TQuibCanvas::SwitchStyle(TRenderingManager& aStyle) {
  FStyleHistory.push_back({nullptr, &RenderingManager(), UsesOwnRenderingManager()});
  UseRenderingManager(aStyle);
}

void TQuibCanvas::RestoreStyle() {
  if (FStyleHistory.empty()) RaiseQuibError(TQuibMessage::InternalError, "TQuibCanvas.RestoreStyle");
  // Out of the history first: the entry is taken back whatever follows.
  const TStyleHistoryEntry entry = std::move(FStyleHistory.back());
  FStyleHistory.pop_back();
  if (entry.Copy != nullptr) {
    RenderingManager().LoadFromRenderingManager(*entry.Copy);
  } else if (entry.SwitchedOwn) {
    UseOwnRenderingManager();
  } else {
    UseRenderingManager(*entry.Switched);
  }
}

TSwitchedCanvasStyle::TSwitchedCanvasStyle(TQuibCanvas& aCanvas, TRenderingManager& aStyle) : FCanvas(aCanvas) {
  FCanvas.SwitchStyle(aStyle);
  FDepth = FCanvas.StyleHistoryDepth();
}

TSwitchedCanvasStyle::~TSwitchedCanvasStyle() {
  // Down to the entry of this switch, so that the borrowed style is out of
  // use even when the work inside left entries of its own behind.
  while (FCanvas.StyleHistoryDepth() >= FDepth) {
    try {
      FCanvas.RestoreStyle();
    } catch (...) {
      // A saved copy that cannot be loaded back is dropped all the same.
    }
  }
}

// ---- Named styles -----------------------------------------------------------------

void TQuibCanvas::CheckStyleName(std::u16string_view aStyleName) const {
  if (aStyleName.empty()) RaiseQuibError(TQuibMessage::StyleNotFound);
  // "0" stands for the default style, which no definition may change.
  if (aStyleName == u"0") RaiseQuibError(TQuibMessage::InvalidArgument, "StyleName", "DefineStyle");
}

void TQuibCanvas::DefineStyle(std::u16string_view aStyleName, std::u16string_view aParameterName,
                              const TQuibVariant& aValue) {
  CheckStyleName(aStyleName);
  const std::u16string valueText = VariantToStr(aValue);
  if (valueText.empty()) return;
  Quib().StyleContext().NamedStyles().DefineStyle(aStyleName, [&](TRenderingManager& style) {
    // Defined first, so that a refused value leaves no line behind.
    style.Define(aParameterName, aValue);
    style.Params().SetValue(aParameterName, valueText);
  });
  if (Quib().Active() && IsRecording(this)) {
    Quib().Recorder()->WriteRecord<TQuibOpCode::DefineStyle>(aStyleName, aParameterName, valueText);
  }
}

void TQuibCanvas::DefineStyle(std::u16string_view aStyleName, std::u16string_view aStyleDef) {
  CheckStyleName(aStyleName);
  Quib().StyleContext().NamedStyles().DefineStyle(aStyleName, [&](TRenderingManager& style) {
    style.LoadFromStyleDef(aStyleDef, &style);
    style.SetLoaded(true);
  });
  if (Quib().Active() && IsRecording(this)) {
    Quib().Recorder()->WriteRecord<TQuibOpCode::DefineStyle>(aStyleName, std::u16string_view{}, aStyleDef);
  }
}

void TQuibCanvas::LoadStyleSheet(const std::string& aStyleSheetName) {
  Quib().StyleContext().NamedStyles().LoadStyleSheet(std::filesystem::path(aStyleSheetName));
  Quib().RecordNamedStyles();
}

std::u16string TQuibCanvas::StyleParameter(std::u16string_view aParameterName) {
  if (const std::optional<TStyleParam> param = FindStyleParam(aParameterName)) {
    return RenderingManager().ParamDef(*param);
  }
  if (aParameterName.size() >= TabPrefix.size() && SameText(aParameterName.substr(0, TabPrefix.size()), TabPrefix)) {
    std::int32_t index = 0;
    if (!TryStringToInt(aParameterName.substr(TabPrefix.size()), index)) {
      RaiseQuibError(TQuibMessage::InvalidMethodCall, "StyleParameter");
    }
    return Utf8ToUnicode(std::to_string(RenderingManager().GetTabStop(index)));
  }
  RaiseQuibError(TQuibMessage::InvalidStyleParameter, UnicodeToUtf8(aParameterName));
}

// ---- Text position ----------------------------------------------------------------

void TQuibCanvas::SetTextPos(TPoint aPoint) {
  // Worked out before anything changes: measuring the line may fail.
  const bool paraStarted = FParaStarted || aPoint.X != FTextPos.X;
  std::int32_t newParaY = aPoint.Y;
  if (paraStarted) {
    newParaY = ClampToInt32(std::int64_t{aPoint.Y} + RenderingManager().LineHeight(true) + SpaceAfter());
  }
  FParaStarted = paraStarted;
  FTextPos = aPoint;
  FNewParaY = newParaY;
  RecordTextState();
}

void TQuibCanvas::AssignTextState(std::int32_t aX, std::int32_t aY, bool ParaStarted, std::int32_t NewParaY) {
  if (FTextPos.X == aX && FTextPos.Y == aY && FParaStarted == ParaStarted && FNewParaY == NewParaY) return;
  FTextPos = {aX, aY};
  FParaStarted = ParaStarted;
  FNewParaY = NewParaY;
  RecordTextState();
}

void TQuibCanvas::RecordTextState() {
  if (IsRecording(nullptr)) Quib().Recorder()->WriteRecord<TQuibOpCode::TextState>(FTextPos, FNewParaY, FParaStarted);
}

}  // namespace quib
