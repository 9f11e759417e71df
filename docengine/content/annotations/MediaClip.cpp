// TQuibMediaClip, its drivers and its embedded file: the play settings and
// their records, the driver by media group, the MIME type, the screen
// annotation with its media clip data, play and screen parameters,
// rendition and rendition action; the class's descriptor and the canvas's
// factory.

#include "docengine/content/annotations/MediaClip.h"

#include <string>

#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/pdf/PdfCanvas.h"
#include "docengine/pdf/PdfColors.h"

namespace quib {
namespace {

// The window kind of each display mode, in TMediaDisplayMode order.
constexpr std::array<int, 4> WindowKinds{3, 0, 1, 2};
// Equal to the WindowKinds entry of mdFloatingWindow. WritePdf compares the two to decide whether
// to write the window's size, so both have to change together.
constexpr int FloatingWindowKind = 0;

// The class is kept out of PDF/A and asks for PDF 1.5, the version that brought in screen
// annotations and renditions. Only a file finder is set here, so a clip's driver is found from a
// file name.
TQuibVisualObjectClass MediaClipClassInfo() {
  TQuibVisualObjectClass info;
  info.Name = "TQuibMediaClip";
  info.ID = TQuibVisualObjectClassID::voQuibMediaClip;
  info.Create = MakeVisualObject<TQuibMediaClip>;
  info.MinPdfVersion = TPDFVersion::vsPDF15;
  info.AllowedInPdfA = false;
  info.NamePrefix = u"Clip";
  info.FindFileDriver = TQuibMediaClip::FindFileDriver;
  return info;
}

constexpr TInteractiveResourceClass MediaClipResourceClass = InteractiveResourceClassOf<TQuibMediaClipResource>();

template <class T>
TQuibVisualObjectDriverClass MediaClipDriverClass(std::string_view aName) {
  return {aName, [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
            return std::make_unique<T>(aObject);
          }};
}

}  // namespace

const TQuibVisualObjectClass TQuibMediaClip::ClassInfo = MediaClipClassInfo();
// The header only declares these three specializations; each is defined once, here. A further
// media group needs its own declaration there and definition here.
template <>
const TQuibVisualObjectDriverClass TQuibMediaClipDriver_Image::ClassInfo =
    MediaClipDriverClass<TQuibMediaClipDriver_Image>("TQuibMediaClipDriver_Image");
template <>
const TQuibVisualObjectDriverClass TQuibMediaClipDriver_Sound::ClassInfo =
    MediaClipDriverClass<TQuibMediaClipDriver_Sound>("TQuibMediaClipDriver_Sound");
template <>
const TQuibVisualObjectDriverClass TQuibMediaClipDriver_Video::ClassInfo =
    MediaClipDriverClass<TQuibMediaClipDriver_Video>("TQuibMediaClipDriver_Video");

TQuibMediaClip& TQuibCanvas::CreateMediaClip(std::u16string_view aStyle) {
  return CreateTypedObject<TQuibMediaClip>(aStyle);
}

// ---- The embedded file ------------------------------------------------------------------

void TQuibMediaClipResource::ChooseCompression() {
  // A scheme chosen explicitly stays as it is. csAuto is resolved to csZlib under cpHigh and to
  // csNone under any other policy, so it is gone after the call.
  if (CompressionScheme() != TCompressionScheme::csAuto) return;
  SetCompressionScheme(Quib().CompressionPolicy() == TCompressionPolicy::cpHigh ? TCompressionScheme::csZlib
                                                                                 : TCompressionScheme::csNone);
}

// ---- TQuibMediaClip ---------------------------------------------------------------------

TQuibMediaClip::TQuibMediaClip(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle,
                               bool WantPersistent)
    : TQuibInteractiveObject(aQuib, aParent, aStyle, WantPersistent) {}

// aSource has to be a TQuibMediaClip, since the cast is unchecked. The base part is copied first,
// then the settings go through their setters with recording off: a locked clip raises at the first
// setting that differs, while equal ones pass.
void TQuibMediaClip::CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) {
  TQuibInteractiveObject::CopyFrom(aSource, aStyleDef, KeepStyle);
  const auto& source = static_cast<const TQuibMediaClip&>(aSource);
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  SetAutoStart(source.FAutoStart);
  SetDisplayMode(source.FDisplayMode);
  SetDuration(source.FDuration);
  SetRepeatCount(source.FRepeatCount);
  SetShowControls(source.FShowControls);
  SetVolume(source.FVolume);
}

template <TQuibOpCode Op, class T>
void TQuibMediaClip::Change(T& aField, T aValue, bool aInRange, std::string_view aProperty) {
  // The order of the tests matters: the current value is accepted even on a locked clip, and a
  // locked clip reports the lock before a bad value. The field and the record change only once
  // every test has passed.
  if (aField == aValue) return;
  if (IsLocked(false)) RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  if (!aInRange) RaiseQuibError(TQuibMessage::InvalidPropertyValue, aProperty);
  aField = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) {
    // An enumeration is recorded as one byte, which ReplayRecord reads back through EnumOperand;
    // Booleans and integers are written as they are.
    if constexpr (std::is_enum_v<T>) {
      recorder->WriteRecord<Op>(static_cast<std::uint8_t>(aValue));
    } else {
      recorder->WriteRecord<Op>(aValue);
    }
  }
}

void TQuibMediaClip::SetAutoStart(bool aValue) {
  Change<TQuibOpCode::AutoStart>(FAutoStart, aValue, true, "AutoStart");
}
// The mode later indexes WindowKinds directly, so it has to be one of the four named modes.
void TQuibMediaClip::SetDisplayMode(TMediaDisplayMode aValue) {
  Change<TQuibOpCode::DisplayMode>(FDisplayMode, aValue, true, "DisplayMode");
}
// -1 is the lowest value taken; -2 raises, naming Duration. WritePdf relies on this when it writes
// every value but -1 and 0 as a number of seconds.
void TQuibMediaClip::SetDuration(std::int32_t aValue) {
  Change<TQuibOpCode::Duration>(FDuration, aValue, aValue >= -1, "Duration");
}
void TQuibMediaClip::SetRepeatCount(std::int32_t aValue) {
  Change<TQuibOpCode::RepeatCount>(FRepeatCount, aValue, aValue >= 0, "RepeatCount");
}
void TQuibMediaClip::SetShowControls(bool aValue) {
  Change<TQuibOpCode::ShowControls>(FShowControls, aValue, true, "ShowControls");
}
void TQuibMediaClip::SetVolume(std::int32_t aValue) {
  Change<TQuibOpCode::Volume>(FVolume, aValue, aValue >= 0 && aValue <= 100, "Volume");
}

TQuibMediaClipResource* TQuibMediaClip::MediaClipResource() const {
  return dynamic_cast<TQuibMediaClipResource*>(Resource());
}

TQuibMediaClipDriver* TQuibMediaClip::Driver() const {
  return dynamic_cast<TQuibMediaClipDriver*>(TQuibVisualObject::Driver());
}

const TInteractiveResourceClass* TQuibMediaClip::ResourceClass() const { return &MediaClipResourceClass; }

// Replay goes through the public setters, so a recorded value out of range raises just as in a
// direct call. An opcode added here belongs in ReplayedOpCodes too.
void TQuibMediaClip::ReplayRecord(TContentReplay& aReplay) {
  TQuibMediaClip& clip = aReplay.ObjectAs<TQuibMediaClip>();
  const TDecodedRecord& record = aReplay.Record();
  switch (record.OpCode()) {
    case TQuibOpCode::AutoStart: clip.SetAutoStart(record.Boolean(0)); return;
    case TQuibOpCode::DisplayMode: clip.SetDisplayMode(aReplay.EnumOperand<TMediaDisplayMode>(0)); return;
    case TQuibOpCode::Duration: clip.SetDuration(record.Integer(0)); return;
    case TQuibOpCode::RepeatCount: clip.SetRepeatCount(record.Integer(0)); return;
    case TQuibOpCode::ShowControls: clip.SetShowControls(record.Boolean(0)); return;
    case TQuibOpCode::Volume: clip.SetVolume(record.Integer(0)); return;
    default: aReplay.RaiseDamaged("a record of another class");
  }
}

bool TQuibMediaClip::FindFileDriver(std::u16string_view aFileName, const TQuibVariant& /*aSelection*/,
                                    const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  const std::optional<TMediaGroup> group = MediaGroupOf(aFileName);
  // On false aDriverClass is left untouched. A name such as trailer.MOV belongs to mgVideo and
  // picks the video driver.
  if (!group.has_value()) return false;
  switch (*group) {
    case TMediaGroup::mgVideo: aDriverClass = &TQuibMediaClipDriver_Video::ClassInfo; break;
    case TMediaGroup::mgAudio: aDriverClass = &TQuibMediaClipDriver_Sound::ClassInfo; break;
    case TMediaGroup::mgImage: aDriverClass = &TQuibMediaClipDriver_Image::ClassInfo; break;
  }
  return true;
}

// The available rectangle is set first because the scaling starts from the client rectangle: 800
// by 300 becomes 400 by 300. The base runs last, on the scaled rectangle.
bool TQuibMediaClip::ComputeClientRect() {
  SetClientRect(GetAvailableRect());
  ScaleAndAlignClientRect(4, 3, 0);
  return TQuibInteractiveObject::ComputeClientRect();
}

// ---- TQuibMediaClipDriver ---------------------------------------------------------------

TQuibMediaClip& TQuibMediaClipDriver::MediaClip() const { return ObjectOfClass<TQuibMediaClip>(); }

void TQuibMediaClipDriver::Load() { LoadEmbeddedFile(*this); }

// The type is kept in FMimeType until WritePdf writes it as the clip's CT entry. The video driver
// gets video/quicktime for a .mov file.
void TQuibMediaClipDriver::ResourceLoaded() {
  TQuibInteractiveObjectDriver::ResourceLoaded();
  const TQuibInteractiveObjectResource* resource = MediaClip().GetResource();
  FMimeType = MediaMimeType(MediaGroup(), resource != nullptr ? std::u16string_view(resource->FileName()) : u"");
}

std::u16string TQuibMediaClipDriver::Hint() const { return MediaClip().Title(); }

// Reserves two object numbers, for the action and for the appearance, because the annotation
// refers to both before they are written. WritePdf and WriteAppearance fill them in later under
// these same numbers, so this has to run before them.
void TQuibMediaClipDriver::WriteSubtypeEntries() {
  TPdfCanvas& pdf = PdfCanvas("TQuibMediaClipDriver.WriteSubtypeEntries");
  const TQuibMediaClip& clip = MediaClip();
  FActionObjNo = pdf.NewObjNo();
  pdf.EmitLine("/Subtype/Screen");
  const TRect& c = clip.ClientRect();
  const std::array<std::int32_t, 4> rect = {c.Left, c.Top, c.Right, c.Bottom};
  pdf.EmitLine("/Rect[" + pdf.PdfPointList(rect) + "]");
  pdf.EmitLine("/P " + ObjRef(pdf.CurrentPageObjNo()));
  std::string triggers = "/AA<</U " + ObjRef(FActionObjNo);
  // A clip that opens or starts with its page is played by the page's
  // becoming visible.
  if (clip.AutoOpen() || clip.AutoStart()) triggers += "/PV " + ObjRef(FActionObjNo);
  pdf.EmitLine(triggers + ">>");
  // What the page shows before the clip plays; readers make none of their
  // own for a screen annotation.
  FAppearanceObjNo = pdf.NewObjNo();
  pdf.EmitLine("/AP<</N " + ObjRef(FAppearanceObjNo) + ">>");
}

void TQuibMediaClipDriver::WriteAppearance(TPdfCanvas& aPdf) {
  const TQuibMediaClip& clip = MediaClip();
  const TRect& c = clip.ClientRect();
  // The subtraction is done in 64 bits, so coordinates far apart can't overflow it.
  const std::string width = aPdf.PdfExtent(std::int64_t{c.Right} - c.Left);
  const std::string height = aPdf.PdfExtent(std::int64_t{c.Bottom} - c.Top);
  TQuibMemoryStream content;
  const TRenderingManager& style = clip.RenderingManager();
  // A clear brush leaves the content stream empty. The form object is still written, because the
  // annotation's AP entry already refers to it.
  if (style.BrushStyle() != platform::TBrushStyle::bsClear) {
    content.WriteRawByteString(PdfRgbValues(style.BrushColor()) + " rg 0 0 " + width + " " + height + " re f");
  }
  aPdf.BeginReservedObject(FAppearanceObjNo);
  aPdf.EmitLine("/Type/XObject");
  aPdf.EmitLine("/Subtype/Form");
  aPdf.EmitLine("/BBox[0 0 " + width + " " + height + "]");
  aPdf.WriteStreamObject(content, FAppearanceObjNo, false);
}

// Each object is closed before the next one begins, and the clip data, play parameters and screen
// parameters come before the rendition that names their numbers. The action goes last, under the
// number that the annotation already carries in its AA entry.
void TQuibMediaClipDriver::WritePdf() {
  TQuibInteractiveObjectDriver::WritePdf();
  TPdfCanvas& pdf = PdfCanvas("TQuibMediaClipDriver.WritePdf");
  const TQuibMediaClip& clip = MediaClip();
  const TQuibInteractiveObjectResource* resource = clip.GetResource();
  // True only for AutoOpen without AutoStart. Such a clip gets /A false, so that it does not start
  // by itself, and /C true whatever ShowControls says.
  const bool opensPaused = clip.AutoOpen() && !clip.AutoStart();

  const std::int32_t clipObjNo = pdf.BeginObject();
  pdf.EmitLine("/Type/MediaClip");
  pdf.EmitLine("/S/MCD");
  pdf.EmitLine("/D " + ObjRef(resource != nullptr ? resource->PdfObjNo() : 0));
  pdf.EmitLine("/CT" + pdf.PdfLiteralString(FMimeType, clipObjNo));
  // The alternate text is a list of language and text pairs; an empty
  // language stands for any.
  pdf.EmitLine("/Alt[" + pdf.PdfLiteralString({}, clipObjNo) + pdf.PdfTextString(clip.Title(), clipObjNo) + "]");
  pdf.EmitLine("/P<</TF(TEMPACCESS)>>");
  pdf.EndDictObject();

  const std::int32_t playObjNo = pdf.BeginObject();
  pdf.EmitLine("/Type/MediaPlayParams");
  pdf.EmitLine("/BE<<");
  pdf.EmitLine("/F 0");
  // 100 is the default in PDF and is left out; a clip left at its initial volume of 0 gets /V 0.
  if (clip.Volume() != 100) pdf.EmitLine("/V " + std::to_string(clip.Volume()));
  if (opensPaused) pdf.EmitLine("/A false");
  if (clip.ShowControls() || opensPaused) pdf.EmitLine("/C true");
  if (clip.Duration() == -1) {
    pdf.EmitLine("/D<</Type/MediaDuration/S/F>>");
  } else if (clip.Duration() != 0) {
    // A duration of 90 ends in /V 90, a timespan in seconds. With 0 no D entry is written at all.
    pdf.EmitLine("/D<</Type/MediaDuration/S/T/T<</S/S/V " + std::to_string(clip.Duration()) + ">>>>");
  }
  // 1 is the default in PDF and is left out. A count of 0 is written as /RC 0, which PDF defines
  // as repeating without end.
  if (clip.RepeatCount() != 1) pdf.EmitLine("/RC " + std::to_string(clip.RepeatCount()));
  pdf.EmitLine(">>");
  pdf.EndDictObject();

  const TRenderingManager& style = clip.RenderingManager();
  const bool hasBackground = style.BrushStyle() != platform::TBrushStyle::bsClear;
  // 0 stands for no screen parameters: a clip in place with a clear brush needs none, and its
  // rendition then gets no SP entry.
  std::int32_t screenObjNo = 0;
  if (clip.DisplayMode() != TMediaDisplayMode::mdInPlace || hasBackground) {
    screenObjNo = pdf.BeginObject();
    const int windowKind = WindowKinds[static_cast<std::size_t>(clip.DisplayMode())];
    pdf.EmitLine("/Type/MediaScreenParams");
    pdf.EmitLine("/BE<<");
    pdf.EmitLine("/W " + std::to_string(windowKind));
    // PDF requires this dictionary for a floating window; the other window kinds do without it.
    if (windowKind == FloatingWindowKind) pdf.EmitLine("/F<</D[640 480]/R 1>>");
    if (hasBackground) pdf.EmitLine("/B[" + PdfRgbValues(style.BrushColor()) + "]");
    pdf.EmitLine(">>");
    pdf.EndDictObject();
  }

  const std::int32_t renditionObjNo = pdf.BeginObject();
  pdf.EmitLine("/Type/Rendition");
  pdf.EmitLine("/S/MR");
  pdf.EmitLine("/C " + ObjRef(clipObjNo));
  pdf.EmitLine("/P " + ObjRef(playObjNo));
  if (screenObjNo != 0) pdf.EmitLine("/SP " + ObjRef(screenObjNo));
  pdf.EndDictObject();

  WriteAppearance(pdf);

  pdf.BeginReservedObject(FActionObjNo);
  pdf.EmitLine("/Type/Action");
  pdf.EmitLine("/S/Rendition");
  pdf.EmitLine("/AN " + ObjRef(InteractiveObjNo()));
  pdf.EmitLine("/R " + ObjRef(renditionObjNo));
  pdf.EmitLine("/OP 4");
  pdf.EndDictObject();
}

}  // namespace quib
