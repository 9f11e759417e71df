#pragma once
// The object sources that hold text: a list of texts, and the platform's
// text controls and clipboard, each offered to a content object as a
// TQuibSourceObject. They refer to the control or clipboard, which outlives
// them; the list of texts they hold.

#include <string>
#include <utility>
#include <vector>

#include "docengine/core/objects/SourceObject.h"
#include "platform/ui/TextControls.h"

namespace quib {

// A list of texts, one item per line.
class TQuibStringsSource : public TQuibSourceObject {
 public:
  explicit TQuibStringsSource(std::vector<std::u16string> aStrings) : FStrings(std::move(aStrings)) {}
  const std::vector<std::u16string>& Strings() const { return FStrings; }

 private:
  std::vector<std::u16string> FStrings;
};

// An edit, a label, a list box or a combo box.
class TQuibTextControlSource : public TQuibSourceObject {
 public:
  explicit TQuibTextControlSource(const platform::TextControl& aControl) : FControl(aControl) {}
  const platform::TextControl& Control() const { return FControl; }

 private:
  const platform::TextControl& FControl;
};

class TQuibClipboardSource : public TQuibSourceObject {
 public:
  explicit TQuibClipboardSource(const platform::Clipboard& aClipboard) : FClipboard(aClipboard) {}
  const platform::Clipboard& Clipboard() const { return FClipboard; }

 private:
  const platform::Clipboard& FClipboard;
};

}  // namespace quib
