// The replacement of the text parameters of a block.

#include "docengine/content/text/TextParams.h"

namespace quib {
namespace {

// The closing "}" of a field whose text starts at aFrom; npos when none.
std::size_t FieldEnd(std::u16string_view aBlock, std::size_t aFrom) {
  for (std::size_t i = aFrom; i < aBlock.size(); ++i) {
    if (aBlock[i] != u'}') continue;
    // Braces pair from the left: in "a}}b}" the field closes at index 4, and in "}}}" at the third
    // brace.
    if (i + 1 < aBlock.size() && aBlock[i + 1] == u'}') {
      ++i;  // a doubled brace does not close the field
      continue;
    }
    return i;
  }
  return std::u16string_view::npos;
}

}  // namespace

TSubstitutedText SubstituteTextParams(std::u16string_view aBlock, const TTextParamLookup& aLookup) {
  TSubstitutedText result;
  result.Text.reserve(aBlock.size());
  result.SourcePos.reserve(aBlock.size() + 1);
  // Text and SourcePos grow together, one entry for each character.
  const auto keep = [&](std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
      result.Text.push_back(aBlock[i]);
      result.SourcePos.push_back(static_cast<std::int32_t>(i));
    }
  };
  std::size_t i = 0;
  while (i < aBlock.size()) {
    if (aBlock[i] != u'{') {
      keep(i, i + 1);
      ++i;
      continue;
    }
    if (i + 1 < aBlock.size() && aBlock[i + 1] == u'{') {
      keep(i, i + 2);
      i += 2;
      continue;
    }
    const std::size_t end = FieldEnd(aBlock, i + 1);
    if (end == std::u16string_view::npos) {
      // No later field can close either, so the rest is kept as it stands.
      keep(i, aBlock.size());
      break;
    }
    const std::u16string_view field = aBlock.substr(i + 1, end - i - 1);
    // Only the first colon divides: "Time:hh:mm" has the name "Time" and the format "hh:mm".
    const std::size_t colon = field.find(u':');
    const std::u16string_view name = colon == std::u16string_view::npos ? field : field.substr(0, colon);
    const std::u16string_view format =
        colon == std::u16string_view::npos ? std::u16string_view{} : field.substr(colon + 1);
    const std::optional<std::u16string> value = aLookup(name, format);
    if (!value.has_value()) {
      keep(i, end + 1);
    } else {
      result.Text += *value;
      // With N giving "12", "a{N}b" becomes "a12b" with positions 0, 1, 1, 4 and the final 5. An
      // empty value adds no entries.
      result.SourcePos.insert(result.SourcePos.end(), value->size(), static_cast<std::int32_t>(i));
    }
    // Continues behind the field, so braces inside a value are never read as fields.
    i = end + 1;
  }
  // Makes the end of Text a valid index as well, even for an empty block.
  result.SourcePos.push_back(static_cast<std::int32_t>(aBlock.size()));
  return result;
}

}  // namespace quib
