// The rich-text model: text, character runs, paragraphs and the selection.

#include "platform/richtext/RichText.h"

#include <algorithm>
#include <iterator>

namespace platform {
namespace {

// Each paragraph end in a text stands for one paragraph more when it is inserted and one fewer
// when it is deleted.
std::int32_t CountParagraphEnds(std::u16string_view aText) {
  return static_cast<std::int32_t>(std::count(aText.begin(), aText.end(), RichParagraphEnd));
}

// The attributes a selection's consistency is judged by: the charset
// follows the font and is not one of them.
RichConsistency Compare(const RichCharFormat& a, const RichCharFormat& b) {
  // The values are matched by position, so their order has to follow the members of
  // RichConsistency.
  return {a.FontName == b.FontName, a.SizeHalfPoints == b.SizeHalfPoints, a.Color == b.Color,
          a.Bold == b.Bold,         a.Italic == b.Italic,                 a.Underline == b.Underline,
          a.StrikeOut == b.StrikeOut, a.Protected == b.Protected};
}

// An attribute once found to differ stays so, whatever is compared later.
void Narrow(RichConsistency& aInto, const RichConsistency& aWith) {
  aInto.FontName = aInto.FontName && aWith.FontName;
  aInto.Size = aInto.Size && aWith.Size;
  aInto.Color = aInto.Color && aWith.Color;
  aInto.Bold = aInto.Bold && aWith.Bold;
  aInto.Italic = aInto.Italic && aWith.Italic;
  aInto.Underline = aInto.Underline && aWith.Underline;
  aInto.StrikeOut = aInto.StrikeOut && aWith.StrikeOut;
  aInto.Protected = aInto.Protected && aWith.Protected;
}

}  // namespace

// Even an empty text has one paragraph, which the lookups below rely on.
RichText::RichText() { Clear(); }

std::int32_t RichText::ClampPos(std::int32_t aPos) const { return std::clamp(aPos, 0, Length()); }

// ---- Queries -------------------------------------------------------------------------

std::int32_t RichText::ParagraphOf(std::int32_t aPos) const {
  // Finds the first paragraph starting after the position and steps back one. With starts 0, 6 and
  // 10, position 5 is in paragraph 0 and position 6 in paragraph 1. The first start is 0, so the
  // result is not negative.
  const auto after = std::upper_bound(FParaStarts.begin(), FParaStarts.end(), ClampPos(aPos));
  return static_cast<std::int32_t>(std::distance(FParaStarts.begin(), after)) - 1;
}

std::int32_t RichText::ParagraphStart(std::int32_t aIndex) const {
  return FParaStarts[static_cast<std::size_t>(std::clamp(aIndex, 0, ParagraphCount() - 1))];
}

const RichParaFormat& RichText::ParaFormat(std::int32_t aIndex) const {
  return FParas[static_cast<std::size_t>(std::clamp(aIndex, 0, ParagraphCount() - 1))];
}

// Index of the last run starting at or before the position. A run stores only its start and
// reaches to the next run's start or the end of the text. Without runs the result is 0 as well, so
// callers must rule that out first.
std::size_t RichText::RunIndexAt(std::int32_t aPos) const {
  const auto after = std::upper_bound(FRuns.begin(), FRuns.end(), aPos,
                                      [](std::int32_t pos, const Run& run) { return pos < run.Start; });
  return after == FRuns.begin() ? 0 : static_cast<std::size_t>(std::distance(FRuns.begin(), after)) - 1;
}

// A position past the end gets the format of the last character, and an empty text the default
// format. The reference points into the runs, so it does not survive an edit.
const RichCharFormat& RichText::CharFormatAt(std::int32_t aPos) const {
  if (FRuns.empty()) return FDefault;
  return FRuns[RunIndexAt(std::clamp(aPos, 0, Length() - 1))].Format;
}

std::int32_t RichText::RunEnd(std::int32_t aPos) const {
  if (aPos >= Length() || FRuns.empty()) return Length();
  const std::size_t i = RunIndexAt(std::max(aPos, 0));
  return i + 1 < FRuns.size() ? FRuns[i + 1].Start : Length();
}

// Passes over run borders where only attributes ignored by Compare() change, such as the charset,
// whereas RunEnd() stops at every border.
std::int32_t RichText::UniformEnd(std::int32_t aPos) const {
  if (aPos >= Length() || FRuns.empty()) return Length();
  std::size_t i = RunIndexAt(std::max(aPos, 0));
  const RichCharFormat& first = FRuns[i].Format;
  for (++i; i < FRuns.size(); ++i) {
    if (!Compare(first, FRuns[i].Format).All()) return FRuns[i].Start;
  }
  return Length();
}

RichConsistency RichText::ConsistencyOf(std::int32_t aStart, std::int32_t aCount) const {
  RichConsistency consistency;
  const std::int32_t start = ClampPos(aStart);
  const std::int32_t end = ClampPos(start + std::max(aCount, 0));
  if (end <= start || FRuns.empty()) return consistency;
  std::size_t i = RunIndexAt(start);
  const RichCharFormat& first = FRuns[i].Format;
  // Comparing each run with the first is enough, since runs that equal the first also equal one
  // another. A run starting exactly at the end is outside the range.
  for (++i; i < FRuns.size() && FRuns[i].Start < end; ++i) Narrow(consistency, Compare(first, FRuns[i].Format));
  return consistency;
}

// ---- Edits -----------------------------------------------------------------------------

void RichText::Clear() {
  FText.clear();
  FRuns.clear();
  // There is one paragraph format for each paragraph start, and the first start is 0. Edits have
  // to keep both lists the same length.
  FParas.assign(1, RichParaFormat{});
  FParaStarts.assign(1, 0);
  FSelStart = 0;
  FSelLength = 0;
}

// A paragraph begins right after each paragraph end: with one at index 2, the starts are 0 and 3.
// An end at the very end of the text leaves an empty last paragraph.
void RichText::RebuildParagraphStarts() {
  FParaStarts.assign(1, 0);
  for (std::size_t i = 0; i < FText.size(); ++i) {
    if (FText[i] == RichParagraphEnd) FParaStarts.push_back(static_cast<std::int32_t>(i + 1));
  }
}

void RichText::Append(std::u16string_view aText, const RichCharFormat& aFormat) {
  if (aText.empty()) return;
  const std::int32_t start = Length();
  FText.append(aText);
  // Text in the format of the last run simply lengthens that run, which has no stored end to
  // update.
  if (FRuns.empty() || !(FRuns.back().Format == aFormat)) FRuns.push_back({start, aFormat});
  for (std::size_t i = 0; i < aText.size(); ++i) {
    if (aText[i] != RichParagraphEnd) continue;
    // A new paragraph takes over the format of the one before it. Its start is added directly, so
    // appending needs no pass over the whole text.
    FParas.push_back(FParas.back());
    FParaStarts.push_back(start + static_cast<std::int32_t>(i) + 1);
  }
}

// Makes a run begin at the position and returns its index, or the number of runs at the end of the
// text. With runs at 0 and 10, splitting at 4 gives 0, 4 and 10 and returns 1. Neighbours may then
// share a format until NormaliseRuns() merges them.
std::size_t RichText::SplitRunAt(std::int32_t aPos) {
  if (aPos >= Length()) return FRuns.size();
  const std::size_t i = RunIndexAt(aPos);
  if (FRuns[i].Start == aPos) return i;
  FRuns.insert(FRuns.begin() + static_cast<std::ptrdiff_t>(i) + 1, Run{aPos, FRuns[i].Format});
  return i + 1;
}

// Drops empty runs and those with the same format as the run kept before them. Dropping is enough
// to merge, because the kept run then reaches to the next remaining start.
void RichText::NormaliseRuns() {
  std::vector<Run> runs;
  runs.reserve(FRuns.size());
  for (std::size_t i = 0; i < FRuns.size(); ++i) {
    const std::int32_t end = i + 1 < FRuns.size() ? FRuns[i + 1].Start : Length();
    if (FRuns[i].Start >= end) continue;
    if (!runs.empty() && runs.back().Format == FRuns[i].Format) continue;
    runs.push_back(std::move(FRuns[i]));
  }
  FRuns = std::move(runs);
}

void RichText::Insert(std::int32_t aPos, std::u16string_view aText, const RichCharFormat& aFormat) {
  const std::int32_t pos = ClampPos(aPos);
  if (pos == Length()) {
    Append(aText, aFormat);
    return;
  }
  if (aText.empty()) return;
  const std::int32_t count = static_cast<std::int32_t>(aText.size());
  // Looked up before the text changes, while the paragraph starts still match it.
  const std::int32_t paragraph = ParagraphOf(pos);
  const std::size_t at = SplitRunAt(pos);
  // Makes room for the new run: with runs at 0 and 10, inserting 3 characters at 4 splits to 0, 4,
  // 10, shifts to 0, 7, 13 and adds a run at 4.
  for (std::size_t i = at; i < FRuns.size(); ++i) FRuns[i].Start += count;
  FRuns.insert(FRuns.begin() + static_cast<std::ptrdiff_t>(at), Run{pos, aFormat});
  FText.insert(static_cast<std::size_t>(pos), aText);
  FParas.insert(FParas.begin() + paragraph + 1, static_cast<std::size_t>(CountParagraphEnds(aText)),
                FParas[static_cast<std::size_t>(paragraph)]);
  NormaliseRuns();
  RebuildParagraphStarts();
}

void RichText::Delete(std::int32_t aStart, std::int32_t aCount) {
  const std::int32_t start = ClampPos(aStart);
  const std::int32_t end = ClampPos(start + std::max(aCount, 0));
  if (end <= start) return;
  const std::int32_t count = end - start;
  const std::int32_t paragraph = ParagraphOf(start);
  const std::int32_t joined =
      CountParagraphEnds(std::u16string_view(FText).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(count)));
  // Both splits come before the text is erased, as they depend on its old length. The second one
  // inserts behind the first index, which therefore stays valid.
  const std::size_t first = SplitRunAt(start);
  const std::size_t last = SplitRunAt(end);
  FRuns.erase(FRuns.begin() + static_cast<std::ptrdiff_t>(first), FRuns.begin() + static_cast<std::ptrdiff_t>(last));
  for (std::size_t i = first; i < FRuns.size(); ++i) FRuns[i].Start -= count;
  FText.erase(static_cast<std::size_t>(start), static_cast<std::size_t>(count));
  // The joined paragraph is the one whose end is left: it keeps its format.
  FParas.erase(FParas.begin() + paragraph, FParas.begin() + paragraph + joined);
  NormaliseRuns();
  RebuildParagraphStarts();
  // Clamps the selection to the shortened text.
  Select(FSelStart, FSelLength);
}

void RichText::SetCharFormat(std::int32_t aStart, std::int32_t aCount, const RichCharFormat& aFormat) {
  const std::int32_t start = ClampPos(aStart);
  const std::int32_t end = ClampPos(start + std::max(aCount, 0));
  if (end <= start) return;
  const std::size_t first = SplitRunAt(start);
  const std::size_t last = SplitRunAt(end);
  // After the two splits these runs cover exactly the range, so the text around it keeps its
  // format.
  for (std::size_t i = first; i < last; ++i) FRuns[i].Format = aFormat;
  NormaliseRuns();
}

void RichText::SetParaFormat(std::int32_t aIndex, const RichParaFormat& aFormat) {
  // An index out of range is ignored here, whereas ParaFormat() clamps it.
  if (aIndex < 0 || aIndex >= ParagraphCount()) return;
  RichParaFormat& format = FParas[static_cast<std::size_t>(aIndex)];
  format = aFormat;
  // Sorting comes first because unique() only removes neighbouring duplicates: 300, 100, 300
  // becomes 100, 300. Cutting afterwards keeps the lowest tabs.
  std::sort(format.Tabs.begin(), format.Tabs.end());
  format.Tabs.erase(std::unique(format.Tabs.begin(), format.Tabs.end()), format.Tabs.end());
  if (format.Tabs.size() > MaxTabs) format.Tabs.resize(MaxTabs);
}

// ---- Selection ---------------------------------------------------------------------------

void RichText::Select(std::int32_t aStart, std::int32_t aLength) {
  FSelStart = ClampPos(aStart);
  // The end is clamped rather than the length: in a text of 10, selecting 5 from 8 gives a length
  // of 2. A negative length selects nothing.
  FSelLength = ClampPos(FSelStart + std::max(aLength, 0)) - FSelStart;
}

const RichCharFormat& RichText::SelCharFormat() const {
  // With nothing selected, the character before the caret decides, so that inserted text continues
  // it; at the start of the text the first character does.
  return CharFormatAt(FSelLength > 0 || FSelStart == 0 ? FSelStart : FSelStart - 1);
}

void RichText::ReplaceSel(std::u16string_view aText) {
  // A copy, taken before Delete() changes the runs that the returned reference points into.
  const RichCharFormat format = SelCharFormat();
  const std::int32_t start = FSelStart;
  Delete(start, FSelLength);
  Insert(start, aText, format);
  // Leaves the caret behind the new text with nothing selected.
  Select(start + static_cast<std::int32_t>(aText.size()), 0);
}

}  // namespace platform
