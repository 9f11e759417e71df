#pragma once
// The rich-text driver of text objects: RTF (from a value, a file, a
// rich-text source or the clipboard) read into the rich-text model, one
// paragraph kept when the object selects one, and handed to the laying-out
// text as runs of uniform formatting, each styled like its last character.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/content/text/TextDrivers.h"
#include "docengine/core/objects/SourceObject.h"
#include "platform/richtext/RichText.h"

namespace quib {

class TRenderingManager;

// A rich text the program holds, offered as a text object's source.
class TQuibRichTextSource : public TQuibSourceObject {
 public:
  explicit TQuibRichTextSource(const platform::RichText& aText) : FText(aText) {}
  const platform::RichText& RichText() const { return FText; }

 private:
  const platform::RichText& FText;
};

class TQuibTextDriver_Rich final : public TQuibTextDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 2;
  // The source text's paragraphs end in CR from now on.
  explicit TQuibTextDriver_Rich(TQuibVisualObject& aVisualObject);
  ~TQuibTextDriver_Rich() override;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }
  bool HasRichInfo() const override { return true; }
  void Load() override;
  // The number of paragraphs: none for an empty text, one more after a
  // final paragraph end.
  void CountItems() override;
  std::u16string GetPlainText() const override { return FRichEdit.Text(); }
  void LoadBlock(bool NewLine) override;

  const platform::RichText& RichText() const { return FRichEdit; }
  // The styles made for runs so far: as many as the longest layout had runs.
  std::size_t RunStyleCount() const { return FRenderingManagers.size(); }
  // The run from aPos: the paragraph ends there, then the characters that
  // look alike up to the next paragraph end. aStyle takes the look of the
  // run's last character and its paragraph; aPos moves past the run.
  std::u16string NextRun(TRenderingManager& aStyle, std::int32_t& aPos);

 private:
  // 8-bit RTF, or plain text, in the component's Ansi code page.
  void LoadFromRtf(std::string_view aBytes);
  // Keeps only the paragraph the selection names.
  void ApplySelection();
  // The style of the aIndex-th run of a layout: made once and reused by the
  // layouts that follow.
  TRenderingManager& RunStyle(std::size_t aIndex);

  platform::RichText FRichEdit;
  std::vector<std::unique_ptr<TRenderingManager>> FRenderingManagers;
  std::int32_t FTextLength = 0;
};

// The number of paragraphs of a text whose paragraphs end in CR.
std::int32_t CountRichParagraphs(std::u16string_view aText);

}  // namespace quib
