#pragma once
// Reading numbers that the user typed: the user's locale (decimal separator of
// the current QLocale, no group separators), blanks around the number allowed.

#include <QString>

#include <stdexcept>

namespace dz {

// The conversion error every input reports in the same words.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The number in `text`; anything else raises EConvertError
// "'<text>' is not a valid floating point value".
double StrToFloat(const QString& text);

}  // namespace dz
