#pragma once
// What a style takes from a rich-text control: the attributes of the
// selected text and of its paragraph. The rich-text reader implements this
// interface; TRenderingManager::LoadFromRichEdit reads through it.

#include <cstdint>
#include <string>
#include <vector>

#include "docengine/core/text/Charsets.h"
#include "docengine/core/values/ColorEx.h"
#include "docengine/core/styles/StyleKinds.h"
#include "platform/graphics/GraphicObjects.h"

namespace quib {

// The character attributes of the selection.
struct TRichTextAttributes {
  std::u16string Name;
  std::int32_t Size = 10;  // points
  TFontCharset Charset = DefaultCharset;
  TColor Color = 0;
  platform::TFontStyles Style;
};

// The paragraph of the selection. Indents and tab positions are in points:
// FirstIndent is the first line's indent from the left edge, LeftIndent the
// indent of the following lines from the first line's. A paragraph of a
// list has the label its list gives it, in its own font when it names one.
struct TRichParagraphAttributes {
  TAlignment Alignment = TAlignment::taLeftJustify;
  std::int32_t FirstIndent = 0;
  std::int32_t LeftIndent = 0;
  std::int32_t RightIndent = 0;
  bool Bulleted = false;
  std::vector<std::int32_t> Tabs;
  std::u16string ListLabel;
  std::u16string ListLabelFont;
};

class TRichEditSelection {
 public:
  virtual TRichTextAttributes SelAttributes() const = 0;
  virtual TRichParagraphAttributes Paragraph() const = 0;
  // The number of characters selected.
  virtual std::int32_t SelLength() const = 0;

 protected:
  TRichEditSelection() = default;
  TRichEditSelection(const TRichEditSelection&) = default;
  TRichEditSelection& operator=(const TRichEditSelection&) = default;
  ~TRichEditSelection() = default;
};

}  // namespace quib
