#pragma once
// What the engine reads from the tabular sources a table can be given: a
// data set (a cursor over records of typed fields that is opened and
// closed), a string grid (rows and columns of texts, the first rows fixed),
// and a record set (a cursor that stands on its first record when made,
// its fields typed by the record-set type codes). The SQLite layer answers
// for databases, the Qt layer for the program's tables; the headless grid
// holds its texts itself.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace platform {

// A date and time as days since 30 December 1899, the fraction the time.
struct FieldDate {
  double Days = 0;
  bool operator==(const FieldDate&) const = default;
};

// A field's value: none (null), an integer, a real, a text, a Boolean, a
// date and time, bytes, or an unsigned integer beyond the signed 64-bit
// range (one within it is an integer).
using FieldValue = std::variant<std::monostate, std::int64_t, double, std::u16string, bool, FieldDate,
                                std::vector<std::uint8_t>, std::uint64_t>;

enum class DataFieldType : std::uint8_t { Unknown, String, Integer, Float, Boolean, DateTime, Graphic };

class DataSet {
 public:
  virtual ~DataSet() = default;
  virtual bool Active() const = 0;
  // Throws std::runtime_error with the reason when the records cannot be had.
  virtual void Open() = 0;
  virtual void Close() = 0;
  virtual void First() = 0;
  virtual void Next() = 0;
  // No current record (an empty or closed data set too).
  virtual bool Eof() const = 0;
  virtual std::int32_t RecordCount() const = 0;
  virtual std::int32_t FieldCount() const = 0;
  virtual std::u16string FieldName(std::int32_t aIndex) const = 0;
  virtual DataFieldType FieldType(std::int32_t aIndex) const = 0;
  // The current record's value; none for an index outside the fields or
  // without a record.
  virtual FieldValue Value(std::int32_t aIndex) const = 0;
};

class StringGrid {
 public:
  virtual ~StringGrid() = default;
  virtual std::int32_t ColCount() const = 0;
  // All rows, the fixed ones included.
  virtual std::int32_t RowCount() const = 0;
  virtual std::int32_t FixedRows() const = 0;
  // Empty outside the grid.
  virtual std::u16string Cell(std::int32_t aCol, std::int32_t aRow) const = 0;
};

// The record-set type codes of the fields a record set can hold.
enum class RecordFieldType : std::int32_t {
  adEmpty = 0,
  adInteger = 3,
  adDouble = 5,
  adDate = 7,
  adBoolean = 11,
  adBigInt = 20,
  adLongVarBinary = 205,
  adVarWChar = 202,
};

class RecordSet {
 public:
  virtual ~RecordSet() = default;
  // Before the first record; with Eof, the record set is empty.
  virtual bool Bof() const = 0;
  virtual bool Eof() const = 0;
  virtual void MoveFirst() = 0;
  virtual void MoveNext() = 0;
  virtual std::int32_t FieldCount() const = 0;
  virtual std::u16string FieldName(std::int32_t aIndex) const = 0;
  virtual RecordFieldType FieldType(std::int32_t aIndex) const = 0;
  // The current record's value; none outside the fields or the records.
  virtual FieldValue Value(std::int32_t aIndex) const = 0;
};

// A grid whose texts the program gives it, row by row.
class HeadlessStringGrid : public StringGrid {
 public:
  HeadlessStringGrid(std::vector<std::vector<std::u16string>> aRows, std::int32_t aFixedRows)
      : FRows(std::move(aRows)), FFixedRows(aFixedRows) {}
  std::int32_t ColCount() const override;
  std::int32_t RowCount() const override { return static_cast<std::int32_t>(FRows.size()); }
  std::int32_t FixedRows() const override { return FFixedRows; }
  std::u16string Cell(std::int32_t aCol, std::int32_t aRow) const override;

 private:
  std::vector<std::vector<std::u16string>> FRows;
  std::int32_t FFixedRows;
};

}  // namespace platform
