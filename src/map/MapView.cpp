#include "MapView.h"

#include "ViewProjection.h"

MapView groundMapView(const ViewState& view, const ViewProjection& projection)
{
    MapView map;
    map.width = view.mWidth;
    map.height = view.mHeight;
    map.zoom = view.mZoom;
    // One projection for all nodes: its trigonometry is worked out once.
    map.ground = projection;
    return map;
}
