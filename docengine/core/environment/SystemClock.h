#pragma once
// The current local date and time as an engine date-time value.

#include "docengine/core/values/DateTime.h"

namespace quib {

// Days since 30 December 1899 with the time of day as the fraction, in the
// local time zone, to the millisecond.
TDateTime CurrentDateTime();

// How far the local time zone was ahead of UTC, in minutes, at the local
// date and time given (summer time included); 0 for a value outside the
// calendar.
int LocalUtcOffsetMinutes(TDateTime aLocal);

}  // namespace quib
