// The component's side of its viewer's tool bar: the tools it knows with
// their hints, styles and images, the tools shown, and the requests it
// passes on to the viewer on screen.
#include <string>

#include "docengine/core/errors/QuibError.h"
#include "docengine/devices/ModuleBitmaps.h"
#include "docengine/devices/Tovrel.h"
#include "docengine/devices/ViewerTools.h"

namespace quib {

namespace {

// Ids the component keeps for tools of later versions.
constexpr std::uint8_t FirstReservedTool = 24;
constexpr std::uint8_t LastReservedTool = 29;

// The repeated 1 is a separator, as ids below FirstBuiltInTool are. Tools 6, 7, 11 and 21 to 23
// are defined but not shown unless ConfigureToolBar is given them.
constexpr std::uint8_t DefaultToolBar[] = {2, 3, 1, 4, 5, 8, 9, 10, 1, 15, 1, 12, 13, 14, 1, 16, 17, 18, 19, 20};

std::string IdText(std::uint8_t aToolID) { return std::to_string(aToolID); }

// Empty images pass, as they are optional. Hot and disabled images are measured against the normal
// one only if there is one: a 16 pixel hot image beside a 24 pixel normal one is refused.
void CheckToolImages(const platform::TBitmap& aNormal, const platform::TBitmap& aHot,
                     const platform::TBitmap& aDisabled) {
  for (const platform::TBitmap* image : {&aNormal, &aHot, &aDisabled}) {
    if (!image->Empty() && image->Width() != image->Height()) RaiseQuibError(TQuibMessage::ToolImageNotSquare);
  }
  for (const platform::TBitmap* image : {&aHot, &aDisabled}) {
    if (!image->Empty() && !aNormal.Empty() && image->Width() != aNormal.Width()) {
      RaiseQuibError(TQuibMessage::ToolImageSizesDiffer);
    }
  }
}

}  // namespace

std::span<const std::uint8_t> TTovrel::DefaultToolIDs() { return DefaultToolBar; }

void TTovrel::DefineTool(std::uint8_t aToolID, TTovrelToolStyle aToolStyle, std::u16string_view aHint,
                         const platform::TBitmap& aNormalImage, const platform::TBitmap& aHotImage,
                         const platform::TBitmap& aDisabledImage) {
  if (aToolID >= FirstReservedTool && aToolID <= LastReservedTool) {
    RaiseQuibError(TQuibMessage::BadToolId, IdText(aToolID));
  }
  // Checked before the tables are touched, so a refused image leaves the tool's earlier definition
  // whole.
  CheckToolImages(aNormalImage, aHotImage, aDisabledImage);

  // The table is indexed by tool id. Defining tool 30 on a table of 24 entries grows it to 31,
  // with default entries for the ids between.
  if (FToolBarInfos.size() <= aToolID) FToolBarInfos.resize(std::size_t{aToolID} + 1);
  TToolBarInfo& info = FToolBarInfos[aToolID];
  info.Style = aToolStyle;
  info.Hint = aHint;
  // A built-in tool's hint is the text of its name: the program's own hint
  // replaces it, so that the viewer, which takes those texts, shows it.
  if (const TBuiltInTool* tool = FindBuiltInTool(aToolID); tool != nullptr && !aHint.empty()) {
    FTranslations.SetValue(tool->Name, aHint);
  }

  for (const platform::TBitmap* image : {&aNormalImage, &aHotImage, &aDisabledImage}) {
    // The three image lists share one size, so an image of another width changes it for all of
    // them, before the images are put in.
    if (!image->Empty() && image->Width() != FNormalToolImages.Size()) {
      FNormalToolImages.SetSize(image->Width());
      FHotToolImages.SetSize(image->Width());
      FDisabledToolImages.SetSize(image->Width());
    }
  }
  FNormalToolImages.Put(aToolID, aNormalImage);
  FHotToolImages.Put(aToolID, aHotImage.Empty() ? aNormalImage : aHotImage);
  FDisabledToolImages.Put(aToolID, aDisabledImage.Empty() ? aNormalImage : aDisabledImage);

  if (FViewer != nullptr) FViewer->ToolDefined(aToolID);
}

// Works only on an empty table, so a tool defined earlier keeps the built-in ones from being
// added. DefineTool also writes the English hints into FTranslations; texts loaded afterwards
// replace them.
void TTovrel::DefineBuiltInTools() {
  if (!FToolBarInfos.empty()) return;
  for (const TBuiltInTool& tool : BuiltInTools) {
    platform::TBitmap normal;
    platform::TBitmap disabled;
    if (!tool.Bitmap.empty()) {
      normal = LoadModuleBitmap(tool.Bitmap);
      disabled = LoadModuleBitmap(std::string(tool.Bitmap) + "_DISABLED");
    }
    DefineTool(tool.Id, TTovrelToolStyle::tsStandard, tool.Hint, normal, {}, disabled);
  }
  ConfigureToolBar();
}

void TTovrel::ConfigureToolBar(std::span<const std::uint8_t> aToolIDs) {
  if (IsPlaying()) return;
  // Checks the whole list before FToolIDs changes. The test is only against the table's size,
  // which lets the separator ids 0 and 1 through once the built-in tools are defined.
  for (const std::uint8_t id : aToolIDs) {
    if (id >= FToolBarInfos.size()) RaiseQuibError(TQuibMessage::ToolNotDefined, IdText(id));
  }
  const std::span<const std::uint8_t> ids = aToolIDs.empty() ? DefaultToolIDs() : aToolIDs;
  FToolIDs.assign(ids.begin(), ids.end());
  if (FViewer != nullptr) FViewer->BuildToolBar();
}

void TTovrel::ScrollTo(std::int32_t aX, std::int32_t aY, bool OnTopLeft) {
  if (FViewer != nullptr) FViewer->ScrollTo(aX, aY, OnTopLeft);
}

void TTovrel::DisplayHostResized() {
  if (FViewer != nullptr) FViewer->FitToHostHandle();
}

}  // namespace quib
