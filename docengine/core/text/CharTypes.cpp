/*
 * Labels text for line breaking in one forward pass, one label per code unit, so an index into the
 * result is an index into the text. Only a line feed depends on the unit before it.
 */
#include "docengine/core/text/CharTypes.h"

namespace quib {
namespace {

constexpr std::u16string_view Punctuation = u"!*+,./:;=?";

TCharType ClassOf(char16_t aChar, char16_t aPrevious) {
  switch (aChar) {
    case u'\t': return TCharType::chTab;
    case u'\r': return TCharType::chEOP;
    // "\r\n" gives chEOP then chNeutral, one paragraph end; "\n\n" gives two.
    case u'\n': return aPrevious == u'\r' ? TCharType::chNeutral : TCharType::chEOP;
    case u' ': return TCharType::chSpace;
    case u'-': return TCharType::chHyphen;
    default: break;
  }
  return Punctuation.find(aChar) != std::u16string_view::npos ? TCharType::chPunctuation : TCharType::chStandard;
}

}  // namespace

std::vector<TCharType> ClassifyCharacters(std::u16string_view aText) {
  std::vector<TCharType> types;
  types.reserve(aText.size());
  char16_t previous = 0;
  for (const char16_t c : aText) {
    types.push_back(ClassOf(c, previous));
    previous = c;
  }
  return types;
}

}  // namespace quib
