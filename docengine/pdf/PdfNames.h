#pragma once
// Text for use after "/" in a PDF name. Every character a name cannot hold
// as it is becomes "#" and two upper-case hexadecimal digits: the blanks
// and control characters, the bytes above 126, "#" itself and the
// delimiters that would end the name ("/", "%", "(", ")", "<", ">", "[",
// "]", "{", "}"). So "Test name\twith#tab" is written Test#20name#09with#23tab.

#include <string>
#include <string_view>

namespace quib {

// Bytes as they are (a font's name in its code page).
std::string EscapePdfName(std::string_view aBytes);
// A text: each character by the low byte of its code, so U+0141 is written
// as the letter A (41).
std::string EscapePdfName(std::u16string_view aText);

}  // namespace quib
