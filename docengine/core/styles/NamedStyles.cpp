#include "docengine/core/styles/NamedStyles.h"

#include <system_error>
#include <utility>

#include "docengine/core/errors/QuibError.h"
#include "docengine/core/settings/DocumentHost.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/styles/StyleContext.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/text/TextUtils.h"
#include "platform/system/Ini.h"

namespace quib {
namespace {

using TStyleList = std::vector<std::unique_ptr<TRenderingManager>>;

// One at a time, the last made first, each out of the list before it goes:
// a style that goes hands its values to the styles that inherit from it.
void FreeStyles(TStyleList& styles) {
  while (!styles.empty()) {
    const std::unique_ptr<TRenderingManager> last = std::move(styles.back());
    styles.pop_back();
  }
}

}  // namespace

TNamedStyles::TNamedStyles(TStyleContext& aContext) : FContext(aContext) {}

TNamedStyles::~TNamedStyles() { Clear(); }

TRenderingManager& TNamedStyles::Add(std::u16string aName) {
  FStyles.push_back(std::make_unique<TRenderingManager>(FContext, std::move(aName)));
  return *FStyles.back();
}

TRenderingManager* TNamedStyles::FindStyle(std::u16string_view aName, TFindStyleMode aMode) {
  if (aName.empty()) return nullptr;
  // "0" always stands for the defaults, never for a style of that name.
  if (aName == u"0") return &FContext.DefaultStyle();
  for (const std::unique_ptr<TRenderingManager>& style : FStyles) {
    if (SameText(style->Name(), aName)) return style.get();
  }
  switch (aMode) {
    case TFindStyleMode::fsFind:
      return nullptr;
    case TFindStyleMode::fsRaise:
      RaiseQuibError(TQuibMessage::StyleNotFound, UnicodeToUtf8(aName));
    case TFindStyleMode::fsCreate:
      CheckName(aName);
      return &Add(std::u16string(aName));
  }
  return nullptr;
}

TRenderingManager& TNamedStyles::DefineStyle(std::u16string_view aName,
                                             const std::function<void(TRenderingManager&)>& aDefine) {
  const bool made = FindStyle(aName, TFindStyleMode::fsFind) == nullptr;
  TRenderingManager& style = *FindStyle(aName, TFindStyleMode::fsCreate);
  try {
    aDefine(style);
  } catch (...) {
    // The style made here is the last of the list.
    if (made && FStyles.back().get() == &style) {
      const std::unique_ptr<TRenderingManager> failed = std::move(FStyles.back());
      FStyles.pop_back();
    }
    throw;
  }
  return style;
}

void TNamedStyles::Clear() { FreeStyles(FStyles); }

void TNamedStyles::ResolveStyleSheet() {
  const auto loadedCount = [this] {
    std::size_t count = 0;
    for (const std::unique_ptr<TRenderingManager>& style : FStyles) count += style->Loaded() ? 1 : 0;
    return count;
  };
  std::size_t loadedBefore = loadedCount();
  for (;;) {
    std::size_t loaded = 0;
    for (std::size_t i = 0; i < FStyles.size(); ++i) loaded += FStyles[i]->TryLoad() ? 1 : 0;
    if (loaded == FStyles.size()) return;
    if (loaded == loadedBefore) {
      for (const std::unique_ptr<TRenderingManager>& style : FStyles) {
        if (!style->Loaded()) RaiseQuibError(TQuibMessage::CircularStyleReference, UnicodeToUtf8(style->Name()));
      }
    }
    loadedBefore = loaded;
  }
}

void TNamedStyles::LoadStyleSheet(const std::filesystem::path& aStyleSheetName) {
  TDocumentHost& quib = FContext.Host();
  const std::string fileName = aStyleSheetName.string();
  std::error_code error;
  if (!std::filesystem::exists(aStyleSheetName, error)) quib.AbortDocument(TQuibMessage::FileNotFound, fileName);
  platform::IniFile sheet;
  try {
    sheet = platform::IniFile::Load(aStyleSheetName);
  } catch (const platform::IniError&) {
    quib.AbortDocument(TQuibMessage::CannotOpenFile, fileName);
  }
  const std::vector<std::string> sections = sheet.SectionNames();
  for (const std::string& section : sections) {
    // "" names no style and "0" the defaults: neither can be a style of its own.
    if (section.empty() || section == "0") RaiseQuibError(TQuibMessage::InvalidName, section);
    CheckName(Utf8ToUnicode(section));
  }

  // The styles there were stay aside until the new ones have resolved, and
  // come back if they do not.
  TStyleList previous = std::exchange(FStyles, {});
  try {
    for (const std::string& section : sections) Add(Utf8ToUnicode(section));
    for (std::size_t i = 0; i < sections.size(); ++i) {
      TParamLines& lines = FStyles[i]->Params();
      for (const std::string& key : sheet.ReadSection(sections[i])) {
        if (const std::optional<std::string> value = sheet.Value(sections[i], key)) {
          lines.Add(Utf8ToUnicode(key + "=" + *value));
        }
      }
    }
    ResolveStyleSheet();
  } catch (...) {
    Clear();
    FStyles = std::move(previous);
    throw;
  }
  FreeStyles(previous);
}

}  // namespace quib
