/*
 * Reads a typed number in the current locale; group separators, infinities and NaN raise the
 * conversion error, which quotes the text untrimmed.
 */
#include "app/NumberInput.h"

#include <QLocale>

#include <cmath>

namespace dz {

double StrToFloat(const QString& text) {
  QLocale locale;
  locale.setNumberOptions(QLocale::RejectGroupSeparator);
  bool ok = false;
  const double value = locale.toDouble(text.trimmed(), &ok);
  if (!ok || !std::isfinite(value)) {
    throw EConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text).toStdString());
  }
  return value;
}

}  // namespace dz
