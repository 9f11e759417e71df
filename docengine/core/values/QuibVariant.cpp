/*
 * Builds tagged values and reads them back under strict type rules, and maps variant and field
 * types to the engine's value kinds. The factories pair a type tag with one of a few storage
 * forms, so several tags share the same form. The accessors go through Held, which raises an error
 * when the storage form differs, and they convert only where unsigned integers or currency need
 * it.
 */
#include "docengine/core/values/QuibVariant.h"

#include <cmath>
#include <limits>

#include "docengine/core/errors/QuibError.h"

namespace quib {
namespace {

// Currency is stored as a whole number of ten-thousandths.
constexpr double CurrencyScale = 10000;

// Checks the storage form, not the tag. The reference points into the variant, so it holds only
// while that variant lives and keeps its value; `accessor` names the caller in the error.
template <typename T, typename Storage>
const T& Held(const Storage& value, const char* accessor) {
  const T* held = std::get_if<T>(&value);
  if (!held) RaiseQuibError(TQuibMessage::InternalError, accessor);
  return *held;
}

}  // namespace

TValueKind VarTypeToValueKind(TVarType varType) {
  // The tag is compared whole, including the by-reference flag, so a by-reference type needs its
  // own case; one that is not listed ends as vkUnknown.
  switch (varType) {
    case varEmpty:
    case varNull:
    case varError:
      return TValueKind::vkEmpty;
    case varSmallint:
    case varInteger:
    case varByte:
    case varWord:
    case varLongWord:
    case varInt64:
    case varUInt64:
    case varByRef | varVariant:
      return TValueKind::vkInteger;
    case varSingle:
    case varDouble:
    case varCurrency:
    case varByRef | varDouble:
      return TValueKind::vkFloat;
    case varDate:
      return TValueKind::vkDateTime;
    case varOleStr:
    case varStrArg:
    case varString:
    case varUString:
    case varByRef | varOleStr:
      return TValueKind::vkString;
    case varDispatch:
      return TValueKind::vkObject;
    case varBoolean:
      return TValueKind::vkBoolean;
    default:
      return TValueKind::vkUnknown;
  }
}

TValueKind FieldTypeToValueKind(TFieldType fieldType) {
  switch (fieldType) {
    case TFieldType::ftString:
    case TFieldType::ftMemo:
    case TFieldType::ftFmtMemo:
    case TFieldType::ftFixedChar:
    case TFieldType::ftWideString:
      return TValueKind::vkString;
    case TFieldType::ftSmallint:
    case TFieldType::ftInteger:
    case TFieldType::ftWord:
    case TFieldType::ftLargeint:
      return TValueKind::vkInteger;
    case TFieldType::ftBoolean:
      return TValueKind::vkBoolean;
    case TFieldType::ftFloat:
    case TFieldType::ftCurrency:
    case TFieldType::ftBCD:
      return TValueKind::vkFloat;
    case TFieldType::ftDate:
    case TFieldType::ftTime:
    case TFieldType::ftDateTime:
      return TValueKind::vkDateTime;
    case TFieldType::ftGraphic:
    case TFieldType::ftTypedBinary:
      return TValueKind::vkGraphic;
    default:
      return TValueKind::vkUnknown;
  }
}

TQuibVariant TQuibVariant::Null() { return {varNull, std::monostate{}}; }
// Signed integers, the smaller unsigned ones, booleans and error codes are all widened to 64
// signed bits, so IntegerValue reads any of them.
TQuibVariant TQuibVariant::Error(std::int32_t code) { return {varError, std::int64_t{code}}; }
TQuibVariant TQuibVariant::Boolean(bool value) { return {varBoolean, std::int64_t{value ? 1 : 0}}; }
TQuibVariant TQuibVariant::ShortInt(std::int8_t value) { return {varShortInt, std::int64_t{value}}; }
TQuibVariant TQuibVariant::Byte(std::uint8_t value) { return {varByte, std::int64_t{value}}; }
TQuibVariant TQuibVariant::Smallint(std::int16_t value) { return {varSmallint, std::int64_t{value}}; }
TQuibVariant TQuibVariant::Word(std::uint16_t value) { return {varWord, std::int64_t{value}}; }
TQuibVariant TQuibVariant::Integer(std::int32_t value) { return {varInteger, std::int64_t{value}}; }
TQuibVariant TQuibVariant::LongWord(std::uint32_t value) { return {varLongWord, std::int64_t{value}}; }
TQuibVariant TQuibVariant::Int64(std::int64_t value) { return {varInt64, value}; }
// Keeps an unsigned form of its own, as values above 2^63 - 1 do not fit the signed one.
TQuibVariant TQuibVariant::UInt64(std::uint64_t value) { return {varUInt64, value}; }
// Widening a float to a double is exact, so Single and Double can share one form and one accessor.
TQuibVariant TQuibVariant::Single(float value) { return {varSingle, double{value}}; }
TQuibVariant TQuibVariant::Double(double value) { return {varDouble, value}; }
TQuibVariant TQuibVariant::Date(TDateTime value) { return {varDate, value}; }
TQuibVariant TQuibVariant::OleStr(std::u16string value) { return {varOleStr, std::move(value)}; }
TQuibVariant TQuibVariant::UString(std::u16string value) { return {varUString, std::move(value)}; }
TQuibVariant TQuibVariant::AnsiString(std::string value) { return {varString, std::move(value)}; }
TQuibVariant TQuibVariant::Dispatch(std::shared_ptr<TQuibDispatch> object) { return {varDispatch, std::move(object)}; }

// Rounds to the nearest ten-thousandth: 12.34567 becomes 123457, which FloatValue returns as
// 12.3457.
TQuibVariant TQuibVariant::Currency(double value) {
  const double scaled = std::nearbyint(value * CurrencyScale);
  // 2^63 is exact in a double; the range check must not round into it.
  constexpr double Limit = 9223372036854775808.0;
  // Written as a negated range test so that NaN, which fails both comparisons, is refused too. The
  // upper bound is exclusive because 2^63 itself does not fit.
  if (!(scaled >= -Limit && scaled < Limit)) {
    RaiseQuibError(TQuibMessage::InvalidPropertyValue, "Currency");
  }
  return {varCurrency, static_cast<std::int64_t>(scaled)};
}

// Copies the target's storage under a flagged tag, so the accessors work on it as on the target,
// and a later assignment to the target does not show here.
TQuibVariant TQuibVariant::ByRef(const TQuibVariant& target) {
  return {static_cast<TVarType>(target.BaseType() | varByRef), target.FValue};
}

// Wraps a copy of the whole variant, tag included, in shared storage; Referenced reads it back.
TQuibVariant TQuibVariant::ByRefVariant(const TQuibVariant& target) {
  return {varByRef | varVariant, std::make_shared<const TQuibVariant>(target)};
}

std::int64_t TQuibVariant::IntegerValue() const {
  // An unsigned value is accepted as long as it fits the signed range; a larger one raises an
  // error instead of turning negative. For currency the result is the stored count: 12.3457 reads
  // as 123457.
  if (const auto* unsignedValue = std::get_if<std::uint64_t>(&FValue)) {
    if (*unsignedValue > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) {
      RaiseQuibError(TQuibMessage::InternalError, "TQuibVariant.IntegerValue");
    }
    return static_cast<std::int64_t>(*unsignedValue);
  }
  return Held<std::int64_t>(FValue, "TQuibVariant.IntegerValue");
}

// Accepts the unsigned form alone; even a positive signed integer raises an error.
std::uint64_t TQuibVariant::UInt64Value() const { return Held<std::uint64_t>(FValue, "TQuibVariant.UInt64Value"); }

double TQuibVariant::FloatValue() const {
  // Currency must be told apart by its tag, since its storage looks like any signed integer.
  if (BaseType() == varCurrency) {
    return static_cast<double>(Held<std::int64_t>(FValue, "TQuibVariant.FloatValue")) / CurrencyScale;
  }
  // Dates and singles are held as doubles and pass; integers are not converted and raise an error.
  return Held<double>(FValue, "TQuibVariant.FloatValue");
}

// Reads UTF-16 text only. Text made by AnsiString has another form and needs AnsiTextValue;
// neither accessor converts.
const std::u16string& TQuibVariant::TextValue() const { return Held<std::u16string>(FValue, "TQuibVariant.TextValue"); }

const std::string& TQuibVariant::AnsiTextValue() const {
  return Held<std::string>(FValue, "TQuibVariant.AnsiTextValue");
}

const std::shared_ptr<TQuibDispatch>& TQuibVariant::DispatchValue() const {
  return Held<std::shared_ptr<TQuibDispatch>>(FValue, "TQuibVariant.DispatchValue");
}

// Works on values made by ByRefVariant. The result refers to the shared copy, so it must not
// outlive the last variant holding it.
const TQuibVariant& TQuibVariant::Referenced() const {
  return *Held<std::shared_ptr<const TQuibVariant>>(FValue, "TQuibVariant.Referenced");
}

}  // namespace quib
