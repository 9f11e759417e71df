// TQuibBarcode: its descriptor and typed factory, its settings and their
// records, the choice of its driver, and its layout and drawing around the
// symbol the library makes.

#include "docengine/content/barcodes/Barcode.h"

#include <cmath>
#include <type_traits>

#include "docengine/content/barcodes/BarcodeDriver.h"
#include "docengine/content/images/MetafileGraphic.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/document/QuibCanvas.h"
#include "docengine/core/environment/CompanionLibraries.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/TextSourceObjects.h"
#include "docengine/core/recording/RecordDecoder.h"
#include "docengine/core/recording/RecordingState.h"
#include "docengine/core/styles/RenderingManager.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/VariantConversions.h"
#include "docengine/pdf/PdfCanvas.h"

namespace quib {
namespace {

using TStatus = TQuibVisualObjectStatus;

// Without a symbol the barcode takes 40 by 20 mm, in tenths of a millimetre.
constexpr long double DefaultWidthTenths = 400;
constexpr long double DefaultHeightTenths = 200;

// Value and object finders are the two ways in to a driver set here. Base is kept as an address,
// so it does not matter whether the vector image's ClassInfo, defined elsewhere, has been
// initialised yet.
TQuibVisualObjectClass BarcodeClassInfo() {
  TQuibVisualObjectClass info;
  info.Name = "TQuibBarcode";
  info.ID = TQuibVisualObjectClassID::voQuibBarcode;
  info.Base = &TQuibVectorImage::ClassInfo;
  info.Create = MakeVisualObject<TQuibBarcode>;
  info.FindValueDriver = TQuibBarcode::FindValueDriver;
  info.FindObjectDriver = TQuibBarcode::FindObjectDriver;
  return info;
}

// The symbol's upright size in tenths of a millimetre: the library's, or
// 40 by 20 mm while it reports none.
struct TNominalTenths {
  long double Width;
  long double Height;
};
// The driver's figures are hundredths of a millimetre, as in MakeMetafile: 4000 by 2000 gives 400
// by 200 tenths, 40 by 20 mm. The width alone decides whether a size has been reported.
TNominalTenths NominalTenths(const TQuibBarcodeDriver* aDriver) {
  if (aDriver == nullptr || aDriver->NominalWidth() <= 0) return {DefaultWidthTenths, DefaultHeightTenths};
  return {aDriver->NominalWidth() / 10.0L, aDriver->NominalHeight() / 10.0L};
}

// What a setting is recorded as: enumerations as their byte.
template <class T>
auto RecordedSetting(T aValue) {
  // Decided at compile time, so a Boolean passes through as it is, while btThick is recorded as 3.
  // Reordering an enumeration would change the meaning of records already written.
  if constexpr (std::is_enum_v<T>) {
    return static_cast<std::uint8_t>(aValue);
  } else {
    return aValue;
  }
}

}  // namespace

const TQuibVisualObjectClass TQuibBarcode::ClassInfo = BarcodeClassInfo();

TQuibBarcode& TQuibCanvas::CreateBarcode(std::u16string_view aStyle) {
  // Called for its effect alone, ahead of the object: should loading fail with an exception, no
  // barcode has been created yet.
  LoadQuibAdvFeatures();
  return CreateTypedObject<TQuibBarcode>(aStyle);
}

// The cast is unchecked and relies on the base making the clone in this object's own class.
TQuibBarcode& TQuibBarcode::CreateClone(std::u16string_view aStyle) {
  return static_cast<TQuibBarcode&>(TQuibVisualObject::CreateClone(aStyle));
}

// The base copies first; a source that is no barcode stops there, and the settings here keep their
// values.
void TQuibBarcode::CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) {
  TQuibVectorImage::CopyFrom(aSource, aStyleDef, KeepStyle);
  const auto* source = dynamic_cast<const TQuibBarcode*>(&aSource);
  if (source == nullptr) return;
  // Without this scope each setting that differs would write a record of its own. It opens after
  // the base's copy, which records as it normally does, and closes on return. The setters still
  // check the lock.
  const TRecordingScope notRecorded(Canvas().RecordingStates(), false);
  SetAutoCheck(source->FAutoCheck);
  SetBarcodeType(source->FBarcodeType);
  SetBarThickness(source->FBarThickness);
  SetShowCheckDigit(source->FShowCheckDigit);
  SetShowMarginIndicator(source->FShowMarginIndicator);
  SetShowText(source->FShowText);
}

// The same two kinds that FindValueDriver and the driver's LoadFromValue accept; another kind
// admitted here would be refused when the field's value is loaded.
void TQuibBarcode::Bind(const TQuibVariant& aFieldID) { DoBind(aFieldID, {TValueKind::vkString, TValueKind::vkInteger}); }

// ---- Settings -------------------------------------------------------------------------------

template <TQuibOpCode Op, class T>
void TQuibBarcode::ChangeSetting(T& aField, T aValue) {
  // Tested before the lock, so repeating the current value on a locked barcode is no error.
  if (aValue == aField) return;
  // Raised before the field is touched: after a refusal the old setting stands and nothing has
  // been recorded.
  if (IsLocked(false)) RaiseQuibError(TQuibMessage::CannotChangeProperties, UnicodeToUtf8(GetDescription()));
  aField = aValue;
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<Op>(RecordedSetting(aValue));
}

void TQuibBarcode::SetAutoCheck(bool aValue) { ChangeSetting<TQuibOpCode::AutoCheck>(FAutoCheck, aValue); }
void TQuibBarcode::SetBarcodeType(TBarcodeType aValue) {
  ChangeSetting<TQuibOpCode::BarcodeType>(FBarcodeType, aValue);
}
void TQuibBarcode::SetBarThickness(TBarThickness aValue) {
  ChangeSetting<TQuibOpCode::BarThickness>(FBarThickness, aValue);
}
void TQuibBarcode::SetShowCheckDigit(bool aValue) {
  ChangeSetting<TQuibOpCode::ShowCheckDigit>(FShowCheckDigit, aValue);
}
void TQuibBarcode::SetShowMarginIndicator(bool aValue) {
  ChangeSetting<TQuibOpCode::ShowMarginIndicator>(FShowMarginIndicator, aValue);
}
void TQuibBarcode::SetShowText(bool aValue) { ChangeSetting<TQuibOpCode::ShowText>(FShowText, aValue); }

// ---- Source ---------------------------------------------------------------------------------

TQuibBarcodeDriver* TQuibBarcode::BarcodeDriver() const { return dynamic_cast<TQuibBarcodeDriver*>(Driver()); }

// The metafile belongs to the driver, which discards it at the start of each MakeMetafile, so the
// pointer must not be kept across a drawing.
TGraphic* TQuibBarcode::GetGraphic() const {
  const TQuibBarcodeDriver* driver = BarcodeDriver();
  return driver != nullptr ? driver->Symbol() : nullptr;
}

// Called by the driver's LoadFromValue once the value has become text, so an integer 123 is
// recorded, and later replayed, as the string "123".
void TQuibBarcode::RecordBarcodeValue(std::u16string_view aValue) {
  if (TRecordWriter* recorder = ActiveRecorder()) recorder->WriteRecord<TQuibOpCode::BarcodeValue>(aValue);
}

// The field's value has to be assigned first, since the base's load hands the current source to
// the driver.
void TQuibBarcode::CheckAndLoad() {
  AssignFieldValue();
  TQuibVectorImage::CheckAndLoad();
}

bool TQuibBarcode::BeforePut() {
  // Loads a source that is assigned but not yet loaded, or a bound barcode that has no source so
  // far. In other states no load happens here, so no second value record is written.
  if (Status() == TStatus::stAssigned || (Status() == TStatus::stNull && FieldIndex() >= 0)) CheckAndLoad();
  return true;
}

// Settings are replayed through their public setters and so respect the lock; the value is
// assigned under a temporary unlock.
void TQuibBarcode::ReplayRecord(TContentReplay& aReplay) {
  TQuibBarcode& barcode = aReplay.ObjectAs<TQuibBarcode>();
  const TDecodedRecord& record = aReplay.Record();
  switch (record.OpCode()) {
    case TQuibOpCode::BarcodeValue: {
      // The value as it was loaded: the replay needs neither field nor edit.
      const TRecordingScope notRecorded(barcode.Canvas().RecordingStates(), false);
      // The unlock does not end by itself, so it is taken back both in the handler and on the
      // normal path. Otherwise a failed assignment would leave the barcode open to changes.
      barcode.TempUnlock(true);
      try {
        // The driver class is given outright and the source is marked as a value, so the later
        // load takes the driver's srValue branch.
        barcode.DoAssign(TQuibVariant::UString(record.String(0)), nullptr, &TQuibBarcodeDriver::ClassInfo,
                         TQuibVariant(), TQuibVisualObjectSourceKind::srValue);
      } catch (...) {
        barcode.TempUnlock(false);
        throw;
      }
      barcode.TempUnlock(false);
      return;
    }
    case TQuibOpCode::AutoCheck: barcode.SetAutoCheck(record.Boolean(0)); return;
    case TQuibOpCode::BarcodeType: barcode.SetBarcodeType(aReplay.EnumOperand<TBarcodeType>(0)); return;
    case TQuibOpCode::BarThickness: barcode.SetBarThickness(aReplay.EnumOperand<TBarThickness>(0)); return;
    case TQuibOpCode::ShowCheckDigit: barcode.SetShowCheckDigit(record.Boolean(0)); return;
    case TQuibOpCode::ShowMarginIndicator: barcode.SetShowMarginIndicator(record.Boolean(0)); return;
    case TQuibOpCode::ShowText: barcode.SetShowText(record.Boolean(0)); return;
    default: aReplay.RaiseDamaged("a record of another class");
  }
}

bool TQuibBarcode::FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& /*aSelection*/,
                                    const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  // Load in the driver repeats this test, so the two must change together. On false the caller's
  // driver class is left untouched.
  const auto* control = dynamic_cast<const TQuibTextControlSource*>(&aObject);
  if (control == nullptr || control->Control().Kind() != platform::TextControlKind::Edit) return false;
  aDriverClass = &TQuibBarcodeDriver::ClassInfo;
  return true;
}

bool TQuibBarcode::FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& /*aSelection*/,
                                   const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) {
  // While classes are merely being probed, a string or an integer is not claimed, because such a
  // value would suit a text just as well.
  if (Probing) return false;
  const TValueKind kind = VariantKind(aValue);
  if (kind != TValueKind::vkString && kind != TValueKind::vkInteger) return false;
  aDriverClass = &TQuibBarcodeDriver::ClassInfo;
  return true;
}

// ---- Layout and drawing -----------------------------------------------------------------------

void TQuibBarcode::ComputeBoundingRect(TPoint aPoint, TRect aRect, bool& NewLine, bool Continuing,
                                       std::int32_t aMinWidth) {
  // Relies on the order of the status values: those below stEmpty count as not loaded. With
  // neither a field nor a driver there is nothing to load, and the default size serves.
  if (Status() < TStatus::stEmpty && (FieldIndex() >= 0 || Driver() != nullptr)) CheckAndLoad();
  // Must precede the base's layout, which may ask for the default width and height: this call
  // fills in the nominal size they are computed from.
  if (TQuibBarcodeDriver* driver = BarcodeDriver()) driver->GetBarcodeInfo();
  TQuibVectorImage::ComputeBoundingRect(aPoint, aRect, NewLine, Continuing, aMinWidth);
}

bool TQuibBarcode::QuarterTurned() const {
  // Rounds to the nearest quarter: 60 degrees gives 1 and is turned, 30 gives 0 and 180 gives 2,
  // which are not. An angle of -90 gives -1, whose remainder is -1, hence the comparison with 0
  // and not with 1.
  const auto turns = static_cast<long>(std::nearbyint(RenderingManager().FontDegreeAngle() / 90.0));
  return turns % 2 != 0;
}

std::int32_t TQuibBarcode::GetDefaultWidth() const {
  const TNominalTenths size = NominalTenths(BarcodeDriver());
  // Without a symbol this is 400 tenths, or 200 at a quarter turn, when GetDefaultHeight returns
  // 400 in exchange.
  return Quib().TenthToUnit(QuarterTurned() ? size.Height : size.Width);
}

std::int32_t TQuibBarcode::GetDefaultHeight() const {
  const TNominalTenths size = NominalTenths(BarcodeDriver());
  return Quib().TenthToUnit(QuarterTurned() ? size.Width : size.Height);
}

void TQuibBarcode::Draw() {
  // The symbol is made before the base draws, because painting reads it, and only in the prepared
  // state, since MakeMetafile needs a client rectangle with a positive size.
  if (TQuibBarcodeDriver* driver = BarcodeDriver(); driver != nullptr && Status() == TStatus::stPrepared) {
    driver->MakeMetafile();
  }
  TQuibVectorImage::Draw();
}

void TQuibBarcode::PaintImage() {
  if (dynamic_cast<TPdfCanvas*>(&Canvas()) != nullptr) {
    TQuibVectorImage::PaintImage();
    return;
  }
  // Without a symbol nothing is painted.
  if (TGraphic* symbol = GetGraphic()) PaintGraphic(nullptr, *symbol, ClientRect());
}

}  // namespace quib
