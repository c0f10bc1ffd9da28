// The program's own strptime, so time parsing is the same on every platform.
#pragma once

#include <ctime>

namespace rovanta {
// Parses buf against fmt into tm; returns the first unparsed character of buf,
// or null when the input does not match. Fields fmt does not name stay as they were.
char* strptime(const char* buf, const char* fmt, struct tm* tm);
} // namespace rovanta
