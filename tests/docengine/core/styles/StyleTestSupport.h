#pragma once
// Shared set-up of the style tests: a component with its style context, a
// stand-in page canvas that measures on a real 96-dpi working bitmap, and
// helpers to read engine errors.

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "tests/docengine/support/QuibSettingsFixture.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/styles/NamedStyles.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/styles/StyleContext.h"
#include "platform/fonts/FontDeviceContext.h"

namespace quib::testing {

// The composed text of the error `action` raises; empty when none.
inline std::string ErrorText(const std::function<void()>& action) {
  const std::optional<EQuibError> error = RaisedError(action);
  return error ? error->Message() : std::string();
}

inline std::string Utf8(std::u16string_view text) { return UnicodeToUtf8(text); }

// The canvas services styles use, as the page canvas gives them: font
// managers per font (opaque here: only their lifetime matters), the working
// bitmap and the canvas style's text height.
class TestCanvas : public TStyleCanvas {
 public:
  explicit TestCanvas(TStyleContext& context) : context_(context) { context_.SetCanvas(this); }
  ~TestCanvas() {
    if (context_.Canvas() == this) context_.SetCanvas(nullptr);
  }
  TestCanvas(const TestCanvas&) = delete;
  TestCanvas& operator=(const TestCanvas&) = delete;

  std::shared_ptr<TFontManager> FindFontManager(const platform::TFont& font) override {
    ++lookups;
    const std::string key = font.Name() + "/" + std::to_string(font.Size()) + "/" +
                            std::to_string(font.Style().Contains(platform::TFontStyle::fsBold));
    std::shared_ptr<std::string>& owner = managers_[key];
    if (!owner) owner = std::make_shared<std::string>(key);
    // A manager is never looked into here: the pointer only stands for it,
    // sharing the lifetime of its entry.
    return std::shared_ptr<TFontManager>(owner, reinterpret_cast<TFontManager*>(owner.get()));
  }
  // What a new document does: the canvas frees every manager.
  void FreeFontManagers() { managers_.clear(); }

  platform::FontDeviceContext& WorkingBitmap() override { return bitmap_; }
  double WorkingBitmapXYPerPixel() const override { return context_.Quib().InchToUnit(1.0 / bitmap_.PixelsPerInch()); }

  void SwitchStyle(TRenderingManager& style) override { styles_.push_back(&style); }
  void RestoreStyle() override { styles_.pop_back(); }
  std::size_t SwitchedStyles() const { return styles_.size(); }

  // The canvas style's font at 100 times its size on the working bitmap.
  int TextHeight(std::u16string_view text) override {
    if (styles_.empty()) throw std::logic_error("no canvas style");
    if (failTextHeight) throw std::runtime_error("measure failed");
    platform::TFont font = styles_.back()->Font();
    font.SetSize(font.Size() * 100);
    bitmap_.SelectFont(font);
    const int height = bitmap_.TextExtent(text).cy;
    return static_cast<int>(std::nearbyint(height * WorkingBitmapXYPerPixel() / 100));
  }

  int lookups = 0;
  bool failTextHeight = false;

 private:
  TStyleContext& context_;
  platform::FontDeviceContext bitmap_;
  std::vector<TRenderingManager*> styles_;
  std::map<std::string, std::shared_ptr<std::string>> managers_;
};

class StyleTest : public QuibSettings {
 protected:
  TNamedStyles& Named() { return context.NamedStyles(); }
  TRenderingManager& NamedStyle(std::u16string_view name) {
    return *Named().FindStyle(name, TFindStyleMode::fsCreate);
  }
  // A named style loaded from a definition text, as programs define them.
  TRenderingManager& DefineStyle(std::u16string_view name, std::u16string_view def) {
    TRenderingManager& style = NamedStyle(name);
    style.LoadFromStyleDef(def, &style);
    style.SetLoaded(true);
    return style;
  }

  TStyleContext context{quib};
  TRenderingManager style{context};
};

}  // namespace quib::testing
