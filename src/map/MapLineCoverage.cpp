#include "MapLineCoverage.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this the corners of the spread change no shade, and dividing by b
// would cost precision.
constexpr double kNoCorner = 1e-4;

} // namespace

MapLineCoverage::MapLineCoverage(double x, double y, double half)
{
    const double a = std::max(std::fabs(x), std::fabs(y)), b = std::min(std::fabs(x), std::fabs(y));
    mHalf = float(half);
    mRise = float(255 / a);
    mCornerAt = float(a / 2);
    mCornerHalf = float(b / 2);
    mBend = b < kNoCorner ? 0.0f : float(255 / (2 * a * b));
    mReach = half + (a + b) / 2;
}

double MapLineCoverage::widestReach(double half)
{
    return half + std::sqrt(0.5);
}
