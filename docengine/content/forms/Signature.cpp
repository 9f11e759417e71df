// The signature field: its settings with their records and replays, its
// load (the default picture, the appearance objects), its drawing through
// the canvas's signature resource; its driver; the class's descriptor and
// the canvas's factory.

#include "docengine/content/forms/Signature.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "docengine/content/images/Image.h"
#include "docengine/content/text/Text.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/environment/QuibEnvironment.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/recording/QuibDocument.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/resources/QuibResourceList.h"
#include "docengine/core/services/Certificates.h"
#include "docengine/core/services/SignatureServices.h"
#include "docengine/core/styles/StyleParams.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/text/ParamLines.h"
#include "docengine/core/text/TextUtils.h"
#include "docengine/core/values/VariantConversions.h"
#include "docengine/pdf/PdfSignatureResource.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// 40 mm, in tenths of a millimetre.
constexpr double SignatureSide = 400;
// The key under which TimeStamp files the server's address among the connection parameters, so
// that one text carries both to SigningParams and to the record.
constexpr std::u16string_view TsaServerParam = u"TsaServer";
constexpr std::u16string_view ImageStyle = u"Alignment=Center;VertAlignment=Center";
// Starts with a semicolon because Load appends it to a style text that may already hold items.
constexpr std::u16string_view TextStyleTail = u";Margins=0;BookmarkLevel=0";

// The style parameters that are lengths in document units.
constexpr std::array<TStyleParam, 20> LengthParams = {
    TStyleParam::stCharacterSpacing, TStyleParam::stLineSpacing,      TStyleParam::stSpaceBefore,
    TStyleParam::stSpaceAfter,       TStyleParam::stBaselineOffset,   TStyleParam::stMargins,
    TStyleParam::stLeftMargin,       TStyleParam::stTopMargin,        TStyleParam::stRightMargin,
    TStyleParam::stBottomMargin,     TStyleParam::stIndent,           TStyleParam::stLeftIndent,
    TStyleParam::stRightIndent,      TStyleParam::stFirstIndent,      TStyleParam::stBorderWidth,
    TStyleParam::stBorderMargins,    TStyleParam::stBorderLeftMargin, TStyleParam::stBorderTopMargin,
    TStyleParam::stBorderRightMargin, TStyleParam::stBorderBottomMargin};

// A whole number, as a style gives one; nothing for another value.
std::optional<double> WholeNumber(std::u16string_view aText) {
  std::size_t at = !aText.empty() && (aText[0] == u'-' || aText[0] == u'+') ? 1 : 0;
  // An empty text and a lone sign both end here: for "-" the scan would start at 1, which is
  // already the size.
  if (at == aText.size()) return std::nullopt;
  // Summed as a double, so that a long run of digits cannot overflow an integer; "-50" goes 5, 50
  // and is negated at the end.
  double value = 0;
  for (; at < aText.size(); ++at) {
    if (aText[at] < u'0' || aText[at] > u'9') return std::nullopt;
    value = value * 10 + (aText[at] - u'0');
  }
  return aText[0] == u'-' ? -value : value;
}

// A style text whose lengths are given in tenths of a millimetre, with them
// in the canvas's document units.
std::u16string StyleInUnits(std::u16string_view aStyle, const TQuibCanvas& aCanvas) {
  std::u16string style;
  for (const std::u16string& item : SplitQuoted(aStyle, u';')) {
    // The separator depends on what is already written, not on the item's position, so an empty
    // item at the front leaves no leading semicolon.
    if (!style.empty()) style += u';';
    const auto [key, value] = SplitAt(item, u'=');
    const std::optional<TStyleParam> param = FindStyleParam(key);
    const std::optional<double> tenths = WholeNumber(value);
    // All three must hold: a known parameter, a whole number and a length. A value such as
    // "Center" or "2.5", or a number that is no length, is copied as it stands.
    if (param.has_value() && tenths.has_value() && std::ranges::find(LengthParams, *param) != LengthParams.end()) {
      style += key + u"=" + Utf8ToUnicode(std::to_string(aCanvas.TenthToUnit(*tenths)));
    } else {
      style += item;
    }
  }
  return style;
}

// The environment's format for the appearance text gives its lengths in
// tenths of a millimetre, as the engine's other defaults do, since it
// serves documents of every length unit: its spacing of 50 is 5 mm, not
// 50 points, which would leave no room for the text in a signature of 40
// mm. The styles in its brackets are taken into the document's unit;
// doubled characters outside them stand for themselves.
std::u16string FormatInUnits(std::u16string_view aFormat, const TQuibCanvas& aCanvas) {
  // Walks the format once, copying plain text and sending only the inside of each bracket pair
  // through StyleInUnits.
  std::u16string format;
  for (std::size_t at = 0; at < aFormat.size();) {
    const char16_t c = aFormat[at];
    // This test has to come before the search for a bracket's end, or the second half of "[["
    // would open a style. Both characters are copied, since the result is still a format in which
    // the pair must read as doubled: "[[x]" comes out unchanged.
    if ((c == u'[' || c == u'&' || c == u'\\') && at + 1 < aFormat.size() && aFormat[at + 1] == c) {
      format.append(2, c);
      at += 2;
      continue;
    }
    // Two cases share the value npos: a character that is no bracket, and a bracket that is never
    // closed. Both are then copied as plain text, one character at a time.
    const std::size_t close = c == u'[' ? aFormat.find(u']', at + 1) : std::u16string_view::npos;
    if (close == std::u16string_view::npos) {
      format += c;
      ++at;
      continue;
    }
    // The brackets are left out of the converted part and put back around it: for "[A=1]" at 0 the
    // close is at 4, so three characters from 1 are taken, "A=1".
    format += u'[' + StyleInUnits(aFormat.substr(at + 1, close - at - 1), aCanvas) + u']';
    at = close + 1;
  }
  return format;
}

// Gathers what the engine needs to make a signature and to match a source to it; the three Find
// functions are the ones below that lean on TQuibImage.
TQuibVisualObjectClass SignatureClassInfo() {
  TQuibVisualObjectClass info;
  info.Name = "TQuibSignature";
  info.ID = TQuibVisualObjectClassID::voQuibSignature;
  info.Create = MakeVisualObject<TQuibSignature>;
  info.NamePrefix = u"Control";
  info.FindValueDriver = TQuibSignature::FindValueDriver;
  info.FindFileDriver = TQuibSignature::FindFileDriver;
  info.FindObjectDriver = TQuibSignature::FindObjectDriver;
  return info;
}

}  // namespace

const TQuibVisualObjectClass TQuibSignature::ClassInfo = SignatureClassInfo();

// Pairs the driver's name with its maker. The Find functions hand out the address of this object,
// so it stands for the driver class itself.
const TQuibVisualObjectDriverClass TQuibSignatureDriver::ClassInfo{
    "TQuibSignatureDriver", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibSignatureDriver>(aObject);
    }};

TQuibSignature& TQuibCanvas::CreateSignature(std::u16string_view aStyle) {
  return CreateTypedObject<TQuibSignature>(aStyle);
}

// ---- Making and settings ----------------------------------------------------------------------

TQuibSignature::TQuibSignature(TQuib& aQuib, TQuibVisualObject* aParent, std::u16string_view aStyle,
                               bool WantPersistent)
    : TQuibControl(aQuib, aParent, aStyle, WantPersistent),
      FReason(Utf8ToUnicode(QuibEnvironment().Signature_Reason)),
      FSigningTime(Canvas().TimeAtStart()) {
  MakeDefaultName();
  {
    // What every signature starts with: its making replays it.
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    // Load compares the format with this same environment text to tell an untouched default, whose
    // lengths need converting, from one the caller has set.
    SetFormat(Utf8ToUnicode(QuibEnvironment().Signature_Format));
    SetPrintable(true);
    SetReadOnly(false);
    SetVisible(true);
  }
  // The canvas makes the resource and this object keeps a plain pointer to it, both as its general
  // resource and under its own type; the destructor does not delete it.
  FSignatureResource = &Canvas().CreateSignatureResource(*this);
  SetResource(FSignatureResource);
  // The canvas holds one current signature, so a signature made later takes the place of this one.
  Canvas().SetSignature(this);
}

TQuibSignature::~TQuibSignature() {
  // Only its own registration is withdrawn: if a later signature has taken the place, that one
  // stays.
  if (Canvas().Signature() == this) Canvas().SetSignature(nullptr);
}

std::u16string TQuibSignature::GetDescription() const { return u"Signature"; }

TQuibResource* TQuibSignature::InteractiveResource() const { return FSignatureResource; }

std::int32_t TQuibSignature::GetDefaultWidth() const { return Canvas().TenthToUnit(SignatureSide); }
std::int32_t TQuibSignature::GetDefaultHeight() const { return Canvas().TenthToUnit(SignatureSide); }

// The property setters call this after their test for an unchanged value, so giving a locked
// signature the value it has passes silently. The TimeStamp methods call it first and raise on a
// locked signature in any case.
void TQuibSignature::CheckChangeable() const {
  if (IsLocked(false)) RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
}

// The checks run in order: unchanged, locked, out of range, wrong store. The field is assigned
// after the last of them, so a refused value leaves the former certificate in place and writes no
// record.
void TQuibSignature::SetCertificate(std::int32_t aValue) {
  if (aValue == FCertificate) return;
  CheckChangeable();
  TQuib& quib = Quib();
  // With two certificates the valid indexes are 0 and 1. Once a certificate is chosen, a negative
  // value cannot be used to take it back.
  if (aValue < 0 || aValue >= quib.CertificateCount()) RaiseQuibError(TQuibMessage::InvalidPropertyValue, "Certificate");
  // Signing needs a certificate of a file or of the user's own store.
  const std::u16string store = quib.CertificateParam(aValue, u"Store");
  // The user's store is matched in either case, "my" as well as "MY"; the name for a file has to
  // match exactly.
  if (store != FileCertificateStore && UpperCase(store) != u"MY") RaiseQuibError(TQuibMessage::CertificateNotFound);
  FCertificate = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) {
    // The record holds the certificate's ID and not its index, which only means something in this
    // component's own list; ReplayRecord turns the ID back into an index.
    recorder->WriteRecord<TQuibOpCode::Certificate>(quib.GetCertificateID(aValue));
  }
}

void TQuibSignature::SetContactInfo(std::u16string_view aValue) {
  if (SameText(aValue, FContactInfo)) return;
  CheckChangeable();
  FContactInfo = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::ContactInfo>(aValue);
}

void TQuibSignature::SetReason(std::u16string_view aValue) {
  if (SameText(aValue, FReason)) return;
  CheckChangeable();
  FReason = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::Reason>(aValue);
}

void TQuibSignature::TimeStamp(TDateTime aDateTime) {
  CheckChangeable();
  // A fixed time and a time stamp server exclude each other: this overload drops the server's
  // parameters, and the other one resets the time.
  FTimeStampingParams.Clear();
  FSigningTime = aDateTime;
  if (TRecordWriter* recorder = ActiveRecorder()) {
    // The empty server text is what tells ReplayRecord to call this overload with the date.
    recorder->WriteRecord<TQuibOpCode::TimeStamp>(aDateTime, std::u16string_view{}, std::u16string_view{});
  }
}

void TQuibSignature::TimeStamp(std::u16string_view aTsaServer, std::span<const std::u16string> aConnectionParams) {
  CheckChangeable();
  if (aTsaServer.empty()) RaiseQuibError(TQuibMessage::InvalidArgument, "TsaServer", "TimeStamp");
  // Built aside and moved in when complete, so that a failure on the way leaves the former
  // parameters untouched.
  TParamLines params;
  params.Assign(std::vector<std::u16string>(aConnectionParams.begin(), aConnectionParams.end()));
  // Set after the lines are assigned, so that the argument prevails over a TsaServer line among
  // the connection parameters.
  params.SetValue(TsaServerParam, aTsaServer);
  FTimeStampingParams = std::move(params);
  // Drops a date given earlier through the other overload; the local time is again that of the
  // canvas's start.
  FSigningTime = Canvas().TimeAtStart();
  if (TRecordWriter* recorder = ActiveRecorder()) {
    // The date is a filler here, since the replay reads it only when the server text is empty. The
    // parameter text already includes the server's line, and the replay sets that line again to
    // the same value.
    recorder->WriteRecord<TQuibOpCode::TimeStamp>(0.0, aTsaServer, FTimeStampingParams.Text());
  }
}

// Takes the parameters as one text with a line for each; a replay comes this way with the text
// that was recorded.
void TQuibSignature::TimeStamp(std::u16string_view aTsaServer, std::u16string_view aConnectionParams) {
  const std::vector<std::u16string> lines = StringToList(aConnectionParams);
  TimeStamp(aTsaServer, std::span<const std::u16string>(lines));
}

// Copies the settings as they are at the moment of the call, so later changes do not reach the
// result. A certificate must have been chosen; CheckAndLoad refuses a signature without one.
TSignatureParams TQuibSignature::SigningParams() const {
  TSignatureParams params;
  params.CertID = Quib().GetCertificateID(FCertificate);
  params.LocalTime = FSigningTime;
  params.Reason = FReason;
  params.ContactInfo = FContactInfo;
  params.TimeStampParams = FTimeStampingParams.Text();
  return params;
}

// ---- Sources ----------------------------------------------------------------------------------

bool TQuibSignature::FindFileDriver(std::u16string_view aFileName, const TQuibVariant& aSelection,
                                    const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) {
  // A signature accepts just the files an image does. The image's own driver class is then
  // replaced, because the signature's driver has to build picture and text together; it makes an
  // inner TQuibImage for the same source in Load.
  if (!TQuibImage::FindFileDriver(aFileName, aSelection, aDriverClass, Probing)) return false;
  aDriverClass = &TQuibSignatureDriver::ClassInfo;
  return true;
}

bool TQuibSignature::FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& aSelection,
                                      const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) {
  if (!TQuibImage::FindObjectDriver(aObject, aSelection, aDriverClass, Probing)) return false;
  aDriverClass = &TQuibSignatureDriver::ClassInfo;
  return true;
}

bool TQuibSignature::FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& aSelection,
                                     const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) {
  if (!TQuibImage::FindValueDriver(aValue, aSelection, aDriverClass, Probing)) return false;
  aDriverClass = &TQuibSignatureDriver::ClassInfo;
  return true;
}

void TQuibSignature::LoadDefaultImage() {
  // The picture is loaded once for each signature and then kept. The member is set only after a
  // successful load, so a failed attempt can be repeated.
  if (FDefaultImage != nullptr) return;
  auto picture = std::make_unique<TJPEGImage>();
  if (!picture->LoadFromBytes(LoadDefaultSignaturePicture())) {
    RaiseQuibError(TQuibMessage::InternalError, "TQuibSignature.LoadDefaultImage");
  }
  FDefaultImage = std::move(picture);
}

void TQuibSignature::CheckAndLoad() {
  // Checked before anything is assigned, so a signature without a certificate fails without having
  // been given the default picture.
  if (FCertificate < 0) RaiseQuibError(TQuibMessage::CertificateNotFound);
  // No source has been assigned, so the default picture becomes the source. From here on it takes
  // the same path through the driver as a picture of the caller's.
  if (Status() == TStatus::stNull || Status() == TStatus::stEmpty) {
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    // The assignment must also work on a locked signature. Each way out below, by success or by
    // exception, has to end the unlocking again.
    TempUnlock(true);
    try {
      LoadDefaultImage();
      DoAssign(TQuibVariant(), FDefaultImage.get(), nullptr, TQuibVariant(), TQuibVisualObjectSourceKind::srObject);
    } catch (...) {
      TempUnlock(false);
      // Whatever went wrong is reported as an internal error, since the caller gave no picture
      // that could be at fault. AssignReplayedImage, by contrast, passes the first exception on.
      RaiseQuibError(TQuibMessage::InternalError, "TQuibSignature.CheckAndLoad");
    }
    TempUnlock(false);
  }
  // "Sig" is the PDF field type of signatures; the driver is told before the base class goes on
  // with the load.
  if (TQuibControlDriver* driver = GetDriver()) driver->SetPdfFieldType("Sig");
  TQuibControl::CheckAndLoad();
}

// Takes over both objects and destroys those of an earlier load. The image is null when the
// signature had no source.
void TQuibSignature::SetAppearance(std::unique_ptr<TQuibVisualObject> aImage, std::unique_ptr<TQuibVisualObject> aText) {
  FQuibImage = std::move(aImage);
  FQuibText = std::move(aText);
}

void TQuibSignature::RecordAppearanceImage(std::u16string_view aResID) {
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::SignatureImage>(aResID);
}

// Looks for the graphic in the player first, then among the resources of the recording component,
// and raises if neither has it.
void TQuibSignature::AssignReplayedImage(std::u16string_view aResID) {
  std::shared_ptr<TGraphic> graphic;
  TQuibDocument* player = Quib().Player();
  if (player != nullptr) graphic = player->GetImageGraphic(aResID);
  // A recording kept in memory has no resources of its own: the component
  // that recorded it still holds them.
  if (graphic == nullptr && player != nullptr && player->RecordingQuib() != nullptr) {
    // The cast gives null both for an unknown ID and for a resource that is no graphic, so both
    // end in the error below.
    const auto* resource =
        dynamic_cast<const TQuibGraphicResource*>(player->RecordingQuib()->Resources().FindByID(aResID));
    if (resource != nullptr) graphic = resource->MakeGraphic();
  }
  if (graphic == nullptr) RaiseQuibError(TQuibMessage::FileCorrupted, UnicodeToUtf8(aResID));
  {
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    TempUnlock(true);
    try {
      Assign(*graphic);
    } catch (...) {
      TempUnlock(false);
      throw;
    }
    TempUnlock(false);
  }
  // The signature keeps a share in the graphic, so it lives on when the player lets go of it. It
  // is stored only once the assignment has succeeded.
  FReplayedImage = std::move(graphic);
}

void TQuibSignature::ReplayRecord(TContentReplay& aReplay) {
  // Replays go through the public setters, so a recorded value meets the same lock, range and
  // store checks as one set by a program.
  auto& signature = aReplay.ObjectAs<TQuibSignature>();
  const TDecodedRecord& record = aReplay.Record();
  switch (record.OpCode()) {
    case TQuibOpCode::Certificate:
      signature.SetCertificate(signature.Quib().LoadCertificateFromID(record.String(0)));
      return;
    case TQuibOpCode::ContactInfo: signature.SetContactInfo(record.String(0)); return;
    case TQuibOpCode::Reason: signature.SetReason(record.String(0)); return;
    case TQuibOpCode::TimeStamp:
      // The server text decides between the two overloads: the date in field 0 counts only when
      // field 1 is empty.
      if (record.String(1).empty()) {
        signature.TimeStamp(record.Float(0));
      } else {
        signature.TimeStamp(record.String(1), std::u16string_view(record.String(2)));
      }
      return;
    case TQuibOpCode::SignatureImage: signature.AssignReplayedImage(record.String(0)); return;
    default: aReplay.RaiseDamaged("a record of another class");
  }
}

// ---- Put and drawing --------------------------------------------------------------------------

bool TQuibSignature::BeforePut() {
  // The base class prepares first and its answer is returned unchanged; an active layer ends the
  // call with an exception instead.
  const bool result = TQuibControl::BeforePut();
  if (Canvas().ActiveLayer() != nullptr) RaiseQuibError(TQuibMessage::NotSupportedOnLayers, "TQuibSignature.Put");
  return result;
}

void TQuibSignature::Draw() {
  {
    // Painting the appearance calls on the canvas, and those calls must stay out of the recording.
    // The scope closes before the base class draws, so that part follows the recording state in
    // force.
    const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
    FSignatureResource->PaintAppearance();
  }
  TQuibControl::Draw();
  // Marked last, so that a signature whose drawing raised is not counted as in use.
  FSignatureResource->SetInUse(true);
}

void TQuibSignature::DrawBackground() { Canvas().PaintBackground(BorderRect(), RenderingManager()); }

// ---- Driver -----------------------------------------------------------------------------------

TQuibSignature& TQuibSignatureDriver::Signature() const { return ObjectOfClass<TQuibSignature>(); }

void TQuibSignatureDriver::Load() {
  TQuibSignature& signature = Signature();
  TQuibCanvas& canvas = signature.Canvas();
  // Declared outside the scope because it is filled while recording is off and recorded after
  // recording is restored.
  std::u16string resID;
  {
    const TRecordingScope notRecorded(canvas.RecordingStates(), false);
    // The appearance's objects are the signature's: taken from the canvas
    // as soon as they are made.
    const auto take = [&canvas](TQuibVisualObject& aObject) {
      std::unique_ptr<TQuibVisualObject> owned = canvas.ReleaseVisualObject(aObject);
      if (owned == nullptr) RaiseQuibError(TQuibMessage::InternalError, "TQuibSignatureDriver.Load");
      return owned;
    };
    std::unique_ptr<TQuibVisualObject> image;
    // Without a source no image is made and resID stays empty, so no image record is written
    // either.
    if (signature.SourceObject() != nullptr || VariantAssigned(signature.Source())) {
      image = take(canvas.CreateVisualObject(TQuibImage::ClassInfo, nullptr, false, ImageStyle));
      // The inner image gets the signature's source, selection and source kind unchanged, so it
      // loads just what the signature was assigned.
      image->DoAssign(signature.Source(), signature.SourceObject(), nullptr, signature.Selection(),
                      signature.SourceKind());
      image->CheckAndLoad();
      if (image->Resource() != nullptr) resID = image->Resource()->ResID();
    }
    // The text takes the style meant for children, or else the signature's own definition.
    // "FontSize=8" becomes "FontSize=8;Margins=0;BookmarkLevel=0"; a style of just ";" is passed
    // on without the tail.
    std::u16string style = signature.RenderingManager().ChildrenStyle();
    if (style.empty()) style = signature.RenderingManager().StyleDef();
    if (style != u";") style += TextStyleTail;
    std::unique_ptr<TQuibVisualObject> made = take(canvas.CreateVisualObject(TQuibText::ClassInfo, nullptr, false, style));
    auto& text = static_cast<TQuibText&>(*made);
    TQuib& quib = signature.Quib();
    // These parameters supply the values the format can refer to, so they are all set before
    // SetFormat.
    text.SetParam(u"Reason", TQuibVariant::UString(signature.Reason()));
    text.SetParam(u"ContactInfo", TQuibVariant::UString(signature.ContactInfo()));
    text.SetParam(u"LocalTime", TQuibVariant::Date(signature.SigningTime()));
    text.SetParam(u"UtcTime", TQuibVariant::Date(LocalTimeToUtcTime(signature.SigningTime())));
    const TParamLines& certificate = quib.CertificateParams(signature.Certificate());
    for (const std::u16string& line : certificate.Lines()) {
      // Split at the first equals sign, so that a value may contain more of them: "A=b=c" gives A
      // the value "b=c". A line without one is skipped.
      const std::size_t equals = line.find(u'=');
      if (equals == std::u16string::npos) continue;
      text.SetParam(line.substr(0, equals), TQuibVariant::UString(line.substr(equals + 1)));
    }
    const std::u16string environmentFormat = Utf8ToUnicode(QuibEnvironment().Signature_Format);
    // Only the untouched default is converted. A format set by the caller is taken to have its
    // lengths in document units already and is passed on as it is.
    text.SetFormat(signature.Format() == environmentFormat ? FormatInUnits(environmentFormat, canvas)
                                                           : signature.Format());
    // Ownership passes to the signature, so both objects outlive this call and are there when Draw
    // paints the appearance.
    signature.SetAppearance(std::move(image), std::move(made));
  }
  // Must stand after the scope above, where recording is off. A picture without a resource ID
  // leaves no record.
  if (!resID.empty()) signature.RecordAppearanceImage(resID);
  TQuibControlDriver::Load();
}

std::int32_t TQuibSignatureDriver::AppearanceObjNo() const {
  return Signature().SignatureResource().PdfObjNo();
}

void TQuibSignatureDriver::WritePdf() {
  TQuibControlDriver::WritePdf();
  // Only the PDF kind of the resource takes the appearance string; for another kind the cast gives
  // null and the step is left out.
  if (auto* resource = dynamic_cast<TQuibSignatureResource_PDF*>(&Signature().SignatureResource())) {
    resource->SetPdfAppString(AppString());
  }
}

}  // namespace quib
