#pragma once
// The complex value type of every acoustic quantity. Arithmetic follows the
// calculator's own rules rather than std::complex: results have their tiny
// parts (|x| <= 1e-12) set to exactly zero, division fails on that same
// tolerance, and the square root has its own branch choice for a negative zero.

#include <cmath>

#include "models/FloatFaults.h"

namespace dz {

// True from start-up; ZeroTinyParts is applied to every constructed result.
extern bool ComplexAutoZero;
void SetComplexDefaults();

// The is-zero test of a 64-bit float; a NaN meets it as an invalid operation.
inline bool IsZeroReal(double x) {
  const double magnitude = std::fabs(x);
  // One comparison on the common path: false for both a tiny value and NaN.
  if (magnitude > 1e-12) [[likely]] return false;
  if (std::isnan(magnitude)) [[unlikely]] RaiseMathFault(TMathFault::mfInvalidOperation);
  return true;
}

struct TComplex {
  double Re = 0.0;
  double Im = 0.0;

  constexpr TComplex() = default;
  // A real value becomes (x, 0) as it stands, without zeroing tiny parts.
  constexpr TComplex(double x) : Re(x) {}  // NOLINT(google-explicit-constructor)

  static TComplex Create(double re, double im);
  static constexpr TComplex Zero() { return TComplex(); }
  static TComplex Undefined();

  void ZeroTinyParts();
  bool IsZero() const;

  double Norm() const;  // Re² + Im²
  double Abs() const;
  TComplex Reciprocal() const;
  TComplex Sqr() const;
  TComplex Sqrt() const;
  TComplex Cosh() const;
  TComplex Sinh() const;
  // Both at once, each the same as Cosh and Sinh alone, from one evaluation
  // of each real function.
  void CoshSinh(TComplex& cosh, TComplex& sinh) const;
  TComplex Tanh() const;
  TComplex Coth() const;

  static TComplex Add(const TComplex& z1, const TComplex& z2);
  static TComplex Add(double x, const TComplex& z);
  static TComplex Add(const TComplex& z, double x);
  static TComplex Subtract(const TComplex& z1, const TComplex& z2);
  static TComplex Subtract(double x, const TComplex& z);
  static TComplex Subtract(const TComplex& z, double x);
  static TComplex Multiply(const TComplex& z1, const TComplex& z2);
  static TComplex Multiply(double x, const TComplex& z);
  static TComplex Multiply(const TComplex& z, double x);
  static TComplex Divide(const TComplex& z1, const TComplex& z2);
  static TComplex Divide(double x, const TComplex& z);
  static TComplex Divide(const TComplex& z, double x);

  friend bool operator==(const TComplex&, const TComplex&) = default;
};

// The small operations are inline: the diffuse-field integration runs them
// thousands of times per calculation.

inline TComplex TComplex::Create(double re, double im) {
  TComplex z;
  z.Re = re;
  z.Im = im;
  if (ComplexAutoZero) z.ZeroTinyParts();
  return z;
}

inline void TComplex::ZeroTinyParts() {
  if (IsZeroReal(Re)) Re = 0.0;
  if (IsZeroReal(Im)) Im = 0.0;
}

inline bool TComplex::IsZero() const { return IsZeroReal(Re) && IsZeroReal(Im); }

inline double TComplex::Norm() const { return CheckedReal(Re * Re + Im * Im); }

inline TComplex TComplex::Add(const TComplex& z1, const TComplex& z2) {
  return Create(CheckedReal(z1.Re + z2.Re), CheckedReal(z1.Im + z2.Im));
}
inline TComplex TComplex::Add(double x, const TComplex& z) { return Create(CheckedReal(x + z.Re), z.Im); }
inline TComplex TComplex::Add(const TComplex& z, double x) { return Create(CheckedReal(z.Re + x), z.Im); }

inline TComplex TComplex::Subtract(const TComplex& z1, const TComplex& z2) {
  return Create(CheckedReal(z1.Re - z2.Re), CheckedReal(z1.Im - z2.Im));
}
inline TComplex TComplex::Subtract(double x, const TComplex& z) { return Create(CheckedReal(x - z.Re), -z.Im); }
inline TComplex TComplex::Subtract(const TComplex& z, double x) { return Create(CheckedReal(z.Re - x), z.Im); }

inline TComplex TComplex::Multiply(const TComplex& z1, const TComplex& z2) {
  return Create(CheckedReal(z1.Re * z2.Re - z1.Im * z2.Im), CheckedReal(z1.Re * z2.Im + z1.Im * z2.Re));
}
inline TComplex TComplex::Multiply(double x, const TComplex& z) {
  return Create(CheckedReal(x * z.Re), CheckedReal(x * z.Im));
}
inline TComplex TComplex::Multiply(const TComplex& z, double x) {
  return Create(CheckedReal(x * z.Re), CheckedReal(x * z.Im));
}

inline TComplex TComplex::Divide(const TComplex& z1, const TComplex& z2) {
  const double n = z2.Norm();
  if (IsZeroReal(n)) RaiseMathFault(TMathFault::mfDivisionByZero);
  return Create(CheckedReal((z1.Re * z2.Re + z1.Im * z2.Im) / n), CheckedReal((z1.Im * z2.Re - z1.Re * z2.Im) / n));
}

inline TComplex TComplex::Divide(double x, const TComplex& z) {
  const double n = z.Norm();
  if (IsZeroReal(n)) RaiseMathFault(TMathFault::mfDivisionByZero);
  return Create(CheckedReal(x * z.Re / n), CheckedReal(-x * z.Im / n));
}

inline TComplex TComplex::Divide(const TComplex& z, double x) {
  if (IsZeroReal(x)) RaiseMathFault(TMathFault::mfDivisionByZero);
  return Create(CheckedReal(z.Re / x), CheckedReal(z.Im / x));
}

inline double TComplex::Abs() const { return std::sqrt(Norm()); }

inline TComplex TComplex::Sqrt() const {
  if (IsZero()) return *this;
  const double r = Abs();
  if (Re > 0.0) {
    const double s = r + Re;
    const double root = std::sqrt(s / 2.0);
    // √(2s) is exactly 2·√(s/2): scaling by four commutes with rounding.
    return Create(root, CheckedReal(Im / (2.0 * root)));
  }
  // b >= 0 holds for a negative zero, so (-4, -0) has the root (0, 2).
  const double s = r - Re;
  const double root = std::sqrt(s / 2.0);
  return Create(CheckedReal(std::fabs(Im) / (2.0 * root)), Im >= 0.0 ? root : -root);
}

inline TComplex TComplex::Reciprocal() const {
  const double n = Norm();
  if (IsZeroReal(n)) RaiseMathFault(TMathFault::mfDivisionByZero);
  return Create(CheckedReal(Re / n), CheckedReal(-Im / n));
}

inline constexpr TComplex ImaginaryUnit = [] {
  TComplex z;
  z.Im = 1.0;
  return z;
}();

inline TComplex operator+(const TComplex& a, const TComplex& b) { return TComplex::Add(a, b); }
inline TComplex operator+(double a, const TComplex& b) { return TComplex::Add(a, b); }
inline TComplex operator+(const TComplex& a, double b) { return TComplex::Add(a, b); }
inline TComplex operator-(const TComplex& a, const TComplex& b) { return TComplex::Subtract(a, b); }
inline TComplex operator-(double a, const TComplex& b) { return TComplex::Subtract(a, b); }
inline TComplex operator-(const TComplex& a, double b) { return TComplex::Subtract(a, b); }
inline TComplex operator*(const TComplex& a, const TComplex& b) { return TComplex::Multiply(a, b); }
inline TComplex operator*(double a, const TComplex& b) { return TComplex::Multiply(a, b); }
inline TComplex operator*(const TComplex& a, double b) { return TComplex::Multiply(a, b); }
inline TComplex operator/(const TComplex& a, const TComplex& b) { return TComplex::Divide(a, b); }
inline TComplex operator/(double a, const TComplex& b) { return TComplex::Divide(a, b); }
inline TComplex operator/(const TComplex& a, double b) { return TComplex::Divide(a, b); }

// Free-function spellings used by the models.
inline double ComplexSqrAbs(const TComplex& z) { return z.Norm(); }
inline TComplex ComplexSqr(const TComplex& z) { return z.Sqr(); }
inline TComplex ComplexSqrt(const TComplex& z) { return z.Sqrt(); }

}  // namespace dz
