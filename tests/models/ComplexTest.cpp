/*
 * Pins the rules of the complex and the checked real arithmetic, down to the bounds at which a
 * part is cleared, a division refused or a formula switched. Comparisons are exact where the
 * result must match to the bit, and allow a small tolerance where the reference is worked out by
 * another route. Faults go through ExpectFault, which checks both kind and text, so that complex
 * division by a tiny value stays distinct from real division by exact zero. The Bessel ratio is
 * rebuilt by hand on both sides of its switch.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "models/Complex.h"
#include "models/FloatFaults.h"
#include "models/RealFunctions.h"

namespace dz {
namespace {

// FAIL returns from this function only, so the calling test goes on. An exception of another type
// is not caught here and fails the test itself.
void ExpectFault(TMathFault fault, const auto& action) {
  try {
    action();
    FAIL() << "expected " << MathFaultText(fault);
  } catch (const EMathError& e) {
    EXPECT_EQ(e.Fault(), fault);
    EXPECT_EQ(std::string(e.what()), std::string(MathFaultText(fault)));
  }
}

TEST(ComplexCreate, ZeroesTinyPartsWithInclusiveBound) {
  const TComplex a = TComplex::Create(1e-13, 2.0);
  EXPECT_EQ(a.Re, 0.0);
  EXPECT_EQ(a.Im, 2.0);
  const TComplex b = TComplex::Create(-1e-12, 5.0);
  EXPECT_EQ(b.Re, 0.0);
  // The sign needs its own check, because -0.0 compares equal to 0.0 and would pass the line
  // above.
  EXPECT_FALSE(std::signbit(b.Re));
  const TComplex c = TComplex::Create(1.1e-12, -1e-12);
  EXPECT_EQ(c.Re, 1.1e-12);
  EXPECT_EQ(c.Im, 0.0);
  // A real converted to complex is stored as it stands.
  const TComplex d = 1e-13;
  EXPECT_EQ(d.Re, 1e-13);
}

TEST(ComplexCreate, NaNIsAnInvalidOperation) {
  ExpectFault(TMathFault::mfInvalidOperation, [] { TComplex::Undefined(); });
}

TEST(ComplexSqrt, PrincipalRootWithSignedZero) {
  struct Case {
    TComplex z;
    double re, im;
  } cases[] = {
      {TComplex::Create(-4, 0), 0, 2},
      {TComplex::Create(-4, -0.0), 0, 2},  // b >= 0 holds for a negative zero
      {TComplex::Create(0, -2), 1, -1},
      {TComplex::Create(4, 0), 2, 0},
      {TComplex::Create(3, 4), 2, 1},
      {TComplex::Create(-3, -4), 1, -2},
  };
  for (const auto& c : cases) {
    // The root with the non-negative real part is wanted: for -3 - 4j that is 1 - 2j, whose square
    // is 1 - 4 - 4j, and not -1 + 2j.
    const TComplex r = c.z.Sqrt();
    EXPECT_NEAR(r.Re, c.re, 1e-15) << c.z.Re << "," << c.z.Im;
    EXPECT_NEAR(r.Im, c.im, 1e-15) << c.z.Re << "," << c.z.Im;
  }
  // A zero input is returned unchanged, tiny parts included.
  TComplex tiny;
  // The part is assigned directly because Create would clear 1e-13 to zero. An ordinary root would
  // be about 3.2e-7, so getting 1e-13 back shows that the input was taken as zero.
  tiny.Re = 1e-13;
  EXPECT_EQ(tiny.Sqrt().Re, 1e-13);
}

TEST(ComplexArithmetic, ThreeOperandForms) {
  const TComplex z = TComplex::Create(1, 2);
  const TComplex w = TComplex::Create(3, -1);
  EXPECT_EQ(z + w, TComplex::Create(4, 1));
  EXPECT_EQ(2.0 + z, TComplex::Create(3, 2));
  EXPECT_EQ(z + 2.0, TComplex::Create(3, 2));
  EXPECT_EQ(z - w, TComplex::Create(-2, 3));
  EXPECT_EQ(2.0 - z, TComplex::Create(1, -2));
  EXPECT_EQ(z - 2.0, TComplex::Create(-1, 2));
  // (1+2j)(3-j) = 3 - j + 6j + 2 = 5 + 5j.
  EXPECT_EQ(z * w, TComplex::Create(5, 5));
  EXPECT_EQ(2.0 * z, TComplex::Create(2, 4));
  EXPECT_EQ(z * 2.0, TComplex::Create(2, 4));
  const TComplex q = z / w;  // (1+2j)/(3-j) = (0.1, 0.7)
  EXPECT_NEAR(q.Re, 0.1, 1e-15);
  EXPECT_NEAR(q.Im, 0.7, 1e-15);
  const TComplex r = 5.0 / z;  // 5/(1+2j) = (1, -2)
  EXPECT_NEAR(r.Re, 1, 1e-15);
  EXPECT_NEAR(r.Im, -2, 1e-15);
  EXPECT_EQ(z / 2.0, TComplex::Create(0.5, 1));
  EXPECT_EQ(z.Reciprocal(), 1.0 / z);
  // Norm is the squared modulus, 1 + 4 = 5, not its root.
  EXPECT_EQ(z.Norm(), 5.0);
  EXPECT_EQ(z.Sqr(), TComplex::Create(-3, 4));
}

TEST(ComplexArithmetic, DivisionFailsOnTheToleranceNotOnExactZero) {
  const TComplex one = TComplex::Create(1, 0);
  // A complex divisor of modulus 1e-6 is refused and 1.1e-6 accepted, while for a real divisor the
  // same happens at 1e-12 and 1.1e-12. This fits one tolerance of 1e-12, set against the squared
  // modulus in the complex case and against the value itself in the real case.
  ExpectFault(TMathFault::mfDivisionByZero, [&] { one / TComplex::Create(1e-7, 0); });
  ExpectFault(TMathFault::mfDivisionByZero, [&] { 1.0 / TComplex::Create(0, 1e-6); });
  ExpectFault(TMathFault::mfDivisionByZero, [&] { one / 1e-12; });
  ExpectFault(TMathFault::mfDivisionByZero, [&] { TComplex::Create(1e-7, 1e-7).Reciprocal(); });
  EXPECT_NO_THROW(one / 1.1e-12);
  EXPECT_NO_THROW(one / TComplex::Create(1.1e-6, 0));
}

TEST(ComplexHyperbolic, TanhAndCoth) {
  EXPECT_EQ(TComplex::Zero().Tanh(), TComplex::Zero());
  // The pole of coth at zero is reported as an invalid operation, not as a division by zero.
  ExpectFault(TMathFault::mfInvalidOperation, [] { TComplex::Zero().Coth(); });

  const TComplex z = TComplex::Create(0.5, 0.25);
  const TComplex t = z.Tanh();
  // tanh(a+jb) = (sinh 2a + j sin 2b) / (cosh 2a + cos 2b)
  const double d = std::cosh(1.0) + std::cos(0.5);
  // With a = 0.5 and b = 0.25 the doubled arguments are 1.0 and 0.5.
  EXPECT_NEAR(t.Re, std::sinh(1.0) / d, 1e-15);
  EXPECT_NEAR(t.Im, std::sin(0.5) / d, 1e-15);
  const TComplex c = z.Coth() * t;
  EXPECT_NEAR(c.Re, 1.0, 1e-15);
  EXPECT_NEAR(c.Im, 0.0, 1e-15);
}

TEST(ComplexHyperbolic, LargeRealPartGivesTheLimitInsteadOfOverflow) {
  // A double cosh overflows beyond about 710, so with doubled arguments the ordinary formula would
  // already fail at 400; 21 lies just past the switch.
  for (double re : {21.0, 400.0, 1000.0, 1e6}) {
    EXPECT_EQ(TComplex::Create(re, 3.0).Tanh(), TComplex::Create(1, 0)) << re;
    EXPECT_EQ(TComplex::Create(-re, 3.0).Tanh(), TComplex::Create(-1, 0)) << re;
    EXPECT_EQ(TComplex::Create(re, 3.0).Coth(), TComplex::Create(1, 0)) << re;
  }
  // Just below the switch the ordinary formula agrees with the limit.
  EXPECT_EQ(TComplex::Create(19.9, 3.0).Tanh(), TComplex::Create(1, 0));
  // Cosh has no finite limit to fall back on, so the same large argument is a fault here.
  ExpectFault(TMathFault::mfOverflow, [] { TComplex::Create(1000, 0.5).Cosh(); });
}

TEST(BesselRatio, SwitchesToTheAsymptoticFormAtEight) {
  const auto asymptotic = [](double x) {
    // The comparisons below are exact, so regrouping this arithmetic could break them by a
    // last-place difference.
    const double phase = 1.569845 + 0.397443 / x;
    const double m = -(0.999655 - 0.33898 / x);
    return TComplex::Create(m * std::cos(phase), m * std::sin(phase));
  };
  // The bound belongs to the asymptotic form: 8 itself uses it and 7.999 does not.
  EXPECT_EQ(BesselRatio(8.0), asymptotic(8.0));
  EXPECT_EQ(BesselRatio(20.0), asymptotic(20.0));
  EXPECT_NE(BesselRatio(7.999), asymptotic(7.999));
  EXPECT_EQ(BesselRatio(0.0), TComplex::Zero());
}

TEST(BesselRatio, PolynomialFormMatchesAnIndependentEvaluation) {
  // x = 4, u = 0.5, summed by hand from the polynomial coefficients.
  const double u = 0.5;
  const double ber = 1 - 64 * std::pow(u, 4) + 113.77777774 * std::pow(u, 8) - 32.36345652 * std::pow(u, 12) +
                     2.64191397 * std::pow(u, 16) - 0.08349609 * std::pow(u, 20) + 0.00122552 * std::pow(u, 24) -
                     9.01e-6 * std::pow(u, 28);
  const double bei = 16 * u * u - 113.77777774 * std::pow(u, 6) + 72.81777742 * std::pow(u, 10) -
                     10.56765779 * std::pow(u, 14) + 0.52185615 * std::pow(u, 18) - 0.01103667 * std::pow(u, 22) +
                     1.1346e-4 * std::pow(u, 26);
  // ber(4) and bei(4) computed with mpmath: the polynomials are good to 1e-8.
  EXPECT_NEAR(KelvinBer(4.0), -2.56341655725858, 1e-8);
  EXPECT_NEAR(KelvinBei(4.0), 2.2926903226993, 1e-8);
  // These two compare with the hand-summed polynomial to a few units in the last place, where the
  // two above only bound its distance from the true functions.
  EXPECT_DOUBLE_EQ(KelvinBer(4.0), ber);
  EXPECT_DOUBLE_EQ(KelvinBei(4.0), bei);
  const TComplex r = BesselRatio(4.0);
  // The numerators come from the library functions, so this checks the minus signs and the
  // division by ber + j bei.
  const TComplex expected = TComplex::Create(-BesselRatioNumRe(4.0), -BesselRatioNumIm(4.0)) / TComplex::Create(ber, bei);
  EXPECT_DOUBLE_EQ(r.Re, expected.Re);
  EXPECT_DOUBLE_EQ(r.Im, expected.Im);
}

TEST(RealWrappers, FaultsAreExplicit) {
  EXPECT_EQ(RealSqr(-3.0), 9.0);
  // The product itself: the general power function is one unit in the last
  // place off for this value.
  EXPECT_EQ(RealSqr(670.8072600123644), 670.8072600123644 * 670.8072600123644);
  // The square would be 1e400, past the largest double of about 1.8e308.
  ExpectFault(TMathFault::mfOverflow, [] { RealSqr(1e200); });
  ExpectFault(TMathFault::mfInvalidOperation, [] { RealSqrt(-1.0); });
  ExpectFault(TMathFault::mfFloatDivisionByZero, [] { RealDivide(1.0, 0.0); });
  // Zero over zero is told apart from a nonzero value over zero, which is the division fault
  // above.
  ExpectFault(TMathFault::mfInvalidOperation, [] { RealDivide(0.0, 0.0); });
  ExpectFault(TMathFault::mfOverflow, [] { RealPower(10.0, 400.0); });
  EXPECT_EQ(RealIntPower(2.0, 10), 1024.0);
  EXPECT_EQ(RealIntPower(0.5, -2), 4.0);
  EXPECT_EQ(RealIntPower(-3.0, 3), -27.0);
  EXPECT_EQ(RealIntPower(7.0, 0), 1.0);
  ExpectFault(TMathFault::mfFloatDivisionByZero, [] { RealIntPower(0.0, -1); });
  ExpectFault(TMathFault::mfOverflow, [] { RealIntPower(10.0, 400); });
  ExpectFault(TMathFault::mfInvalidOperation,
              [] { RealAbs(std::numeric_limits<double>::quiet_NaN()); });
}

}  // namespace
}  // namespace dz
