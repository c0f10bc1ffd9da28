/*
 * A stroke starts by advancing the stamp, which outdates old entries; tiles get zeroed cells when
 * first reached.
 */
#include "MapLineMask.h"

#include <algorithm>

MapLineMask& MapLineMask::ofThisThread()
{
    thread_local MapLineMask mask;
    return mask;
}

void MapLineMask::nextStroke(int width, int height)
{
    touched.clear();
    const size_t across = (size_t(width) + 7) / 8, down = (size_t(height) + 7) / 8;
    // Stamp 0 means never reached: a counter wrapping to 0 wipes the entries and restarts at 1.
    if (across != tilesAcross || entries.size() < across * down || ++stroke == 0) {
        tilesAcross = across;
        entries.assign(std::max(entries.size(), across * down), Entry{0, 0});
        stroke = 1;
    }
}

void MapLineMask::add(Entry& entry, uint32_t x, uint32_t y)
{
    entry.stamp = stroke;
    entry.slot = uint32_t(touched.size());
    touched.push_back({x, y});
    if (cells.size() < 64 * touched.size())
        cells.resize(std::max(64 * touched.size(), 2 * cells.size()));
    // A reused slot still holds an earlier stroke's coverage.
    std::memset(cells.data() + 64 * size_t(entry.slot), 0, 64);
}
