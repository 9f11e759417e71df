#include "docengine/core/fonts/FontManagerList.h"

#include <algorithm>
#include <random>
#include <utility>

#include "docengine/core/fonts/FontManagerAnsi.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "platform/fonts/FontResolver.h"

namespace quib {
namespace {

// Subset tags use the letters A to Y.
constexpr int TagLetterCount = 25;
constexpr int TagLength = 6;

// One engine a thread, seeded by the system once: a document's list of
// font managers is made for every document, and asking the system for a
// seed each time costs more than the tags it draws.
TFontManagerList::TRandomSource SystemRandom() {
  return [] {
    thread_local std::mt19937 engine(std::random_device{}());
    return static_cast<std::uint32_t>(engine());
  };
}

}  // namespace

TFontManagerList::TFontManagerList() : TFontManagerList(SystemRandom()) {}

TFontManagerList::TFontManagerList(TRandomSource aRandom) : FRandom(std::move(aRandom)) {}

TFontManagerList::~TFontManagerList() { LetGo(); }

void TFontManagerList::LetGo() {
  // A manager a caller still holds no longer makes managers in this list.
  for (const std::shared_ptr<TFontManager>& item : FItems) {
    if (auto* ansi = dynamic_cast<TFontManager_Ansi*>(item.get())) ansi->SetWideSource(nullptr);
  }
  FItems.clear();
  FFoldedKeys.clear();
}

const std::vector<std::string>& TFontManagerList::ScreenFonts() {
  if (!FScreenFonts) FScreenFonts = platform::InstalledFontFamilies();
  return *FScreenFonts;
}

std::u16string TFontManagerList::FoldedKey(std::string_view aKey) { return UpperCase(Utf8ToUnicode(aKey)); }

std::shared_ptr<TFontManager> TFontManagerList::Find(std::string_view aKey) const {
  const std::u16string folded = FoldedKey(aKey);
  const auto found = std::find(FFoldedKeys.begin(), FFoldedKeys.end(), folded);
  return found == FFoldedKeys.end() ? nullptr : FItems[static_cast<std::size_t>(found - FFoldedKeys.begin())];
}

std::shared_ptr<TFontManager> TFontManagerList::FindListed(const platform::TFont& aFont, TTextEncoding aEncoding) {
  return Find(TFontManager::MakeFontManagerKey(aFont, aEncoding, ScreenFonts()));
}

std::shared_ptr<TFontManager> TFontManagerList::FindFontManager(const platform::TFont& aFont,
                                                                const TFontManagerSettings& aSettings) {
  std::string key = TFontManager::MakeFontManagerKey(aFont, aSettings.TextEncoding, ScreenFonts());
  if (std::shared_ptr<TFontManager> found = Find(key)) return found;
  TFontManagerIdentity identity;
  identity.PostScriptFontName =
      MakePostScriptFontName(TFontManager::MakeStyledFontName(aFont, ScreenFonts()), aSettings.EmbedFonts);
  identity.Key = std::move(key);
  identity.Index = Count();
  std::shared_ptr<TFontManager> manager = TFontManager::Create(aFont, aSettings, std::move(identity));
  FItems.push_back(manager);
  FFoldedKeys.push_back(FoldedKey(manager->FontManagerKey()));
  // The characters an Ansi font's code page lacks go to the same face as a
  // composite font, made when the first such character comes, so that text
  // of the code page alone writes what it always wrote. Where the canvas
  // writes PDF that font is embedded, the only way its characters show.
  if (auto* ansi = dynamic_cast<TFontManager_Ansi*>(manager.get()); ansi != nullptr && !ansi->Symbolic()) {
    TFontManagerSettings wide = aSettings;
    wide.TextEncoding = TTextEncoding::tcUnicode;
    wide.EmbedFonts = aSettings.EmbedFonts || aSettings.WritesPdf;
    ansi->SetWideSource([this, aFont, wide] { return FindFontManager(aFont, wide); });
  }
  return manager;
}

void TFontManagerList::Clear() {
  LetGo();
  FScreenFonts.reset();
}

std::string TFontManagerList::MakeSubsetTag(const TRandomSource& aRandom) {
  std::string tag;
  for (int i = 0; i < TagLength; ++i) tag += static_cast<char>('A' + aRandom() % TagLetterCount);
  return tag + '+';
}

bool TFontManagerList::HasPostScriptFontName(std::string_view aName) const {
  return std::any_of(FItems.begin(), FItems.end(), [aName](const std::shared_ptr<TFontManager>& item) {
    return item->PostScriptFontName() == aName;
  });
}

std::string TFontManagerList::MakePostScriptFontName(std::string_view aStyledFontName, bool aEmbedFonts) {
  const std::string name = UnicodeToAnsi(Utf8ToUnicode(aStyledFontName));
  if (!aEmbedFonts) return name;
  std::string tagged;
  do {
    tagged = MakeSubsetTag(FRandom) + name;
  } while (HasPostScriptFontName(tagged));
  return tagged;
}

}  // namespace quib
