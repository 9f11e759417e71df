#pragma once
// The platform's text controls over Qt: a line edit, a text edit, a label,
// a list widget or a combo box read as the engine's text controls (the
// application's clipboard is QtClipboard).

#include <QPointer>
#include <QWidget>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TextControls.h"
#include "platform/qt/QtClipboard.h"

namespace platform {

class QtTextControl : public TextControl {
 public:
  // Nothing for a widget of another kind.
  static std::optional<QtTextControl> Of(QWidget& widget);

  TextControlKind Kind() const override { return FKind; }
  // Empty once the widget is gone.
  std::u16string Text() const override;
  std::vector<std::u16string> Items() const override;

 private:
  QtTextControl(QWidget& widget, TextControlKind kind) : FWidget(&widget), FKind(kind) {}

  QPointer<QWidget> FWidget;
  TextControlKind FKind;
};

}  // namespace platform
