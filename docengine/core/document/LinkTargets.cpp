/*
 * Recognises link texts that name a page action or begin with a known address scheme.
 */
#include "docengine/core/document/LinkTargets.h"

#include <array>

#include "docengine/core/text/ParamLines.h"

namespace quib {
namespace {

constexpr std::array<std::u16string_view, 4> PageActions = {u"NextPage", u"PrevPage", u"FirstPage", u"LastPage"};
constexpr std::array<std::u16string_view, 4> AddressSchemes = {u"http", u"https", u"ftp", u"mailto"};

}  // namespace

std::u16string_view PageActionOf(std::u16string_view aLink) {
  for (const std::u16string_view action : PageActions) {
    // Returns the table's own spelling, a view that outlives aLink; no match gives an empty view.
    if (SameText(aLink, action)) return action;
  }
  return {};
}

bool IsInternetAddress(std::u16string_view aLink) {
  const std::size_t colon = aLink.find(u':');
  // "mailto:x" yields the scheme "mailto"; text without a colon, or starting with one, has no
  // scheme.
  if (colon == std::u16string_view::npos || colon == 0) return false;
  const std::u16string_view scheme = aLink.substr(0, colon);
  for (const std::u16string_view known : AddressSchemes) {
    if (SameText(scheme, known)) return true;
  }
  return false;
}

}  // namespace quib
