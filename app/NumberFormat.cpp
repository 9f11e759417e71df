#include "app/NumberFormat.h"

#include <QLocale>

namespace dz {
namespace {

constexpr int kGeneralDigits = 15;

QLocale UserLocale() {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  return locale;
}

}  // namespace

QString FloatToStrG(double value) { return UserLocale().toString(value, 'g', kGeneralDigits); }

QString FloatToStrF(double value, int decimals) { return UserLocale().toString(value, 'f', decimals); }

}  // namespace dz
