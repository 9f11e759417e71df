#pragma once
// What the rich-text targets check of the model beyond the sanitizers: one
// paragraph more than paragraph ends, saved RTF that reads back the same
// model, and edits that keep both; and the reading of a target's input.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/FuzzRequire.h"
#include "platform/richtext/RichText.h"
#include "platform/richtext/RtfReader.h"
#include "platform/richtext/RtfWriter.h"

namespace quib::fuzzing {

// The model's own promises: one paragraph more than paragraph ends, saved
// RTF reads back the same, and edits keep both.
inline void CheckRichText(const platform::RichText& aText) {
  const auto ends = static_cast<std::int32_t>(std::count(aText.Text().begin(), aText.Text().end(), u'\r'));
  fuzz::Require(aText.ParagraphCount() == ends + 1, "a paragraph per paragraph end and one more");
  platform::RichText again;
  platform::ReadRichText(platform::WriteRtf(aText), again);
  fuzz::Require(again == aText, "the saved model reads back the same");
}

// The bytes after the first (which chooses the target's settings) read
// into aText and checked; false when the reader refused them, which must
// leave the model empty.
inline bool ReadRichTextChecked(const std::uint8_t* aData, std::size_t aSize, platform::RichText& aText) {
  if (aSize < 1) return false;
  try {
    platform::ReadRichText(std::string_view(reinterpret_cast<const char*>(aData + 1), aSize - 1), aText);
  } catch (const platform::RtfError&) {
    fuzz::Require(aText.Empty(), "a refused text leaves the model empty");
    return false;
  }
  CheckRichText(aText);
  return true;
}

inline void EditRichText(platform::RichText& aText, std::uint8_t aSettings) {
  const std::int32_t length = aText.Length();
  if (length == 0) return;
  aText.Select(aSettings % length, length / 3);
  platform::RichCharFormat format = aText.SelCharFormat();
  format.Bold = !format.Bold;
  aText.SetSelCharFormat(format);
  aText.ReplaceSel(u"x\ry");
  aText.Delete(length / 2, 2);
  CheckRichText(aText);
}

}  // namespace quib::fuzzing
