#pragma once
// Barcodes: a vector image whose metafile is not loaded from a source but
// drawn, each time the object is drawn, by the advanced-features companion
// library from the barcode's value, type and options, in the size of the
// client rectangle. The value comes from a text or integer value, an edit
// control or a text or integer field of the owner table; the barcode's
// style gives the font, its colour and angle, and the background. The
// symbol is then drawn as any vector image: replayed into drawing
// operations on the PDF canvas, painted as a metafile elsewhere.

#include <array>
#include <cstdint>
#include <string_view>

#include "docengine/content/vectors/VectorImage.h"

namespace quib {

class TQuibBarcodeDriver;

// Passed to the library as its ordinal and recorded as a byte.
enum class TBarcodeType : std::uint8_t {
  bcEAN8, bcEAN8_2, bcEAN8_5, bcEAN13, bcEAN13_2, bcEAN13_5, bcEAN128, bcUPC_A, bcUPC_A_2, bcUPC_A_5,
  bcUPC_E, bcUPC_E_2, bcUPC_E_5, bcCode11, bcCode39, bcCode39Ext, bcCode93, bcCode93Ext, bcCode128, bcCode128C,
  bcCode_B, bcITF6, bcITF14, bcFIM_A, bcFIM_B, bcFIM_C, bcTelepen_Numeric, bcTelepen_ASCII, bcTelepen_BNE,
  bcPostNet_A, bcPostNet_C, bcPostNet_C1, bcCodabar, bcISBN, bcMSI, bcRM4SCC, bc4State, bc2Of5,
  bcInterleaved2Of5, bc3Of9
};

enum class TBarThickness : std::uint8_t { btVeryThin, btThin, btNormal, btThick, btVeryThick };

class TQuibBarcode : public TQuibVectorImage {
 public:
  static const TQuibVisualObjectClass ClassInfo;

  // Code 39 with normal bars, the check digit added and shown, margin
  // indicators and the text under the bars shown.
  using TQuibVectorImage::TQuibVectorImage;
  const TQuibVisualObjectClass& Class() const override { return ClassInfo; }

  TQuibBarcode& CreateClone(std::u16string_view aStyle);
  // The settings come along with the source.
  void CopyFrom(const TQuibVisualObject& aSource, std::u16string_view aStyleDef, bool KeepStyle) override;
  // Texts and integers of the owner table's field.
  void Bind(const TQuibVariant& aFieldID) override;

  // Each setter: nothing for the current value, "056" while locked, then
  // stored and recorded.
  bool AutoCheck() const { return FAutoCheck; }
  void SetAutoCheck(bool aValue);
  TBarcodeType BarcodeType() const { return FBarcodeType; }
  void SetBarcodeType(TBarcodeType aValue);
  TBarThickness BarThickness() const { return FBarThickness; }
  void SetBarThickness(TBarThickness aValue);
  bool ShowCheckDigit() const { return FShowCheckDigit; }
  void SetShowCheckDigit(bool aValue);
  bool ShowMarginIndicator() const { return FShowMarginIndicator; }
  void SetShowMarginIndicator(bool aValue);
  bool ShowText() const { return FShowText; }
  void SetShowText(bool aValue);

  TQuibBarcodeDriver* BarcodeDriver() const;
  // The symbol the last drawing made; nullptr before one.
  TGraphic* GetGraphic() const override;
  // Writes the load's record: the value as text.
  void RecordBarcodeValue(std::u16string_view aValue);

  // A bound barcode takes its field's value of the current record first.
  void CheckAndLoad() override;

  static constexpr std::array ReplayedOpCodes{
      TQuibOpCode::BarcodeValue,   TQuibOpCode::AutoCheck,           TQuibOpCode::BarcodeType, TQuibOpCode::BarThickness,
      TQuibOpCode::ShowCheckDigit, TQuibOpCode::ShowMarginIndicator, TQuibOpCode::ShowText};
  static void ReplayRecord(TContentReplay& aReplay);

  // An edit control's text and text or integer values are barcode values;
  // no file is one, and a bare value given to the canvas is a text.
  static bool FindObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& aSelection,
                               const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);
  static bool FindValueDriver(const TQuibVariant& aValue, const TQuibVariant& aSelection,
                              const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);

 protected:
  // The symbol's size asked of the library before the base's layout; a
  // bound barcode is loaded first, so that each record is sized from its
  // own value.
  void ComputeBoundingRect(TPoint aPoint, TRect aRect, bool& NewLine, bool Continuing,
                           std::int32_t aMinWidth) override;
  // The symbol's nominal size in document units, 40 by 20 mm without one;
  // exchanged when the font stands at a quarter turn.
  std::int32_t GetDefaultWidth() const override;
  std::int32_t GetDefaultHeight() const override;
  // The symbol is drawn into a new metafile first.
  void Draw() override;
  // Elsewhere than on the PDF canvas the output canvas paints the symbol's
  // metafile, which belongs to no resource.
  void PaintImage() override;
  // Loaded while recording, a bound barcode too, so that the record of the
  // value precedes the put that replays it.
  bool BeforePut() override;

 private:
  template <TQuibOpCode Op, class T>
  void ChangeSetting(T& aField, T aValue);
  bool QuarterTurned() const;

  bool FAutoCheck = true;
  TBarcodeType FBarcodeType = TBarcodeType::bcCode39;
  TBarThickness FBarThickness = TBarThickness::btNormal;
  bool FShowCheckDigit = true;
  bool FShowMarginIndicator = true;
  bool FShowText = true;
};

}  // namespace quib
