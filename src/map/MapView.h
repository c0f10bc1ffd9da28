// What the map drawing needs to know about the view: the canvas size, the
// zoom and the mapping from a map position to canvas pixels. The map layer
// fills it from the track view's projection (ground plane, pan included), so
// the drawing itself knows nothing of tracks or angles.
#pragma once

#include "ViewProjection.h"

#include <functional>
#include <optional>

using MapProjection = std::function<void(double latitude, double longitude, double& x, double& y)>;

struct MapView
{
    int width = 0;  // canvas width W
    int height = 0; // canvas height H
    double zoom = 1.0;
    // The track view's ground plane, when the map is drawn for one: every
    // node goes through its few multiplications inline. Without it, nodes
    // go through `project`.
    std::optional<ViewProjection> ground;
    MapProjection project;

    // Where a map position lands on the canvas.
    void toCanvas(double latitude, double longitude, double& x, double& y) const
    {
        if (ground)
            ground->projectGround(latitude, longitude, x, y);
        else
            project(latitude, longitude, x, y);
    }
};

// The map of the track view: the view's canvas and zoom, every node in the
// ground plane at the track's base elevation, the pan included.
MapView groundMapView(const ViewState& view, const ViewProjection& projection);

// The canvas region the map cache image covers: -W..2W by -H..2H.
struct MapRegion
{
    double left, top, right, bottom;
};

inline MapRegion mapCacheRegion(const MapView& view)
{
    return {-double(view.width), -double(view.height), 2.0 * view.width, 2.0 * view.height};
}
