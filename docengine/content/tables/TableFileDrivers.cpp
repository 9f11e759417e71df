// The text-file table drivers: splitting a line into values (tab-separated
// or comma-separated), inferring the fields' kinds, the header line, and
// reading the file.

#include "docengine/content/tables/TableFileDrivers.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "docengine/content/tables/Band.h"
#include "docengine/content/tables/Cell.h"
#include "docengine/content/tables/Table.h"
#include "docengine/content/tables/TableSpreadsheetDriver.h"
#include "docengine/core/document/Quib.h"
#include "docengine/core/errors/QuibError.h"
#include "docengine/core/objects/DriverTextLoading.h"
#include "docengine/core/text/AnsiText.h"
#include "docengine/core/text/NumberText.h"
#include "docengine/core/text/TextCase.h"
#include "docengine/core/text/TextUtils.h"
#include "docengine/core/values/DateTimeText.h"
#include "docengine/core/values/ValueLists.h"
#include "docengine/core/values/VariantConversions.h"

namespace quib {
namespace {

// Starts a text that is a value even where a file of that name exists.
constexpr char16_t NoFileMark = u'\x01';

// An integer field's value: a 32-bit integer as the platform reads it,
// else a decimal one of up to 64 bits (identifiers and amounts outgrow 32).
bool TryTextToInteger(std::u16string_view aText, TQuibVariant& aValue) {
  std::int32_t n = 0;
  if (TryStringToInt(aText, n)) {
    aValue = TQuibVariant::Integer(n);
    return true;
  }
  const std::string text = UnicodeToUtf8(aText);
  const std::size_t start = text.find_first_not_of(" \t");
  if (start == std::string::npos) return false;
  const char* first = text.data() + start;
  const char* last = text.data() + text.size();
  const bool negative = *first == '-';
  if (*first == '+' || *first == '-') ++first;
  if (first == last || *first < '0' || *first > '9') return false;
  std::uint64_t magnitude = 0;
  const auto [end, error] = std::from_chars(first, last, magnitude);
  const std::uint64_t limit = static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) + (negative ? 1 : 0);
  if (error != std::errc{} || end != last || magnitude > limit) return false;
  aValue = TQuibVariant::Int64(negative ? static_cast<std::int64_t>(0 - magnitude) : static_cast<std::int64_t>(magnitude));
  return true;
}

bool CanConvert(std::u16string_view aText, TValueKind aKind) {
  switch (aKind) {
    case TValueKind::vkString: return true;
    case TValueKind::vkInteger: {
      TQuibVariant n;
      return TryTextToInteger(aText, n);
    }
    case TValueKind::vkFloat: {
      double x = 0;
      return TryStringToFloat(aText, x);
    }
    case TValueKind::vkDateTime: {
      TDateTime d = 0;
      return TryStringToDateTime(aText, d);
    }
    default: return false;
  }
}

// The narrowest kind both the kind so far and the value read as.
TValueKind NarrowedKind(TValueKind aKind, std::u16string_view aText) {
  using enum TValueKind;
  switch (aKind) {
    case vkEmpty:
      if (CanConvert(aText, vkDateTime)) return vkDateTime;
      if (CanConvert(aText, vkInteger)) return vkInteger;
      if (CanConvert(aText, vkFloat)) return vkFloat;
      return vkString;
    case vkInteger:
      if (CanConvert(aText, vkInteger)) return vkInteger;
      return CanConvert(aText, vkFloat) ? vkFloat : vkString;
    case vkFloat: return CanConvert(aText, vkFloat) ? vkFloat : vkString;
    case vkDateTime: return CanConvert(aText, vkDateTime) ? vkDateTime : vkString;
    default: return vkString;
  }
}

// A value between commas: its enclosing quotes are no part of it.
std::u16string Unquoted(std::u16string aValue) {
  if (aValue.size() >= 2 && aValue.front() == u'"' && aValue.back() == u'"') {
    return aValue.substr(1, aValue.size() - 2);
  }
  return aValue;
}

}  // namespace

// ---- Splitting lines ---------------------------------------------------------------------

std::vector<std::u16string> SplitTabRecord(std::u16string_view aLine) { return SplitQuoted(aLine, u'\t'); }

std::vector<std::u16string> SplitCsvRecord(std::u16string_view aLine) {
  std::vector<std::u16string> values;
  std::u16string value;
  bool quoted = false;
  for (std::size_t i = 0; i < aLine.size(); ++i) {
    const char16_t c = aLine[i];
    if (c == u'"') {
      if (quoted && i + 1 < aLine.size() && aLine[i + 1] == u'"') {
        // A doubled quote inside quotes is one quote of the value.
        value += u'"';
        ++i;
        continue;
      }
      quoted = !quoted;
      value += c;
    } else if (c == u',' && !quoted) {
      values.push_back(Unquoted(std::move(value)));
      value.clear();
    } else {
      value += c;
    }
  }
  // A line that ends with a comma has no empty value after it.
  if (!value.empty()) values.push_back(Unquoted(std::move(value)));
  return values;
}

// ---- File --------------------------------------------------------------------------------

std::u16string TQuibTableDriver_File::FieldName(std::int32_t aIndex) {
  if (aIndex < 0 || aIndex >= FieldCount()) return TQuibTableDriver::FieldName(aIndex);
  return FFieldDefs[static_cast<std::size_t>(aIndex)].Name;
}

TValueKind TQuibTableDriver_File::FieldType(std::int32_t aIndex) {
  if (aIndex < 0 || aIndex >= FieldCount()) return TValueKind::vkUnknown;
  return FFieldDefs[static_cast<std::size_t>(aIndex)].Kind;
}

TQuibVariant TQuibTableDriver_File::GetFieldValue(std::int32_t aIndex) {
  if (aIndex < 0 || aIndex >= FieldCount()) throw EListError(aIndex);
  // A comma-separated record that ends early has no value for the last
  // fields: nothing to show there, rather than a record that cannot be put.
  if (static_cast<std::size_t>(aIndex) >= FRecordValues.size()) return TQuibVariant::Null();
  const std::u16string& text = FRecordValues[static_cast<std::size_t>(aIndex)];
  const auto refuse = [&text](std::string_view aKind) {
    throw EConvertError("'" + UnicodeToUtf8(text) + "' is not a valid " + std::string(aKind));
  };
  switch (FieldType(aIndex)) {
    case TValueKind::vkInteger: {
      TQuibVariant n;
      if (!TryTextToInteger(text, n)) refuse("integer value");
      return n;
    }
    case TValueKind::vkFloat: {
      double x = 0;
      if (!TryStringToFloat(text, x)) refuse("floating point value");
      return TQuibVariant::Double(x);
    }
    case TValueKind::vkDateTime: {
      TDateTime d = 0;
      if (!TryStringToDateTime(text, d)) refuse("date and time");
      return TQuibVariant::Date(d);
    }
    default: return TQuibVariant::UString(text);
  }
}

void TQuibTableDriver_File::FirstRecord() {
  TQuibTableDriver::FirstRecord();
  if (Eof()) {
    FRecordValues.clear();
  } else {
    SplitRecord();
  }
}

void TQuibTableDriver_File::NextRecord() {
  TQuibTableDriver::NextRecord();
  if (Eof()) {
    FRecordValues.clear();
  } else {
    SplitRecord();
  }
}

void TQuibTableDriver_File::DetectFieldTypes() {
  FFieldDefs.clear();
  FHeader.clear();
  const auto narrow = [&](const std::vector<std::u16string>& aValues) {
    for (std::size_t i = 0; i < aValues.size(); ++i) {
      if (i >= FFieldDefs.size()) FFieldDefs.push_back({Utf8ToUnicode(std::to_string(i)), TValueKind::vkEmpty});
      FFieldDefs[i].Kind = NarrowedKind(FFieldDefs[i].Kind, aValues[i]);
    }
  };
  // The first record may be the header: the kinds come from the others.
  FirstRecord();
  if (Eof()) return;
  NextRecord();
  const bool single = Eof();
  std::size_t shortest = std::numeric_limits<std::size_t>::max();
  while (!Eof()) {
    narrow(FRecordValues);
    shortest = std::min(shortest, FRecordValues.size());
    NextRecord();
  }
  // A record is padded to the fields found before it only; a record read
  // later is padded to all of them, so the fields a short record lacks take
  // its empty values now too (else an empty value would meet a numeric
  // field when the table is put).
  if (PadsShortRecords()) {
    for (std::size_t i = shortest; i < FFieldDefs.size(); ++i) {
      FFieldDefs[i].Kind = NarrowedKind(FFieldDefs[i].Kind, std::u16string());
    }
  }
  FirstRecord();
  if (single) {
    // A file of one line has nothing else to tell its kinds: that line is
    // a record, read as it is.
    narrow(FRecordValues);
    return;
  }
  // The first record is the header when a value of it does not read as its
  // field (a value beyond the fields reads as none).
  for (std::size_t i = 0; i < FRecordValues.size(); ++i) {
    if (i >= FFieldDefs.size() || !CanConvert(FRecordValues[i], FFieldDefs[i].Kind)) {
      FHeader = FRecordValues;
      return;
    }
  }
}

void TQuibTableDriver_File::BuildBodyHeader() {
  TQuibTableDriver::BuildBodyHeader();
  if (FHeader.empty()) return;
  TQuibTable& table = Table();
  TQuibBand* header = table.FindBand(TBandRole::rlBodyHeader);
  const TQuibBand* detail = table.FindBand(TBandRole::rlDetail);
  if (header == nullptr || detail == nullptr) return;
  const std::int32_t cells = std::min(header->CellCount(), detail->CellCount());
  for (std::int32_t i = 0; i < cells; ++i) {
    const TQuibVisualObject* shown = detail->GetCell(i).FirstChild();
    const std::int32_t field = shown != nullptr && shown->FieldIndex() >= 0 ? shown->FieldIndex() : i;
    if (static_cast<std::size_t>(field) >= FHeader.size()) continue;
    header->GetCell(i).Assign(TQuibVariant::UString(NoFileMark + FHeader[static_cast<std::size_t>(field)]));
  }
}

// ---- List --------------------------------------------------------------------------------

void TQuibTableDriver_List::OpenSource() {
  const std::u16string fileName = VariantToStr(Table().Source());
  try {
    FData = LoadTextFileLines(fileName, Quib().TextEncoding());
  } catch (const EQuibError&) {
    RaiseQuibError(TQuibMessage::CannotOpenFile, UnicodeToUtf8(fileName));
  }
  DetectFieldTypes();
}

void TQuibTableDriver_List::DetectFieldTypes() {
  TQuibTableDriver_File::DetectFieldTypes();
  if (!Header().empty()) FData.erase(FData.begin());
  Table().SetRecordIndex(-1);
}

void TQuibTableDriver_List::CountItems() { Table().SetItemCount(static_cast<std::int32_t>(FData.size())); }

bool TQuibTableDriver_List::Eof() {
  const std::int32_t index = Table().RecordIndex();
  return index < 0 || static_cast<std::size_t>(index) >= FData.size();
}

std::u16string_view TQuibTableDriver_List::CurrentLine() const {
  const std::int32_t index = Table().RecordIndex();
  if (index < 0 || static_cast<std::size_t>(index) >= FData.size()) return {};
  return FData[static_cast<std::size_t>(index)];
}

// ---- Line formats ------------------------------------------------------------------------

void TQuibTableDriver_TXT::SplitRecord() {
  std::vector<std::u16string> values = SplitTabRecord(CurrentLine());
  if (std::cmp_less(values.size(), FieldCount())) values.resize(static_cast<std::size_t>(FieldCount()));
  SetRecordValues(std::move(values));
}

void TQuibTableDriver_CSV::SplitRecord() { SetRecordValues(SplitCsvRecord(CurrentLine())); }

const TQuibVisualObjectDriverClass TQuibTableDriver_TXT::ClassInfo{
    "TQuibTableDriver_TXT", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibTableDriver_TXT>(aObject);
    }};

const TQuibVisualObjectDriverClass TQuibTableDriver_CSV::ClassInfo{
    "TQuibTableDriver_CSV", [](TQuibVisualObject& aObject) -> std::unique_ptr<TQuibVisualObjectDriver> {
      return std::make_unique<TQuibTableDriver_CSV>(aObject);
    }};

bool FindTableFileDriver(std::u16string_view aFileName, const TQuibVariant& /*aSelection*/,
                         const TQuibVisualObjectDriverClass*& aDriverClass, bool Probing) {
  const std::u16string extension = UpperCaseExtension(aFileName);
  if (extension == u".CSV") {
    aDriverClass = &TQuibTableDriver_CSV::ClassInfo;
    return true;
  }
  if (extension == u".XLS") {
    aDriverClass = &TQuibTableDriver_XLS::ClassInfo;
    return true;
  }
  if (Probing) return false;
  aDriverClass = &TQuibTableDriver_TXT::ClassInfo;
  return true;
}

}  // namespace quib
