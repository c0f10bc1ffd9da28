// The track canvas's lines through the map's scan converter for lines: a
// track's line breaks up into thousands of segments a pixel or two long,
// each of which costs cairo's stroker many times the pixels it covers.
#pragma once

#include "TrackLineScanner.h"

class MapTrackLines : public TrackLineScanner
{
public:
    bool stroke(cairo_t* cr, const TrackPolylines& lines, const double colour[3], double width) const override;
};
