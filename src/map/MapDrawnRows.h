// Where a picture of the map drew, band by band of canvas rows: the next
// picture drawn into the same image clears only there. A box around all of
// a turned country keeps its blank corners; the bands follow its shape.
#pragma once

#include "MapView.h"

#include <vector>

class MapDrawnRows
{
public:
    // Rows per band, counted from the top of the region.
    static constexpr int kBand = 16;

    // Bands across `region` (canvas coordinates), nothing drawn yet.
    explicit MapDrawnRows(const MapRegion& region);

    // Notes the box as drawn (every pixel that any of its shades reach); a
    // box beyond the region counts at its nearest band.
    void add(double left, double top, double right, double bottom);

    // The columns drawn in a band (canvas coordinates), left above right
    // when none.
    struct Band
    {
        double left, right;
    };
    const std::vector<Band>& bands() const { return mBands; }
    const MapRegion& region() const { return mRegion; }

private:
    MapRegion mRegion;
    std::vector<Band> mBands;
};
