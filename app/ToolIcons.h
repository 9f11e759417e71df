#pragma once
// The icons of the tool bar and of the small buttons on the pages, drawn by
// the program so that they look the same on every desktop.

#include <QIcon>

namespace dz {

enum class TToolIcon {
  Open,
  Save,
  Print,
  MakePdf,
  Calculate,
  NrcAlphaW,
  Model,
  Comparison,
  Reference,
  Settings,
  Copy,
  Help,
  About,
  Paste,
  ClearReference,
  Calculator,
};

QIcon ToolIcon(TToolIcon icon);

}  // namespace dz
