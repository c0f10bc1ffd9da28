// How much of a pixel a straight line covers, from the distance of the
// pixel's centre to the middle of the line: the area of the square pixel
// within the line, as cairo's scan conversion measures it. Across the edge
// of a line along a pixel row that area rises evenly over one pixel, across
// the edge of a diagonal one over 1.41 pixels, slowly at first and last: the
// coverage of a line along a row, whatever the direction, would lie up to
// 11 of 255 shades off along a diagonal line's edges.
#pragma once

#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#else
#include <algorithm>
#include <cmath>
#endif

class MapLineCoverage
{
public:
    // The coverage of a line of direction (`x`, `y`), of length 1, and of
    // half the width `half`. Directions are taken in steps of a few degrees.
    MapLineCoverage(double x, double y, double half);

    // Beyond this distance from any line of half the width `half` a pixel
    // centre gets nothing.
    static double widestReach(double half);

    // Beyond this distance from the middle a pixel centre gets nothing.
    double reach() const { return mReach; }

    // The coverage, 0..255, of a pixel whose centre lies at the square root
    // of `distance2` off the middle of the line. Branch-free: whether a pixel
    // lies past an edge is hard to predict, and the compiler would turn a
    // plain comparison into a branch.
    uint32_t at(float distance2) const
    {
#if defined(__SSE2__)
        const __m128 scaled = _mm_mul_ss(_mm_sqrt_ss(_mm_set_ss(distance2)), _mm_set_ss(float(kScale)));
        const __m128 last = _mm_set_ss(float(kSize - 1));
        const int outer = _mm_cvttss_si32(_mm_min_ss(_mm_add_ss(scaled, _mm_set_ss(mOuter)), last));
        const int inner =
            _mm_cvttss_si32(_mm_min_ss(_mm_max_ss(_mm_add_ss(scaled, _mm_set_ss(mInner)), _mm_setzero_ps()), last));
#else
        const float scaled = std::sqrt(distance2) * kScale;
        const int outer = int(std::min(scaled + mOuter, float(kSize - 1)));
        const int inner = int(std::min(std::max(scaled + mInner, 0.0f), float(kSize - 1)));
#endif
        return uint32_t(mEdge[outer] - mEdge[inner] + 128) >> 8;
    }

    // The tables: for kDirections directions of edges, from along a row to
    // the diagonal, the share of a pixel on the near side of an edge that
    // passes s beyond the pixel's centre (s < 0: short of it) is entry
    // (s + kSpan) * kScale, in 255ths of 256ths.
    static constexpr int kDirections = 16, kScale = 256;
    static constexpr double kSpan = 0.75;
    static constexpr int kSize = int(2 * kSpan * kScale) + 1;

private:
    const uint16_t* mEdge; // the shares of an edge of the line's direction
    float mOuter, mInner; // the entries of the line's edges at distance 0, rounding included
    double mReach;
};
