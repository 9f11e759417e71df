/*
 * Carries changes of style values from a program into the current style and, while the canvas is
 * recording this object, into the record stream. The composite setters split their value into
 * single properties, so each part is compared, stored and recorded by itself; Margins and Style
 * instead write one record each time. The object's font, pen and brush are refreshed from the
 * style when read, and a later change to them comes back through their hooks into the same
 * setters. ActiveRecorder is the one gate to the stream and is asked after the style has taken the
 * value.
 */
#include "docengine/core/styles/RenderingObject.h"

#include <cerrno>
#include <cmath>
#include <limits>
#include <numbers>
#include <string>
#include <system_error>

#include "companions/QuibCompanionApi.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordingSink.h"
#include "docengine/core/settings/DocumentHost.h"
#include "docengine/core/styles/NamedStyles.h"
#include "docengine/core/styles/StyleContext.h"
#include "docengine/core/text/AnsiText.h"

namespace quib {

// The imaging library takes the scheme by its ordinal.
static_assert(static_cast<int>(TCompressionScheme::csAuto) == QUIB_COMPRESSION_AUTO);
// WriteTiffPage casts the scheme straight to an integer, so renumbering either side has to stop
// the build here instead of selecting another compression.
static_assert(static_cast<int>(TCompressionScheme::csNone) == QUIB_COMPRESSION_NONE);
static_assert(static_cast<int>(TCompressionScheme::csZlib) == QUIB_COMPRESSION_ZLIB);
static_assert(static_cast<int>(TCompressionScheme::csLZW) == QUIB_COMPRESSION_LZW);
static_assert(static_cast<int>(TCompressionScheme::csJpeg) == QUIB_COMPRESSION_JPEG);
static_assert(static_cast<int>(TCompressionScheme::csJpeg2000) == QUIB_COMPRESSION_JPEG2000);
static_assert(static_cast<int>(TCompressionScheme::csCCITT) == QUIB_COMPRESSION_CCITT);

// Every listed property is the style value of the same name and type.
#define QUIB_CHECK_PROPERTY_TYPE(name, type)                                                                    \
  static_assert(std::is_same_v<std::remove_cvref_t<decltype(std::declval<const TRenderingManager&>().name())>, \
                               type>,                                                                           \
                #name " has another type in the style");
// Text getters may return a const reference; stripping it lets them match the plain std::u16string
// in the list.
QUIB_RENDERING_PROPERTIES(QUIB_CHECK_PROPERTY_TYPE)
#undef QUIB_CHECK_PROPERTY_TYPE

TQuibRenderingObject::TQuibRenderingObject(TStyleContext& aContext)
    : FHost(aContext.Host()),
      FOwnRenderingManager(std::make_unique<TRenderingManager>(aContext)),
      FRenderingManager(FOwnRenderingManager.get()) {
  // The hooks are set once FRenderingManager points at the own style, because the setters they
  // call work through that pointer.
  FBrush.SetOnChange([this] { BrushChanged(); });
  FFont.SetOnChange([this] { FontChanged(); });
  FPen.SetOnChange([this] { PenChanged(); });
}

TQuibRenderingObject::~TQuibRenderingObject() = default;

TQuib& TQuibRenderingObject::Quib() const { return FHost.Component(); }

// Gives nullptr without a sink or when the sink is not recording this object. Asking can itself
// write a record, so callers ask only when they have a record of their own to write next.
TRecordWriter* TQuibRenderingObject::ActiveRecorder() {
  TRecordingSink* sink = RecordingSink();
  if (sink == nullptr || !sink->IsRecording(this)) return nullptr;
  TRecordWriter* recorder = FHost.RecordWriter();
  // The canvas answers True only while the component has a recorder.
  if (recorder == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibRenderingObject.ActiveRecorder");
  return recorder;
}

// ---- Values with their own rules ----------------------------------------------

void TQuibRenderingObject::SetMargins(std::int32_t aValue) {
  // Recorded even when unchanged: the four sides are set whatever they were.
  FRenderingManager->SetMargins(aValue);
  // One record stands for all four sides, while the overload with four arguments writes one for
  // each side that changes.
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::Margins>(aValue);
}

// A flag missing from aValue is switched off, not left alone. Setting bold and italic on a style
// that is only underlined writes three records: bold on, italic on, underline off. Strike-out was
// off already and leaves none.
void TQuibRenderingObject::SetFontStyle(TFontStyles aValue) {
  SetFontBold(aValue.Contains(TFontStyle::fsBold));
  SetFontItalic(aValue.Contains(TFontStyle::fsItalic));
  SetFontStrikeOut(aValue.Contains(TFontStyle::fsStrikeOut));
  SetFontUnderline(aValue.Contains(TFontStyle::fsUnderline));
}

double TQuibRenderingObject::FontAngle() const { return FontDegreeAngle() * std::numbers::pi / 180; }

// The angle is kept in whole degrees, so a value need not read back as written: 0.5 radian is
// about 28.65 degrees, is stored as 29 and reads back as about 0.506. The record is that of
// FontDegreeAngle.
void TQuibRenderingObject::SetFontAngle(double aValue) {
  const double degrees = std::nearbyint(aValue * 180 / std::numbers::pi);
  // A value that is no whole number of degrees an integer can hold is
  // refused rather than turned into an arbitrary angle.
  if (!std::isfinite(degrees) || degrees < std::numeric_limits<std::int32_t>::min() ||
      degrees > std::numeric_limits<std::int32_t>::max()) {
    RaiseQuibError(TQuibMessage::InvalidPropertyValue, "FontAngle");
  }
  // The range test has to come before this cast, since converting a double that the integer cannot
  // hold is undefined.
  SetFontDegreeAngle(static_cast<std::int32_t>(degrees));
}

void TQuibRenderingObject::SetMargins(std::int32_t aLeftMargin, std::int32_t aTopMargin, std::int32_t aRightMargin,
                                      std::int32_t aBottomMargin) {
  // A side that already has its value is skipped: 10, 10, 20, 10 over four margins of 10 stores
  // and records the right one alone.
  SetLeftMargin(aLeftMargin);
  SetTopMargin(aTopMargin);
  SetRightMargin(aRightMargin);
  SetBottomMargin(aBottomMargin);
}

void TQuibRenderingObject::SetBorderMargins(std::int32_t aBorderLeftMargin, std::int32_t aBorderTopMargin,
                                            std::int32_t aBorderRightMargin, std::int32_t aBorderBottomMargin) {
  SetBorderLeftMargin(aBorderLeftMargin);
  SetBorderTopMargin(aBorderTopMargin);
  SetBorderRightMargin(aBorderRightMargin);
  SetBorderBottomMargin(aBorderBottomMargin);
}

// ---- The style as a whole ---------------------------------------------------

std::u16string TQuibRenderingObject::Style() const {
  // The name is empty when no named style has the same definition, and SetStyle under this setting
  // takes an empty text as a reset.
  if (QuibEnvironment().OldStyleManagement) return StyleName();
  return FRenderingManager->StyleDef();
}

void TQuibRenderingObject::SetStyle(std::u16string_view aValue) {
  if (!aValue.empty()) {
    // The style is passed as its own default model, so a text that names no model builds on the
    // present values: "FontSize=12" changes the size alone, while "0;FontSize=12" resets
    // everything first.
    FRenderingManager->LoadFromStyleDef(aValue, FRenderingManager);
  } else if (QuibEnvironment().OldStyleManagement) {
    FRenderingManager->Reset();
  }
  // Recorded even when nothing changed, so that a replay makes the same call.
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::Style>(aValue);
}

// Compares definition texts, which hold effective values and no parent, so a named style matches
// whether it sets its values or inherits them. The text of each named style is built anew until
// one matches.
std::u16string TQuibRenderingObject::StyleName() const {
  const std::u16string styleDef = FRenderingManager->StyleDef();
  const TNamedStyles& named = FRenderingManager->Context().NamedStyles();
  for (std::size_t i = 0; i < named.Count(); ++i) {
    if (named[i].StyleDef() == styleDef) return named[i].Name();
  }
  return {};
}

// ---- Own font, pen and brush --------------------------------------------------

platform::TFont& TQuibRenderingObject::Font() {
  // Without the detached hook this refresh would run FontChanged as if a program had changed the
  // font. Pen and Brush do the same for their hooks.
  const platform::DetachedChangeHook detached(FFont);
  FFont.Assign(FRenderingManager->Font());
  return FFont;
}

platform::TPen& TQuibRenderingObject::Pen() {
  const platform::DetachedChangeHook detached(FPen);
  FPen.Assign(FRenderingManager->Pen());
  return FPen;
}

platform::TBrush& TQuibRenderingObject::Brush() {
  const platform::DetachedChangeHook detached(FBrush);
  FBrush.Assign(FRenderingManager->Brush());
  return FBrush;
}

// Each setter leaves an unchanged value alone, so only what the program
// changed is stored and recorded.
void TQuibRenderingObject::FontChanged() {
  // The platform font holds its name in UTF-8, the style in UTF-16.
  SetFontName(Utf8ToUnicode(FFont.Name()));
  SetFontSize(FFont.Size());
  SetFontCharset(FFont.Charset());
  SetFontColor(FFont.Color());
  SetFontStyle(FFont.Style());
}

void TQuibRenderingObject::PenChanged() {
  SetPenStyle(FPen.Style());
  SetPenWidth(FPen.Width());
  SetPenColor(FPen.Color());
}

void TQuibRenderingObject::BrushChanged() {
  SetBrushColor(FBrush.Color());
  SetBrushStyle(FBrush.Style());
}

std::shared_ptr<TFontManager> TQuibRenderingObject::GetFontManager() { return FRenderingManager->GetFontManager(); }

// ---- Resolved values ----------------------------------------------------------

THorzAlignment TQuibRenderingObject::GetRealAlignment() const {
  const THorzAlignment alignment = Alignment();
  if (alignment != THorzAlignment::haAuto) return alignment;
  // The direction comes from the virtual method, so a derived class that resolves it differently
  // also moves haAuto.
  return GetRealTextDirection() == TTextDirection::diRightToLeft ? THorzAlignment::haRight : THorzAlignment::haLeft;
}

TTextDirection TQuibRenderingObject::GetRealTextDirection() const {
  const TTextDirection direction = TextDirection();
  return direction == TTextDirection::diAuto ? TTextDirection::diLeftToRight : direction;
}

std::int32_t TQuibRenderingObject::GetLeadingMargin() const {
  return GetRealTextDirection() == TTextDirection::diRightToLeft ? RightMargin() : LeftMargin();
}

// The mark is one U+0001 in front: "logo.bmp" becomes nine characters.
std::u16string TQuibRenderingObject::NoFile(std::u16string_view aValue) {
  std::u16string marked(1, u'\x01');
  marked += aValue;
  return marked;
}

// ---- TIFF pages -------------------------------------------------------------

void TQuibRenderingObject::WriteTiffPage(std::span<const std::uint8_t> aBitmap, std::string_view aFileName,
                                         TCompressionScheme aCompressionScheme, TTiffPageWriting aWriting) const {
  const std::string fileName(aFileName);
  // The name crosses the interface as a zero-terminated text: one with a
  // zero inside would name another file.
  if (fileName.find('\0') != std::string::npos) RaiseQuibError(TQuibMessage::CannotOpenFile, fileName);
  const TQuibLibEntries& entries = LoadQuibLib();
  // -1: the library's own choice of every further option.
  constexpr std::int32_t DefaultOptions = -1;
  // The flag replaces -1 as a whole; combined with it by "or" it would vanish, as -1 has all bits
  // set.
  const std::int32_t options = aWriting == TTiffPageWriting::tpInPlace ? QUIB_TIFF_APPEND_IN_PLACE : DefaultOptions;
  // Cleared so that a reason found after the call cannot stem from an earlier failure.
  errno = 0;
  const QuibBool written = entries.QuibLib_AddBitmapToTiff(QuibBytes{aBitmap.data(), aBitmap.size()}, fileName.c_str(),
                                                           static_cast<std::int32_t>(aCompressionScheme), options);
  if (written == 0) {
    // The library leaves the system's reason behind when it has one.
    const int reason = errno;
    // errno was copied first because building these texts may change it. A reason of 0 gives an
    // empty text instead of a message that reports success.
    RaiseQuibError(TQuibMessage::CannotOpenFile, fileName,
                   reason == 0 ? std::string() : std::generic_category().message(reason));
  }
}

}  // namespace quib
