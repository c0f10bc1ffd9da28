// Feeds arbitrary bytes to the map reader (every format it tells by content),
// read whole and cut to an area, then draws what loaded into a small surface.
// A failure must say why; a loaded way has at least two finite points, a
// class and a layer within -10..10; drawing leaves cairo without an error.
#include "MapGeometry.h"
#include "MapLabels.h"
#include "OsmMapReader.h"

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

const int kSize = 96;
const double kZoom = 2.0;  // every class's geometry and names show

void check(bool condition, const char* what)
{
    if (!condition) {
        std::fprintf(stderr, "fuzz_osm: %s\n", what);
        std::abort();
    }
}

void checkWays(const OsmMapData& map)
{
    for (const OsmWay& way : map.ways) {
        check(way.points.size() >= 2, "a kept way with fewer than two points");
        check(way.feature != OsmFeature::None, "a kept way without a class");
        check(way.layer >= -10 && way.layer <= 10, "a layer out of bounds");
        for (const OsmPoint& p : way.points)
            check(std::isfinite(p.latitude) && std::isfinite(p.longitude), "a coordinate that is not finite");
    }
}

// The ways' box stretched over the surface.
MapView viewOf(const OsmMapData& map)
{
    OsmBox box;
    osmWaysBox(map.ways, box);
    MapView view;
    view.width = kSize;
    view.height = kSize;
    view.zoom = kZoom;
    view.project = [box](double latitude, double longitude, double& x, double& y) {
        x = (longitude - box.west) / std::fmax(box.east - box.west, 1e-9) * kSize;
        y = (box.north - latitude) / std::fmax(box.north - box.south, 1e-9) * kSize;
    };
    return view;
}

void draw(const OsmMapData& map)
{
    const MapView view = viewOf(map);
    const std::vector<const OsmWay*> order = mapDrawingOrder(map.ways);
    check(order.size() == map.ways.size(), "the drawing order lost or added ways");
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    drawMapGeometry(cr, map.ways, view);
    check(cairo_status(cr) == CAIRO_STATUS_SUCCESS, "the geometry left cairo in an error");
    for (const MapLabelBox& box : drawMapLabels(cr, map.ways, view))
        check(box.left <= box.right && box.top <= box.bottom, "a label box turned inside out");
    check(cairo_status(cr) == CAIRO_STATUS_SUCCESS, "the names left cairo in an error");
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
}

void readAndDraw(std::string_view bytes, const OsmReadOptions& options)
{
    OsmMapData map;
    std::string error;
    if (!readOsmMapBytes(bytes, map, error, options)) {
        check(error.rfind("Invalid OSM map: ", 0) == 0 && error.size() > 17, "a failure without a reason");
        check(map.ways.empty() && map.nodeCount == 0, "a failed read changed its target");
        return;
    }
    checkWays(map);
    check(!options.track || map.cut, "a cut read not marked as one");
    draw(map);
}

} // namespace

// Cairo's fonts are set up once here, so their caches are not taken for a leak
// of the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    OsmMapData map;
    OsmWay way;
    way.feature = OsmFeature::PrimaryRoad;
    way.name = "Start";
    way.points = {{0, 0}, {1, 1}};
    map.ways.push_back(way);
    draw(map);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    readAndDraw(bytes, {});
    OsmReadOptions around;
    around.track = OsmBox{47.0, 9.4, 47.1, 9.5};
    around.cutAbove = 0;
    readAndDraw(bytes, around);
    return 0;
}
