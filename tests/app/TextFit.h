#pragma once
// Finds texts that do not fit their control, and controls that lie over each
// other: what a person would see as cut or garbled text.

#include <QStringList>

class QWidget;

namespace dz::test {

// "objectName: text" for each visible control of `root` whose text is cut:
// labels, buttons, check boxes, group titles and tab captions narrower (or,
// wrapped, lower) than the text they show.
QStringList ClippedTexts(const QWidget& root);

// "first ~ second" for each two visible controls of `root` that overlap:
// the drawn text of labels and group titles, buttons, edits, tables and
// charts. Pictures are left out (labels sit on them), and so are panels
// stacked deliberately at one place, of which one shows at a time.
QStringList OverlappingControls(const QWidget& root);

}  // namespace dz::test
