#pragma once
// What the engine asks of the user's locale beyond texts and numbers: the
// folder for temporary files and the default paper.

#include <string>

namespace quib {

// The system's temporary folder, with a trailing separator.
std::string GetTempDirectory();

// The paper number of the user's locale (9 A4, 1 Letter, ...); when the
// locale names none, Letter for country codes 1 and 2 (USA, Canada), else A4.
int GetLocalePaperSize();

}  // namespace quib
