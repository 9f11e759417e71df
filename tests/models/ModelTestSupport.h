/*
 * Gives the model tests their two kinds of check: closeness to a reference value, and the exact
 * fault an action must end with. RelNear returns a result for the caller to wrap in an
 * expectation, whereas ExpectMathFault records its failures itself.
 */
#pragma once
// Shared checks of the absorber-model tests.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "models/Complex.h"
#include "models/FloatFaults.h"

namespace dz::testing {

// Relative tolerance of values checked against the independent reference.
inline constexpr double kReferenceTolerance = 1e-9;

struct TRefComplex {
  double Re;
  double Im;
};

inline ::testing::AssertionResult RelNear(double actual, double expected, double tolerance = kReferenceTolerance) {
  // The margin scales with the expected value, so an expected 0 accepts nothing but 0. A NaN
  // fails, because the comparison is then false.
  if (std::fabs(actual - expected) <= tolerance * std::fabs(expected)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << actual << " differs from " << expected << " by more than " << tolerance
                                       << " relative";
}

inline ::testing::AssertionResult RelNear(const TComplex& actual, const TRefComplex& expected,
                                          double tolerance = kReferenceTolerance) {
  // The parts are judged separately, so a large real part cannot hide an error in a small
  // imaginary one.
  const auto re = RelNear(actual.Re, expected.Re, tolerance);
  const auto im = RelNear(actual.Im, expected.Im, tolerance);
  if (re && im) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << actual.Re << ", " << actual.Im << ") differs from (" << expected.Re
                                       << ", " << expected.Im << ")";
}

// Runs the action and expects exactly this arithmetic fault with its text.
template <typename Action>
void ExpectMathFault(TMathFault fault, const Action& action) {
  // Exceptions of other types are not caught here and pass on to the caller.
  try {
    action();
    ADD_FAILURE() << "expected " << MathFaultText(fault);
  } catch (const EMathError& e) {
    EXPECT_EQ(e.Fault(), fault) << e.what();
    EXPECT_EQ(std::string(e.what()), std::string(MathFaultText(fault)));
  }
}

}  // namespace dz::testing
