/*
 * Wraps a caption greedily, adding each word to the last line while it fits.
 */
#include "app/TextWrap.h"

#include <QStringList>

namespace dz {

QString WrapAtSpaces(const QString& text, const QFontMetrics& metrics, int room) {
  QStringList lines;
  // Skipping empty parts reduces runs of spaces to one and drops those at the ends.
  for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
    const QString joined = lines.isEmpty() ? word : lines.back() + QLatin1Char(' ') + word;
    if (!lines.isEmpty() && metrics.horizontalAdvance(joined) <= room) {
      lines.back() = joined;
    } else {
      lines.append(word);
    }
  }
  return lines.join(QLatin1Char('\n'));
}

}  // namespace dz
