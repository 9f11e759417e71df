#pragma once
// The table driver over a string grid: every column a text field, the rows
// below the fixed ones the records, and the fixed rows the body header,
// one band per fixed row chained below the first.

#include <cstdint>
#include <memory>
#include <string>

#include "docengine/content/tables/TableDriver.h"
#include "docengine/core/objects/SourceObject.h"
#include "platform/office/DataSources.h"

namespace quib {

// A string grid offered as a table's object source. It refers to the grid,
// which outlives it.
class TQuibStringGridSource : public TQuibSourceObject {
 public:
  explicit TQuibStringGridSource(const platform::StringGrid& aGrid) : FGrid(aGrid) {}
  const platform::StringGrid& Grid() const { return FGrid; }

 private:
  const platform::StringGrid& FGrid;
};

class TQuibTableDriver_StringGrid final : public TQuibTableDriver {
 public:
  static const TQuibVisualObjectDriverClass ClassInfo;
  static constexpr std::uint8_t RegistryIndex = 14;
  using TQuibTableDriver::TQuibTableDriver;
  const TQuibVisualObjectDriverClass& Class() const override { return ClassInfo; }

  // All rows, the fixed ones included.
  void CountItems() override;
  // The base's, then fixed row 0 over the columns and each further fixed
  // row in a band of its own, chained as the next band of the one above.
  void BuildBodyHeader() override;
  bool Eof() override;
  std::int32_t FieldCount() override { return Grid().ColCount(); }
  TValueKind FieldType(std::int32_t /*aIndex*/) override { return TValueKind::vkString; }
  TQuibVariant GetFieldValue(std::int32_t aIndex) override;
  std::unique_ptr<TGraphic> GetFieldPicture(std::int32_t /*aIndex*/) override { return nullptr; }

 private:
  const platform::StringGrid& Grid() const;
  // Fixed rows beyond the grid's rows count as none.
  std::int32_t FixedRows() const;
};

}  // namespace quib
