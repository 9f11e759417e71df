#pragma once
// TQuibTableDriver, the base of the drivers a table reads its records
// through: the contract every data source fulfils (the current record, the
// fields, their kinds and values), the look-up of a field by number or
// name, the default format of each kind of field, and the default layout a
// table without bands gets (a detail band of one cell per field, measured
// on the first records, a body header of the field names, an empty body
// footer).

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docengine/core/objects/QuibGraphics.h"
#include "docengine/core/objects/VisualObjectDriver.h"
#include "docengine/core/values/QuibVariant.h"

namespace quib {

class TQuibTable;

class TQuibTableDriver : public TQuibVisualObjectDriver {
 public:
  // At most this many records are measured for the default widths.
  static constexpr std::int32_t MeasuredRecordCount = 100;

  explicit TQuibTableDriver(TQuibVisualObject& aTable);
  TQuibTable& Table() const;

  // Loads the first record: the table is stLoaded when there is one, else
  // stEmpty.
  void Load() override;

  // ---- The default layout ------------------------------------------------------
  virtual void BuildDetailBand();
  virtual void BuildBodyHeader();
  // An empty body footer, only for a table without one.
  virtual void BuildBodyFooter();
  // The widest formatted value of each field among the first records.
  virtual void ComputeDefaultFieldWidths();
  // "#,##0" for integers, "#,##0.00" for reals, the short date for dates,
  // "Yes;;No" for Booleans; empty for the others.
  virtual std::u16string DefaultFieldFormat(std::int32_t aFieldIndex);

  // ---- The records -------------------------------------------------------------
  // No current record.
  virtual bool Eof() = 0;
  virtual std::int32_t FieldCount() = 0;
  // The index as decimal text unless the source names its fields.
  virtual std::u16string FieldName(std::int32_t aIndex);
  virtual TValueKind FieldType(std::int32_t aIndex) = 0;
  // The field's value in the current record.
  virtual TQuibVariant GetFieldValue(std::int32_t aIndex) = 0;
  // The picture of a picture field of the current record; nullptr for none.
  virtual std::unique_ptr<TGraphic> GetFieldPicture(std::int32_t aIndex) = 0;
  // The table's record index: 0, or -1 when there is no record.
  virtual void FirstRecord();
  // The next record's index, unless at the end.
  virtual void NextRecord();

  // ---- Fields ------------------------------------------------------------------
  // A field number (an integer 0 to FieldCount - 1) or a field name (letter
  // case ignored, the first match wins); "074" with the ID otherwise.
  std::int32_t FindFieldIndex(const TQuibVariant& aFieldID);
  // The measured width of a field; 0 before the measure.
  std::int32_t DefaultFieldWidth(std::int32_t aIndex) const;

 protected:
  std::vector<std::int32_t>& DefaultFieldWidths() { return FDefaultFieldWidths; }

 private:
  std::vector<std::int32_t> FDefaultFieldWidths;
};

}  // namespace quib
