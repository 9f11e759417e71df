// The component's viewer texts, taken from an INI file.

#include <filesystem>

#include "docengine/core/errors/QuibError.h"
#include "docengine/devices/Tovrel.h"
#include "platform/system/Ini.h"

namespace quib {

void TTovrel::LoadTranslations(const std::string& aFileName, std::string_view aLanguage) {
  // With the error code, a path that cannot be examined counts as no file instead of throwing a
  // filesystem exception.
  std::error_code error;
  if (!std::filesystem::is_regular_file(aFileName, error)) RaiseQuibError(TQuibMessage::FileNotFound, aFileName);
  platform::IniFile file;
  try {
    file = platform::IniFile::Load(aFileName);
  } catch (const platform::IniError&) {
    RaiseQuibError(TQuibMessage::CannotOpenFile, aFileName);
  }
  // Reached only after a successful load, so a failed one keeps the former texts.
  FTranslations = TranslationsFromIni(file, aLanguage);
  if (FViewer != nullptr) FViewer->ApplyTranslations();
}

}  // namespace quib
