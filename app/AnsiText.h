#pragma once
// Conversion between the window's texts and the 8-bit Windows-1252 texts that
// job files, panel-material lists and the job header hold.

#include <QString>

#include <string>
#include <string_view>

namespace dz {

// Characters Windows-1252 lacks become "?".
std::string ToAnsi(const QString& text);

QString FromAnsi(std::string_view text);

}  // namespace dz
