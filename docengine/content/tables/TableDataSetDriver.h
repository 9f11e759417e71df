#pragma once
// The table driver over a data set (a platform data set: a database query,
// or the program's own table through the Qt layer), the object source that
// offers one to a table, and the table class's choice of driver for an
// object source (a data set or a string grid). Also how the values of
// tabular sources become engine values.

#include <cstdint>
#include <memory>
#include <string>

#include "docengine/content/tables/TableDriver.h"
#include "docengine/core/objects/SourceObject.h"
#include "platform/office/DataSources.h"

namespace quib {

// A data set offered as a table's object source. It refers to the data
// set, which outlives it.
class TQuibDataSetSource : public TQuibSourceObject {
 public:
  explicit TQuibDataSetSource(platform::DataSet& aDataSet) : FDataSet(aDataSet) {}
  platform::DataSet& DataSet() const { return FDataSet; }

 private:
  platform::DataSet& FDataSet;
};

// A field value as an engine value: none is null, an integer that fits 32
// bits an integer (else a 64-bit one, signed or unsigned), a date a date;
// bytes are no value (a picture field's picture comes through
// GetFieldPicture).
TQuibVariant FieldValueVariant(const platform::FieldValue& aValue);

// The field type a data set's kind of field stands for.
TFieldType DataSetFieldType(platform::DataFieldType aKind);

class TQuibTableDriver_Dataset final : public TQuibTableDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 13;
  using TQuibTableDriver::TQuibTableDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  // Closes the data set unless it was open before the table opened it.
  void CloseSource() override;
  // Opens a closed data set ("059" with the reason when it cannot).
  void OpenSource() override;
  void CountItems() override;
  bool Eof() override { return DataSet().Eof(); }
  std::int32_t FieldCount() override { return DataSet().FieldCount(); }
  std::u16string FieldName(std::int32_t aIndex) override { return DataSet().FieldName(aIndex); }
  TValueKind FieldType(std::int32_t aIndex) override;
  TQuibVariant GetFieldValue(std::int32_t aIndex) override;
  // The JPEG or BMP picture in the field's bytes.
  std::unique_ptr<TGraphic> GetFieldPicture(std::int32_t aIndex) override;
  // The data set moves first, so the record index only grows while
  // records remain.
  void FirstRecord() override;
  void NextRecord() override;

  // The data set was open before the table opened it.
  bool AutoOpen() const { return FAutoOpen; }

 private:
  platform::DataSet& DataSet() const;

  bool FAutoOpen = false;
};

// The table class's driver for an object source: a data set or a string
// grid.
bool FindTableObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& aSelection,
                           const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);

}  // namespace quib
