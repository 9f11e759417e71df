/*
 * Gives the engine its conversions between code-page bytes, UTF-16 and UTF-8 by handing each to
 * the platform layer. Calls that take a code page run inside InCodePage, which turns a platform
 * failure into an engine error. The overloads without a code page ask for the system's one on
 * every call and pass it on.
 */
#include "docengine/core/text/AnsiText.h"

#include "docengine/core/errors/QuibError.h"
#include "platform/text/CodePageText.h"
#include "platform/system/Locale.h"
#include "platform/text/Utf16.h"
#include "platform/text/Utf8.h"

namespace quib {
namespace {

// The conversions live in the platform; a code page it cannot convert is
// the engine's internal error.
template <typename Conversion>
auto InCodePage(Conversion conversion) {
  // The return type comes from this branch alone; the catch branch has no value to give and relies
  // on RaiseQuibError not returning.
  try {
    return conversion();
  } catch (const platform::CodePageError& e) {
    RaiseQuibError(TQuibMessage::InternalError, "iconv", e.what());
  }
}

}  // namespace

int SystemAnsiCodePage() { return platform::CurrentLocale().AnsiCodePage; }

std::string WideToBytes(std::u16string_view text) { return platform::Utf16LEBytes(text); }

std::u16string Utf16FromLEBytes(std::string_view bytes) { return platform::Utf16FromLEBytes(bytes); }

std::u16string AnsiToUnicode(std::string_view text) { return AnsiToUnicode(text, SystemAnsiCodePage()); }

std::u16string AnsiToUnicode(std::string_view text, int codePage) {
  return InCodePage([&] { return platform::CodePageToUtf16(text, codePage); });
}

std::string UnicodeToAnsi(std::u16string_view text) { return UnicodeToAnsi(text, SystemAnsiCodePage()); }

std::string UnicodeToAnsi(std::u16string_view text, int codePage) {
  std::string ansi;
  // The result is dropped on purpose: a missing character is no error here, and its substitute
  // stays in the text.
  InCodePage([&] { return platform::Utf16ToCodePage(text, codePage, ansi); });
  return ansi;
}

bool TryUnicodeToAnsi(std::u16string_view text, int codePage, std::string& ansi) {
  return InCodePage([&] { return platform::Utf16ToCodePage(text, codePage, ansi); });
}

std::optional<std::uint8_t> UnicodeUnitToAnsiByte(char16_t unit, int codePage) {
  return InCodePage([&] { return platform::CodePageByte(unit, codePage); });
}

std::string UnicodeToAnsiChecked(std::u16string_view text) {
  std::string ansi;
  // On failure `ansi` is unspecified, so the error is raised before it can be returned.
  if (!TryUnicodeToAnsi(text, SystemAnsiCodePage(), ansi)) {
    RaiseQuibError(TQuibMessage::AnsiStringRequired, UnicodeToUtf8(text));
  }
  return ansi;
}

std::string UnicodeToUtf8(std::u16string_view text) { return platform::Utf16ToUtf8(text); }

std::u16string Utf8ToUnicode(std::string_view text) { return platform::Utf8ToUtf16(text); }

}  // namespace quib
