/*
 * Copies a track's flat x, y list into open polylines and strokes them at full opacity, or returns
 * false with nothing drawn when the context is unusable.
 */
#include "MapTrackLines.h"

#include "MapLineRaster.h"
#include "MapPolylines.h"

bool MapTrackLines::stroke(cairo_t* cr, const TrackPolylines& lines, const double colour[3], double width) const
{
    MapLineRaster raster(cr);
    if (!raster.isUsable())
        return false;
    MapPolylines polylines;
    polylines.points.reserve(lines.xy.size() / 2);
    for (size_t i = 0; i + 1 < lines.xy.size(); i += 2)
        polylines.points.push_back({lines.xy[i], lines.xy[i + 1]});
    // Starts count points, not doubles, and need one entry past the last line.
    for (size_t k = 0; k < lines.lineCount(); ++k)
        polylines.lines.push_back({lines.starts[k], lines.starts[k + 1], false});
    raster.stroke(polylines, OsmRgba{colour[0], colour[1], colour[2], 1.0}, 1.0, width);
    return true;
}
