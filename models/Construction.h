#pragma once
// The records that describe one absorber construction, with their defaults.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace dz {

struct TPorousLayer {
  double FlowResistivity = 0.0;  // Rayls/m
  double Tortuosity = 0.0;
  double Porosity = 0.0;
  double ShapeFactor = 0.0;   // Stinson model
  double ShapeFactor2 = 0.0;  // modified Allard + Champoux; bulk-modulus factor of Beranek
  double Thickness = 0.0;     // m
  std::int16_t Kind = 0;
};

TPorousLayer InitPorousLayer(double thickness, double flowResistivity);

struct TLightWall {
  double Depth = 0.0;  // cavity depth, m
  bool Insulated = false;
  double SurfaceMass = 0.0;  // kg/m²
};

TLightWall InitLightWall();

enum class TFacingKind : std::uint8_t { fkPlain = 0, fkSlats = 1, fkSlots = 2, fkPerforated = 3, fkPanel = 4 };

enum class TPerforationPattern : std::uint8_t { ppSquare = 0, ppDiamondSquare = 1, ppDiamondRectangle = 2 };

struct TSlatFacing {
  double Thickness = 0.0;
  double Gap = 0.0;     // slit between slats
  double Period = 0.0;  // gap plus slat width
  double OpenArea = 0.0;
  double EndCorrection = 0.0;
};

struct TSlotFacing {
  double Thickness = 0.0;
  double Length = 0.0;
  double Width = 0.0;
  double PeriodAlong = 0.0;   // slot length plus end gap
  double PeriodAcross = 0.0;  // row spacing
  double OpenArea = 0.0;
  double EndCorrection = 0.0;
};

struct TPerforatedFacing {
  double Thickness = 0.0;
  double Spacing = 0.0;
  double Radius = 0.0;
  double Spacing2 = 0.0;  // diamond-rectangle pattern only
  double OpenArea = 0.0;
  double EndCorrection = 0.0;
  TPerforationPattern Pattern = TPerforationPattern::ppSquare;
};

struct TFacingSet {
  TFacingKind FacingKind = TFacingKind::fkPlain;
  bool PorousCloth = false;
  double ClothFlowResistance = 0.0;  // Rayls
  TSlatFacing Slats;
  TSlotFacing Slots;
  TPerforatedFacing Perforated;
  double PanelMass = 0.0;  // kg/m²
};

// Each sets exactly its own defaults; InitFacingSet leaves FacingKind and PorousCloth.
void InitClothFlowResistance(TFacingSet& facing);
void InitSlatFacing(TSlatFacing& slats);
void InitSlotFacing(TSlotFacing& slots);
void InitPerforatedFacing(TPerforatedFacing& perforated);
void InitPanelMass(TFacingSet& facing);
void InitFacingSet(TFacingSet& facing);

struct TPanelMaterial {
  std::string Name;
  double Density = 0.0;  // kg/m³
};

inline constexpr int kMaxPanelMaterials = 12;
using TPanelMaterialList = std::array<TPanelMaterial, kMaxPanelMaterials>;

// An 8-bit text of fixed capacity (Windows-1252 bytes): a longer text keeps
// its first characters.
template <std::size_t Capacity>
class TShortString {
 public:
  static constexpr std::size_t kCapacity = Capacity;

  TShortString() = default;
  TShortString(std::string_view text) { Assign(text); }  // NOLINT(google-explicit-constructor)
  TShortString& operator=(std::string_view text) {
    Assign(text);
    return *this;
  }
  void Assign(std::string_view text) { FText.assign(text.substr(0, Capacity)); }
  const std::string& Str() const { return FText; }
  operator std::string_view() const { return FText; }  // NOLINT(google-explicit-constructor)
  bool Empty() const { return FText.empty(); }
  friend bool operator==(const TShortString&, const TShortString&) = default;

 private:
  std::string FText;
};

inline constexpr int kNoteLines = 10;

struct TJobHeader {
  TShortString<7> JobNo;
  TShortString<20> JobName;
  TShortString<9> Spare;  // never filled by an input, but kept in job files
  TShortString<24> Initials;
  std::array<TShortString<120>, kNoteLines> Notes;
};

}  // namespace dz
