#pragma once
// The concrete component's own enumerations: the printer's colour mode,
// two-sided printing and quality class, and the tabs its viewer's explorer
// may show. Values in declaration order, one byte each.

#include <cstdint>
#include <initializer_list>

namespace quib {

enum class TPrinterColorMode : std::uint8_t { clDriverSetting, clMonochrome, clColor };

// dpDuplexVertical binds along the long edge of a portrait sheet,
// dpDuplexHorizontal along its short edge.
enum class TDuplexMode : std::uint8_t { dpDriverSetting, dpSimplex, dpDuplexVertical, dpDuplexHorizontal };

enum class TPrintQuality : std::uint8_t { qlDriverSetting, qlHigh, qlMedium, qlLow, qlDraft };

// How a tool button of the viewer behaves when clicked: a plain button, one
// that stays down until clicked again, or one of a group of which at most
// one is down.
enum class TTovrelToolStyle : std::uint8_t { tsStandard, tsCheckButton, tsGroupButton };

enum class TTovrelExplorerTab : std::uint8_t {
  tbThumbnails,
  tbBookmarks,
  tbSearch,
  tbLayerGroups,
  tbNotes,
  tbAttachments,
  tbEncryption,
  tbSignature,
};

// A set of explorer tabs (bit n = tab n).
class TTovrelExplorerTabs {
 public:
  constexpr TTovrelExplorerTabs() = default;
  constexpr TTovrelExplorerTabs(std::initializer_list<TTovrelExplorerTab> tabs) {
    for (const auto tab : tabs) Include(tab);
  }
  static constexpr TTovrelExplorerTabs All() {
    TTovrelExplorerTabs tabs;
    tabs.FBits = 0xFF;
    return tabs;
  }

  constexpr bool Contains(TTovrelExplorerTab tab) const { return (FBits & Bit(tab)) != 0; }
  constexpr bool Empty() const { return FBits == 0; }
  constexpr void Include(TTovrelExplorerTab tab) { FBits |= Bit(tab); }
  constexpr void Exclude(TTovrelExplorerTab tab) { FBits &= static_cast<std::uint8_t>(~Bit(tab)); }
  constexpr std::uint8_t ToByte() const { return FBits; }

  friend constexpr bool operator==(TTovrelExplorerTabs, TTovrelExplorerTabs) = default;

 private:
  static constexpr std::uint8_t Bit(TTovrelExplorerTab tab) {
    return static_cast<std::uint8_t>(1U << static_cast<unsigned>(tab));
  }
  std::uint8_t FBits = 0;
};

}  // namespace quib
