#pragma once
// File names as PDF writes them ("/" between the parts, no drive
// colon). A Windows name (one with a backslash or a drive) is converted:
// C:\dir\f.pdf becomes /C/dir/f.pdf, \\srv\share\f.pdf becomes
// /srv/share/f.pdf, \dir\f.pdf becomes /dir/f.pdf. A POSIX name keeps its
// colons, which are ordinary characters there, and loses only doubled
// slashes: /home/u/a:b.pdf stays as it is. A relative name stays relative
// (dir\f.pdf becomes dir/f.pdf), and a reader takes it from the folder of
// the file that names it.

#include <string>
#include <string_view>

namespace quib {

// "037:Invalid link definition" for an empty name.
std::u16string StandardFileSpec(std::u16string_view aPath);

}  // namespace quib
