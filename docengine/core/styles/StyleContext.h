#pragma once
// What a style reaches beyond itself: the component whose length unit, text
// encoding and page it measures in (as its document host), the component's
// named styles, and the page canvas that measures its font (none until a
// canvas is made). The component owns one context; every style made for the
// component is made with it and must not outlive it.

#include <memory>
#include <string_view>

#include "docengine/core/styles/NamedStyles.h"

namespace platform {
class FontDeviceContext;
class TFont;
}  // namespace platform

namespace quib {

class TDocumentHost;
class TFontManager;
class TQuib;
class TRenderingManager;

// The services of the page canvas that styles use. The canvas registers
// itself with the component's context when it is made and withdraws when
// it goes.
class TStyleCanvas {
 public:
  // The canvas's manager of the font: one per font key, made on first
  // request. The canvas owns its managers (and frees them with a new
  // document); a style only keeps a weak reference to the one it got.
  virtual std::shared_ptr<TFontManager> FindFontManager(const platform::TFont& aFont) = 0;
  // The device context of the working bitmap on which text is measured,
  // and the document units per pixel of that bitmap.
  virtual platform::FontDeviceContext& WorkingBitmap() = 0;
  virtual double WorkingBitmapXYPerPixel() const = 0;
  // Makes aStyle the canvas style until RestoreStyle.
  virtual void SwitchStyle(TRenderingManager& aStyle) = 0;
  virtual void RestoreStyle() = 0;
  // The height of the text in the canvas style, in document units.
  virtual int TextHeight(std::u16string_view aText) = 0;

 protected:
  TStyleCanvas() = default;
  TStyleCanvas(const TStyleCanvas&) = default;
  TStyleCanvas& operator=(const TStyleCanvas&) = default;
  ~TStyleCanvas() = default;
};

class TStyleContext {
 public:
  explicit TStyleContext(TDocumentHost& aQuib);
  ~TStyleContext();
  TStyleContext(const TStyleContext&) = delete;
  TStyleContext& operator=(const TStyleContext&) = delete;

  TQuib& Quib() const;
  // What styles ask of the component: its page, length unit, text encoding
  // and recorder, and the abort of its document.
  TDocumentHost& Host() const { return FHost; }
  TNamedStyles& NamedStyles() { return FNamedStyles; }
  const TNamedStyles& NamedStyles() const { return FNamedStyles; }

  // nullptr while the component has no canvas.
  TStyleCanvas* Canvas() const { return FCanvas; }
  void SetCanvas(TStyleCanvas* aCanvas) { FCanvas = aCanvas; }

  // The style the model name "0" stands for: every parameter at its
  // default. It belongs to no list; lookups give this one object, put back
  // to its defaults each time.
  TRenderingManager& DefaultStyle();

 private:
  TDocumentHost& FHost;
  TStyleCanvas* FCanvas = nullptr;
  // Declared before the named styles, which may name it as their parent,
  // so that it goes after them.
  std::unique_ptr<TRenderingManager> FDefaultStyle;
  TNamedStyles FNamedStyles;
};

}  // namespace quib
