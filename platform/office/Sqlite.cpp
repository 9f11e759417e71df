// The SQLite query behind the data set and record set sources: the handles,
// the columns' kinds, the values as those kinds, and the two cursors.

#include "platform/office/Sqlite.h"

#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <string_view>
#include <utility>

#include "platform/text/Utf8.h"

namespace platform {
namespace {

// Declared-type fragments and the kinds they give, in the order they are
// looked for.
struct TDeclaredKind {
  // Written in upper case, since SqliteDeclaredKind upper-cases the declared type before it
  // searches for the fragment.
  std::string_view Fragment;
  DataFieldType Kind;
};
// The first fragment found anywhere in the type wins, so the order decides: "CHARINT" holds both
// INT and CHAR and gives Integer.
constexpr std::array DeclaredKinds{
    TDeclaredKind{"BOOL", DataFieldType::Boolean}, TDeclaredKind{"DATE", DataFieldType::DateTime},
    TDeclaredKind{"TIME", DataFieldType::DateTime}, TDeclaredKind{"INT", DataFieldType::Integer},
    TDeclaredKind{"CHAR", DataFieldType::String},   TDeclaredKind{"CLOB", DataFieldType::String},
    TDeclaredKind{"TEXT", DataFieldType::String},   TDeclaredKind{"BLOB", DataFieldType::Graphic},
    TDeclaredKind{"REAL", DataFieldType::Float},    TDeclaredKind{"FLOA", DataFieldType::Float},
    TDeclaredKind{"DOUB", DataFieldType::Float},    TDeclaredKind{"NUM", DataFieldType::Float},
    TDeclaredKind{"DEC", DataFieldType::Float},
};

// The record-set type code of each kind.
struct TRecordKind {
  DataFieldType Kind;
  RecordFieldType Type;
};
// Unknown has no row here, so SqliteRecordSet::FieldType answers adEmpty for it.
constexpr std::array RecordKinds{
    TRecordKind{DataFieldType::String, RecordFieldType::adVarWChar},
    TRecordKind{DataFieldType::Integer, RecordFieldType::adBigInt},
    TRecordKind{DataFieldType::Float, RecordFieldType::adDouble},
    TRecordKind{DataFieldType::Boolean, RecordFieldType::adBoolean},
    TRecordKind{DataFieldType::DateTime, RecordFieldType::adDate},
    TRecordKind{DataFieldType::Graphic, RecordFieldType::adLongVarBinary},
};

// Days from 30 December 1899 to 1 January 1970, and the Julian day number
// of 30 December 1899 at midnight.
constexpr double UnixEpochDays = 25569;
constexpr double JulianDayOfEpoch = 2415018.5;
constexpr double SecondsPerDay = 86400;
// Dates run from 1 January 0001 to 31 December 9999.
constexpr double FirstDateDays = -693593;
// An exclusive bound, the midnight after 31 December 9999, so that a time within that last day
// still passes.
constexpr double EndDateDays = 2958466;

// A date where the days fall in the range of dates, else the number itself.
FieldValue DateOrNumber(double aDays, FieldValue aNumber) {
  // NaN fails both comparisons, so it too comes back as the plain number.
  if (aDays >= FirstDateDays && aDays < EndDateDays) return FieldDate{aDays};
  return aNumber;
}

// Days from 30 December 1899 to the date of the proleptic Gregorian
// calendar.
std::int64_t DaysFromEpoch(std::int64_t y, std::int64_t m, std::int64_t d) {
  // Years are counted from March, which puts the leap day at the end of the year; January and
  // February belong to the year before.
  y -= m <= 2 ? 1 : 0;
  // Division truncates toward zero, so a negative year is first shifted by 399 to round down: year
  // -1 falls in era -1, not 0.
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yearOfEra = y - era * 400;
  // Counts from 1 March as day 0. For 1 January 1970 the year is 1969 and this gives 306; the era
  // is 4, the day of the era 135080, and 584388 + 135080 - 719468 + 25569 is 25569.
  const std::int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 days from 1 March 0000 to 1 January 1970.
  return era * 146097 + dayOfEra - 719468 + static_cast<std::int64_t>(UnixEpochDays);
}

// Reads aCount digits at aAt as a number; false when they are not digits.
bool Digits(std::string_view aText, std::size_t aAt, std::size_t aCount, int& aValue) {
  // Keeps the pointers below within the text; callers may therefore ask for digits past its end
  // and simply get false.
  if (aAt + aCount > aText.size()) return false;
  const char* first = aText.data() + aAt;
  const auto [end, error] = std::from_chars(first, first + aCount, aValue);
  // from_chars stops at the first character it can't use, so "1a" parses as 1 but ends early and
  // is refused.
  return error == std::errc() && end == first + aCount;
}

}  // namespace

DataFieldType SqliteDeclaredKind(std::string_view aDeclaredType) {
  std::string upper(aDeclaredType);
  // The parameter is unsigned char because std::toupper is undefined for negative char values,
  // which non-ASCII bytes can be.
  std::transform(upper.begin(), upper.end(), upper.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  for (const TDeclaredKind& entry : DeclaredKinds) {
    if (upper.find(entry.Fragment) != std::string::npos) return entry.Kind;
  }
  return DataFieldType::Unknown;
}

bool SqliteDateText(std::string_view aText, FieldDate& aDate) {
  int year = 0, month = 0, day = 0;
  // The length test stands before the reads of positions 4 and 7, and short-circuiting keeps them
  // within the text.
  if (!Digits(aText, 0, 4, year) || aText.size() < 10 || aText[4] != '-' || !Digits(aText, 5, 2, month) ||
      aText[7] != '-' || !Digits(aText, 8, 2, day) || month < 1 || month > 12 || day < 1 || day > 31) {
    return false;
  }
  double days = static_cast<double>(DaysFromEpoch(year, month, day));
  if (aText.size() > 10) {
    int hour = 0, minute = 0, second = 0;
    // A time needs at least hours and minutes, 16 characters in all; that is checked before
    // position 13 is read.
    if ((aText[10] != ' ' && aText[10] != 'T') || !Digits(aText, 11, 2, hour) || aText.size() < 16 ||
        aText[13] != ':' || !Digits(aText, 14, 2, minute) || hour > 23 || minute > 59) {
      return false;
    }
    // The position just after "HH:MM". What follows must be ":SS" and then a fraction, so a zone
    // suffix such as "Z" makes the whole text no date.
    std::size_t at = 16;
    if (at < aText.size()) {
      if (aText[at] != ':' || !Digits(aText, at + 1, 2, second) || second > 59) return false;
      at += 3;
    }
    double fraction = 0;
    if (at < aText.size()) {
      // A point must have at least one digit after it, so "12:00:00." is refused.
      if (aText[at] != '.' || at + 1 >= aText.size()) return false;
      double scale = 0.1;
      for (++at; at < aText.size(); ++at) {
        if (std::isdigit(static_cast<unsigned char>(aText[at])) == 0) return false;
        // Each digit adds at a tenth of the previous scale: ".25" gives 2 * 0.1 + 5 * 0.01.
        fraction += (aText[at] - '0') * scale;
        scale /= 10;
      }
    }
    // The time becomes a fraction of a day: "2000-01-01 12:00" is 36526 + 43200 / 86400 = 36526.5.
    days += (hour * 3600 + minute * 60 + second + fraction) / SecondsPerDay;
  }
  // Written only on success; a refused text leaves the caller's value as it was.
  aDate.Days = days;
  return true;
}

// ---- Query -------------------------------------------------------------------------------

void SqliteQuery::TDatabaseCloser::operator()(sqlite3* aDatabase) const { sqlite3_close(aDatabase); }

// FStatement is declared after FDatabase and so is destroyed first; sqlite3_close refuses to close
// a database that still has unfinalized statements.
void SqliteQuery::TStatementFinalizer::operator()(sqlite3_stmt* aStatement) const { sqlite3_finalize(aStatement); }

void SqliteQuery::Fail(const std::string& aWhat) const {
  // SQLite leaves the handle null when it can't allocate one, and then there is no connection to
  // ask for a message. The message belongs to the connection, so it is copied into the exception
  // before unwinding can close it.
  const char* reason = FDatabase != nullptr ? sqlite3_errmsg(FDatabase.get()) : "out of memory";
  throw SqliteError(aWhat + ": " + reason);
}

SqliteQuery::SqliteQuery(const std::string& aDatabaseFile, const std::string& aSql) : FSql(aSql) {
  sqlite3* database = nullptr;
  const int opened = sqlite3_open_v2(aDatabaseFile.c_str(), &database, SQLITE_OPEN_READONLY, nullptr);
  // Owned before the result is checked: a failed open usually still yields a handle, which must be
  // closed and which holds the reason Fail reports.
  FDatabase.reset(database);
  if (opened != SQLITE_OK) Fail("Can't open " + aDatabaseFile);
  sqlite3_stmt* statement = nullptr;
  const char* tail = nullptr;
  if (sqlite3_prepare_v2(FDatabase.get(), aSql.c_str(), static_cast<int>(aSql.size()), &statement, &tail) !=
      SQLITE_OK) {
    Fail("Can't prepare the query");
  }
  FStatement.reset(statement);
  // Blank text or a mere comment prepares without error but yields no statement.
  if (FStatement == nullptr) throw SqliteError("The query is empty");
  // SQLite compiles only the first statement and points tail just past it. Blanks and semicolons
  // may follow, as in "SELECT 1; ;", but anything else, even a comment, is refused.
  const std::string_view rest(tail, static_cast<std::size_t>(aSql.data() + aSql.size() - tail));
  if (rest.find_first_not_of(" \t\r\n;") != std::string_view::npos) {
    throw SqliteError("The query holds more than one statement");
  }
  const int count = sqlite3_column_count(FStatement.get());
  for (int i = 0; i < count; ++i) {
    const char* name = sqlite3_column_name(FStatement.get(), i);
    const char* declared = sqlite3_column_decltype(FStatement.get(), i);
    FColumns.push_back({Utf8ToUtf16(name != nullptr ? name : ""),
                        declared != nullptr ? SqliteDeclaredKind(declared) : DataFieldType::Unknown});
  }
  // The first row must be reached before the loop below, which takes the kinds of undeclared
  // columns from its values.
  Step();
  for (int i = 0; i < count; ++i) {
    TColumn& column = FColumns[static_cast<std::size_t>(i)];
    // A column whose declared type matches no fragment stays Unknown; only columns with no
    // declared type at all are judged by their value.
    if (column.Kind != DataFieldType::Unknown || sqlite3_column_decltype(FStatement.get(), i) != nullptr) continue;
    // Without a row there is no value whose type could be asked for, so an empty result counts as
    // null and gives String.
    switch (FAtEnd ? SQLITE_NULL : sqlite3_column_type(FStatement.get(), i)) {
      case SQLITE_INTEGER: column.Kind = DataFieldType::Integer; break;
      case SQLITE_FLOAT: column.Kind = DataFieldType::Float; break;
      case SQLITE_BLOB: column.Kind = DataFieldType::Graphic; break;
      default: column.Kind = DataFieldType::String; break;
    }
  }
}

SqliteQuery::~SqliteQuery() = default;

void SqliteQuery::Restart() {
  // The result repeats the error of the last step, if there was one, so it is not checked; Step
  // reports any new failure itself.
  sqlite3_reset(FStatement.get());
  FAtEnd = false;
  Step();
}

void SqliteQuery::Step() {
  const int stepped = sqlite3_step(FStatement.get());
  if (stepped == SQLITE_ROW) {
    FAtEnd = false;
  } else if (stepped == SQLITE_DONE) {
    FAtEnd = true;
  } else {
    // Set before the throw, so that a caller who catches the error finds the query at its end and
    // Value gives none.
    FAtEnd = true;
    Fail("Can't read the query's rows");
  }
}

// Leaves the query on its first row, whatever row it stood on before. The rows are stepped through
// one by one, so the cost is that of the whole query.
std::int32_t SqliteQuery::CountRows() {
  std::int32_t rows = 0;
  for (Restart(); !FAtEnd; Step()) {
    // Stops counting before the 32-bit count could overflow.
    if (rows == INT32_MAX) break;
    ++rows;
  }
  Restart();
  return rows;
}

std::u16string SqliteQuery::ColumnName(std::int32_t aIndex) const {
  if (aIndex < 0 || aIndex >= ColumnCount()) return {};
  return FColumns[static_cast<std::size_t>(aIndex)].Name;
}

DataFieldType SqliteQuery::ColumnKind(std::int32_t aIndex) const {
  if (aIndex < 0 || aIndex >= ColumnCount()) return DataFieldType::Unknown;
  return FColumns[static_cast<std::size_t>(aIndex)].Kind;
}

FieldValue SqliteQuery::Value(std::int32_t aIndex) const {
  if (FAtEnd || aIndex < 0 || aIndex >= ColumnCount()) return {};
  sqlite3_stmt* statement = FStatement.get();
  const DataFieldType kind = FColumns[static_cast<std::size_t>(aIndex)].Kind;
  // SQLite types each value, not the column, so the stored type picks the branch and the column's
  // kind only refines it; an integer in a Float column stays an integer.
  switch (sqlite3_column_type(statement, aIndex)) {
    case SQLITE_INTEGER: {
      const std::int64_t value = sqlite3_column_int64(statement, aIndex);
      if (kind == DataFieldType::Boolean) return value != 0;
      // Seconds since 1970: 86400 becomes 1 + 25569 = 25570, 2 January 1970. Outside the range of
      // dates the integer is kept.
      if (kind == DataFieldType::DateTime) return DateOrNumber(static_cast<double>(value) / SecondsPerDay + UnixEpochDays, value);
      return value;
    }
    case SQLITE_FLOAT: {
      const double value = sqlite3_column_double(statement, aIndex);
      // A Julian day number starts at noon: 2451545 - 2415018.5 is 36526.5, noon on 1 January
      // 2000.
      if (kind == DataFieldType::DateTime) return DateOrNumber(value - JulianDayOfEpoch, value);
      return value;
    }
    case SQLITE_TEXT: {
      // The text is fetched before its size, because fetching may convert the value and the size
      // must be that of the UTF-8 form.
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, aIndex));
      const int size = sqlite3_column_bytes(statement, aIndex);
      const std::string_view utf8 =
          text != nullptr ? std::string_view(text, static_cast<std::size_t>(std::max(size, 0))) : std::string_view();
      FieldDate date;
      // The parser takes the year 0000, which lies before the first date, so such a text stays
      // text.
      if (kind == DataFieldType::DateTime && SqliteDateText(utf8, date) && date.Days >= FirstDateDays) return date;
      return Utf8ToUtf16(utf8);
    }
    case SQLITE_BLOB: {
      const auto* bytes = static_cast<const std::uint8_t*>(sqlite3_column_blob(statement, aIndex));
      const int size = sqlite3_column_bytes(statement, aIndex);
      // SQLite gives a null pointer for a blob of no bytes; the empty vector keeps it apart from a
      // null value.
      if (bytes == nullptr || size <= 0) return std::vector<std::uint8_t>();
      return std::vector<std::uint8_t>(bytes, bytes + size);
    }
    default: return {};
  }
}

// ---- Data set ----------------------------------------------------------------------------

SqliteDataSet::SqliteDataSet(std::string aDatabaseFile, std::string aSql)
    : FDatabaseFile(std::move(aDatabaseFile)), FSql(std::move(aSql)) {}

void SqliteDataSet::Open() {
  // Opening an open data set changes nothing, not even its current row.
  if (FQuery != nullptr) return;
  // Kept in a local until the rows are counted, so a failure in either step leaves the data set
  // closed.
  auto query = std::make_unique<SqliteQuery>(FDatabaseFile, FSql);
  FRecordCount = query->CountRows();
  FQuery = std::move(query);
}

void SqliteDataSet::Close() {
  FQuery.reset();
  FRecordCount = 0;
}

void SqliteDataSet::First() {
  if (FQuery != nullptr) FQuery->Restart();
}

void SqliteDataSet::Next() {
  // The end is checked first because stepping a finished statement again can make SQLite run it
  // anew from its first row.
  if (FQuery != nullptr && !FQuery->AtEnd()) FQuery->Step();
}

std::int32_t SqliteDataSet::FieldCount() const { return FQuery != nullptr ? FQuery->ColumnCount() : 0; }

std::u16string SqliteDataSet::FieldName(std::int32_t aIndex) const {
  return FQuery != nullptr ? FQuery->ColumnName(aIndex) : std::u16string();
}

DataFieldType SqliteDataSet::FieldType(std::int32_t aIndex) const {
  return FQuery != nullptr ? FQuery->ColumnKind(aIndex) : DataFieldType::Unknown;
}

FieldValue SqliteDataSet::Value(std::int32_t aIndex) const {
  return FQuery != nullptr ? FQuery->Value(aIndex) : FieldValue();
}

// ---- Record set --------------------------------------------------------------------------

SqliteRecordSet::SqliteRecordSet(const std::string& aDatabaseFile, const std::string& aSql)
    : FQuery(aDatabaseFile, aSql), FBof(FQuery.AtEnd()) {}

void SqliteRecordSet::MoveFirst() {
  FQuery.Restart();
  // Taken afresh, since the query has run again and may now give rows where it gave none, or the
  // reverse.
  FBof = FQuery.AtEnd();
}

void SqliteRecordSet::MoveNext() {
  if (!FQuery.AtEnd()) FQuery.Step();
}

RecordFieldType SqliteRecordSet::FieldType(std::int32_t aIndex) const {
  const DataFieldType kind = FQuery.ColumnKind(aIndex);
  for (const TRecordKind& entry : RecordKinds) {
    if (entry.Kind == kind) return entry.Type;
  }
  // Reached for an Unknown kind, which is also what ColumnKind gives for an index out of range.
  return RecordFieldType::adEmpty;
}

}  // namespace platform
