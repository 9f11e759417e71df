#pragma once
// The identifier of a PDF file, written twice in the trailer. It feeds the
// encryption keys, so no two documents may share it: it is made of the
// start time to the millisecond, the process and a serial number that
// grows with every document the process makes, followed by letters of the
// output file's name. It holds digits and letters only, so it is written
// as it is.

#include <cstdint>
#include <string>
#include <string_view>

#include "docengine/core/values/DateTime.h"

namespace quib {

// The identifier of the next document of this process.
std::string MakeFileIdentifier(TDateTime aTimeAtStart, std::string_view aOutputFileName);

// The identifier from its parts: the milliseconds of the start time, the
// process id and the serial number in fixed widths, then every character of
// the name whose position (from 1) is a multiple of 3 and which is an ASCII
// letter; at most 255 bytes.
std::string ComposeFileIdentifier(TDateTime aTimeAtStart, std::string_view aOutputFileName, std::uint32_t aProcessId,
                                  std::uint64_t aSerial);

}  // namespace quib
