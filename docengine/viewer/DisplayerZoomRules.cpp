// The zoom steps, the zoom box's lines and typed numbers.
#include "docengine/viewer/DisplayerZoomRules.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>
#include <string>

namespace quib {

namespace {

// Turns zoom steps, zoom box choices and typed text into numbers, with no state kept between
// calls. Both steps shift by ten and then round to a multiple of ten, so 125 steps down by way of
// 115 and 11.5 to 120. A box line is judged by its distance from the end, and what is no special
// line goes on to the text parser.
int RoundToTens(double aZoom) { return static_cast<int>(std::nearbyint(aZoom / 10.0)) * 10; }

bool IsSpace(char16_t aChar) { return aChar == u' ' || aChar == u'\t' || (aChar < 0x20); }

}  // namespace

int ZoomStepDown(int aZoom) { return std::max(10, RoundToTens(aZoom - 10.0)); }

int ZoomStepUp(int aZoom, int aMaxZoom) { return std::min(aMaxZoom, RoundToTens(aZoom + 10.0)); }

TZoomChoice ZoomChoice(int aIndex, int aCount, std::u16string_view aText) {
  TZoomChoice choice;
  if (aIndex >= 0 && aIndex < aCount) {
    // With 12 lines, index 11 gives 1 and fits the page, while index 8 gives 4 and means 100.
    switch (aCount - aIndex) {
      case 1:
        choice.FitMode = TDisplayFitMode::ftPage;
        return choice;
      case 2:
        choice.FitMode = TDisplayFitMode::ftHeight;
        return choice;
      case 3:
        choice.FitMode = TDisplayFitMode::ftWidth;
        return choice;
      case 4:
        choice.Zoom = 100;
        return choice;
      case 5:
        // Both fields stay unset, so the dividing line's text is not parsed as a zoom.
        return choice;
      default:
        break;
    }
  }
  choice.Zoom = ZoomFromText(aText);
  return choice;
}

std::optional<int> ZoomFromText(std::u16string_view aText) {
  std::u16string_view text = aText.substr(0, aText.find(u'%'));
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  std::string narrow;
  for (const char16_t c : text) {
    if (c > 0x7F) return std::nullopt;
    narrow.push_back(static_cast<char>(c));
  }
  // from_chars reads a minus sign but refuses a plus.
  if (!narrow.empty() && narrow.front() == '+') narrow.erase(0, 1);
  int value = 0;
  const auto [end, error] = std::from_chars(narrow.data(), narrow.data() + narrow.size(), value);
  // The number must use up the whole text, so "12.5" gives nothing.
  if (narrow.empty() || error != std::errc{} || end != narrow.data() + narrow.size()) return std::nullopt;
  return value;
}

std::optional<std::int32_t> PageNumberFromText(std::u16string_view aText) {
  std::int64_t value = 0;
  bool any = false;
  for (const char16_t c : aText) {
    // Other characters are skipped, not stopped at: "1-2" reads as 12.
    if (c < u'0' || c > u'9') continue;
    any = true;
    // Clamping at each digit keeps the product within 64 bits however long the text is.
    value = std::min<std::int64_t>(INT32_MAX, value * 10 + (c - u'0'));
  }
  if (!any) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

}  // namespace quib
