#pragma once
// The engine's process-wide settings that belong to no one document: the
// look of drawn borders, the viewer's margins and background, the folder of
// the companion libraries, two compatibility switches, the default
// appearance and reason of signatures and the default styles of tables.
// Programs read and change them by name or load them from an INI section;
// the engine reads the fields directly.

#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/values/ColorEx.h"
#include "docengine/core/values/QuibVariant.h"

namespace quib {

class TQuibEnvironment {
 public:
  // The defaults; LibraryPath is the maker's folder under the common files
  // folder ("000" with "GetCommonFilesDir" when that cannot be read).
  TQuibEnvironment();

  // The setting as a variant: integers and colours as integers, the folder
  // and the texts as texts, the switches as Booleans; an empty variant for a
  // name that is no setting. Names are matched without regard to case.
  TQuibVariant GetValue(std::string_view name) const;
  // Converts and stores the value; a name that is no setting is ignored.
  // Integers and switches take the variant's integer value (a text that is
  // no integer gives 0; a switch is on when the low byte is not 0), colours
  // a colour value or text ("035" for a bad list of numbers), the folder and
  // the texts the variant's text.
  void SetValue(std::string_view name, const TQuibVariant& value);

  std::int32_t Border_Bevel_Width = 20;
  TColor Border_ClearColor = RGBToColor(240, 240, 240);
  TColor Border_DarkColor = RGBToColor(192, 192, 192);
  std::int32_t Border_Radius = 40;
  std::int32_t Border_Shadow_Width = 15;
  TColor Display_BackColor = RGBToColor(128, 128, 128);
  std::int32_t Display_BottomMargin = 16;
  std::int32_t Display_LeftMargin = 0;
  std::int32_t Display_RightMargin = 16;
  std::int32_t Display_TopMargin = 16;
  std::int32_t Display_ThumbBottomMargin = 20;
  std::int32_t Display_ThumbMargin = 4;
  // 8-bit text: a folder name as the platform's file functions take it.
  std::string LibraryPath;
  bool OldAngledTextPositioning = false;
  bool OldStyleManagement = false;
  // Texts in UTF-8.
  std::string Signature_Format =
      R"([Alignment=Center;FontItalic=1;SpaceBefore=50;SpaceAfter=50]{Reason}\[Alignment=Center;FontBold=1]{Subject_Name}\[Alignment=Center;FontSize=8]{LocalTime:ShortDateFormat}\{Subject_Org})";
  std::string Signature_Reason = "I am the author of this document";
  std::string Table_Body_Footer_Style = "BorderStyle=Top";
  std::string Table_Body_Header_Style =
      R"(BorderStyle=Rect;ChildrenStyle="Alignment=Center;BrushColor=240,240,240;BorderStyle=LeftRight;BorderMargins=20")";
  std::string Table_Detail_Style =
      R"(ChildrenStyle="Alignment=Auto;BorderStyle=LeftRight;BorderLeftMargin=20;BorderRightMargin=20;BorderTopMargin=5;BorderBottomMargin=5")";
};

// The process-wide environment, made with the defaults on first use and
// freed at process end.
TQuibEnvironment& QuibEnvironment();
void FreeQuibEnvironment();

// The component's access to the process-wide environment.
TQuibVariant GetEnvironment(std::string_view aVariableName);
void SetEnvironment(std::string_view aVariableName, const TQuibVariant& aValue);
// Applies every key of the INI file's section, in file order, as a text.
// Any failure (file not readable, a value that does not convert) raises
// "012" with the file name; the keys applied before it stay applied.
void LoadEnvironment(const std::string& aIniFileName, std::string_view aSection);

}  // namespace quib
