// A faster stroker than cairo's for the track canvas's lines, where one can
// draw into the context (the map's scan converter in the program). As with
// TrackBackground, the part that owns it implements it.
#pragma once

#include <cairo.h>

#include <cstddef>
#include <vector>

// Open polylines in canvas pixels: line k runs through the points
// starts[k] .. starts[k + 1] - 1, point i at xy[2i], xy[2i + 1].
struct TrackPolylines
{
    std::vector<double> xy;
    std::vector<size_t> starts; // one more than there are lines: the last is the point count

    size_t lineCount() const { return starts.empty() ? 0 : starts.size() - 1; }
};

class TrackLineScanner
{
public:
    // Strokes `lines` at `width` in the opaque colour (red, green, blue, 0 to
    // 1) as one shape with round caps and joins, as cairo strokes one path.
    // False where it cannot draw into `cr`: nothing is drawn then.
    virtual bool stroke(cairo_t* cr, const TrackPolylines& lines, const double colour[3], double width) const = 0;

protected:
    ~TrackLineScanner() = default;
};

// Strokes `lines` at `width` in the opaque colour with butt caps and round
// joins, through `scanner` where it can draw into `cr`, else with cairo,
// stroking every `chunk` segments so no path grows with the track. Sets the
// context's source, line width and line join.
void strokeTrackLines(cairo_t* cr, const TrackPolylines& lines, const double colour[3], double width, int chunk,
                      const TrackLineScanner* scanner);
