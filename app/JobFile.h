#pragma once
// Job files (".abs"): one construction with its job header, the reference
// values and two display settings, as 8-bit text lines ending with CR LF and
// numbers with a point whatever the locale. The writer makes the current
// layout (version "2.9"); the reader takes every layout the program has
// written, picked by the version number on the second line.

#include <array>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "models/Construction.h"

namespace dz {

inline constexpr int kJobReferenceCount = 21;  // bands 4 to 24

struct TJobLayer {
  double Thickness = 0.0;  // m
  double FlowResistivity = 0.0;
};

// The job as a file holds it. A layout that lacks a part leaves it empty; the
// window then keeps (or, for the cloth, resets) what it had.
struct TJobFileData {
  std::string Tag = "Dezozoro";  // line 1, never checked
  std::string Version = "2.9";   // line 2
  TJobHeader Header;
  TJobLayer OuterLayer;  // SecondLayer
  TJobLayer InnerLayer;  // FirstLayer
  int AbsorberPage = 0;
  int ResultPage = 0;

  bool LightWallOn = false;
  std::optional<TLightWall> LightWall;
  bool TwoLayers = false;
  // Two older layouts leave the inputs as they were when their two-layers
  // flag is neither 0 nor 1.
  bool KeepInputs = false;
  bool PorousCloth = false;
  double ClothFlowResistance = 100.0;

  // Slats: Thickness, Gap, Period. Perforated: Thickness, Radius, Spacing,
  // Spacing2 and Pattern. Slots: Thickness, Length, Width, PeriodAlong,
  // PeriodAcross. The open areas and end corrections are not stored.
  std::optional<TSlatFacing> Slats;
  std::optional<TPerforatedFacing> Perforated;
  bool KeepPattern = false;  // the file's pattern is none the window knows
  std::optional<TSlotFacing> Slots;
  std::optional<double> PanelMass;

  std::array<double, kJobReferenceCount> Reference{};
  bool ReferenceOn = false;  // SBSetRef down
  bool NrcShown = false;     // SBNRC_Aw down
};

// A job file that cannot be read; the message names the line.
class EJobFileError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The layout number of a version text: ten times its first digit plus its
// third, so "2.9" is 29.
int JobLayoutNumber(std::string_view versionText);

// The bytes of the current layout; every optional part must be present.
std::string WriteJobFile(const TJobFileData& job);

// The job in `bytes`, whole, or EJobFileError: a file that ends early, a
// number that cannot be read or a version that is no version is refused.
TJobFileData ReadJobFile(std::string_view bytes);

}  // namespace dz
