// Conversion of GPX time texts (xsd:dateTime) to seconds since 1970 UTC.
#pragma once

#include <cstdint>
#include <string>

// "YYYY-MM-DDThh:mm:ss" with optional fractional seconds (dropped) and an
// optional zone: "Z", "+hh:mm", "-hhmm", "+hh" (applied); no zone means UTC.
// Returns -1 for a text that is not such a date-time or lies before 1970.
int64_t ParseGpxTime(const std::string& text);
