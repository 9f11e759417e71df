#pragma once
// Numbers as the PDF file writes them: at most three decimals, no trailing
// zeros and a point whatever the locale (0.5, 1, 0.333). The text is made
// in a buffer of its own, so that writing the many numbers of a page
// allocates nothing.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace quib {

class TPdfNumber {
 public:
  // "000" for a value that is not finite or too large for a PDF number.
  explicit TPdfNumber(double aValue);
  explicit TPdfNumber(std::int64_t aValue);

  std::string_view View() const { return {FText.data(), FLength}; }
  operator std::string_view() const { return View(); }

 private:
  std::array<char, 64> FText{};
  std::size_t FLength = 0;
};

inline std::string PdfNumber(double aValue) { return std::string(TPdfNumber(aValue).View()); }

// Appends the number to aText.
inline void AppendPdfNumber(std::string& aText, double aValue) { aText += TPdfNumber(aValue).View(); }
inline void AppendPdfInteger(std::string& aText, std::int64_t aValue) { aText += TPdfNumber(aValue).View(); }

}  // namespace quib
