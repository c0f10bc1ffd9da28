#include "MapDrawnRows.h"

#include <algorithm>
#include <cmath>
#include <limits>

MapDrawnRows::MapDrawnRows(const MapRegion& region) : mRegion(region)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double rows = std::max(region.bottom - region.top, 0.0);
    mBands.assign(size_t(std::ceil(rows / kBand)) + 1, Band{inf, -inf});
}

void MapDrawnRows::add(double left, double top, double right, double bottom)
{
    if (!(std::isfinite(top) && std::isfinite(bottom)))
        return;
    // A row's pixel reaches from its canvas row down to the next one; one
    // more on each side covers the rounding to pixels.
    const auto band = [&](double y) {
        return size_t(std::clamp(std::floor((y - mRegion.top) / kBand), 0.0, double(mBands.size() - 1)));
    };
    const size_t last = band(bottom + 2);
    for (size_t i = band(top - 1); i <= last; ++i) {
        mBands[i].left = std::min(mBands[i].left, left);
        mBands[i].right = std::max(mBands[i].right, right);
    }
}
