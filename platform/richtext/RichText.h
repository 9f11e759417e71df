#pragma once
// The rich-text model: a text whose paragraphs end in CR, the character
// formatting of every character (kept as runs) and the formatting of every
// paragraph, with selections, attribute queries and edits. It stands where a
// rich-edit control would: the RTF reader fills it, the text drivers read
// runs of uniform formatting from it, the RTF writer saves it.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The paragraph end of rich text.
inline constexpr char16_t RichParagraphEnd = u'\r';

// The formatting of one character. Colours are 0x00BBGGRR; the size is in
// half points.
struct RichCharFormat {
  std::u16string FontName = u"Times New Roman";
  std::uint8_t Charset = 0;
  std::int32_t SizeHalfPoints = 24;
  std::uint32_t Color = 0;
  bool Bold = false;
  bool Italic = false;
  bool Underline = false;
  bool StrikeOut = false;
  bool Protected = false;

  bool operator==(const RichCharFormat&) const = default;
};

enum class RichAlignment : std::uint8_t { Left, Right, Center, Justify };

// The formatting of one paragraph, in twips: LeftIndent is the indent of
// every line, FirstIndent the first line's more (negative: a hanging
// first line), Tabs the tab stops from the left edge, ascending. A list
// paragraph has the label its list gives it ("1.", "b)", a bullet
// character), in the label's font (empty: the paragraph's own); a bulleted
// paragraph without a label takes the bullet of the older bullets.
struct RichParaFormat {
  RichAlignment Alignment = RichAlignment::Left;
  std::int32_t LeftIndent = 0;
  std::int32_t RightIndent = 0;
  std::int32_t FirstIndent = 0;
  bool Bulleted = false;
  std::vector<std::int32_t> Tabs;
  std::u16string ListLabel;
  std::u16string ListLabelFont;

  bool operator==(const RichParaFormat&) const = default;
};

// Which character attributes are the same over a range.
struct RichConsistency {
  bool FontName = true;
  bool Size = true;
  bool Color = true;
  bool Bold = true;
  bool Italic = true;
  bool Underline = true;
  bool StrikeOut = true;
  bool Protected = true;

  bool All() const { return FontName && Size && Color && Bold && Italic && Underline && StrikeOut && Protected; }
};

class RichText {
 public:
  // Most tab stops a paragraph keeps.
  static constexpr std::size_t MaxTabs = 32;

  RichText();

  // ---- Content -----------------------------------------------------------------
  const std::u16string& Text() const { return FText; }
  std::int32_t Length() const { return static_cast<std::int32_t>(FText.size()); }
  bool Empty() const { return FText.empty(); }
  // Paragraphs held: one more than the paragraph ends (an empty text has
  // one, empty, paragraph).
  std::int32_t ParagraphCount() const { return static_cast<std::int32_t>(FParas.size()); }
  // The paragraph of the character at aPos (a paragraph end belongs to the
  // paragraph it ends); positions are clamped into the text.
  std::int32_t ParagraphOf(std::int32_t aPos) const;
  // The first character of a paragraph.
  std::int32_t ParagraphStart(std::int32_t aIndex) const;
  const RichParaFormat& ParaFormat(std::int32_t aIndex) const;
  // The formatting of the character at aPos (at the end: of the last
  // character; of an empty text: the default).
  const RichCharFormat& CharFormatAt(std::int32_t aPos) const;
  // The end of the run of characters formatted exactly like the one at aPos.
  std::int32_t RunEnd(std::int32_t aPos) const;
  // The end of the characters that look like the one at aPos (all of
  // RichConsistency the same).
  std::int32_t UniformEnd(std::int32_t aPos) const;
  // Which attributes are the same over aCount characters from aStart.
  RichConsistency ConsistencyOf(std::int32_t aStart, std::int32_t aCount) const;
  // The formatting the text starts from and new text takes.
  const RichCharFormat& DefaultCharFormat() const { return FDefault; }
  void SetDefaultCharFormat(const RichCharFormat& aFormat) { FDefault = aFormat; }

  // ---- Edits -------------------------------------------------------------------
  void Clear();
  // Appends aText formatted by aFormat; every CR in it ends the current
  // paragraph and starts a new one formatted like it.
  void Append(std::u16string_view aText, const RichCharFormat& aFormat);
  // Inserts at aPos likewise.
  void Insert(std::int32_t aPos, std::u16string_view aText, const RichCharFormat& aFormat);
  // Removes aCount characters from aStart (clamped to the text); removed
  // paragraph ends join their paragraphs into the last of them, whose end
  // (and format) stays.
  void Delete(std::int32_t aStart, std::int32_t aCount);
  void SetCharFormat(std::int32_t aStart, std::int32_t aCount, const RichCharFormat& aFormat);
  void SetParaFormat(std::int32_t aIndex, const RichParaFormat& aFormat);

  // ---- Selection -----------------------------------------------------------------
  // The selection, clamped to the text.
  void Select(std::int32_t aStart, std::int32_t aLength);
  void SelectAll() { Select(0, Length()); }
  std::int32_t SelStart() const { return FSelStart; }
  std::int32_t SelLength() const { return FSelLength; }
  std::u16string SelText() const { return FText.substr(static_cast<std::size_t>(FSelStart), static_cast<std::size_t>(FSelLength)); }
  // The formatting of the selection's first character (of the one before
  // an empty selection) and whether it holds over the whole selection.
  const RichCharFormat& SelCharFormat() const;
  RichConsistency SelConsistency() const { return ConsistencyOf(FSelStart, FSelLength); }
  // The paragraph of the selection's start.
  const RichParaFormat& SelParaFormat() const { return ParaFormat(ParagraphOf(FSelStart)); }
  void SetSelCharFormat(const RichCharFormat& aFormat) { SetCharFormat(FSelStart, FSelLength, aFormat); }
  // Replaces the selection by aText in the selection's formatting; the
  // selection becomes empty after it.
  void ReplaceSel(std::u16string_view aText);

  bool operator==(const RichText& aOther) const {
    return FText == aOther.FText && FRuns == aOther.FRuns && FParas == aOther.FParas;
  }

 private:
  // Characters from Start to the next run's start share Format.
  struct Run {
    std::int32_t Start;
    RichCharFormat Format;
    bool operator==(const Run&) const = default;
  };

  // The run holding the character at aPos (FRuns is not empty).
  std::size_t RunIndexAt(std::int32_t aPos) const;
  // Splits a run so that one starts at aPos; the index of that run.
  std::size_t SplitRunAt(std::int32_t aPos);
  // Joins neighbouring runs of equal formatting and drops empty ones.
  void NormaliseRuns();
  void RebuildParagraphStarts();
  std::int32_t ClampPos(std::int32_t aPos) const;

  std::u16string FText;
  std::vector<Run> FRuns;
  std::vector<RichParaFormat> FParas;
  // The first character of each paragraph.
  std::vector<std::int32_t> FParaStarts;
  RichCharFormat FDefault;
  std::int32_t FSelStart = 0;
  std::int32_t FSelLength = 0;
};

}  // namespace platform
