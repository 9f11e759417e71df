#pragma once
// The program's tables as tabular sources: any Qt item model (the model of
// a table widget or view) read as a data set, its columns the fields and
// its header the field names, or as a string grid whose fixed row is the
// header.

#include <QPointer>
#include <QAbstractItemModel>
#include <cstdint>
#include <string>

#include "platform/office/DataSources.h"

namespace platform {

// A Qt value as a field value: integers of every width, reals, Booleans, texts, dates
// (days since 30 December 1899), pictures as the bytes of a BMP file, byte
// arrays as bytes; none for a null value.
FieldValue QtFieldValue(const QVariant& aValue);

// The model's rows as records; closed until opened. A field's kind is
// that of its value in the first row (text without rows). Once the model
// is gone the data set has neither fields nor records.
class QtModelDataSet : public DataSet {
 public:
  explicit QtModelDataSet(const QAbstractItemModel& aModel) : FModel(&aModel) {}
  bool Active() const override { return FActive; }
  void Open() override;
  void Close() override { FActive = false; }
  void First() override { FRow = 0; }
  void Next() override;
  bool Eof() const override;
  std::int32_t RecordCount() const override;
  std::int32_t FieldCount() const override;
  std::u16string FieldName(std::int32_t aIndex) const override;
  DataFieldType FieldType(std::int32_t aIndex) const override;
  FieldValue Value(std::int32_t aIndex) const override;

 private:
  QPointer<const QAbstractItemModel> FModel;
  bool FActive = false;
  std::int32_t FRow = 0;
};

// The model's texts as a grid; with a header row, the horizontal header's
// labels are its one fixed row above the model's rows.
class QtModelStringGrid : public StringGrid {
 public:
  QtModelStringGrid(const QAbstractItemModel& aModel, bool WithHeaderRow)
      : FModel(&aModel), FHeaderRow(WithHeaderRow) {}
  std::int32_t ColCount() const override;
  std::int32_t RowCount() const override;
  std::int32_t FixedRows() const override { return FHeaderRow ? 1 : 0; }
  std::u16string Cell(std::int32_t aCol, std::int32_t aRow) const override;

 private:
  QPointer<const QAbstractItemModel> FModel;
  bool FHeaderRow;
};

}  // namespace platform
