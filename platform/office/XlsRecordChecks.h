#pragma once
// What a reader of workbook streams that takes shortcuts trusts, checked
// over every record of a stream: the spreadsheet library the tables read
// workbooks with reads texts by their counts, shared strings in the shapes
// it expects, fields at fixed places, and sizes and dates as they stand.
// A stream that would lead it outside its records or its memory fails with
// EXlsWorkbookError.

#include <cstdint>
#include <span>

namespace platform::xls {

void CheckEveryRecord(std::span<const std::uint8_t> aStream);

}  // namespace platform::xls
