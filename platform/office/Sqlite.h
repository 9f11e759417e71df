#pragma once
// SQLite databases as tabular sources: a query over a database file opened
// read-only, held by RAII handles, that steps through its rows and gives
// each column a kind from its declared type; and the data set and record
// set that stand on such a query.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/office/DataSources.h"

struct sqlite3;
struct sqlite3_stmt;

namespace platform {

class SqliteError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The column's kind by its declared type, the way SQLite's own type
// affinity reads it, with Boolean and date columns told apart: "BOOL",
// "DATE", "TIME", then "INT", then "CHAR", "CLOB", "TEXT", then "BLOB",
// then "REAL", "FLOA", "DOUB", "NUM", "DEC"; Unknown for none of these.
DataFieldType SqliteDeclaredKind(std::string_view aDeclaredType);

// A date text "YYYY-MM-DD", optionally followed by " " or "T" and
// "HH:MM", ":SS" and ".fff"; false for anything else.
bool SqliteDateText(std::string_view aText, FieldDate& aDate);

class SqliteQuery {
 public:
  // Opens the database read-only and prepares the one statement aSql;
  // SqliteError with SQLite's reason when either fails, when aSql holds
  // more than one statement, or when the first step fails. The query
  // stands on its first row afterwards.
  SqliteQuery(const std::string& aDatabaseFile, const std::string& aSql);
  ~SqliteQuery();
  SqliteQuery(const SqliteQuery&) = delete;
  SqliteQuery& operator=(const SqliteQuery&) = delete;

  // Back to the first row.
  void Restart();
  // The next row; at the end it stays there.
  void Step();
  bool AtEnd() const { return FAtEnd; }
  // The rows the query gives, counted by running it once more.
  std::int32_t CountRows();

  std::int32_t ColumnCount() const { return static_cast<std::int32_t>(FColumns.size()); }
  std::u16string ColumnName(std::int32_t aIndex) const;
  // By the declared type; a column without one (an expression) takes the
  // kind of its value in the first row, text when that is null.
  DataFieldType ColumnKind(std::int32_t aIndex) const;
  // The current row's value, read as the column's kind where it can be:
  // integers of a Boolean column as Booleans, date texts, Julian day
  // numbers and Unix times of a date column as dates (those outside the
  // years 1 to 9999 as they are).
  FieldValue Value(std::int32_t aIndex) const;

 private:
  struct TColumn {
    std::u16string Name;
    DataFieldType Kind = DataFieldType::Unknown;
  };
  struct TDatabaseCloser {
    void operator()(sqlite3* aDatabase) const;
  };
  struct TStatementFinalizer {
    void operator()(sqlite3_stmt* aStatement) const;
  };

  [[noreturn]] void Fail(const std::string& aWhat) const;

  std::unique_ptr<sqlite3, TDatabaseCloser> FDatabase;
  std::unique_ptr<sqlite3_stmt, TStatementFinalizer> FStatement;
  std::string FSql;
  std::vector<TColumn> FColumns;
  bool FAtEnd = true;
};

// A data set of a query's rows: closed until opened, and opened again by
// running the query anew.
class SqliteDataSet : public DataSet {
 public:
  SqliteDataSet(std::string aDatabaseFile, std::string aSql);
  bool Active() const override { return FQuery != nullptr; }
  void Open() override;
  void Close() override;
  void First() override;
  void Next() override;
  bool Eof() const override { return FQuery == nullptr || FQuery->AtEnd(); }
  std::int32_t RecordCount() const override { return FRecordCount; }
  std::int32_t FieldCount() const override;
  std::u16string FieldName(std::int32_t aIndex) const override;
  DataFieldType FieldType(std::int32_t aIndex) const override;
  FieldValue Value(std::int32_t aIndex) const override;

 private:
  std::string FDatabaseFile;
  std::string FSql;
  std::unique_ptr<SqliteQuery> FQuery;
  std::int32_t FRecordCount = 0;
};

// A record set of a query's rows, standing on the first when made;
// SqliteError as SqliteQuery's constructor.
class SqliteRecordSet : public RecordSet {
 public:
  SqliteRecordSet(const std::string& aDatabaseFile, const std::string& aSql);
  bool Bof() const override { return FBof; }
  bool Eof() const override { return FQuery.AtEnd(); }
  void MoveFirst() override;
  void MoveNext() override;
  std::int32_t FieldCount() const override { return FQuery.ColumnCount(); }
  std::u16string FieldName(std::int32_t aIndex) const override { return FQuery.ColumnName(aIndex); }
  RecordFieldType FieldType(std::int32_t aIndex) const override;
  FieldValue Value(std::int32_t aIndex) const override { return FQuery.Value(aIndex); }

 private:
  SqliteQuery FQuery;
  // Only an empty record set stands before its first record.
  bool FBof = false;
};

}  // namespace platform
