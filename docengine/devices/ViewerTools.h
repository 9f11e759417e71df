#pragma once
// The viewer's built-in tools: their ids, the names their texts are looked
// up by, the English hints those texts start as, and the bitmaps they show.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace quib {

struct TBuiltInTool {
  std::uint8_t Id;
  std::u16string_view Name;
  std::u16string_view Hint;
  // Empty for the tools shown as edit, panel or combo box.
  std::string_view Bitmap;
};

// Ids below FirstBuiltInTool stand for separators; the application's own
// tools start after the reserved ids.
inline constexpr std::uint8_t FirstBuiltInTool = 2;
inline constexpr std::uint8_t LastBuiltInTool = 23;
inline constexpr std::uint8_t FirstApplicationTool = 30;

inline constexpr std::array<TBuiltInTool, 22> BuiltInTools{{
    {2, u"Backward", u"Previous View", "TOVREL_BACKWARD"},
    {3, u"Forward", u"Next View", "TOVREL_FORWARD"},
    {4, u"FirstPage", u"First Page", "TOVREL_FIRST_PAGE"},
    {5, u"PreviousPage", u"Previous Page", "TOVREL_PREVIOUS_PAGE"},
    {6, u"PageNumber", u"Page Number", ""},
    {7, u"PageCount", u"Page Count", ""},
    {8, u"PageNumberAndCount", u"Page Number and Count", ""},
    {9, u"NextPage", u"Next Page", "TOVREL_NEXT_PAGE"},
    {10, u"LastPage", u"Last Page", "TOVREL_LAST_PAGE"},
    {11, u"Explorer", u"Show Explorer panel", "TOVREL_EXPLORER"},
    {12, u"ZoomMinus", u"Decrease Zoom", "TOVREL_ZOOM_MINUS"},
    {13, u"Zoom", u"Zoom level", ""},
    {14, u"ZoomPlus", u"Increase Zoom", "TOVREL_ZOOM_PLUS"},
    {15, u"Hand", u"Grasp document", "TOVREL_HAND"},
    {16, u"Print", u"Print document", "TOVREL_PRINT"},
    {17, u"SaveToPdf", u"Save document to PDF file", "TOVREL_PDF"},
    {18, u"SendByEmail", u"E-mail document", "TOVREL_EMAIL"},
    {19, u"SaveToImage", u"Save image of current page", "TOVREL_IMAGE"},
    {20, u"CloseDocument", u"Close document", "TOVREL_CLOSE"},
    {21, u"Load", u"Load document", "TOVREL_LOAD"},
    {22, u"Save", u"Save document", "TOVREL_SAVE"},
    {23, u"SaveAs", u"Save document as...", "TOVREL_SAVEAS"},
}};

// The built-in tool of an id; nullptr for any other id.
constexpr const TBuiltInTool* FindBuiltInTool(std::uint8_t aToolID) {
  if (aToolID < FirstBuiltInTool || aToolID > LastBuiltInTool) return nullptr;
  return &BuiltInTools[aToolID - FirstBuiltInTool];
}

static_assert([] {
  for (std::size_t i = 0; i < BuiltInTools.size(); ++i) {
    if (BuiltInTools[i].Id != FirstBuiltInTool + i) return false;
  }
  return BuiltInTools.back().Id == LastBuiltInTool;
}());

}  // namespace quib
