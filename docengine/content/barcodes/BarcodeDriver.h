#pragma once
// The barcode driver (registry number 12): it holds the barcode's value as
// text and a barcode handler of the advanced-features library, asks the
// library for the symbol's nominal size at each layout, and has it draw the
// symbol as a metafile at each drawing, mapping the library's refusals to
// the engine's messages.

#include <cstdint>
#include <memory>
#include <set>
#include <string>

#include "companions/QuibCompanionApi.h"
#include "docengine/content/vectors/VectorImageDrivers.h"

namespace quib {

class TQuibBarcode;

class TQuibBarcodeDriver final : public TQuibVectorImageDriver_Metafile {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 12;

  // Loads the advanced-features library and opens a barcode handler.
  explicit TQuibBarcodeDriver(TQuibVisualObject& aVisualObject);
  ~TQuibBarcodeDriver() override;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  TQuibBarcode& Barcode() const;
  const std::u16string& Value() const { return FValue; }
  // In hundredths of a millimetre, as the library last reported them.
  std::int32_t NominalHeight() const { return FNominalHeight; }
  std::int32_t NominalWidth() const { return FNominalWidth; }

  // The value of a value source, or the text of an edit control; "070" for
  // another source. The barcode is then loaded, with no resource.
  void Load() override;
  // The symbol the last drawing made; nullptr before one.
  const TMetafile* Metafile() override { return FMetafile.get(); }
  TMetafile* Symbol() const { return FMetafile.get(); }
  // Replays the symbol into the client rectangle on a grid a hundred times
  // finer than the document unit, scaled back by the page's transform: the
  // replay places points on whole document units, which would shift bar
  // edges by up to half a unit and spoil the bars' width ratios.
  void DrawImage(TPdfCanvas& aCanvas) override;
  // What the replays passed over, each text once, sorted.
  const std::set<std::string>& SymbolWarnings() const { return FSymbolWarnings; }

  // Gives the library the barcode's font, background and settings with the
  // current value, and takes back the nominal size; "000" when it refuses
  // them, "083" for a font name or value beyond 8-bit text.
  void GetBarcodeInfo();
  // Has the library draw the symbol into the client rectangle. "000" for
  // an empty rectangle; "072", "008" or "070" for a value the library
  // refuses, which leaves no earlier symbol to be drawn.
  void MakeMetafile();

 protected:
  using TQuibVectorImageDriver_Metafile::LoadFromValue;
  // The value as text; "070" for a value other than a text or an integer.
  // Recorded.
  void LoadFromValue(const TQuibVariant& aValue);
  // A barcode keeps no graphic of a source and no resource.
  std::unique_ptr<TGraphic> NewGraphic() const override;
  std::unique_ptr<TQuibCustomImageResource> MakeResource(TQuibGraphicType aKind, std::unique_ptr<TGraphic> aGraphic,
                                                         TQuibMemoryStream aDataStream) override;

 private:
  // Sets the parameters with aValue (nullptr: the value the handler holds).
  bool SetParams(const char* aValue);

  std::unique_ptr<TMetafile> FMetafile;
  std::set<std::string> FSymbolWarnings;
  std::int32_t FNominalHeight = 0;
  std::int32_t FNominalWidth = 0;
  std::u16string FValue;
  QuibBarcode* hBarcodeHandler = nullptr;
};

}  // namespace quib
