// Colours as the tests compare them: a pixel's red, green and blue bytes, read
// from a 32-bit ARGB word (cairo image surfaces and X images alike), and one
// rule for "near": every component within a tolerance, in the colour's units.
#pragma once

#include <cmath>
#include <cstdint>
#include <ostream>

namespace testsupport {

struct Rgb8
{
    int r, g, b;
};

inline Rgb8 rgb8OfArgb(uint32_t pixel)
{
    return Rgb8{static_cast<int>((pixel >> 16) & 255), static_cast<int>((pixel >> 8) & 255),
                static_cast<int>(pixel & 255)};
}

inline std::ostream& operator<<(std::ostream& out, const Rgb8& c)
{
    return out << c.r << "," << c.g << "," << c.b;
}

// Any colour with r, g and b members: Rgb8, SDL_Color, a cairo colour of 0..1.
template <typename Colour>
bool near(const Colour& a, const Colour& b, double tolerance)
{
    return std::fabs(double(a.r) - double(b.r)) <= tolerance && std::fabs(double(a.g) - double(b.g)) <= tolerance &&
           std::fabs(double(a.b) - double(b.b)) <= tolerance;
}

} // namespace testsupport
