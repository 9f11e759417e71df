/*
 * Translates colours between names, stored values and plain RGB through one constant table.
 * ColorFromName and ColorName search it by name and by value, while ColorToRGB searches it by
 * value for the scheme colour behind a system index. ColorToRGBString builds on ColorToRGB and
 * splits its result into channels. The lookups are linear scans that stop at the first match, and
 * they share no changeable state.
 */
#include "docengine/core/values/ColorNames.h"

#include <algorithm>

namespace quib {
namespace {

// A row serves lookups in both directions, so names and values must each stay unique: a scan
// returns the first match, and a later duplicate would never be found.
struct ColorEntry {
  std::string_view Name;
  TColor Value;
  TColor Rgb;  // the value a system colour stands for; the value itself otherwise
};

// Sets the flag bit over the index: SystemColor(5) is 0x80000005, the stored value of clWindow.
constexpr TColor SystemColor(unsigned index) { return SystemColorFlag | index; }

// Basic colours, then the system colours by index.
constexpr ColorEntry Colors[] = {
    {"clBlack", 0x000000, 0x000000},
    {"clMaroon", 0x000080, 0x000080},
    {"clGreen", 0x008000, 0x008000},
    {"clOlive", 0x008080, 0x008080},
    {"clNavy", 0x800000, 0x800000},
    {"clPurple", 0x800080, 0x800080},
    {"clTeal", 0x808000, 0x808000},
    {"clGray", 0x808080, 0x808080},
    {"clSilver", 0xC0C0C0, 0xC0C0C0},
    {"clRed", 0x0000FF, 0x0000FF},
    {"clLime", 0x00FF00, 0x00FF00},
    {"clYellow", 0x00FFFF, 0x00FFFF},
    {"clBlue", 0xFF0000, 0xFF0000},
    {"clFuchsia", 0xFF00FF, 0xFF00FF},
    {"clAqua", 0xFFFF00, 0xFFFF00},
    {"clWhite", 0xFFFFFF, 0xFFFFFF},
    {"clMoneyGreen", 0xC0DCC0, 0xC0DCC0},
    {"clSkyBlue", 0xF0CAA6, 0xF0CAA6},
    {"clCream", 0xF0FBFF, 0xF0FBFF},
    {"clMedGray", 0xA4A0A0, 0xA4A0A0},
    {"clScrollBar", SystemColor(0), RGBToColor(200, 200, 200)},
    {"clBackground", SystemColor(1), RGBToColor(0, 0, 0)},
    {"clActiveCaption", SystemColor(2), RGBToColor(153, 180, 209)},
    {"clInactiveCaption", SystemColor(3), RGBToColor(191, 205, 219)},
    {"clMenu", SystemColor(4), RGBToColor(240, 240, 240)},
    {"clWindow", SystemColor(5), RGBToColor(255, 255, 255)},
    {"clWindowFrame", SystemColor(6), RGBToColor(100, 100, 100)},
    {"clMenuText", SystemColor(7), RGBToColor(0, 0, 0)},
    {"clWindowText", SystemColor(8), RGBToColor(0, 0, 0)},
    {"clCaptionText", SystemColor(9), RGBToColor(0, 0, 0)},
    {"clActiveBorder", SystemColor(10), RGBToColor(180, 180, 180)},
    {"clInactiveBorder", SystemColor(11), RGBToColor(244, 247, 252)},
    {"clAppWorkSpace", SystemColor(12), RGBToColor(171, 171, 171)},
    {"clHighlight", SystemColor(13), RGBToColor(0, 120, 215)},
    {"clHighlightText", SystemColor(14), RGBToColor(255, 255, 255)},
    {"clBtnFace", SystemColor(15), RGBToColor(240, 240, 240)},
    {"clBtnShadow", SystemColor(16), RGBToColor(160, 160, 160)},
    {"clGrayText", SystemColor(17), RGBToColor(109, 109, 109)},
    {"clBtnText", SystemColor(18), RGBToColor(0, 0, 0)},
    {"clInactiveCaptionText", SystemColor(19), RGBToColor(0, 0, 0)},
    {"clBtnHighlight", SystemColor(20), RGBToColor(255, 255, 255)},
    {"cl3DDkShadow", SystemColor(21), RGBToColor(105, 105, 105)},
    {"cl3DLight", SystemColor(22), RGBToColor(227, 227, 227)},
    {"clInfoText", SystemColor(23), RGBToColor(0, 0, 0)},
    {"clInfoBk", SystemColor(24), RGBToColor(255, 255, 225)},
    {"clHotLight", SystemColor(26), RGBToColor(0, 102, 204)},
    {"clGradientActiveCaption", SystemColor(27), RGBToColor(185, 209, 234)},
    {"clGradientInactiveCaption", SystemColor(28), RGBToColor(215, 228, 242)},
    {"clMenuHighlight", SystemColor(29), RGBToColor(0, 120, 215)},
    {"clMenuBar", SystemColor(30), RGBToColor(240, 240, 240)},
    {"clNone", clNone, clNone},
    {"clDefault", clDefault, clDefault},
};

// The sizes are compared first because std::equal reads as many characters of `b` as `a` has.
// Folding covers A to Z alone, so the result does not depend on the C locale.
bool SameTextAscii(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

}  // namespace

std::optional<TColor> ColorFromName(std::string_view name) {
  const auto it = std::find_if(std::begin(Colors), std::end(Colors),
                               [name](const ColorEntry& e) { return SameTextAscii(e.Name, name); });
  // An unknown name gives no value instead of 0, since 0 is itself clBlack.
  if (it == std::end(Colors)) return std::nullopt;
  return it->Value;
}

// Matches the stored value, not the visible colour: 0x80000005 gives "clWindow", although it
// resolves to the same white as "clWhite".
std::optional<std::string_view> ColorName(TColor color) {
  const auto it = std::find_if(std::begin(Colors), std::end(Colors),
                               [color](const ColorEntry& e) { return e.Value == color; });
  if (it == std::end(Colors)) return std::nullopt;
  return it->Name;
}

TColor ColorToRGB(TColor color) {
  // Values without the flag never reach the table: clNone (0x1FFFFFFF) becomes 0xFFFFFF and
  // clDefault (0x20000000) becomes 0.
  if ((color & SystemColorFlag) == 0) return color & 0xFFFFFF;
  const auto it = std::find_if(std::begin(Colors), std::end(Colors),
                               [color](const ColorEntry& e) { return e.Value == color; });
  // An unnamed system colour index has no scheme colour: black.
  return it == std::end(Colors) ? 0 : it->Rgb;
}

std::string ColorToRGBString(TColor color, std::string_view separator) {
  // System colours must be resolved before the channels are taken, because their low bits hold an
  // index. clHighlight (0x8000000D) with "," gives "0,120,215", not a red of 13.
  const TColor rgb = ColorToRGB(color);
  std::string text = std::to_string(RedOf(rgb));
  text.append(separator).append(std::to_string(GreenOf(rgb)));
  text.append(separator).append(std::to_string(BlueOf(rgb)));
  return text;
}

}  // namespace quib
