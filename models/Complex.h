#pragma once
// The complex value type of every acoustic quantity. Arithmetic follows the
// calculator's own rules rather than std::complex: results have their tiny
// parts (|x| <= 1e-12) set to exactly zero, division fails on that same
// tolerance, and the square root has its own branch choice for a negative zero.

namespace dz {

// True from start-up; ZeroTinyParts is applied to every constructed result.
extern bool ComplexAutoZero;
void SetComplexDefaults();

// The is-zero test of a 64-bit float; a NaN meets it as an invalid operation.
bool IsZeroReal(double x);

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
