/*
 * Answers two questions from the platform's current locale record, the temporary folder and the
 * default paper number, with fixed fallbacks where the record leaves a field empty or not
 * positive.
 */
#include "docengine/core/environment/SystemLocale.h"

#include "platform/system/Locale.h"

namespace quib {
namespace {

constexpr int PaperLetter = 1;
constexpr int PaperA4 = 9;

}  // namespace

std::string GetTempDirectory() {
  std::string folder = platform::CurrentLocale().TempDirectory;
  if (folder.empty()) folder = "/tmp/";
  if (folder.back() != '/') folder += '/';
  return folder;
}

int GetLocalePaperSize() {
  const platform::LocaleInfo& locale = platform::CurrentLocale();
  if (locale.PaperSize > 0) return locale.PaperSize;
  return locale.CountryCode == 1 || locale.CountryCode == 2 ? PaperLetter : PaperA4;
}

}  // namespace quib
