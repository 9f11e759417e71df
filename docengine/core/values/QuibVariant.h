#pragma once
// The engine's variant: one value of one of the platform's variant types,
// identified by the platform's type codes, and the kinds (TValueKind) the
// engine sorts values into. The kind is also the byte with which recorded
// documents store a value, so its numbers never change.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "docengine/core/values/DateTime.h"

namespace quib {

enum class TValueKind : std::uint8_t {
  vkString = 0,
  vkInteger = 1,
  vkFloat = 2,
  vkDateTime = 3,
  vkBoolean = 4,
  vkGraphic = 5,
  vkObject = 6,
  vkEmpty = 7,
  vkUnknown = 8,
};

// Variant type codes, as automation interfaces and recorded documents use them.
using TVarType = std::uint16_t;
inline constexpr TVarType varEmpty = 0x0000;
inline constexpr TVarType varNull = 0x0001;
inline constexpr TVarType varSmallint = 0x0002;
inline constexpr TVarType varInteger = 0x0003;
inline constexpr TVarType varSingle = 0x0004;
inline constexpr TVarType varDouble = 0x0005;
inline constexpr TVarType varCurrency = 0x0006;
inline constexpr TVarType varDate = 0x0007;
inline constexpr TVarType varOleStr = 0x0008;
inline constexpr TVarType varDispatch = 0x0009;
inline constexpr TVarType varError = 0x000A;
inline constexpr TVarType varBoolean = 0x000B;
inline constexpr TVarType varVariant = 0x000C;
inline constexpr TVarType varUnknown = 0x000D;
inline constexpr TVarType varShortInt = 0x0010;
inline constexpr TVarType varByte = 0x0011;
inline constexpr TVarType varWord = 0x0012;
inline constexpr TVarType varLongWord = 0x0013;
inline constexpr TVarType varInt64 = 0x0014;
inline constexpr TVarType varUInt64 = 0x0015;
inline constexpr TVarType varStrArg = 0x0048;
inline constexpr TVarType varString = 0x0100;   // 8-bit text in the Ansi code page
inline constexpr TVarType varUString = 0x0102;  // UTF-16 text
inline constexpr TVarType varArray = 0x2000;
inline constexpr TVarType varByRef = 0x4000;

// Field types of tabular data sources.
enum class TFieldType : std::uint8_t {
  ftUnknown, ftString, ftSmallint, ftInteger, ftWord, ftBoolean, ftFloat, ftCurrency, ftBCD, ftDate,
  ftTime, ftDateTime, ftBytes, ftVarBytes, ftAutoInc, ftBlob, ftMemo, ftGraphic, ftFmtMemo, ftParadoxOle,
  ftDBaseOle, ftTypedBinary, ftCursor, ftFixedChar, ftWideString, ftLargeint, ftADT, ftArray, ftReference,
  ftDataSet, ftOraBlob, ftOraClob, ftVariant, ftInterface, ftIDispatch, ftGuid, ftTimeStamp, ftFMTBcd,
};

TValueKind VarTypeToValueKind(TVarType varType);
TValueKind FieldTypeToValueKind(TFieldType fieldType);

// What an object-kind variant refers to: an automation object or another
// engine object offered as a value source.
class TQuibDispatch {
 public:
  virtual ~TQuibDispatch() = default;
};

class TQuibVariant {
 public:
  // An empty variant.
  TQuibVariant() = default;

  static TQuibVariant Null();
  static TQuibVariant Error(std::int32_t code = 0);
  static TQuibVariant Boolean(bool value);
  static TQuibVariant ShortInt(std::int8_t value);
  static TQuibVariant Byte(std::uint8_t value);
  static TQuibVariant Smallint(std::int16_t value);
  static TQuibVariant Word(std::uint16_t value);
  static TQuibVariant Integer(std::int32_t value);
  static TQuibVariant LongWord(std::uint32_t value);
  static TQuibVariant Int64(std::int64_t value);
  static TQuibVariant UInt64(std::uint64_t value);
  static TQuibVariant Single(float value);
  static TQuibVariant Double(double value);
  // Fixed point with four decimals, as currency amounts are held.
  static TQuibVariant Currency(double value);
  static TQuibVariant Date(TDateTime value);
  static TQuibVariant OleStr(std::u16string value);
  static TQuibVariant UString(std::u16string value);
  static TQuibVariant AnsiString(std::string value);
  static TQuibVariant Dispatch(std::shared_ptr<TQuibDispatch> object);
  // A reference to a value (a double, a text, ...): the value is held with
  // the by-reference flag on its type.
  static TQuibVariant ByRef(const TQuibVariant& target);
  // A reference to a whole variant (type varByRef | varVariant).
  static TQuibVariant ByRefVariant(const TQuibVariant& target);

  TVarType VarType() const { return FVarType; }
  // The type without the by-reference flag.
  TVarType BaseType() const { return FVarType & ~varByRef; }

  // The stored value, for the matching types: integers of every width,
  // Booleans, error codes; reals, dates and currency; texts; the object;
  // the referenced variant of varByRef | varVariant. An unsigned 64-bit
  // value beyond the signed range has UInt64Value only.
  std::int64_t IntegerValue() const;
  std::uint64_t UInt64Value() const;
  double FloatValue() const;
  const std::u16string& TextValue() const;
  const std::string& AnsiTextValue() const;
  const std::shared_ptr<TQuibDispatch>& DispatchValue() const;
  const TQuibVariant& Referenced() const;

 private:
  using Storage = std::variant<std::monostate, std::int64_t, std::uint64_t, double, std::u16string, std::string,
                               std::shared_ptr<TQuibDispatch>, std::shared_ptr<const TQuibVariant>>;

  TQuibVariant(TVarType varType, Storage value) : FVarType(varType), FValue(std::move(value)) {}

  TVarType FVarType = varEmpty;
  Storage FValue;
};

}  // namespace quib
