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

// The asymptotic form's two terms that depend on kl alone, worked out once per band.
struct TLargeSampleTerms {
  double USquared = 0.0;        // (1.912 / kl)²
  double NegativeSlope = 0.0;   // −(3.824 / kl)
};

TLargeSampleTerms LargeSampleTerms(double kl) {
  const double u = 1.912 / kl;
  return {u * u, -(3.824 / kl)};
}

TComplex LargeSampleImpedance(const TLargeSampleTerms& terms, double cosSquared, double sinTheta) {
  const TComplex radicand = TComplex::Create(cosSquared + terms.USquared, terms.NegativeSlope * sinTheta);
  return 1.0 / radicand.Sqrt();
}

double EnergyAt(const TComplex& z, const TComplex& radiation, double sinTheta) {
  return RealDivide(sinTheta, (z + radiation).Norm());
}

// What the integrand needs of one Simpson abscissa of the diffuse field; the
// same for every band, so it is worked out once.
struct TAbscissa {
  double Sin = 0.0;
  double CosSquared = 0.0;
  int Column = 0;
};
constexpr int kDiffuseAbscissae = 2 * kDiffusePairs + 1;
using TAbscissae = std::array<TAbscissa, kDiffuseAbscissae>;

TAbscissa AbscissaAt(double theta) {
  const double cosTheta = RealCos(theta);
  return {RealSin(theta), cosTheta * cosTheta, RadiationColumn(theta)};
}

// θ = L + k·h as the Simpson rule places them, the last one exactly π/2.
const TAbscissae& DiffuseAbscissae() {
  static const TAbscissae abscissae = [] {
    TAbscissae table{};
    const double h = (kSimpsonUpper - 0.0) / (2 * kDiffusePairs);
    for (int k = 0; k < kDiffuseAbscissae - 1; ++k) table[k] = AbscissaAt(0.0 + k * h);
    table[kDiffuseAbscissae - 1] = AbscissaAt(kSimpsonUpper);
    return table;
  }();
  return abscissae;
}

// DiffuseIntegrand of one band at the abscissae of the 50-pair rule over
// 0..π/2: the same arithmetic, with what does not change along the angle
// taken out of the loop. Below kl = 0.5 the radiation impedance is the same at
// every angle, and in the table range only seven columns occur.
class TBandIntegrand {
 public:
  TBandIntegrand(const TComplex& z, double kl) : FZ(z), FKl(kl) {
    CheckOrdered(kl, kSmallSampleLimit);
    if (kl < kSmallSampleLimit) {
      FColumnNorm.fill((z + SmallSampleImpedance(kl)).Norm());
    } else if (kl < kLargeSampleLimit) {
      const int row = RadiationRow(kl);
      for (int column = 0; column < kRadiationColumns; ++column) {
        FColumnNorm[column] = (z + TabulatedImpedance(row, column)).Norm();
      }
    } else {
      FLarge = true;
      FLargeTerms = LargeSampleTerms(kl);
    }
  }

  double operator()(const TAbscissa& at) const {
    if (FLarge) return EnergyAt(FZ, LargeSampleImpedance(FLargeTerms, at.CosSquared, at.Sin), at.Sin);
    return RealDivide(at.Sin, FColumnNorm[at.Column]);
  }

 private:
  TComplex FZ;
  double FKl;
  bool FLarge = false;
  TLargeSampleTerms FLargeTerms;
  std::array<double, kRadiationColumns> FColumnNorm{};  // |Z + Zr|² per table column
};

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
  const TAbscissae& abscissae = DiffuseAbscissae();
  const double h = (work.IntegralLimits[1] - work.IntegralLimits[0]) / (2 * work.SimpsonPairs);
  for (int band = kFirstModelBand; band <= kLastBand; ++band) {
    work.CurrentBand = band;
    const double sideA = sizeFactors[band] * b;
    const double sideB = sizeFactors[band] * a;
    const double size = RealDivide(2.0 * sideA * sideB, sideA + sideB);
    work.BandImpedance[band] = z[band];
    work.SizeParameter = AngularFrequency(BandFrequencies[band]) / kSoundSpeed * size;
    // SimpsonIntegrate of DiffuseIntegrand, evaluated band by band.
    const TBandIntegrand integrand(z[band], work.SizeParameter);
    work.IntegralValue =
        SimpsonRule(work.SimpsonPairs, h, integrand(abscissae.front()), integrand(abscissae.back()),
                    [&](int k) { return integrand(abscissae[static_cast<std::size_t>(k)]); });
    alpha[band] = 8.0 * z[band].Re * work.IntegralValue;
  }
}

}  // namespace dz
