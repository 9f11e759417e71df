#pragma once
// What the canvas's form-field calls by name take: the kind of field
// DefineField makes and the property SetField sets. Their ordinals are
// stored as one byte in recorded documents, so values are only ever
// appended.

#include <cstdint>

namespace quib {

enum class TPdfFieldType : std::uint8_t {
  ftPushButton,
  ftEditBox,
  ftMemoBox,
  ftListBox,
  ftComboBox,
  ftCheckBox,
  ftRadioButton,
  ftRadioGroup,
};

enum class TPdfFieldProp : std::uint8_t {
  fpVisible,
  fpReadOnly,
  fpRequired,
  fpPassword,
  fpCanExport,
  fpCanPrint,
  fpAllowOutOfList,
  fpMaxLength,
  fpAlignment,
  fpBorderStyle,
  fpBorderColor,
  fpBorderWidth,
  fpCheckMark,
  fpLabelFontName,
  fpLabelFontSize,
  fpLabelFontColor,
  fpLabelFontBold,
  fpLabelFontItalic,
  fpLabelFontCharset,
  fpItems,
  fpDefault,
};

}  // namespace quib
