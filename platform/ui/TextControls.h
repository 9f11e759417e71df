#pragma once
// What the engine reads from the platform's text controls when one is
// given as a content object's source: an edit's or a label's text, the
// items of a list box or a combo box (the clipboard, also a text source,
// is a layer of its own). The Qt layer answers for real widgets; the
// headless kinds hold their texts themselves, for programs and tests
// without a display.

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/Clipboard.h"

namespace platform {

enum class TextControlKind : std::uint8_t { Edit, Label, ListBox, ComboBox };

class TextControl {
 public:
  virtual ~TextControl() = default;
  virtual TextControlKind Kind() const = 0;
  // The text an edit or a label shows.
  virtual std::u16string Text() const = 0;
  // The items of a list box or a combo box, in their order.
  virtual std::vector<std::u16string> Items() const = 0;
};

class HeadlessTextControl : public TextControl {
 public:
  HeadlessTextControl(TextControlKind kind, std::u16string text) : FKind(kind), FText(std::move(text)) {}
  HeadlessTextControl(TextControlKind kind, std::vector<std::u16string> items)
      : FKind(kind), FItems(std::move(items)) {}

  TextControlKind Kind() const override { return FKind; }
  std::u16string Text() const override { return FText; }
  std::vector<std::u16string> Items() const override { return FItems; }

 private:
  TextControlKind FKind;
  std::u16string FText;
  std::vector<std::u16string> FItems;
};

}  // namespace platform
