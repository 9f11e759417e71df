/*
 * Each constructor formats straight into FText and sets FLength to the part that counts, which
 * View then returns.
 */
#include "docengine/pdf/PdfNumbers.h"

#include <charconv>
#include <cmath>

#include "docengine/core/errors/QuibError.h"

namespace quib {

TPdfNumber::TPdfNumber(double aValue) {
  char* const first = FText.data();
  // to_chars would spell an infinity or NaN as a word, so these take the same error path as an
  // overflow.
  const auto result = std::isfinite(aValue)
                          ? std::to_chars(first, first + FText.size(), aValue, std::chars_format::fixed, 3)
                          : std::to_chars_result{first, std::errc::value_too_large};
  if (result.ec != std::errc{}) RaiseQuibError(TQuibMessage::InternalError, "PdfNumber");
  // Needs no bounds check: the point stops the loop, so 100.000 becomes "100." and then "100".
  char* last = result.ptr;
  while (last[-1] == '0') --last;
  if (last[-1] == '.') --last;
  // A small negative value rounds to "-0", which is plain 0 in a file.
  if (last - first == 2 && first[0] == '-' && first[1] == '0') {
    first[0] = '0';
    --last;
  }
  FLength = static_cast<std::size_t>(last - first);
}

TPdfNumber::TPdfNumber(std::int64_t aValue) {
  const auto result = std::to_chars(FText.data(), FText.data() + FText.size(), aValue);
  FLength = static_cast<std::size_t>(result.ptr - FText.data());
}

}  // namespace quib
