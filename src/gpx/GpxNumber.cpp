#include "GpxNumber.h"

#include <charconv>
#include <cmath>

bool GpxReadNumber(std::string_view text, double* value)
{
    double number = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::general);
    // "nan" and "inf" read as numbers, but would poison every figure and view.
    if (result.ec != std::errc() || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}
