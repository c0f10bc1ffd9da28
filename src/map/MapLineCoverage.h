// How much of a pixel a straight line covers, from the distance of the
// pixel's centre to the middle of the line: the area of the square pixel
// within the line, as cairo's scan conversion measures it. Across the edge
// of a line along a pixel row that area rises evenly over one pixel, across
// the edge of a diagonal one over 1.41 pixels, slowly at first and last: the
// coverage of a line along a row, whatever the direction, would lie up to
// 11 of 255 shades off along a diagonal line's edges.
//
// Seen across an edge of direction (cos, sin), the pixel's square is the sum
// of two even spreads of widths a = |cos| and b = |sin| (a >= b here): its
// share between the centre's level and u beyond it (u >= 0) rises as u / a,
// less the rounding of the spread's corner, (b/2 - |u - a/2|)^2 / 2ab where
// that is positive, up to 1/2. The share within a line is that of its far
// edge less that of its near one.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

class MapLineCoverage
{
public:
    // The coverage of a line of direction (`x`, `y`), of length 1, and of
    // half the width `half`.
    MapLineCoverage(double x, double y, double half)
    {
        const double a = std::max(std::fabs(x), std::fabs(y)), b = std::min(std::fabs(x), std::fabs(y));
        mHalf = float(half);
        mRise = float(255 / a);
        mCornerAt = float(a / 2);
        mCornerHalf = float(b / 2);
        // Below kNoCorner the corners change no shade, and dividing by b
        // would cost precision.
        mBend = b < kNoCorner ? 0.0f : float(255 / (2 * a * b));
        mReach = half + (a + b) / 2;
    }

    // Beyond this distance from any line of half the width `half` a pixel
    // centre gets nothing.
    static double widestReach(double half);

    // Beyond this distance from the middle a pixel centre gets nothing.
    double reach() const { return mReach; }

    // The coverage, 0..255, of a pixel whose centre lies at the square root
    // of `distance2` off the middle of the line.
    uint32_t at(float distance2) const
    {
        const float d = std::sqrt(distance2), nearEdge = d - mHalf, nearShare = share(std::fabs(nearEdge));
        return uint32_t(std::lrint(share(d + mHalf) - (nearEdge < 0 ? -nearShare : nearShare)));
    }

#if defined(__SSE2__)
    // at() for four pixels at once, in 32-bit lanes.
    class Four
    {
    public:
        explicit Four(const MapLineCoverage& coverage)
            : mHalf(_mm_set1_ps(coverage.mHalf)), mRise(_mm_set1_ps(coverage.mRise)),
              mCornerAt(_mm_set1_ps(coverage.mCornerAt)), mCornerHalf(_mm_set1_ps(coverage.mCornerHalf)),
              mBend(_mm_set1_ps(coverage.mBend))
        {
        }

        __m128i at(__m128 distance2) const
        {
            const __m128 d = _mm_sqrt_ps(distance2), sign = _mm_set1_ps(-0.0f), nearEdge = _mm_sub_ps(d, mHalf);
            const __m128 nearShare = _mm_xor_ps(share(_mm_andnot_ps(sign, nearEdge)), _mm_and_ps(sign, nearEdge));
            return _mm_cvtps_epi32(_mm_sub_ps(share(_mm_add_ps(d, mHalf)), nearShare));
        }

    private:
        __m128 share(__m128 u) const
        {
            const __m128 offCorner = _mm_andnot_ps(_mm_set1_ps(-0.0f), _mm_sub_ps(u, mCornerAt));
            const __m128 corner = _mm_max_ps(_mm_sub_ps(mCornerHalf, offCorner), _mm_setzero_ps());
            const __m128 even = _mm_min_ps(_mm_mul_ps(u, mRise), _mm_set1_ps(255 * 0.5f));
            return _mm_sub_ps(even, _mm_mul_ps(_mm_mul_ps(corner, corner), mBend));
        }

        __m128 mHalf, mRise, mCornerAt, mCornerHalf, mBend;
    };
#endif

private:
    // The share, in 255ths, of the pixel between its centre's level and `u`
    // beyond it, u >= 0.
    float share(float u) const
    {
        const float corner = std::max(mCornerHalf - std::fabs(u - mCornerAt), 0.0f);
        return std::min(u * mRise, 255 * 0.5f) - corner * corner * mBend;
    }

    static constexpr double kNoCorner = 1e-4;

    float mHalf;       // half the width
    float mRise;       // 255 / a
    float mCornerAt;   // a / 2
    float mCornerHalf; // b / 2
    float mBend;       // 255 / 2ab, 0 where b is too small to matter
    double mReach;
};
