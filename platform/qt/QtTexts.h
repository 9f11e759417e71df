#pragma once
// Qt's texts as the engine's: UTF-16 strings, lines ended in CR LF.

#include <QString>
#include <string>
#include <string_view>

namespace platform {

inline std::u16string ToU16(const QString& text) {
  return std::u16string(reinterpret_cast<const char16_t*>(text.utf16()), static_cast<std::size_t>(text.size()));
}

inline QString ToQString(std::u16string_view text) {
  return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt's multi-line texts end lines in LF, texts pasted from elsewhere may end
// them in CR LF; the engine's texts end them in CR LF.
inline std::u16string WithWindowsLineBreaks(QString text) {
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QChar(u'\n'), QStringLiteral("\r\n"));
  return ToU16(text);
}

}  // namespace platform
