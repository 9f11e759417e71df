#pragma once
// The font managers of a page canvas, one per font key, in order of
// creation: a manager's place gives its PDF resource name (/F0, /F1, ...).
// The canvas finds or makes its managers here and clears the list with the
// document's state; styles keep only weak references to what they got.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/core/fonts/FontManager.h"
#include "platform/graphics/GraphicObjects.h"

namespace quib {

class TFontManagerList {
 public:
  // Random numbers for subset tags; each draw gives one letter.
  using TRandomSource = std::function<std::uint32_t()>;

  // Tags drawn from a generator seeded by the system.
  TFontManagerList();
  explicit TFontManagerList(TRandomSource aRandom);
  ~TFontManagerList();
  TFontManagerList(const TFontManagerList&) = delete;
  TFontManagerList& operator=(const TFontManagerList&) = delete;

  // The manager of the font's key; made, measured and entered when there is
  // none yet. A font that fails its measuring (053, 004, 013) is not
  // entered, so that every later use fails alike. An Ansi manager (of a
  // font that is not symbolic) gets its wide manager from here: the
  // Unicode manager of the same font, entered when first asked for.
  std::shared_ptr<TFontManager> FindFontManager(const platform::TFont& aFont, const TFontManagerSettings& aSettings);
  // The manager listed under the key (letter case ignored); nullptr when none.
  std::shared_ptr<TFontManager> Find(std::string_view aKey) const;
  // The manager FindFontManager gives for the font and encoding when it is
  // listed already; nullptr when it would have to be made.
  std::shared_ptr<TFontManager> FindListed(const platform::TFont& aFont, TTextEncoding aEncoding);

  int Count() const { return static_cast<int>(FItems.size()); }
  const std::shared_ptr<TFontManager>& Items(int aIndex) const { return FItems.at(static_cast<std::size_t>(aIndex)); }
  // Frees the managers (those a caller still holds live on unlisted) and
  // forgets the list of screen fonts, read again on the next request.
  void Clear();

  // The styled font name in the system's Ansi code page; when fonts are
  // embedded, a subset tag first, drawn again while another manager of the
  // list has the same name.
  std::string MakePostScriptFontName(std::string_view aStyledFontName, bool aEmbedFonts);
  // Six letters from A to Y and "+".
  static std::string MakeSubsetTag(const TRandomSource& aRandom);

 private:
  // Empties the list, the wide sources of its Ansi managers withdrawn.
  void LetGo();
  const std::vector<std::string>& ScreenFonts();
  bool HasPostScriptFontName(std::string_view aName) const;

  std::vector<std::shared_ptr<TFontManager>> FItems;
  // A key as keys are compared: in upper case.
  static std::u16string FoldedKey(std::string_view aKey);
  // The folded key of each item.
  std::vector<std::u16string> FFoldedKeys;
  std::shared_ptr<const std::vector<std::string>> FScreenFonts;
  TRandomSource FRandom;
};

}  // namespace quib
