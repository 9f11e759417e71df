/*
 * Holds the process-wide settings and gives access to them by name. A table ties each name to a
 * member of the environment, and the member's type selects the conversion in both directions. The
 * single instance is made on first use and freed at the module end. Loading from an INI file goes
 * through the same by-name path as a single assignment, so both treat names and values alike.
 */
#include "docengine/core/environment/QuibEnvironment.h"

#include <array>
#include <memory>
#include <variant>

#include "docengine/core/text/AnsiText.h"
#include "docengine/core/environment/LibraryFiles.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/environment/QuibModule.h"
#include "docengine/core/values/VariantConversions.h"
#include "platform/system/Ini.h"

namespace quib {
namespace {

// The settings in lookup order, each with the field that holds it. A colour
// field is a TColor, a switch a bool, the folder and the texts strings.
using TSettingField = std::variant<std::int32_t TQuibEnvironment::*, TColor TQuibEnvironment::*,
                                   bool TQuibEnvironment::*, std::string TQuibEnvironment::*>;

// The variant's alternative records the field's type, so GetValue and SetValue need no separate
// type tag. A field of a new type needs an alternative in TSettingField and a case in both
// visitors.
struct TEnvironmentSetting {
  std::string_view Name;
  TSettingField Field;
};

using E = TQuibEnvironment;
// The size is written by hand. A row too many does not compile, but a row too few leaves an entry
// with an empty name and a null member pointer.
const std::array<TEnvironmentSetting, 20> kSettings = {{
    {"Border_Bevel_Width", &E::Border_Bevel_Width},
    {"Border_ClearColor", &E::Border_ClearColor},
    {"Border_DarkColor", &E::Border_DarkColor},
    {"Border_Radius", &E::Border_Radius},
    {"Border_Shadow_Width", &E::Border_Shadow_Width},
    {"Display_BackColor", &E::Display_BackColor},
    {"Display_BottomMargin", &E::Display_BottomMargin},
    {"Display_LeftMargin", &E::Display_LeftMargin},
    {"Display_RightMargin", &E::Display_RightMargin},
    {"Display_TopMargin", &E::Display_TopMargin},
    {"Display_ThumbBottomMargin", &E::Display_ThumbBottomMargin},
    {"Display_ThumbMargin", &E::Display_ThumbMargin},
    {"LibraryPath", &E::LibraryPath},
    {"OldAngledTextPositioning", &E::OldAngledTextPositioning},
    {"OldStyleManagement", &E::OldStyleManagement},
    {"Signature_Format", &E::Signature_Format},
    {"Signature_Reason", &E::Signature_Reason},
    {"Table_Body_Footer_Style", &E::Table_Body_Footer_Style},
    {"Table_Body_Header_Style", &E::Table_Body_Header_Style},
    {"Table_Detail_Style", &E::Table_Detail_Style},
}};

// Compares names by the INI rules of SameIniName and returns the first match. The pointer leads
// into the constant table, so callers do not own it.
const TEnvironmentSetting* FindSetting(std::string_view name) {
  for (const TEnvironmentSetting& setting : kSettings) {
    if (platform::SameIniName(setting.Name, name)) return &setting;
  }
  return nullptr;
}

// Joins several lambdas into one object whose call operator is chosen by the argument type, as
// std::visit needs.
template <class... Ts>
struct Overloaded : Ts... {
  using Ts::operator()...;
};
// Spelled out for compilers without deduction of aggregate arguments.
template <class... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// Freed explicitly by the module end; constant-initialized, so nothing runs
// before main.
constinit std::unique_ptr<TQuibEnvironment> processEnvironment;

}  // namespace

// Reads the registry, so making an environment raises when the common files folder cannot be
// determined.
TQuibEnvironment::TQuibEnvironment() : LibraryPath(GetCommonFilesDir()) {}

// Texts are stored as UTF-8 and converted on the way out; colours are returned as plain integers.
// An unknown name gives a default-constructed variant and no error.
TQuibVariant TQuibEnvironment::GetValue(std::string_view name) const {
  const TEnvironmentSetting* setting = FindSetting(name);
  if (setting == nullptr) return {};
  return std::visit(
      Overloaded{
          [&](std::int32_t E::*field) { return TQuibVariant::Integer(this->*field); },
          [&](TColor E::*field) { return TQuibVariant::Integer(static_cast<std::int32_t>(this->*field)); },
          [&](bool E::*field) { return TQuibVariant::Boolean(this->*field); },
          [&](std::string E::*field) { return TQuibVariant::UString(Utf8ToUnicode(this->*field)); },
      },
      setting->Field);
}

void TQuibEnvironment::SetValue(std::string_view name, const TQuibVariant& value) {
  const TEnvironmentSetting* setting = FindSetting(name);
  // Unknown names are ignored, so an INI section may hold keys that are no settings.
  if (setting == nullptr) return;
  std::visit(Overloaded{
                 [&](std::int32_t E::*field) { this->*field = VariantToInt(value); },
                 [&](TColor E::*field) { this->*field = VariantToColor(value); },
                 // A switch keeps the low byte of the integer, as a byte-sized Boolean would.
                 [&](bool E::*field) { this->*field = (VariantToInt(value) & 0xFF) != 0; },
                 [&](std::string E::*field) { this->*field = UnicodeToUtf8(VariantToStr(value)); },
             },
             setting->Field);
}

// The object is built in a local first: if its constructor raises, processEnvironment stays empty
// and the next call tries again.
TQuibEnvironment& QuibEnvironment() {
  if (!processEnvironment) {
    auto environment = std::make_unique<TQuibEnvironment>();
    ScheduleQuibModuleEnd();
    processEnvironment = std::move(environment);
  }
  return *processEnvironment;
}

// References obtained earlier dangle after this. A later QuibEnvironment call would make a new
// environment with the initial settings.
void FreeQuibEnvironment() { processEnvironment.reset(); }

TQuibVariant GetEnvironment(std::string_view aVariableName) { return QuibEnvironment().GetValue(aVariableName); }

void SetEnvironment(std::string_view aVariableName, const TQuibVariant& aValue) {
  QuibEnvironment().SetValue(aVariableName, aValue);
}

// Applies the section's keys one after another in the order ReadSection gives them. There is no
// rollback: when one raises, the settings before it stay changed.
void LoadEnvironment(const std::string& aIniFileName, std::string_view aSection) {
  try {
    const platform::IniFile ini = platform::IniFile::Load(aIniFileName);
    for (const std::string& key : ini.ReadSection(aSection)) {
      // Each value arrives as a text, and SetValue converts it to the type of its field.
      SetEnvironment(key, TQuibVariant::UString(Utf8ToUnicode(ini.ReadString(aSection, key))));
    }
  } catch (const std::exception&) {
    RaiseQuibError(TQuibMessage::CannotOpenFile, aIniFileName);
  }
}

}  // namespace quib
