#include "app/AnsiText.h"

#include "platform/text/CodePageText.h"

namespace dz {
namespace {

// Job files, panel-material lists and the job header are Windows-1252
// whatever the system's own code page.
constexpr int kJobFileCodePage = 1252;

}  // namespace

std::string ToAnsi(const QString& text) {
  std::string ansi;
  platform::Utf16ToCodePage(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                static_cast<std::size_t>(text.size())),
                            kJobFileCodePage, ansi);
  return ansi;
}

QString FromAnsi(std::string_view text) {
  const std::u16string wide = platform::CodePageToUtf16(text, kJobFileCodePage);
  return QString::fromUtf16(wide.data(), static_cast<qsizetype>(wide.size()));
}

}  // namespace dz
