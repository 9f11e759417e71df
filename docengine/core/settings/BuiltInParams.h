#pragma once
// The text parameters every document knows without being given them: page
// and chapter counters, the date and time, and the document's title,
// author and subject. Texts refer to them by name ("%PageCount"); the
// component gives their values (TQuib::BuiltInParamValue).

#include <array>
#include <cstdint>
#include <string_view>

namespace quib {

// In index order; the index is how the component is asked for a value.
enum class TBuiltInParam : std::uint8_t {
  bpPageNumber,
  bpPageCount,
  bpPageNumberInChapter,
  bpPageCountInChapter,
  bpChapterNumber,
  bpChapterCount,
  bpFrontNumber,
  bpFrontCount,
  bpFrontNumberInChapter,
  bpFrontCountInChapter,
  bpParaNumber,
  bpDate,
  bpTime,
  bpDateTime,
  bpTitle,
  bpAuthor,
  bpSubject,
};

inline constexpr std::array<std::string_view, 17> BuiltInParamNames = {
    "%PageNumber",   "%PageCount",   "%PageNumberInChapter", "%PageCountInChapter", "%ChapterNumber",
    "%ChapterCount", "%FrontNumber", "%FrontCount",          "%FrontNumberInChapter", "%FrontCountInChapter",
    "%ParaNumber",   "%Date",        "%Time",                "%DateTime",           "%Title",
    "%Author",       "%Subject",
};
static_assert(BuiltInParamNames.size() == static_cast<std::size_t>(TBuiltInParam::bpSubject) + 1,
              "one name per built-in parameter");

// Only the front side of a sheet is numbered: page n is front page
// (n + 1) div 2 when n is odd, and has no front number (0) when even.
constexpr std::int32_t FrontNumber(std::int32_t n) { return n % 2 != 0 ? (n + 1) / 2 : 0; }
// The front sides of n pages.
constexpr std::int32_t FrontCount(std::int32_t n) { return (n + 1) / 2; }

}  // namespace quib
