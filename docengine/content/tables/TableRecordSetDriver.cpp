// The record-set table driver: the type codes of its fields, the values
// and pictures of the current record, and the driver choice for values.

#include "docengine/content/tables/TableRecordSetDriver.h"

#include <algorithm>
#include <array>
#include <exception>

#include "docengine/content/tables/Table.h"
#include "docengine/content/tables/TableDataSetDriver.h"
#include "docengine/content/tables/TablePictureData.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib {
namespace {

// The record-set type codes and the kinds of their values.
struct TRecordTypeKind {
  std::int32_t Code;
  TValueKind Kind;
};
// The entries stand grouped by kind and not in the order of their codes, so a lookup has to scan
// them. Each code appears once, so the order of the entries does not affect the result.
constexpr std::array RecordTypeKinds{
    TRecordTypeKind{2, TValueKind::vkInteger},    TRecordTypeKind{3, TValueKind::vkInteger},
    TRecordTypeKind{16, TValueKind::vkInteger},   TRecordTypeKind{17, TValueKind::vkInteger},
    TRecordTypeKind{18, TValueKind::vkInteger},   TRecordTypeKind{19, TValueKind::vkInteger},
    TRecordTypeKind{20, TValueKind::vkInteger},   TRecordTypeKind{21, TValueKind::vkInteger},
    TRecordTypeKind{4, TValueKind::vkFloat},      TRecordTypeKind{5, TValueKind::vkFloat},
    TRecordTypeKind{6, TValueKind::vkFloat},      TRecordTypeKind{14, TValueKind::vkFloat},
    TRecordTypeKind{131, TValueKind::vkFloat},    TRecordTypeKind{139, TValueKind::vkFloat},
    TRecordTypeKind{7, TValueKind::vkDateTime},   TRecordTypeKind{133, TValueKind::vkDateTime},
    TRecordTypeKind{134, TValueKind::vkDateTime}, TRecordTypeKind{135, TValueKind::vkDateTime},
    TRecordTypeKind{8, TValueKind::vkString},     TRecordTypeKind{129, TValueKind::vkString},
    TRecordTypeKind{130, TValueKind::vkString},   TRecordTypeKind{200, TValueKind::vkString},
    TRecordTypeKind{201, TValueKind::vkString},   TRecordTypeKind{202, TValueKind::vkString},
    TRecordTypeKind{203, TValueKind::vkString},   TRecordTypeKind{11, TValueKind::vkBoolean},
    TRecordTypeKind{128, TValueKind::vkGraphic},  TRecordTypeKind{204, TValueKind::vkGraphic},
    TRecordTypeKind{205, TValueKind::vkGraphic},
};

// Runs aAsk; any failure of the record set is "085" with its reason.
template <class F>
auto AskRecordSet(F aAsk) -> decltype(aAsk()) {
  try {
    return aAsk();
  } catch (const EQuibError&) {
    // An EQuibError raised inside aAsk, such as the invalid source error of RecordSet(), passes on
    // with its own message and is not wrapped again as a database error.
    throw;
  } catch (const std::exception& error) {
    RaiseQuibError(TQuibMessage::DatabaseError, error.what());
  }
}

}  // namespace

// Ownership moves from the caller's pointer into the shared object, so the caller's pointer is
// null afterwards.
TQuibVariant RecordSetValue(std::unique_ptr<platform::RecordSet> aRecordSet) {
  return TQuibVariant::Dispatch(std::make_shared<TQuibRecordSetObject>(std::move(aRecordSet)));
}

TValueKind RecordFieldKind(std::int32_t aTypeCode) {
  // Code 135 gives vkDateTime, while 12 has no entry and gives vkUnknown.
  const auto* found = std::find_if(RecordTypeKinds.begin(), RecordTypeKinds.end(),
                                   [aTypeCode](const TRecordTypeKind& entry) { return entry.Code == aTypeCode; });
  return found != RecordTypeKinds.end() ? found->Kind : TValueKind::vkUnknown;
}

platform::RecordSet& TQuibTableDriver_ADO::RecordSet() const {
  const TQuibVariant& source = Table().Source();
  // The kind is checked before the object is asked for. A source of another kind and an object
  // that holds no record set both end as null, and so in the same error with the table's
  // description.
  const auto* object = VariantKind(source) == TValueKind::vkObject
                           ? dynamic_cast<const TQuibRecordSetObject*>(source.DispatchValue().get())
                           : nullptr;
  if (object == nullptr) RaiseQuibError(TQuibMessage::InvalidSource, UnicodeToUtf8(Table().GetDescription()));
  return object->RecordSet();
}

void TQuibTableDriver_ADO::OpenSource() {
  TQuibTableDriver::OpenSource();
  // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
  const auto count = static_cast<std::size_t>(std::max(0, FieldCount()));
  FRecordValues.assign(count, TQuibVariant());
  // Clearing first destroys the old pictures, so the resize fills every slot with null. Both
  // vectors get the same length, which ReadRecordValues relies on when it uses one index for both.
  FRecordPictures.clear();
  FRecordPictures.resize(count);
}

void TQuibTableDriver_ADO::CloseSource() {
  TQuibTableDriver::CloseSource();
  FRecordValues.clear();
  FRecordPictures.clear();
}

bool TQuibTableDriver_ADO::Eof() {
  return AskRecordSet([this] { return RecordSet().Eof(); });
}

std::int32_t TQuibTableDriver_ADO::FieldCount() {
  return AskRecordSet([this] { return RecordSet().FieldCount(); });
}

std::u16string TQuibTableDriver_ADO::FieldName(std::int32_t aIndex) {
  return AskRecordSet([this, aIndex] { return RecordSet().FieldName(aIndex); });
}

TValueKind TQuibTableDriver_ADO::FieldType(std::int32_t aIndex) {
  // Only the question to the record set runs under AskRecordSet; a code without a kind is no error
  // but vkUnknown.
  return RecordFieldKind(AskRecordSet([this, aIndex] { return static_cast<std::int32_t>(RecordSet().FieldType(aIndex)); }));
}

TQuibVariant TQuibTableDriver_ADO::GetFieldValue(std::int32_t aIndex) {
  // Unassigned marks an index outside the fields; a picture field inside them gives Null instead.
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= FRecordValues.size()) return {};
  return FRecordValues[static_cast<std::size_t>(aIndex)];
}

std::unique_ptr<TGraphic> TQuibTableDriver_ADO::GetFieldPicture(std::int32_t aIndex) {
  if (aIndex < 0 || static_cast<std::size_t>(aIndex) >= FRecordPictures.size()) return nullptr;
  const std::unique_ptr<TGraphic>& picture = FRecordPictures[static_cast<std::size_t>(aIndex)];
  // The caller owns the clone. The driver keeps its own picture, so the same field can be asked
  // for again until the next record is read.
  return picture != nullptr ? picture->Clone() : nullptr;
}

void TQuibTableDriver_ADO::FirstRecord() {
  platform::RecordSet& recordSet = RecordSet();
  const bool empty = AskRecordSet([&recordSet] { return recordSet.Bof() && recordSet.Eof(); });
  if (!empty) AskRecordSet([&recordSet] { recordSet.MoveFirst(); });
  TQuibTableDriver::FirstRecord();
  // Eof is asked again after the move, since an empty record set has no current record to read.
  if (!Eof()) ReadRecordValues();
}

void TQuibTableDriver_ADO::NextRecord() {
  TQuibTableDriver::NextRecord();
  platform::RecordSet& recordSet = RecordSet();
  // A record set already at its end is not moved further, although the base's step has been done
  // by then.
  if (AskRecordSet([&recordSet] { return recordSet.Eof(); })) return;
  // From the last record this move reaches the end. Nothing is read then, and the stored values
  // remain those of that last record.
  AskRecordSet([&recordSet] { recordSet.MoveNext(); });
  if (!Eof()) ReadRecordValues();
}

void TQuibTableDriver_ADO::ReadRecordValues() {
  platform::RecordSet& recordSet = RecordSet();
  // The bound is the room made in OpenSource, so after CloseSource the loop reads nothing.
  for (std::size_t i = 0; i < FRecordValues.size(); ++i) {
    const auto field = static_cast<std::int32_t>(i);
    const platform::FieldValue value = AskRecordSet([&recordSet, field] { return recordSet.Value(field); });
    // The previous record's picture goes first, or it would remain when this record has no
    // readable one.
    FRecordPictures[i].reset();
    if (FieldType(field) == TValueKind::vkGraphic) {
      // A picture that cannot be read leaves the field without one.
      const auto* bytes = std::get_if<std::vector<std::uint8_t>>(&value);
      if (bytes != nullptr) FRecordPictures[i] = LoadGraphicFromData(*bytes);
      // The value of a picture field is Null even when a picture was loaded; the picture is had
      // only through GetFieldPicture.
      FRecordValues[i] = TQuibVariant::Null();
    } else {
      // Fields of an unknown kind come here too, so their values are still converted and kept.
      FRecordValues[i] = FieldValueVariant(value);
    }
  }
}

const TQuibVisualObjectDriverClass TQuibTableDriver_ADO::ClassInfo{
    "TQuibTableDriver_ADO", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibTableDriver_ADO>(aObject);
    }};

bool FindTableValueDriver(const TQuibVariant& aValue, const TQuibVariant& /*aSelection*/,
                          const TQuibVisualObjectDriverClass*& aDriverClass, bool /*Probing*/) {
  // aDriverClass is set only on a match; on false it keeps what the caller had in it.
  if (VariantKind(aValue) != TValueKind::vkObject) return false;
  if (dynamic_cast<const TQuibRecordSetObject*>(aValue.DispatchValue().get()) == nullptr) return false;
  aDriverClass = &TQuibTableDriver_ADO::ClassInfo;
  return true;
}

}  // namespace quib
