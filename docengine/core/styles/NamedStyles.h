#pragma once
// The component's named styles, in the order they were made: the styles
// programs define by name, and those of a loaded style sheet. The list owns
// them. A style whose parent goes keeps the values it showed (see
// TRenderingManager), so freeing named styles never leaves a dangling parent.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace quib {

class TRenderingManager;
class TStyleContext;

enum class TFindStyleMode : std::uint8_t {
  fsFind,    // nothing when the name is not a named style
  fsRaise,   // "066:Style not found"
  fsCreate,  // a new named style (the name checked, "040:Invalid name")
};

class TNamedStyles {
 public:
  explicit TNamedStyles(TStyleContext& aContext);
  ~TNamedStyles();
  TNamedStyles(const TNamedStyles&) = delete;
  TNamedStyles& operator=(const TNamedStyles&) = delete;

  std::size_t Count() const { return FStyles.size(); }
  TRenderingManager& operator[](std::size_t index) const { return *FStyles.at(index); }

  // An empty name gives nothing; a name of the list (letter case ignored)
  // its style; "0" the context's default style, which never enters the
  // list; any other name as the mode says.
  TRenderingManager* FindStyle(std::u16string_view aName, TFindStyleMode aMode);

  // Finds or makes the named style and defines it with aDefine. A style
  // made here goes again when aDefine throws, so that no later call can use
  // a style whose definition failed, which no recording holds either.
  TRenderingManager& DefineStyle(std::u16string_view aName, const std::function<void(TRenderingManager&)>& aDefine);

  // Frees every named style, the last made first.
  void Clear();
  // Exchanges the styles of two lists of one style context: a document that
  // waits aside while another is loaded keeps its styles in a list of its own.
  void Swap(TNamedStyles& aOther) noexcept { FStyles.swap(aOther.FStyles); }

  // Loads every style whose base style is loaded, in passes over the list,
  // until all are; "014:Circular reference in style sheet" (with the name
  // of the first style left) when a pass loads none.
  void ResolveStyleSheet();

  // Replaces the named styles by the sections of an INI style sheet: each
  // section a style, its key=value lines the style's parameter lines, then
  // resolved. "023:File not found" or "012:Can't open file" abort the open
  // document; a name with a forbidden character, an empty name and "0"
  // raise "040:Invalid name".
  // Whatever fails, the styles that were there before stay.
  void LoadStyleSheet(const std::filesystem::path& aStyleSheetName);

 private:
  TRenderingManager& Add(std::u16string aName);

  TStyleContext& FContext;
  std::vector<std::unique_ptr<TRenderingManager>> FStyles;
};

}  // namespace quib
