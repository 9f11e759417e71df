#pragma once
// A readable listing of a recorded call stream, one line per record, for
// debugging and for tests that compare recordings:
//
//   <offset> <opcode> <name> <operands>
//
// Strings are quoted UTF-8, variants carry their kind, objects read "#n",
// "canvas" or "none". A byte above the highest opcode is listed as skipped.
// A damaged record ends the listing with a line naming the offset and the
// error, so that a listing is always produced.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "docengine/core/recording/RecordDecoder.h"

namespace quib {

// The record's line, without a line end.
std::string DumpRecord(const TDecodedRecord& record);

// Every record of the stream, each line ending in a line feed.
std::string DumpRecordedCode(std::span<const std::byte> code, std::uint8_t formatVersion);

}  // namespace quib
