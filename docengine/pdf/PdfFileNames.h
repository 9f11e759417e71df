#pragma once
// File names as PDF file specifications: "/" between the parts, no drive
// colon. An absolute name starts with "/" (C:\dir\a.pdf becomes
// /C/dir/a.pdf, \\srv\share\a.pdf becomes /srv/share/a.pdf, /home/a.pdf
// stays); a relative name stays relative (dir\a.pdf becomes dir/a.pdf),
// which a reader takes from the folder of the file that names it.

#include <string>
#include <string_view>

namespace quib {

// "037:Invalid link definition" for an empty name.
std::u16string StandardFileSpec(std::u16string_view aPath);

}  // namespace quib
