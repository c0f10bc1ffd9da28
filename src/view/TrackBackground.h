// What the track canvas draws between its grid and the track: the map and
// its legend, drawn by the part that owns them.
#pragma once

#include <cairo.h>

struct ViewState;
class ViewProjection;

class TrackBackground
{
public:
    // Draws into the canvas context for `view`, placing everything with the
    // projection the track is drawn with.
    virtual void draw(cairo_t* cr, const ViewState& view, const ViewProjection& projection) = 0;

protected:
    ~TrackBackground() = default;
};
