/*
 * Checks how a construction's surface impedance is built up and altered, band by band, against
 * independently obtained values. A single band array carries the data: a light wall or rigid
 * backing starts it, each porous layer transforms it, and the facing modifies it last, each step
 * overwriting its input in place. The facing routines also write results such as the end
 * correction and the facing kind into the facing set, so most tests start from a freshly
 * initialised set. The remaining tests spoil one input at a time and check which arithmetic fault
 * comes out and which bands were already written by then.
 */
#include <gtest/gtest.h>

#include <functional>

#include "models/Construction.h"
#include "models/Facings.h"
#include "models/LayerTransfer.h"
#include "models/PorousModels.h"
#include "tests/models/ModelTestSupport.h"

namespace dz {
namespace {

using testing::ExpectMathFault;
using testing::RelNear;
using testing::TRefComplex;

TEST(LightWallImpedance, MatchesTheReferenceEmptyAndInsulated) {
  struct Case {
    int Band;
    TRefComplex Empty;
    TRefComplex Insulated;
  } cases[] = {
      {1, {2.749821219611522, -25.02294349748131}, {2.3231935396289591, -17.138729906058418}},
      {7, {2.749821219611522, 3.2042039550573557}, {2.3231935396289591, 5.1752573529130788}},
      {14, {2.749821219611522, 49.075732717681209}, {2.3231935396289591, 49.469943397252354}},
      {27, {2.749821219611522, 1008.9913844869896}, {2.3231935396289591, 1009.0110950209681}},
  };
  TLightWall wall = InitLightWall();
  TBandComplex empty{};
  LightWallImpedance(wall, empty);
  // The same wall is evaluated again with just this flag changed, so a difference between the two
  // arrays comes from the insulation alone.
  wall.Insulated = true;
  TBandComplex insulated{};
  LightWallImpedance(wall, insulated);
  for (const auto& c : cases) {
    EXPECT_TRUE(RelNear(empty[c.Band], c.Empty)) << c.Band;
    EXPECT_TRUE(RelNear(insulated[c.Band], c.Insulated)) << c.Band;
    // Insulation changes both the damping and the cavity stiffness.
    EXPECT_NE(empty[c.Band].Re, insulated[c.Band].Re);
    EXPECT_NE(empty[c.Band].Im, insulated[c.Band].Im);
  }
  // Bands count from 1. Entry 0 has to keep the zero it was initialised with.
  EXPECT_EQ(empty[0], TComplex());
}

// The end corrections are outputs that the impedance routines store in the facing, which is why
// the set is passed as changeable data. Code that reads EndCorrection before the matching routine
// has run does not see these values.
TEST(FacingEndCorrections, AreWrittenBackByTheFacingRoutines) {
  TFacingSet set;
  InitFacingSet(set);
  TBandComplex z{};
  // Nothing is checked about the resulting impedance here, so one uniform value in all entries is
  // enough.
  z.fill(TComplex::Create(2.0, -1.0));
  const TPorousLayer layer = InitPorousLayer(0.05, 7000.0);

  PerforatedFacingImpedance(set.Perforated, layer, z);
  SlatFacingImpedance(set.Slats, layer, z);
  SlotFacingImpedance(set.Slots, layer, z);
  EXPECT_DOUBLE_EQ(set.Perforated.EndCorrection, 0.0024);
  EXPECT_TRUE(RelNear(set.Slats.EndCorrection, 0.0086260548119781905));
  EXPECT_TRUE(RelNear(set.Slots.EndCorrection, 0.0084013445170101536));
}

TEST(PerforatedOpenArea, UsesTheSecondSpacingOnlyForTheDiamondRectangle) {
  struct Case {
    TPerforationPattern Pattern;
    double OpenArea;
    // True where doubling Spacing2 must change the open area. The diamond square has exactly twice
    // the open area of the square pattern (0.3103 against 0.1551), and neither depends on the
    // second spacing.
    bool ReadsSpacing2;
  } cases[] = {
      {TPerforationPattern::ppSquare, 0.15514037795505152, false},
      {TPerforationPattern::ppDiamondSquare, 0.31028075591010304, false},
      {TPerforationPattern::ppDiamondRectangle, 0.4188790204786391, true},
  };
  for (const auto& c : cases) {
    TPerforatedFacing perforated;
    InitPerforatedFacing(perforated);
    perforated.Pattern = c.Pattern;
    PerforatedOpenArea(perforated);
    EXPECT_TRUE(RelNear(perforated.OpenArea, c.OpenArea)) << static_cast<int>(c.Pattern);
    const double before = perforated.OpenArea;
    // Doubling the second spacing is the probe: recomputing must give another area for the diamond
    // rectangle and the identical one for the other two. Comparing the outcome with the flag
    // checks both directions in one line.
    perforated.Spacing2 *= 2.0;
    PerforatedOpenArea(perforated);
    EXPECT_EQ(perforated.OpenArea != before, c.ReadsSpacing2) << static_cast<int>(c.Pattern);
  }
  TPerforatedFacing unknown;
  InitPerforatedFacing(unknown);
  unknown.OpenArea = 0.5;
  // A value outside the enumeration must leave OpenArea untouched. The preset 0.5 matches none of
  // the areas above, so a fall-through into one of the real patterns would show.
  unknown.Pattern = static_cast<TPerforationPattern>(7);
  PerforatedOpenArea(unknown);
  EXPECT_EQ(unknown.OpenArea, 0.5);
}

// One construction with the Allard + Champoux layers of the start-up defaults.
struct TConstructionCase {
  const char* Name;
  TFacingKind Kind;
  // Adds the 0.03 layer in front of the 0.05 one. Without it the facing lies directly on the 0.05
  // layer.
  bool TwoLayers;
  bool LightWall;
  // Read only when LightWall is set; the rigid backing has no cavity to insulate.
  bool Insulated;
  bool Cloth;
  TPerforationPattern Pattern;
  TRefComplex Z[4];  // bands 1, 10, 20, 27
};

// Works from the back of the construction to its surface. Each transfer reads from z the impedance
// behind it and replaces it with the one in front, so the order of the calls is the physical order
// of the layers and cannot be changed. The set is handed back so that the caller can check what
// the facing stored in it.
TBandComplex SurfaceImpedanceOf(const TConstructionCase& c, TFacingSet& set) {
  const TPorousLayer inner = InitPorousLayer(0.05, 7000.0);
  const TPorousLayer outer = InitPorousLayer(0.03, 10000.0);
  TBandComplex zc1{}, g1{}, zc2{}, g2{}, z{};
  AllardChampouxModel(inner, zc1, g1);
  AllardChampouxModel(outer, zc2, g2);
  if (c.LightWall) {
    TLightWall wall = InitLightWall();
    wall.Insulated = c.Insulated;
    LightWallImpedance(wall, z);
    LayerOnImpedance(zc1, g1, inner, z);
  } else {
    // The rigid backing needs no impedance behind it, so z may still be all zero here, unlike in
    // the light-wall branch, where the wall must fill it first.
    LayerOnRigidBacking(zc1, g1, inner, z);
  }
  InitFacingSet(set);
  set.PorousCloth = c.Cloth;
  set.Perforated.Pattern = c.Pattern;
  // The open area is derived from the pattern, so it must be recomputed after the pattern is
  // changed. Otherwise a diamond rectangle would be calculated with the area InitFacingSet left.
  PerforatedOpenArea(set.Perforated);
  if (c.TwoLayers) {
    LayerOnImpedance(zc2, g2, outer, z);
    // The facing is given the layer it touches, which is the outer one here and the inner one in a
    // single-layer construction.
    ApplyFacing(set, c.Kind, outer, z);
  } else {
    ApplyFacing(set, c.Kind, inner, z);
  }
  return z;
}

TEST(ApplyFacing, WholeConstructionsMatchTheReference) {
  constexpr auto kSquare = TPerforationPattern::ppSquare;
  const TConstructionCase cases[] = {
      {"plain, cloth, rigid", TFacingKind::fkPlain, false, false, false, true, kSquare,
       {{1.2446315866201712, -32.495793614867909}, {1.0628235873306314, -4.2886189559749131},
        {0.99697292897587871, 0.4046019686509696}, {1.4781409833594414, -0.45748611369043228}}},
      {"slats, cloth, rigid", TFacingKind::fkSlats, false, false, false, true, kSquare,
       {{3.4414589504672065, -32.206153131315013}, {3.2655461697980922, -3.481126236691083},
        {3.972626086827307, 8.9943944525032054}, {4.1004847412940809, -24.858307859624627}}},
      {"slots, two layers, light wall", TFacingKind::fkSlots, true, true, false, false, kSquare,
       {{3.428861578713363, -11.116805932669374}, {2.8514998461656894, -2.5305820274945922},
        {4.3251960069668647, 4.9978701414817752}, {1.1424491398633553, -4.6747465273845047}}},
      {"perforated, cloth, two layers, light wall", TFacingKind::fkPerforated, true, true, false, true, kSquare,
       {{2.5957541231676971, -11.164641713799575}, {2.0233919374353587, -2.8821974956624462},
        {2.5846466703293985, 1.1208056416911588}, {22.184113561071076, 2.6946284722822565}}},
      {"perforated diamond rectangle, rigid", TFacingKind::fkPerforated, false, false, false, false,
       TPerforationPattern::ppDiamondRectangle,
       {{1.1110917607320206, -31.316920812821189}, {0.93908073186269708, -4.0641804325791828},
        {1.1107632791515175, 1.1133889850839734}, {4.2170026917697074, 0.6283508427557226}}},
      {"panel, cloth ignored, insulated light wall", TFacingKind::fkPanel, false, true, true, true, kSquare,
       {{1.6786038956934629, -10.788879055922784}, {1.3684159358168252, -1.8640452356170223},
        {0.74481788442762282, 37.657884608541742}, {1.2320502176963877, 185.83067984119312}}},
  };
  // These must stay in step with the order of Z in TConstructionCase; another band needs a new
  // entry in both and a higher loop limit.
  constexpr int kBands[] = {1, 10, 20, 27};
  for (const auto& c : cases) {
    TFacingSet set;
    const TBandComplex z = SurfaceImpedanceOf(c, set);
    // ApplyFacing also records the kind it was called with in the set.
    EXPECT_EQ(set.FacingKind, c.Kind) << c.Name;
    for (int k = 0; k < 4; ++k) EXPECT_TRUE(RelNear(z[kBands[k]], c.Z[k])) << c.Name << " band " << kBands[k];
  }
}

TEST(ApplyFacing, TheClothIsIgnoredOnlyUnderAPanel) {
  const TPorousLayer layer = InitPorousLayer(0.05, 7000.0);
  for (TFacingKind kind : {TFacingKind::fkPlain, TFacingKind::fkSlats, TFacingKind::fkSlots,
                           TFacingKind::fkPerforated, TFacingKind::fkPanel}) {
    TFacingSet set;
    InitFacingSet(set);
    TBandComplex without{};
    without.fill(TComplex::Create(1.5, -2.0));
    TBandComplex with = without;
    ApplyFacing(set, kind, layer, without);
    set.PorousCloth = true;
    // This call reuses the set after the first call has written to it. Equality under the panel
    // therefore also requires that nothing stored by the first call affects the second.
    ApplyFacing(set, kind, layer, with);
    // The whole arrays are compared, so for the other four kinds a change in one band is enough to
    // count as an effect of the cloth.
    EXPECT_EQ(with == without, kind == TFacingKind::fkPanel) << static_cast<int>(kind);
  }
}

TEST(FacingFaults, DegenerateDimensionsEndTheCalculationWithTheirTexts) {
  const TPorousLayer layer = InitPorousLayer(0.05, 7000.0);
  TFacingSet defaults;
  InitFacingSet(defaults);
  struct Case {
    const char* Name;
    TMathFault Fault;
    // Receives the case's own copies of the set, the wall and the layer, so a spoilt value does
    // not carry over to the next case.
    std::function<void(TFacingSet&, TLightWall&, TPorousLayer&)> Spoil;
  } cases[] = {
      {"hole radius (no open area)", TMathFault::mfDivisionByZero,
       [](TFacingSet& s, TLightWall&, TPorousLayer&) { s.Perforated.Radius = 0.0; }},
      {"slat open area", TMathFault::mfDivisionByZero,
       [](TFacingSet& s, TLightWall&, TPorousLayer&) { s.Slats.OpenArea = 0.0; }},
      {"light-wall depth", TMathFault::mfFloatDivisionByZero,
       [](TFacingSet&, TLightWall& w, TPorousLayer&) { w.Depth = 0.0; }},
      {"slat gap", TMathFault::mfFloatDivisionByZero, [](TFacingSet& s, TLightWall&, TPorousLayer&) { s.Slats.Gap = 0.0; }},
      {"slat period", TMathFault::mfFloatDivisionByZero,
       [](TFacingSet& s, TLightWall&, TPorousLayer&) { s.Slats.Period = 0.0; }},
      {"slot width", TMathFault::mfFloatDivisionByZero,
       [](TFacingSet& s, TLightWall&, TPorousLayer&) { s.Slots.Width = 0.0; }},
      {"slot row spacing", TMathFault::mfFloatDivisionByZero,
       [](TFacingSet& s, TLightWall&, TPorousLayer&) { s.Slots.PeriodAcross = 0.0; }},
      {"hole spacing", TMathFault::mfFloatDivisionByZero,
       [](TFacingSet& s, TLightWall&, TPorousLayer&) { s.Perforated.Spacing = 0.0; }},
      {"layer thickness on a rigid wall", TMathFault::mfInvalidOperation,
       [](TFacingSet&, TLightWall&, TPorousLayer& l) { l.Thickness = 0.0; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TFacingSet set = defaults;
    TLightWall wall = InitLightWall();
    TPorousLayer spoilt = layer;
    c.Spoil(set, wall, spoilt);
    // Every routine the spoilt value reaches, in the order of a calculation.
    ExpectMathFault(c.Fault, [&] {
      TBandComplex zc{}, g{}, z{};
      AllardChampouxModel(spoilt, zc, g);
      // The rigid backing is run only for the zero-thickness case, which expects its fault from
      // this step. The other cases go on from the light wall, which refills z.
      if (spoilt.Thickness == 0.0) LayerOnRigidBacking(zc, g, spoilt, z);
      LightWallImpedance(wall, z);
      LayerOnImpedance(zc, g, spoilt, z);
      // Must come before the facings, since this is where a zero hole radius turns into a zero
      // open area.
      PerforatedOpenArea(set.Perforated);
      for (TFacingKind kind : {TFacingKind::fkPerforated, TFacingKind::fkSlats, TFacingKind::fkSlots}) {
        // Each facing starts from the same bare impedance; without the copy the facings would be
        // stacked on one another.
        TBandComplex faced = z;
        ApplyFacing(set, kind, spoilt, faced);
      }
    });
  }
}

// A fault in one band leaves the bands before it transferred and the rest
// as they were, and the first band to fail decides the text.
TEST(LayerOnImpedance, AFaultStopsAtItsBandWithTheBandsBeforeWritten) {
  const TPorousLayer layer = InitPorousLayer(0.05, 7000.0);
  TBandComplex zc{}, g{};
  AllardChampouxModel(layer, zc, g);
  TBandComplex behind{};
  LightWallImpedance(InitLightWall(), behind);
  TBandComplex transferred = behind;
  // An undisturbed run gives the values that the bands before a fault must show, while behind
  // keeps those expected from the faulting band onwards.
  LayerOnImpedance(zc, g, layer, transferred);

  // cosh(G·d) overflows in band 20.
  TBandComplex steep = g;
  // With d = 0.05 the real part of G·d becomes 5000, whereas cosh leaves the range of a double at
  // about 710.
  steep[20] = TComplex::Create(1e5, 1.0);
  TBandComplex z = behind;
  ExpectMathFault(TMathFault::mfOverflow, [&] { LayerOnImpedance(zc, steep, layer, z); });
  for (int band = 1; band < 20; ++band) EXPECT_EQ(z[band], transferred[band]) << band;
  for (int band = 20; band <= kLastBand; ++band) EXPECT_EQ(z[band], behind[band]) << band;

  // With Zc = 0 and G = 0 in band 12 the transfer divides by zero there,
  // before band 20 is reached.
  TBandComplex vanishing = zc;
  vanishing[12] = TComplex();
  // Band 20 still holds the overflowing value, so two faults are now waiting. Getting the division
  // by zero shows that the bands are worked through in ascending order.
  steep[12] = TComplex();
  // The previous run left bands 1 to 19 transferred, so z has to be restored before the next one.
  z = behind;
  ExpectMathFault(TMathFault::mfDivisionByZero, [&] { LayerOnImpedance(vanishing, steep, layer, z); });
  for (int band = 1; band < 12; ++band) EXPECT_EQ(z[band], transferred[band]) << band;
  for (int band = 12; band <= kLastBand; ++band) EXPECT_EQ(z[band], behind[band]) << band;
}

}  // namespace
}  // namespace dz
