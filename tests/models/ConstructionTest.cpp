/*
 * Checks the values a calculation starts from and the small band helpers. SetConstructionDefaults
 * fills the construction records and ClearSpectra the stored spectra, so each is tested on its own
 * state. The other tests cover the cutting of header texts, the mapping from octaves to bands, and
 * the maximum search and clamping, including ties and NaN.
 */
#include <gtest/gtest.h>

#include <limits>

#include "models/BandUtils.h"
#include "models/CalcState.h"
#include "models/FloatFaults.h"

namespace dz {
namespace {

TEST(ConstructionDefaults, OpenAreasAndRecords) {
  TCalculationState state;
  // Both choices are set before the defaults are applied, so the checks below can show that they
  // survive.
  state.FacingSet.FacingKind = TFacingKind::fkSlots;
  state.FacingSet.PorousCloth = true;
  SetConstructionDefaults(state);

  // The references have four decimals, so the tolerance is half a unit in the last of them.
  EXPECT_NEAR(state.FacingSet.Slots.OpenArea, 0.1119, 5e-5);
  EXPECT_NEAR(state.FacingSet.Perforated.OpenArea, 0.1551, 5e-5);
  EXPECT_DOUBLE_EQ(state.FacingSet.Slats.OpenArea, 0.006 / 0.09);
  // InitFacingSet leaves the kind and the cloth choice as they were.
  EXPECT_EQ(state.FacingSet.FacingKind, TFacingKind::fkSlots);
  EXPECT_TRUE(state.FacingSet.PorousCloth);
  EXPECT_EQ(state.FacingSet.ClothFlowResistance, 100.0);
  EXPECT_EQ(state.FacingSet.PanelMass, 1.2);
  EXPECT_EQ(state.FacingSet.Perforated.Pattern, TPerforationPattern::ppSquare);

  EXPECT_EQ(state.FirstLayer.Thickness, 0.05);
  EXPECT_EQ(state.FirstLayer.FlowResistivity, 7000.0);
  EXPECT_EQ(state.SecondLayer.Thickness, 0.03);
  EXPECT_EQ(state.SecondLayer.FlowResistivity, 10000.0);
  EXPECT_EQ(state.FirstLayer.Porosity, 0.95);
  EXPECT_EQ(state.FirstLayer.Tortuosity, 1.0);
  EXPECT_EQ(state.FirstLayer.Kind, 1);
  EXPECT_EQ(state.LightWall.Depth, 0.08);
  EXPECT_EQ(state.LightWall.SurfaceMass, 6.5);
  EXPECT_FALSE(state.LightWall.Insulated);
}

TEST(ConstructionDefaults, SpectraStartEmpty) {
  TCalculationState state;
  ClearSpectra(state);
  for (int band = 0; band < static_cast<int>(kBandCount); ++band) {
    // Only bands from kFirstChartBand on carry the marker for a missing value; those below it hold
    // plain zero.
    const double expected = band >= kFirstChartBand ? kNoSpectrumValue : 0.0;
    EXPECT_EQ(state.ReferenceSpectrum[band], expected) << band;
    EXPECT_EQ(state.ComparisonSpectrum[band], expected) << band;
  }
}

TEST(JobHeader, LongerTextsKeepTheirFirstCharacters) {
  TJobHeader header;
  // Nine characters are cut to the seven the field holds, without an error.
  header.JobNo = "123456789";
  header.JobName = std::string(25, 'n');
  header.Initials = "ABC";
  header.Notes[9] = std::string(130, 'x');
  EXPECT_EQ(header.JobNo.Str(), "1234567");
  EXPECT_EQ(header.JobName.Str().size(), 20u);
  EXPECT_EQ(header.Initials.Str(), "ABC");
  EXPECT_EQ(header.Notes[9].Str().size(), 120u);
  EXPECT_TRUE(header.Spare.Empty());
}

TEST(BandGrid, OctavesCoverThreeBands) {
  // Octave n starts at band 3n - 2, so octave 3 begins at band 7 and octave 9 ends at band 27.
  EXPECT_EQ(BandFrequencies[FirstBandOfOctave(3)], 100.0);
  EXPECT_EQ(BandFrequencies[FirstBandOfOctave(9) + 2], 10000.0);
  EXPECT_EQ(OctaveLabels[3], "125");
  EXPECT_EQ(OctaveLabels[1], "31.");
}

TEST(BandUtils, IndexOfMaxStartsAtTheNeverWrittenBand) {
  TBandComplex z{};
  // The imaginary parts cycle through 1, 2, 3, 4, 0, so the maximum 4 comes first at band 4 and
  // again at 9, 14, 19 and 24. Index 0 stays zero and takes part in the search.
  for (int band = 1; band <= kLastBand; ++band) z[band] = TComplex::Create(-band, band % 5);
  EXPECT_EQ(IndexOfMaxRe(z), 0);  // all real parts at or below zero
  EXPECT_EQ(IndexOfMaxIm(z), 4);  // first of the equal maxima wins
  z[17] = TComplex::Create(3, 0);
  EXPECT_EQ(IndexOfMaxRe(z), 17);
}

TEST(BandUtils, ClampsAndNaN) {
  EXPECT_EQ(ClampInt(-3, 0, 10), 0);
  EXPECT_EQ(ClampInt(13, 0, 10), 10);
  EXPECT_EQ(ClampInt(5, 0, 10), 5);
  EXPECT_EQ(ClampReal(1.5, 0.0, 1.0), 1.0);
  EXPECT_EQ(ClampReal(-0.5, 0.0, 1.0), 0.0);
  EXPECT_EQ(MaxReal(1.0, 2.0), 2.0);
  EXPECT_EQ(MaxReal(2.0, 1.0), 2.0);
  // NaN compares false with both bounds, so plain comparisons would let it through unclamped.
  EXPECT_THROW(ClampReal(std::numeric_limits<double>::quiet_NaN(), 0.0, 1.0), EMathError);
}

}  // namespace
}  // namespace dz
