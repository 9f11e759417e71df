#pragma once
// The kinds of target a link names that need no file and no location: the
// viewer's page actions and Internet addresses. Every canvas that makes
// links, and the PDF/A check of links, reads them from here.

#include <string_view>

namespace quib {

// The page action the whole link names, letter case ignored, as the PDF
// names it ("FirstPage" for "firstpage"); empty when the link is no page
// action.
std::u16string_view PageActionOf(std::u16string_view aLink);

// Whether the link is an Internet address: a scheme of http, https, ftp or
// mailto (letter case ignored) before a ":" that is not the first character.
bool IsInternetAddress(std::u16string_view aLink);

}  // namespace quib
