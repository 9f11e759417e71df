#pragma once
// The table driver over a record set (a platform record set, such as a
// database query's): the record set offered as an object value, its fields
// typed by their record-set type codes, and each record's values, pictures
// included, read as the record set moves.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "docengine/content/tables/TableDriver.h"
#include "docengine/core/values/QuibVariant.h"
#include "platform/office/DataSources.h"

namespace quib {

// A record set as the object a value refers to; the value owns it.
class TQuibRecordSetObject : public TQuibDispatch {
 public:
  explicit TQuibRecordSetObject(std::unique_ptr<platform::RecordSet> aRecordSet)
      : FRecordSet(std::move(aRecordSet)) {}
  platform::RecordSet& RecordSet() const { return *FRecordSet; }

 private:
  std::unique_ptr<platform::RecordSet> FRecordSet;
};

// The value a table takes a record set as.
TQuibVariant RecordSetValue(std::unique_ptr<platform::RecordSet> aRecordSet);

// The kind of the values of a field of a record-set type code: integers,
// reals, dates, texts, Booleans and binary fields (pictures); vkUnknown for
// any other code.
TValueKind RecordFieldKind(std::int32_t aTypeCode);

class TQuibTableDriver_ADO final : public TQuibTableDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 18;
  using TQuibTableDriver::TQuibTableDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  // Forgets the values read.
  void CloseSource() override;
  // Room for one value per field.
  void OpenSource() override;
  bool Eof() override;
  // "085" with the reason when the record set cannot tell.
  std::int32_t FieldCount() override;
  std::u16string FieldName(std::int32_t aIndex) override;
  TValueKind FieldType(std::int32_t aIndex) override;
  // The value read for the current record; unassigned outside the fields.
  TQuibVariant GetFieldValue(std::int32_t aIndex) override;
  // A copy of the picture read for the current record.
  std::unique_ptr<TGraphic> GetFieldPicture(std::int32_t aIndex) override;
  // An empty record set (before its first record and at its end) is not
  // moved.
  void FirstRecord() override;
  void NextRecord() override;

 private:
  platform::RecordSet& RecordSet() const;
  // The current record's values, and the pictures of its picture fields.
  void ReadRecordValues();

  std::vector<TQuibVariant> FRecordValues;
  std::vector<std::unique_ptr<TGraphic>> FRecordPictures;
};

// The table class's driver for a value: a record set.
bool FindTableValueDriver(const TQuibVariant& aValue, const TQuibVariant& aSelection,
                          const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing);

}  // namespace quib
