// Every band value and rating of 270 stored random constructions, held to
// what the calculation gave when the table was made.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <tuple>

#include "tests/models/CalculationTable.h"

namespace dz::testing {
namespace {

// Rounding may differ from the stored run, nothing more.
constexpr double kTableTolerance = 1e-12;

std::vector<TTableCase> StoredTable() {
  // Binary mode keeps the stored bytes as they are, since a text-mode read may translate line ends
  // inside the raw doubles. A file that cannot be opened gives an empty string here rather than an
  // error, so the decoder is the first to notice.
  std::ifstream in(DZ_CALCULATION_TABLE, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  return DecodeCalculationTable(bytes);
}

// Relative difference, complex values measured by their modulus.
double Deviation(double actual, double expected) {
  // Equal values return early, so an expected 0 met by an actual 0 counts as 0 and not as 0/0. Any
  // other value against an expected 0 gives infinity and misses the tolerance.
  if (actual == expected) return 0.0;
  return std::fabs(actual - expected) / std::fabs(expected);
}
double Deviation(const TComplex& actual, const TComplex& expected) {
  if (actual == expected) return 0.0;
  // The error is weighed against the whole modulus, so a tiny part beside a large one is not
  // judged alone: against 3 + 4j an error of 5e-12 in one part counts as 1e-12.
  return std::hypot(actual.Re - expected.Re, actual.Im - expected.Im) / std::hypot(expected.Re, expected.Im);
}

std::string CaseName(std::size_t index, const TTableCase& c) {
  std::ostringstream name;
  name << "case " << index << " (model " << c.Options.ModelIndex << ", facing "
       << static_cast<int>(c.Options.FacingKind) << (c.Options.LightWall ? ", light wall" : ", rigid")
       << (c.Options.TwoLayers ? ", two layers" : ", one layer") << (c.FacingSet.PorousCloth ? ", cloth)" : ")");
  return name.str();
}

TEST(CalculationTable, CoversEveryModelFacingBackingClothAndLayerChoice) {
  const std::vector<TTableCase> cases = StoredTable();
  EXPECT_EQ(cases.size(), 270u);
  std::set<std::tuple<int, int, bool>> modelFacingBacking;
  std::set<std::tuple<int, bool, bool>> modelClothLayers;
  std::set<TPerforationPattern> patterns;
  for (const TTableCase& c : cases) {
    modelFacingBacking.emplace(c.Options.ModelIndex, static_cast<int>(c.Options.FacingKind), c.Options.LightWall);
    modelClothLayers.emplace(c.Options.ModelIndex, c.FacingSet.PorousCloth, c.Options.TwoLayers);
    // A pattern counts only where the case really has the perforated facing.
    if (c.Options.FacingKind == TFacingKind::fkPerforated) patterns.insert(c.FacingSet.Perforated.Pattern);
  }
  // Sets drop repeats, so 90 distinct triples among the 270 cases show that the combinations are
  // all there.
  EXPECT_EQ(modelFacingBacking.size(), 9u * 5u * 2u);
  EXPECT_EQ(modelClothLayers.size(), 9u * 2u * 2u);
  EXPECT_EQ(patterns.size(), 3u);
}

TEST(CalculationTable, EveryBandValueAgreesAndEveryRatingIsTheSame) {
  const std::vector<TTableCase> cases = StoredTable();
  // With no cases the loop below would check nothing and the test would pass.
  ASSERT_FALSE(cases.empty());
  double worst = 0.0;
  for (std::size_t index = 0; index < cases.size(); ++index) {
    const TTableCase& expected = cases[index];
    TCalculationState state = StateOf(expected);
    // The copy brings the inputs along and StoreResults overwrites the results. A result field
    // added to the record must be written there too, or it would be compared with itself.
    TTableCase actual = expected;
    StoreResults(state, RunCalculation(state, expected.Options), actual);
    SCOPED_TRACE(CaseName(index, expected));

    // A NaN deviation fails EXPECT_LE but leaves worst unchanged, because std::max keeps its first
    // argument when the comparison is false.
    const auto check = [&worst](const auto& got, const auto& want, const char* what, int band) {
      const double deviation = Deviation(got, want);
      worst = std::max(worst, deviation);
      EXPECT_LE(deviation, kTableTolerance) << what << " band " << band;
    };
    for (int band = kFirstModelBand; band <= kLastBand; ++band) {
      check(actual.SurfaceImpedance[band], expected.SurfaceImpedance[band], "impedance", band);
      check(actual.AlphaNormal[band], expected.AlphaNormal[band], "normal absorption", band);
      check(actual.AlphaRandom[band], expected.AlphaRandom[band], "diffuse absorption", band);
      check(actual.TransmissionLoss[band], expected.TransmissionLoss[band], "transmission loss", band);
    }
    for (int band = kFirstTableBand; band <= kLastTableBand; ++band) {
      check(actual.SurfaceAdmittance[band], expected.SurfaceAdmittance[band], "admittance", band);
    }
    for (int octave = kFirstUsedOctave; octave <= kLastUsedOctave; ++octave) {
      check(actual.OctaveMeans[octave], expected.OctaveMeans[octave], "octave mean", octave);
    }
    // The ratings get no tolerance, and this comparison takes in the whole octave array.
    EXPECT_EQ(actual.OctaveAlpha, expected.OctaveAlpha);
    EXPECT_EQ(actual.NRC, expected.NRC);
    EXPECT_EQ(actual.AlphaW, expected.AlphaW);
    EXPECT_EQ(actual.ShapeIndicators, expected.ShapeIndicators);
    EXPECT_EQ(actual.ClassLetter, expected.ClassLetter);
  }
  std::ostringstream worstText;
  worstText << std::scientific << worst;
  // The figure goes into the test report, so a passing run also shows how close it came to the
  // tolerance.
  RecordProperty("worst_relative_deviation", worstText.str());
}

}  // namespace
}  // namespace dz::testing
