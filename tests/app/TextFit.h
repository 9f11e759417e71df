#pragma once
// Finds texts that do not fit their control: labels, buttons, check boxes,
// group titles and tab captions narrower than the text they show.

#include <QStringList>

class QWidget;

namespace dz::test {

// "objectName: text" for each visible control of `root` whose text is cut.
QStringList ClippedTexts(const QWidget& root);

}  // namespace dz::test
