#pragma once
// Reading numbers that the user typed: the user's locale (decimal separator of
// the current QLocale, no group separators), blanks around the number allowed.

#include <QString>

#include <stdexcept>
#include <utility>

class QObject;

namespace dz {

// The conversion error every input reports in the same words.
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The conversion error of an input the user typed into: the message names
// the input first. The input and the text tell one entry from another.
class EInputError : public EConvertError {
 public:
  EInputError(const QObject* input, QString text, const QString& message)
      : EConvertError(message.toStdString()), FInput(input), FText(std::move(text)) {}
  const QObject* Input() const { return FInput; }
  const QString& Text() const { return FText; }

 private:
  const QObject* FInput;
  QString FText;
};

// The number in `text`; anything else raises EConvertError
// "'<text>' is not a valid floating point value".
double StrToFloat(const QString& text);

}  // namespace dz
