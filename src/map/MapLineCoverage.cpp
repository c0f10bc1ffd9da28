#include "MapLineCoverage.h"

#include <algorithm>
#include <cmath>

namespace {

// Edge k has the direction whose sine is k / (kDirections - 1) of the
// diagonal's, in steps of three to four degrees from along a row: the
// pixel's square seen across it is the sum of two even spreads, of widths
// cos and sin of that angle, the share on the near side their spread's
// cumulative distribution.
struct EdgeShares
{
    static constexpr int kDirections = MapLineCoverage::kDirections, kSize = MapLineCoverage::kSize;
    uint16_t share[kDirections][kSize];
    double reach[kDirections]; // half the widths' sum: beyond it the edge leaves the pixel

    EdgeShares()
    {
        for (int k = 0; k < kDirections; ++k) {
            const double angle = std::asin(double(k) / (kDirections - 1) * std::sqrt(0.5));
            const double a = std::cos(angle), b = std::sin(angle);
            reach[k] = (a + b) / 2;
            const auto ramp2 = [](double x) { return x > 0 ? x * x : 0.0; };
            for (int i = 0; i < kSize; ++i) {
                const double s = double(i) / MapLineCoverage::kScale - MapLineCoverage::kSpan;
                const double near = k == 0 ? s + 0.5
                                           : (ramp2(s + (a + b) / 2) - ramp2(s + (a - b) / 2) - ramp2(s - (a - b) / 2) +
                                              ramp2(s - (a + b) / 2)) /
                                                 (2 * a * b);
                share[k][i] = uint16_t(std::lround(std::clamp(near, 0.0, 1.0) * 255 * 256));
            }
        }
    }
};

const EdgeShares& edgeShares()
{
    static const EdgeShares shares;
    return shares;
}

} // namespace

MapLineCoverage::MapLineCoverage(double x, double y, double half)
{
    const double sine = std::min(std::fabs(x), std::fabs(y));
    const int k = std::min(kDirections - 1, int(sine * ((kDirections - 1) / std::sqrt(0.5)) + 0.5));
    const EdgeShares& shares = edgeShares();
    mEdge = shares.share[k];
    mOuter = float((kSpan + half) * kScale + 0.5);
    mInner = float((kSpan - half) * kScale + 0.5);
    mReach = half + shares.reach[k];
}

double MapLineCoverage::widestReach(double half)
{
    return half + std::sqrt(0.5);
}
