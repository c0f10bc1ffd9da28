// The number rule of the GPX reader: a floating-point number in fixed or
// scientific notation from the first character of the text (no leading blank
// or plus sign); characters after it are ignored.
#pragma once

#include <string_view>

// Whether text starts with a finite number; *value receives it.
bool GpxReadNumber(std::string_view text, double* value);
