#pragma once
// Breaking a caption into lines at its spaces, for the controls whose long
// captions in some interface languages go on to further lines.

#include <QFontMetrics>
#include <QString>

namespace dz {

// `text` with line breaks in place of the spaces where the next word would
// not fit in `room` pixels; a word wider than the room stands on a line of
// its own.
QString WrapAtSpaces(const QString& text, const QFontMetrics& metrics, int room);

}  // namespace dz
