#include "models/DiffuseField.h"

#include <cmath>
#include <cstddef>

#include "models/AcousticConstants.h"
#include "models/FloatFaults.h"
#include "models/Rounding.h"
#include "models/RealFunctions.h"

namespace dz {
namespace {

constexpr TComplex C(double re, double im) {
  TComplex z;
  z.Re = re;
  z.Im = im;
  return z;
}

constexpr double kSmallSampleLimit = 0.5;    // below: closed form
constexpr double kLargeSampleLimit = 128.0;  // from here: asymptotic form
constexpr double kHalfLnTwo = 0.346574;      // table rows are √2 apart in kl
constexpr double kSimpsonUpper = 1.5707963267948966;  // π/2
constexpr int kDiffusePairs = 50;

}  // namespace

const std::array<TRadiationImpedanceRow, kRadiationLastRow - kRadiationFirstRow + 1> RadiationImpedanceTable{{
    {C(0.04, 0.23), C(0.04, 0.23), C(0.04, 0.23), C(0.04, 0.23), C(0.04, 0.23), C(0.04, 0.23), C(0.04, 0.23)},
    {C(0.08, 0.32), C(0.08, 0.32), C(0.08, 0.32), C(0.08, 0.32), C(0.08, 0.31), C(0.07, 0.31), C(0.07, 0.31)},
    {C(0.15, 0.43), C(0.15, 0.43), C(0.15, 0.43), C(0.14, 0.43), C(0.14, 0.42), C(0.14, 0.42), C(0.14, 0.42)},
    {C(0.28, 0.56), C(0.28, 0.56), C(0.27, 0.55), C(0.26, 0.54), C(0.25, 0.53), C(0.25, 0.53), C(0.24, 0.53)},
    {C(0.51, 0.66), C(0.50, 0.66), C(0.48, 0.65), C(0.44, 0.64), C(0.41, 0.63), C(0.39, 0.62), C(0.38, 0.62)},
    {C(0.82, 0.65), C(0.80, 0.65), C(0.73, 0.66), C(0.65, 0.68), C(0.58, 0.68), C(0.53, 0.69), C(0.52, 0.69)},
    {C(1.07, 0.41), C(1.04, 0.46), C(0.96, 0.57), C(0.84, 0.67), C(0.74, 0.75), C(0.66, 0.78), C(0.64, 0.79)},
    {C(1.02, 0.14), C(1.06, 0.22), C(1.11, 0.43), C(1.06, 0.66), C(0.94, 0.82), C(0.84, 0.90), C(0.80, 0.92)},
    {C(0.94, 0.19), C(1.01, 0.16), C(1.19, 0.25), C(1.28, 0.56), C(1.18, 0.87), C(1.03, 1.03), C(0.97, 1.08)},
    {C(1.02, 0.09), C(1.03, 0.14), C(1.14, 0.15), C(1.43, 0.38), C(1.46, 0.86), C(1.27, 1.18), C(1.17, 1.26)},
    {C(1.01, 0.09), C(1.03, 0.08), C(1.14, 0.14), C(1.43, 0.20), C(1.75, 0.77), C(1.56, 1.33), C(1.41, 1.48)},
    {C(1.01, 0.06), C(1.04, 0.06), C(1.15, 0.08), C(1.38, 0.15), C(1.98, 0.56), C(1.92, 1.47), C(1.69, 1.75)},
    {C(0.99, 0.04), C(1.03, 0.04), C(1.16, 0.06), C(1.42, 0.12), C(2.04, 0.30), C(2.36, 1.58), C(2.02, 2.07)},
    {C(1.00, 0.03), C(1.04, 0.03), C(1.16, 0.04), C(1.41, 0.08), C(1.96, 0.19), C(2.88, 1.58), C(2.41, 2.46)},
    {C(1.00, 0.02), C(1.04, 0.02), C(1.15, 0.03), C(1.41, 0.05), C(2.00, 0.18), C(3.43, 1.40), C(2.87, 2.92)},
    {C(1.00, 0.02), C(1.04, 0.02), C(1.15, 0.02), C(1.41, 0.04), C(1.99, 0.11), C(3.84, 1.01), C(3.42, 3.46)},
    {C(1.00, 0.01), C(1.04, 0.01), C(1.15, 0.01), C(1.41, 0.03), C(2.00, 0.07), C(3.94, 0.54), C(4.08, 4.12)},
}};

namespace {

// The three forms of the radiation impedance, shared by the integrand and by
// the per-band evaluation below so that both give the same bits.
TComplex SmallSampleImpedance(double kl) { return TComplex::Create(kl * kl / kTwoPi, 0.473 * kl); }

// Nearest row and column, halves to even in both.
int RadiationRow(double kl) { return NearestInt(RealLn(kl) / kHalfLnTwo); }
int RadiationColumn(double theta) { return NearestInt(12.0 * theta / kPi); }

const TComplex& TabulatedImpedance(int row, int column) {
  return RadiationImpedanceTable.at(static_cast<std::size_t>(row - kRadiationFirstRow))
      .at(static_cast<std::size_t>(column));
}

constexpr double kLargeSampleScale = 1.912;  // u = 1.912 / kl

// The asymptotic form's two terms that depend on kl alone, worked out once per band.
struct TLargeSampleTerms {
  double USquared = 0.0;        // (1.912 / kl)²
  double NegativeSlope = 0.0;   // −(3.824 / kl)
};

TLargeSampleTerms LargeSampleTerms(double kl) {
  const double u = kLargeSampleScale / kl;
  return {u * u, -(3.824 / kl)};
}

TComplex LargeSampleImpedance(const TLargeSampleTerms& terms, double cosSquared, double sinTheta) {
  const TComplex radicand = TComplex::Create(cosSquared + terms.USquared, terms.NegativeSlope * sinTheta);
  return 1.0 / radicand.Sqrt();
}

double EnergyAt(const TComplex& z, const TComplex& radiation, double sinTheta) {
  return RealDivide(sinTheta, (z + radiation).Norm());
}

// ---- The angles: the same for every band and every calculation -----------

constexpr int kDiffuseAbscissae = 2 * kDiffusePairs + 1;
constexpr int kLastAbscissa = kDiffuseAbscissae - 1;
template <typename T>
using TPerAbscissa = std::array<T, kDiffuseAbscissae>;

// The large-sample form sums its samples in eight lanes, each in a fixed
// order, so that any vector width gives the same bits.
constexpr int kLanes = 8;
constexpr int kLaneSamples = (kLastAbscissa + kLanes - 1) / kLanes * kLanes;  // k = 1..100, padded
template <typename T>
using TLaneSamples = std::array<T, kLaneSamples>;

int SimpsonWeight(int k) {
  if (k == 0 || k == kLastAbscissa) return 1;
  return k % 2 == 1 ? 4 : 2;
}

// What the integration needs of the Simpson abscissae θ = k·π/200 of the
// 50-pair rule over 0..π/2, worked out once per process.
struct TDiffuseAngles {
  TPerAbscissa<double> Sin{};
  TPerAbscissa<double> CosSquared{};
  TPerAbscissa<int> Column{};
  // Σ Simpson weight · sin θ over the abscissae of each table column: where
  // |Z + Zr|² does not change with the angle, the rule needs nothing else.
  std::array<double, kRadiationColumns> ColumnSineWeight{};
  // The abscissae k = 1..100 for the large-sample form, padded to whole
  // lanes with a weight of zero (sin θ = 1, cos²θ = 0 keep the padding finite).
  TLaneSamples<double> LaneSin{};
  TLaneSamples<double> LaneCosSquared{};
  TLaneSamples<double> LaneSineWeight{};  // Simpson weight · sin θ
};

const TDiffuseAngles& DiffuseAngles() {
  static const TDiffuseAngles angles = [] {
    TDiffuseAngles table;
    const double h = (kSimpsonUpper - 0.0) / (2 * kDiffusePairs);
    for (int k = 0; k < kDiffuseAbscissae; ++k) {
      // θ = L + k·h as the Simpson rule places them, the last one exactly π/2.
      const double theta = k == kLastAbscissa ? kSimpsonUpper : 0.0 + k * h;
      const double cosTheta = RealCos(theta);
      table.Sin[k] = RealSin(theta);
      table.CosSquared[k] = cosTheta * cosTheta;
      table.Column[k] = RadiationColumn(theta);
      table.ColumnSineWeight[table.Column[k]] += SimpsonWeight(k) * table.Sin[k];
    }
    table.LaneSin.fill(1.0);
    for (int k = 1; k <= kLastAbscissa; ++k) {
      table.LaneSin[k - 1] = table.Sin[k];
      table.LaneCosSquared[k - 1] = table.CosSquared[k];
      table.LaneSineWeight[k - 1] = SimpsonWeight(k) * table.Sin[k];
    }
    return table;
  }();
  return angles;
}

// ---- One band ----------------------------------------------------------

// k·l of a band: l = 2AB/(A + B) with A = s·b, B = s·a.
double BandSizeParameter(int band, double sizeFactor, double a, double b) {
  const double sideA = sizeFactor * b;
  const double sideB = sizeFactor * a;
  const double size = RealDivide(2.0 * sideA * sideB, sideA + sideB);
  return AngularFrequency(BandFrequencies[band]) / kSoundSpeed * size;
}

using TColumnNorms = std::array<double, kRadiationColumns>;

// |Z + Zr|² of a band for each table column, the same in all seven below
// kl = 0.5. False from kl = 128 on, where Zr changes with every angle.
bool ColumnNorms(const TComplex& z, double kl, TColumnNorms& norms) {
  CheckOrdered(kl, kSmallSampleLimit);
  if (kl < kSmallSampleLimit) {
    norms.fill((z + SmallSampleImpedance(kl)).Norm());
    return true;
  }
  if (kl >= kLargeSampleLimit) return false;
  const int row = RadiationRow(kl);
  for (int column = 0; column < kRadiationColumns; ++column) {
    norms[column] = (z + TabulatedImpedance(row, column)).Norm();
  }
  return true;
}

// DiffuseIntegrand of one band at the abscissae k = 0..100, every operation
// checked, with what does not change along the angle taken out of the loop.
class TCheckedBandIntegrand {
 public:
  TCheckedBandIntegrand(const TComplex& z, double kl, const TDiffuseAngles& angles) : FZ(z), FAngles(angles) {
    FLarge = !ColumnNorms(z, kl, FColumnNorm);
    if (FLarge) FLargeTerms = LargeSampleTerms(kl);
  }

  double operator()(int k) const {
    const double sinTheta = FAngles.Sin[k];
    if (FLarge) return EnergyAt(FZ, LargeSampleImpedance(FLargeTerms, FAngles.CosSquared[k], sinTheta), sinTheta);
    return RealDivide(sinTheta, FColumnNorm[FAngles.Column[k]]);
  }

 private:
  TComplex FZ;
  const TDiffuseAngles& FAngles;
  bool FLarge = false;
  TLargeSampleTerms FLargeTerms;
  TColumnNorms FColumnNorm{};  // |Z + Zr|² per table column
};

double CheckedBandIntegral(const TComplex& z, double kl, const TDiffuseAngles& angles, double h) {
  const TCheckedBandIntegrand f(z, kl, angles);
  // The upper end first: a zero |Z + Zr|² fails as sin(π/2)/0.
  const double atUpper = f(kLastAbscissa);
  const double atLower = f(0);
  return SimpsonRule(kDiffusePairs, h, atLower, atUpper, f);
}

// Whether a band's large-sample form needs the check at each angle. It does
// not when Re Z >= 0, since Re Zr > 0.99 then keeps |Z + Zr|² far above
// where zeroing a tiny imaginary part of Z + Zr could change it in the
// twelfth place; when |Z| < 1e100 keeps the squares finite; and when
// kl < 1e5, below which no part of the radicand, of its root or of Zr comes
// within a hundred times the zero tolerance, except at θ = 0 where sin θ = 0.
bool LargeSampleNeedsChecks(const TComplex& z, double kl) {
  constexpr double kImpedanceBound = 1e100;
  constexpr double kSizeBound = 1e5;
  return !(z.Re >= 0.0 && z.Re < kImpedanceBound && std::fabs(z.Im) < kImpedanceBound && kl < kSizeBound);
}

// Σ Simpson weight · sin θ / |Z + Zr(θ)|² of the large-sample form over
// k = 1..100 (sin 0 = 0), without a check per angle. Zr = 1/√R,
// R = cos²θ + u² − j·2u·sin θ. With r = |R| and p = √((r + Re R)/2), the real
// part of √R, 1/√R = (p + j·u·sin θ/p)/r, so that
// |Z + Zr|² = |(Re Z·r·p + p², Im Z·r·p + u·sin θ)|² / (r·p)²: two square
// roots and one division per angle, which the widest vector unit of the
// processor takes for several angles at once. Each of these operations is
// correctly rounded and every lane sums in its own fixed order, so all
// versions give the same bits.
[[gnu::target_clones("arch=x86-64-v4", "arch=x86-64-v3", "default")]] double LargeSampleWeightedSum(
    double zRe, double zIm, double u, const TDiffuseAngles& angles) {
  const double uSquared = u * u;
  std::array<double, kLanes> lanes{};
  for (int first = 0; first < kLaneSamples; first += kLanes) {
    for (int lane = 0; lane < kLanes; ++lane) {
      const int k = first + lane;
      const double re = angles.LaneCosSquared[k] + uSquared;
      const double slope = u * angles.LaneSin[k];  // −Im R / 2
      const double r = std::sqrt(re * re + 4.0 * slope * slope);
      const double pSquared = 0.5 * (r + re);
      const double rp = r * std::sqrt(pSquared);
      const double x = zRe * rp + pSquared;
      const double y = zIm * rp + slope;
      lanes[lane] += angles.LaneSineWeight[k] * (rp * rp) / (x * x + y * y);
    }
  }
  return ((lanes[0] + lanes[1]) + (lanes[2] + lanes[3])) + ((lanes[4] + lanes[5]) + (lanes[6] + lanes[7]));
}

// ---- All bands -----------------------------------------------------------

// The integrals of every band, with no check at the angles: where |Z + Zr|²
// is the same for a whole table column, one division per column; in the
// large-sample form the arithmetic of LargeSampleWeightedSum under a fault
// watch. False when anything met or came near a fault; nothing is stored
// then but the working arrays.
bool UncheckedBandIntegrals(const TBandComplex& z, const TBandReal& sizeFactors, double a, double b, double h,
                            TBandReal& sizeParameters, TBandReal& integrals) {
  const TDiffuseAngles& angles = DiffuseAngles();
  const TFloatFaultWatch watch;
  try {
    for (int band = kFirstModelBand; band <= kLastBand; ++band) {
      const double kl = BandSizeParameter(band, sizeFactors[band], a, b);
      sizeParameters[band] = kl;
      TColumnNorms norms;
      if (ColumnNorms(z[band], kl, norms)) {
        double weighted = 0.0;
        for (int column = 0; column < kRadiationColumns; ++column) {
          weighted += angles.ColumnSineWeight[column] / norms[column];
        }
        integrals[band] = CheckedReal((h / 3.0) * weighted);
      } else {
        if (LargeSampleNeedsChecks(z[band], kl)) return false;
        const double weighted = LargeSampleWeightedSum(z[band].Re, z[band].Im, kLargeSampleScale / kl, angles);
        integrals[band] = CheckedReal((h / 3.0) * weighted);
      }
    }
  } catch (const EMathError&) {
    return false;
  }
  return !watch.FaultFlagged();
}

// The same band by band with every operation checked: a fault stops it at the
// band and the operation where it arises, with the bands before it written.
void CheckedBandIntegrals(TDiffuseIntegration& work, const TBandComplex& z, const TBandReal& sizeFactors, double a,
                          double b, double h, TBandReal& alpha) {
  const TDiffuseAngles& angles = DiffuseAngles();
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    work.CurrentBand = band;
    const double kl = BandSizeParameter(band, sizeFactors[band], a, b);
    work.BandImpedance[band] = z[band];
    work.SizeParameter = kl;
    work.IntegralValue = CheckedBandIntegral(z[band], kl, angles, h);
    alpha[band] = 8.0 * z[band].Re * work.IntegralValue;
  }
}

}  // namespace

TComplex PanelRadiationImpedance(double sizeParameter, double theta) {
  const double kl = sizeParameter;
  CheckOrdered(kl, kSmallSampleLimit);
  if (kl < kSmallSampleLimit) return SmallSampleImpedance(kl);
  if (kl < kLargeSampleLimit) return TabulatedImpedance(RadiationRow(kl), RadiationColumn(theta));
  const double cosTheta = RealCos(theta);
  return LargeSampleImpedance(LargeSampleTerms(kl), cosTheta * cosTheta, RealSin(theta));
}

double DiffuseIntegrand(const TDiffuseIntegration& work, double theta) {
  const double kl = work.SizeParameter;
  return EnergyAt(work.BandImpedance[work.CurrentBand], PanelRadiationImpedance(kl, theta), RealSin(theta));
}

int IndexOfMaxAbsIm(const TBandComplex& z) {
  int index = kFirstModelBand;
  double maximum = RealAbs(z[kFirstModelBand].Im);
  for (int band = kFirstModelBand + 1; band <= kLastBand; ++band) {
    const double value = RealAbs(z[band].Im);
    if (value > maximum) {
      maximum = value;
      index = band;
    }
  }
  return index;
}

void AddGaussianWidening(int centre, TBandReal& sizeFactors) {
  double width = 1.75 * centre - 14.5;
  if (width < 4.0) width = 4.0;
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    const double distance = (band - centre) / width;
    sizeFactors[band] += RealExp(-0.5 * (distance * distance));
  }
}

void RandomIncidenceAlpha(TDiffuseIntegration& work, bool lightWall, bool panel, const TBandComplex& z,
                          TBandReal& alpha, double a, double b, const TBandComplex& zw) {
  TBandReal sizeFactors{};
  for (int band = kFirstModelBand; band <= kLastBand; ++band) sizeFactors[band] = 1.0;
  if (lightWall) AddGaussianWidening(IndexOfMaxAbsIm(zw), sizeFactors);
  if (panel) AddGaussianWidening(IndexOfMaxAbsIm(z), sizeFactors);

  work.IntegralLimits = {0.0, kSimpsonUpper};
  work.SimpsonPairs = kDiffusePairs;
  const double h = (work.IntegralLimits[1] - work.IntegralLimits[0]) / (2 * work.SimpsonPairs);
  TBandReal sizeParameters{};
  TBandReal integrals{};
  if (!UncheckedBandIntegrals(z, sizeFactors, a, b, h, sizeParameters, integrals)) {
    // The checked integration raises the fault where it arises, or gives
    // the values where the unchecked one only came near one.
    CheckedBandIntegrals(work, z, sizeFactors, a, b, h, alpha);
    return;
  }
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    work.CurrentBand = band;
    work.BandImpedance[band] = z[band];
    work.SizeParameter = sizeParameters[band];
    work.IntegralValue = integrals[band];
    alpha[band] = 8.0 * z[band].Re * integrals[band];
  }
}

}  // namespace dz
