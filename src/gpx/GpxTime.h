// Conversion of GPX time texts (xsd:dateTime) to seconds since 1970 UTC, and
// back for the common form.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// "YYYY-MM-DDThh:mm:ss" with optional fractional seconds (dropped) and an
// optional zone: "Z", "+hh:mm", "-hhmm", "+hh" (applied); no zone means UTC.
// Returns -1 for a text that is not such a date-time or lies before 1970.
int64_t ParseGpxTime(std::string_view text);
// The same, and *standard tells whether text is exactly GpxFormatTime of the
// result, as GpxTimeIsFormatOf would: one reading for both.
int64_t ParseGpxTime(std::string_view text, bool* standard);

// The seconds as "YYYY-MM-DDThh:mm:ssZ" (seconds of 0 or more).
std::string GpxFormatTime(int64_t seconds);

// Whether text is exactly GpxFormatTime(seconds), so that it need not be kept.
bool GpxTimeIsFormatOf(std::string_view text, int64_t seconds);
