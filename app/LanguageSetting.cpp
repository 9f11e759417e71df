/*
 * Keeps the language index in the user's own settings, under one version group. Reading and
 * writing each open the store through a short-lived TSettingsKey, whose constructor enters the
 * group.
 */
#include "app/LanguageSetting.h"

#include <QSettings>

#include "app/AppGlobals.h"

namespace dz {
namespace {

constexpr char kOrganization[] = "Veltrane Vizuvaduz";
constexpr char kApplication[] = "Kavro";
constexpr char kGroup[] = "2.9";
constexpr char kLanguageKey[] = "Language";

class TSettingsKey {
 public:
  TSettingsKey() : FSettings(QSettings::NativeFormat, QSettings::UserScope, kOrganization, kApplication) {
    FSettings.beginGroup(kGroup);
  }
  QSettings& operator*() { return FSettings; }
  QSettings* operator->() { return &FSettings; }

 private:
  QSettings FSettings;
};

}  // namespace

std::uint8_t ReadLanguageSetting() {
  TSettingsKey key;
  if (!key->contains(kLanguageKey)) {
    key->setValue(kLanguageKey, 0);
    return 0;
  }
  bool ok = false;
  const int value = key->value(kLanguageKey).toInt(&ok);
  // The range is checked before the cast to eight bits: a stored 257 would otherwise wrap to 1 and
  // pass for a language.
  if (!ok || value < 0 || value >= kLanguageCount) return 0;
  return static_cast<std::uint8_t>(value);
}

void WriteLanguageSetting(std::uint8_t index) {
  TSettingsKey key;
  key->setValue(kLanguageKey, static_cast<int>(index));
}

}  // namespace dz
