#pragma once
// The table drivers that read records from text files: the file driver base
// (fields whose kinds are inferred from the records, a first line taken as
// the header when it does not read as those kinds, values converted by
// kind), the list of the file's lines, and the two line formats: tab-
// separated values and comma-separated values with quotes. Also the
// table class's choice of driver for a file.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "docengine/content/tables/TableDriver.h"

namespace quib {

// A text that does not read as the kind of value asked for: "'x' is not a
// valid integer value" (floating point value, date and time).
class EConvertError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The values of a tab-separated line: split at tabs outside double quotes,
// trimmed, quotes kept. (A tab-separated record of fewer values than the
// fields is padded with empty values by its driver.)
std::vector<std::u16string> SplitTabRecord(std::u16string_view aLine);
// The values of a comma-separated line: commas inside double quotes belong
// to the value, a doubled quote there is one quote, a value's enclosing
// quotes are removed; no empty last value, and no padding to the fields.
// The line itself is left as it is.
std::vector<std::u16string> SplitCsvRecord(std::u16string_view aLine);

class TQuibTableDriver_File : public TQuibTableDriver {
 public:
  struct TFieldDef {
    std::u16string Name;
    TValueKind Kind = TValueKind::vkEmpty;
  };

  using TQuibTableDriver::TQuibTableDriver;

  std::int32_t FieldCount() override { return static_cast<std::int32_t>(FFieldDefs.size()); }
  std::u16string FieldName(std::int32_t aIndex) override;
  TValueKind FieldType(std::int32_t aIndex) override;
  // The current record's text read as the field's kind; EConvertError for
  // a text that does not read as it, EListError for an index outside the
  // fields. A value a short record lacks is null (shown empty).
  TQuibVariant GetFieldValue(std::int32_t aIndex) override;
  std::unique_ptr<TGraphic> GetFieldPicture(std::int32_t /*aIndex*/) override { return nullptr; }
  void FirstRecord() override;
  void NextRecord() override;
  // The base's, then the header line's values over the columns.
  void BuildBodyHeader() override;

  const std::vector<TFieldDef>& FieldDefs() const { return FFieldDefs; }
  // The first line's values when it is the header; else empty.
  const std::vector<std::u16string>& Header() const { return FHeader; }
  const std::vector<std::u16string>& RecordValues() const { return FRecordValues; }

 protected:
  // Infers the fields' kinds from the records after the first, then takes
  // the first as the header when a value of it does not read as its field.
  virtual void DetectFieldTypes();
  // Whether a record of fewer values than the fields is padded with empty
  // values (the tab-separated kind) rather than left short.
  virtual bool PadsShortRecords() const { return false; }
  // Reads the current record's values.
  virtual void SplitRecord() = 0;
  void SetRecordValues(std::vector<std::u16string> aValues) { FRecordValues = std::move(aValues); }
  // For a source whose fields are known without inference.
  void SetFieldDefs(std::vector<TFieldDef> aFieldDefs) { FFieldDefs = std::move(aFieldDefs); }

 private:
  std::vector<TFieldDef> FFieldDefs;
  std::vector<std::u16string> FHeader;
  std::vector<std::u16string> FRecordValues;
};

// A text file read whole, one record a line.
class TQuibTableDriver_List : public TQuibTableDriver_File {
 public:
  using TQuibTableDriver_File::TQuibTableDriver_File;
  // Reads the file the table's source names ("012" with its name when it
  // cannot be read) and infers its fields.
  void OpenSource() override;
  void CountItems() override;
  bool Eof() override;
  const std::vector<std::u16string>& Data() const { return FData; }

 protected:
  void DetectFieldTypes() override;
  // The line of the current record.
  std::u16string_view CurrentLine() const;

 private:
  std::vector<std::u16string> FData;
};

class TQuibTableDriver_TXT : public TQuibTableDriver_List {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 16;
  using TQuibTableDriver_List::TQuibTableDriver_List;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

 protected:
  // A line of fewer values than the fields found so far gets empty values
  // up to their count, which the kinds are then inferred with too.
  void SplitRecord() override;
  bool PadsShortRecords() const override { return true; }
};

class TQuibTableDriver_CSV final : public TQuibTableDriver_TXT {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 15;
  using TQuibTableDriver_TXT::TQuibTableDriver_TXT;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

 protected:
  // Not padded: a value a record lacks says nothing of its field's kind.
  void SplitRecord() override;
  bool PadsShortRecords() const override { return false; }
};

// The table class's driver for a file: ".csv" comma-separated, ".xls" a
// spreadsheet, any other tab-separated unless Probing (a text takes those
// first).
bool FindTableFileDriver(std::u16string_view aFileName, const TQuibVariant& aSelection,
                         const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);

}  // namespace quib
