#pragma once
// Small helpers that create a named control at a fixed place on its parent.

#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "app/ToolIcons.h"

namespace dz {

inline constexpr int kEditHeight = 24;
inline constexpr int kSmallButtonSize = 24;

inline QLabel* PlaceLabel(QWidget* parent, const QString& name, const QString& text, QRect geometry,
                          Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter) {
  auto* label = new QLabel(text, parent);
  label->setObjectName(name);
  label->setGeometry(geometry);
  label->setAlignment(alignment);
  return label;
}

inline QLineEdit* PlaceEdit(QWidget* parent, const QString& name, int x, int y, int width) {
  auto* edit = new QLineEdit(parent);
  edit->setObjectName(name);
  edit->setGeometry(x, y, width, kEditHeight);
  edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return edit;
}

inline QToolButton* PlaceSmallButton(QWidget* parent, const QString& name, TToolIcon icon, int x, int y) {
  auto* button = new QToolButton(parent);
  button->setObjectName(name);
  button->setIcon(ToolIcon(icon));
  button->setIconSize(QSize(18, 18));
  button->setGeometry(x, y, kSmallButtonSize, kSmallButtonSize);
  return button;
}

// A picture place: the picture is stretched to fit; an empty place shows the page colour.
inline QLabel* PlacePicture(QWidget* parent, const QString& name, QRect geometry) {
  auto* picture = new QLabel(parent);
  picture->setObjectName(name);
  picture->setGeometry(geometry);
  picture->setScaledContents(true);
  return picture;
}

}  // namespace dz
