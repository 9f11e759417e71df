// The data-set table driver, field values of tabular sources as engine
// values, and the table's driver choice for object sources.

#include "docengine/content/tables/TableDataSetDriver.h"

#include <exception>
#include <limits>
#include <type_traits>

#include "docengine/content/tables/Table.h"
#include "docengine/content/tables/TablePictureData.h"
#include "docengine/content/tables/TableStringGridDriver.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/AnsiText.h"

namespace quib {

// Reads a table's records from a platform data set and converts its field values and field kinds
// to the engine's own. The data set's cursor and the table's record index move in step: First and
// Next act on the data set, then the base driver sets the index by asking Eof, which the data set
// answers. OpenSource comes first, because the state it stores decides whether CloseSource closes
// the data set. FindTableObjectDriver picks the driver class for an object source, and that
// class's ClassInfo creates the driver.
TQuibVariant FieldValueVariant(const platform::FieldValue& aValue) {
  return std::visit(
      [](const auto& value) -> TQuibVariant {
        using T = std::decay_t<decltype(value)>;
        if constexpr (std::is_same_v<T, std::int64_t>) {
          // Both limits are included: 2147483647 becomes an Integer, 2147483648 an Int64.
          if (value >= std::numeric_limits<std::int32_t>::min() && value <= std::numeric_limits<std::int32_t>::max()) {
            return TQuibVariant::Integer(static_cast<std::int32_t>(value));
          }
          return TQuibVariant::Int64(value);
        } else if constexpr (std::is_same_v<T, std::uint64_t>) {
          // Unsigned values are not narrowed, so even 5 stays a UInt64.
          return TQuibVariant::UInt64(value);
        } else if constexpr (std::is_same_v<T, double>) {
          return TQuibVariant::Double(value);
        } else if constexpr (std::is_same_v<T, std::u16string>) {
          return TQuibVariant::UString(value);
        } else if constexpr (std::is_same_v<T, bool>) {
          return TQuibVariant::Boolean(value);
        } else if constexpr (std::is_same_v<T, platform::FieldDate>) {
          return TQuibVariant::Date(value.Days);
        } else {
          // Catches each remaining alternative, bytes among them, so a new alternative of the
          // field value would turn into null here without a compile error.
          return TQuibVariant::Null();
        }
      },
      aValue);
}

TFieldType DataSetFieldType(platform::DataFieldType aKind) {
  switch (aKind) {
    case platform::DataFieldType::String: return TFieldType::ftWideString;
    case platform::DataFieldType::Integer: return TFieldType::ftInteger;
    case platform::DataFieldType::Float: return TFieldType::ftFloat;
    case platform::DataFieldType::Boolean: return TFieldType::ftBoolean;
    case platform::DataFieldType::DateTime: return TFieldType::ftDateTime;
    case platform::DataFieldType::Graphic: return TFieldType::ftGraphic;
    default: return TFieldType::ftUnknown;
  }
}

// ---- Data set ----------------------------------------------------------------------------

platform::DataSet& TQuibTableDriver_Dataset::DataSet() const {
  // The cast gives null both for no source object and for one of another class, so both raise
  // InvalidSource. RaiseQuibError must not return, since the source is dereferenced next.
  const auto* source = dynamic_cast<const TQuibDataSetSource*>(Table().SourceObject());
  if (source == nullptr) RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(Table().GetDescription()));
  return source->DataSet();
}

void TQuibTableDriver_Dataset::OpenSource() {
  platform::DataSet& dataSet = DataSet();
  // Must be read before Open, which would make the data set active whoever opened it.
  FAutoOpen = dataSet.Active();
  if (FAutoOpen) return;
  try {
    dataSet.Open();
  } catch (const std::exception& error) {
    RaiseQuibError(TQuibMessage::CannotOpenDataSource, error.what());
  }
}

void TQuibTableDriver_Dataset::CloseSource() {
  if (!FAutoOpen) DataSet().Close();
}

void TQuibTableDriver_Dataset::CountItems() { Table().SetItemCount(DataSet().RecordCount()); }

TValueKind TQuibTableDriver_Dataset::FieldType(std::int32_t aIndex) {
  return FieldTypeToValueKind(DataSetFieldType(DataSet().FieldType(aIndex)));
}

TQuibVariant TQuibTableDriver_Dataset::GetFieldValue(std::int32_t aIndex) {
  return FieldValueVariant(DataSet().Value(aIndex));
}

std::unique_ptr<TGraphic> TQuibTableDriver_Dataset::GetFieldPicture(std::int32_t aIndex) {
  // The local value keeps the bytes alive while the pointer into them is used.
  const platform::FieldValue value = DataSet().Value(aIndex);
  const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value);
  return bytes != nullptr ? LoadGraphicFromData(*bytes) : nullptr;
}

void TQuibTableDriver_Dataset::FirstRecord() {
  // With the order reversed, the base would test Eof at the old position. On an empty data set the
  // index ends at -1.
  DataSet().First();
  TQuibTableDriver::FirstRecord();
}

void TQuibTableDriver_Dataset::NextRecord() {
  // With three records the index runs 0, 1, 2; the third Next reaches the end and the index stays
  // 2.
  DataSet().Next();
  TQuibTableDriver::NextRecord();
}

const TQuibVisualObjectDriverClass TQuibTableDriver_Dataset::ClassInfo{
    "TQuibTableDriver_Dataset", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibTableDriver_Dataset>(aObject);
    }};

// ---- Driver choice -----------------------------------------------------------------------

bool FindTableObjectDriver(const TQuibSourceObject& aObject, const TQuibVariant& /*aSelection*/,
                           const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  // aDriverClass is written only on a match; when the result is false it keeps the caller's value.
  if (dynamic_cast<const TQuibDataSetSource*>(&aObject) != nullptr) {
    aDriverClass = &TQuibTableDriver_Dataset::ClassInfo;
    return true;
  }
  if (dynamic_cast<const TQuibStringGridSource*>(&aObject) != nullptr) {
    aDriverClass = &TQuibTableDriver_StringGrid::ClassInfo;
    return true;
  }
  return false;
}

}  // namespace quib
