#include "GpxNumber.h"

#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

// The common forms, such as "47.1234567" or "-12": digits with an optional
// fraction and no exponent, whose digits fit a double exactly. Then one
// division by a power of ten that is itself exact gives the correctly rounded
// value, as from_chars would.
bool readPlainDecimal(std::string_view text, double* value)
{
    static const double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                     1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    const char* p = text.data();
    const char* const end = p + text.size();
    const bool negative = p < end && *p == '-';
    p += negative;
    // Digits past the eighteenth may wrap the sum; such a number is refused
    // by its count below.
    uint64_t digits = 0;
    const char* const first = p;
    for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p)
        digits = digits * 10 + static_cast<uint64_t>(*p - '0');
    if (p == first)
        return false;
    ptrdiff_t count = p - first;
    ptrdiff_t fraction = 0;
    if (p < end && *p == '.') {
        const char* const fractionStart = ++p;
        for (; p < end && static_cast<unsigned char>(*p - '0') < 10; ++p)
            digits = digits * 10 + static_cast<uint64_t>(*p - '0');
        fraction = p - fractionStart;
        count += fraction;
    }
    if (count > 18 || digits > (uint64_t(1) << 53) || fraction > 22)
        return false;
    if (p < end && (*p == 'e' || *p == 'E'))
        return false;
    const double number = static_cast<double>(digits) / kPowers[fraction];
    *value = negative ? -number : number;
    return true;
}

} // namespace

bool GpxReadNumber(std::string_view text, double* value)
{
    if (readPlainDecimal(text, value))
        return true;
    double number = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), number, std::chars_format::general);
    // "nan" and "inf" read as numbers, but would poison every figure and view.
    if (result.ec != std::errc() || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}
