#pragma once
// TQuibRenderingObject, the common base of the page canvas and of every
// content object: it owns a style and shows each of the style's values as a
// property. Its setters are where a change of a style value becomes a
// recorded call, so that replaying the stream repeats the change on the same
// object. It also keeps its own font, pen and brush, copies of the style's
// built objects: a program changes them, and their change hooks carry each
// change back into the style through the recording setters.
//
// The object is not copied or moved: the change hooks of its font, pen and
// brush refer to it.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "docengine/core/recording/QuibOpcodes.h"
#include "docengine/core/recording/RecordWriter.h"
#include "docengine/core/recording/RecordedObject.h"
#include "docengine/core/streams/CompressionScheme.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/styles/RenderingProperties.h"
#include "docengine/core/values/QuibRect.h"
#include "platform/graphics/GraphicObjects.h"

namespace quib {

class TDocumentHost;
class TFontManager;
class TQuib;
class TRecordingSink;
class TStyleContext;

// How a page is added to a TIFF file: the file written again whole with
// it, or the page appended where the file ends.
enum class TTiffPageWriting : std::uint8_t { tpWholeFile, tpInPlace };

class TQuibRenderingObject {
 public:
  // An unnamed style with every value at its default, made in the
  // component's style context.
  explicit TQuibRenderingObject(TStyleContext& aContext);
  virtual ~TQuibRenderingObject();
  TQuibRenderingObject(const TQuibRenderingObject&) = delete;
  TQuibRenderingObject& operator=(const TQuibRenderingObject&) = delete;

  TQuib& Quib() const;
  // The style the object draws with: its own, or the one the canvas lends
  // it for a while (see UseRenderingManager).
  TRenderingManager& RenderingManager() const { return *FRenderingManager; }

  // ---- How the object takes part in recording ----------------------------
  // The canvas that decides whether calls on this object are recorded;
  // nullptr when there is none (nothing is recorded then).
  virtual TRecordingSink* RecordingSink() const = 0;
  // How the recorded stream names this object.
  virtual TRecordedObjectRef RecordedObject() const = 0;

  // ---- Style values --------------------------------------------------------
  // Getters give the style's effective value (inherited from its parent
  // unless set here). Setters follow one pattern (RenderingProperties.h).
#define QUIB_RENDERING_PROPERTY(name, type)                                                                       \
  TPropertyResult<type> name() const { return FRenderingManager->name(); }                                       \
  void Set##name(TPropertyArg<type> aValue) {                                                                    \
    ChangeStyleValue<type, &TRenderingManager::name, &TRenderingManager::Set##name, TQuibOpCode::name>(aValue); \
  }
  QUIB_RENDERING_PROPERTIES(QUIB_RENDERING_PROPERTY)
#undef QUIB_RENDERING_PROPERTY

  // The common value of the four margins, -1 when they differ. Writing sets
  // all four and is recorded even when the value does not change.
  std::int32_t Margins() const { return FRenderingManager->Margins(); }
  void SetMargins(std::int32_t aValue);
  // The four font flags, set bold, italic, strike-out, underline in this
  // order, each recorded as its own change.
  TFontStyles FontStyle() const { return FRenderingManager->FontStyle(); }
  void SetFontStyle(TFontStyles aValue);
  // FontDegreeAngle in radians; written as the nearest whole degree ("042"
  // with "FontAngle" for a value that is no number or beyond that range).
  double FontAngle() const;
  void SetFontAngle(double aValue);

  // Sets the four margins (border margins) one by one: left, top, right,
  // bottom, each recorded as its own change.
  void SetMargins(std::int32_t aLeftMargin, std::int32_t aTopMargin, std::int32_t aRightMargin,
                  std::int32_t aBottomMargin);
  void SetBorderMargins(std::int32_t aBorderLeftMargin, std::int32_t aBorderTopMargin,
                        std::int32_t aBorderRightMargin, std::int32_t aBorderBottomMargin);

  // The component's page less the four margins.
  TRect MarginsRect() const { return FRenderingManager->MarginsRect(); }

  // ---- The style as a whole ------------------------------------------------
  // The style's definition text, or its StyleName under the environment's
  // OldStyleManagement.
  std::u16string Style() const;
  // Applies a definition text over the style ("0" starts from the defaults,
  // a leading style name copies that style, key=value items apply on top).
  // An empty text resets the style only under OldStyleManagement. Either
  // way the text is recorded.
  virtual void SetStyle(std::u16string_view aValue);
  // The first of the component's named styles whose definition text equals
  // this style's; empty when none does.
  std::u16string StyleName() const;

  // ---- Own font, pen and brush ---------------------------------------------
  // Each read refreshes the object from the style; a change a program makes
  // to it goes into the style through the recording setters (font: name,
  // size, charset, colour, style; pen: style, width, colour; brush: colour,
  // style).
  platform::TFont& Font();
  platform::TPen& Pen();
  platform::TBrush& Brush();
  // The style's own built font (not the object's copy), which text is
  // measured with.
  const platform::TFont& GetStyleFont() const { return FRenderingManager->Font(); }
  // The canvas's font manager of the style's font; nullptr without a canvas.
  virtual std::shared_ptr<TFontManager> GetFontManager();

  // ---- Resolved values -----------------------------------------------------
  // Alignment with haAuto decided by the text direction.
  virtual THorzAlignment GetRealAlignment() const;
  // TextDirection with diAuto taken as left to right.
  virtual TTextDirection GetRealTextDirection() const;
  // The margin text starts from: the left one for left-to-right text, the
  // right one for right-to-left text.
  std::int32_t GetLeadingMargin() const;

  // A source text marked as a value, never to be taken for a file name.
  static std::u16string NoFile(std::u16string_view aValue);

  // Appends the page as the last page of the TIFF file aFileName (UTF-8),
  // through the imaging companion library. aBitmap is the page's graphic as
  // saved to a stream: the bytes of a BMP file. "012" with the file name when
  // the library cannot write the page; the file is then left as it was.
  // aWriting: tpWholeFile writes the file with its new page beside it and
  // gives it the name; tpInPlace, for a scratch file that becomes the
  // document only once complete, adds the page where the file ends.
  void WriteTiffPage(std::span<const std::uint8_t> aBitmap, std::string_view aFileName,
                     TCompressionScheme aCompressionScheme,
                     TTiffPageWriting aWriting = TTiffPageWriting::tpWholeFile) const;

 protected:
  // The recorder when calls on this object are recorded now, else nullptr.
  // Asking may record the change of the current object first.
  TRecordWriter* ActiveRecorder();
  // Draws with aStyle instead of the own style until UseOwnRenderingManager;
  // aStyle must outlive that time. The canvas switches styles this way.
  void UseRenderingManager(TRenderingManager& aStyle) { FRenderingManager = &aStyle; }
  void UseOwnRenderingManager() { FRenderingManager = FOwnRenderingManager.get(); }
  bool UsesOwnRenderingManager() const { return FRenderingManager == FOwnRenderingManager.get(); }

 private:
  // The one recording setter.
  template <class T, auto Getter, auto Setter, TQuibOpCode Op>
  void ChangeStyleValue(TPropertyArg<T> aValue) {
    TRenderingManager& style = *FRenderingManager;
    if ((style.*Getter)() == aValue) return;
    (style.*Setter)(aValue);
    if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<Op>(RecordOperand(aValue));
  }

  void FontChanged();
  void PenChanged();
  void BrushChanged();

  TDocumentHost& FHost;
  platform::TBrush FBrush;
  platform::TFont FFont;
  platform::TPen FPen;
  std::unique_ptr<TRenderingManager> FOwnRenderingManager;
  TRenderingManager* FRenderingManager;
};

}  // namespace quib
