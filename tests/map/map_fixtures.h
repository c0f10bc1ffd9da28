// Small hand-made maps for the drawing tests. The projection is the identity
// (longitude is canvas x, latitude canvas y), so a way's points are the
// pixels it covers.
#pragma once

#include "MapView.h"
#include "OsmMap.h"

#include <initializer_list>
#include <string>
#include <utility>

inline OsmWay mapWay(OsmFeature feature, std::initializer_list<OsmPoint> canvasPoints,
                     std::string name = "")
{
    OsmWay way;
    way.feature = feature;
    for (const OsmPoint& p : canvasPoints)
        way.points.push_back(p);
    const OsmPoint& first = way.points.front();
    const OsmPoint& last = way.points.back();
    way.area = way.points.size() >= 3 && first.latitude == last.latitude &&
               first.longitude == last.longitude;
    way.name = std::move(name);
    return way;
}

// A closed rectangle from (left, top) to (right, bottom) in canvas pixels.
inline OsmWay mapArea(OsmFeature feature, double left, double top, double right, double bottom,
                      std::string name = "")
{
    return mapWay(feature,
                  {{top, left}, {top, right}, {bottom, right}, {bottom, left}, {top, left}},
                  std::move(name));
}

inline MapView identityView(int width, int height, double zoom)
{
    MapView view;
    view.width = width;
    view.height = height;
    view.zoom = zoom;
    view.project = [](double latitude, double longitude, double& x, double& y) {
        x = longitude;
        y = latitude;
    };
    return view;
}
