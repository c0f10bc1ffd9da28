// The map background at the default window's track canvas (520 x 522):
// rendering the cache image (geometry and names) for the Liechtenstein
// extract and for a file four times its size (2 x 2 shifted copies with new
// ids, written to /tmp), the worker's picture (new, turned, turned into the
// image of the picture before) and its geometry at full and at
// pixel detail with the pixel difference between the two, the fills of its
// areas through the map's own scan converter and through cairo, and the frame
// that only paints the cached image.
#include "MapAreaRaster.h"
#include "MapCache.h"
#include "MapRenderWorker.h"
#include "MapGeometry.h"
#include "MapLabels.h"
#include "MapPolylines.h"
#include "MapView.h"
#include "OsmMapReader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

constexpr int kCanvasWidth = 520;
constexpr int kCanvasHeight = 522;
const char* const kExtract =
    ROVANTA_SOURCE_DIR "/tests/data/corpus/osm/osm2pgsql__liechtenstein-2013-08-03.osm";
const char* const kFourTimes = "/tmp/rovanta-bench-map-4x.osm";

OsmBox extentOf(const std::vector<OsmWay>& ways)
{
    OsmBox box;
    osmWaysBox(ways, box);
    return box;
}

// Rewrites the value of attribute `name` in `line` through `change`.
template <typename Change>
void rewriteAttribute(std::string& line, const char* name, Change change)
{
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = line.find(key);
    if (at == std::string::npos)
        return;
    const size_t begin = at + key.size();
    const size_t end = line.find('"', begin);
    if (end == std::string::npos)
        return;
    line.replace(begin, end - begin, change(line.substr(begin, end - begin)));
}

std::string shifted(const std::string& number, double by)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.7f", std::strtod(number.c_str(), nullptr) + by);
    return text;
}

std::string offsetId(const std::string& id, long long by)
{
    return std::to_string(std::strtoll(id.c_str(), nullptr, 10) + by);
}

// The XML declaration, the root element and the bounds: written once.
bool isFrame(const std::string& line)
{
    for (const char* mark : {"<?xml", "<osm", "</osm>", "<bounds"})
        if (line.find(mark) != std::string::npos)
            return true;
    return false;
}

// Four copies of the extract side by side, two by two, each with its own ids.
void writeFourTimes(const OsmBox& e)
{
    std::ifstream in(kExtract);
    std::stringstream whole;
    whole << in.rdbuf();
    const std::string text = whole.str();
    std::ofstream out(kFourTimes);
    out << "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\">\n";
    const double latStep = (e.north - e.south) * 1.02, lonStep = (e.east - e.west) * 1.02;
    for (int copy = 0; copy < 4; ++copy) {
        const long long idOffset = copy * 100000000000LL;
        const double latBy = (copy / 2) * latStep, lonBy = (copy % 2) * lonStep;
        const auto newId = [&](const std::string& v) { return offsetId(v, idOffset); };
        const auto newLat = [&](const std::string& v) { return shifted(v, latBy); };
        const auto newLon = [&](const std::string& v) { return shifted(v, lonBy); };
        std::istringstream lines(text);
        std::string line;
        while (std::getline(lines, line)) {
            if (isFrame(line))
                continue;
            if (copy > 0) {
                rewriteAttribute(line, "id", newId);
                rewriteAttribute(line, "ref", newId);
                rewriteAttribute(line, "lat", newLat);
                rewriteAttribute(line, "lon", newLon);
            }
            out << line << '\n';
        }
    }
    out << "</osm>\n";
}

const std::vector<OsmWay>& loadedMap(const char* path)
{
    static std::vector<OsmWay> extract, fourTimes;
    const bool isFourTimes = std::string(path) == kFourTimes;
    std::vector<OsmWay>& ways = isFourTimes ? fourTimes : extract;
    if (ways.empty()) {
        if (isFourTimes)
            writeFourTimes(extentOf(loadedMap(kExtract)));
        OsmMapData data;
        std::string error;
        if (!readOsmMapFile(path, data, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            std::exit(1);
        }
        ways = std::move(data.ways);
    }
    return ways;
}

// A plain equirectangular view centred on the map, filling the canvas less
// 28 pixels each side at zoom 1.
MapView viewOf(const std::vector<OsmWay>& ways, double zoom)
{
    const OsmBox e = extentOf(ways);
    const double scale = std::min((kCanvasWidth - 56) / (e.east - e.west),
                                  (kCanvasHeight - 56) / (e.north - e.south)) *
                         zoom;
    const double centreLat = (e.south + e.north) / 2, centreLon = (e.west + e.east) / 2;
    MapView view;
    view.width = kCanvasWidth;
    view.height = kCanvasHeight;
    view.zoom = zoom;
    view.project = [=](double latitude, double longitude, double& x, double& y) {
        x = kCanvasWidth / 2.0 + (longitude - centreLon) * scale;
        y = kCanvasHeight / 2.0 - (latitude - centreLat) * scale;
    };
    return view;
}

struct Canvas
{
    cairo_surface_t* surface =
        cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCanvasWidth, kCanvasHeight);
    cairo_t* cr = cairo_create(surface);
    ~Canvas()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

MapCacheKey keyOf(const MapView& view)
{
    MapCacheKey key;
    key.view.mWidth = view.width;
    key.view.mHeight = view.height;
    key.view.mZoom = view.zoom;
    key.revision = 0;
    return key;
}

void rebuild(benchmark::State& state, const char* path)
{
    const std::vector<OsmWay>& ways = loadedMap(path);
    const MapView view = viewOf(ways, state.range(0) / 100.0);
    Canvas canvas;
    MapCache cache;
    size_t labels = 0;
    for (auto _ : state) {
        cache.destroy();
        cache.draw(canvas.cr, keyOf(view), [&](cairo_t* cr) {
            drawMapGeometry(cr, ways, view);
            labels = drawMapLabels(cr, ways, view).size();
        });
        cairo_surface_flush(canvas.surface);
    }
    state.counters["ways"] = double(ways.size());
    state.counters["labels"] = double(labels);
}

// The view of the gesture harness's track across the extract (the whole
// country in view at zoom 1), as the map layer hands it to its worker.
struct TrackView
{
    MapCacheKey key;
    ViewProjection projection;
};

GeoBox trackBox()
{
    GeoBox box;
    box.minLat = 47.05;
    box.maxLat = 47.27;
    box.minLon = 9.47;
    box.maxLon = 9.64;
    return box;
}

TrackView trackViewOf(double zoom)
{
    MapCacheKey key;
    key.view.mWidth = kCanvasWidth;
    key.view.mHeight = kCanvasHeight;
    key.view.mZoom = zoom;
    key.revision = 0;
    return TrackView{key, ViewProjection(key.view, trackBox(), 0.0)};
}

// What the map's worker does for a view of a new zoom: the geometry image
// and the names, each drawn into an image of its own, the ways in the
// drawing list the worker keeps for them.
void BM_MapPictureExtract(benchmark::State& state)
{
    const std::vector<OsmWay>& ways = loadedMap(kExtract);
    const MapDrawingList list(ways);
    const TrackView view = trackViewOf(state.range(0) / 100.0);
    size_t labels = 0;
    for (auto _ : state) {
        MapLabelImages names;
        labels = renderMapPicture(view.key, view.projection, ways, names, nullptr, nullptr, &list)->labels.size();
    }
    state.counters["labels"] = double(labels);
}
BENCHMARK(BM_MapPictureExtract)->Arg(100)->Arg(125)->Arg(150)->Arg(400)->Unit(benchmark::kMillisecond);

// The view turned on by 5 degrees (a rotate click).
void turnOn(TrackView& view, int& step)
{
    view.key.view.mAngleZ = (5 * ++step) % 360;
    view.projection = ViewProjection(view.key.view, trackBox(), 0.0);
}

// The worker's picture after a turn of the view, or its names alone: the
// names keep their images from the pictures before.
void turnedPicture(benchmark::State& state, bool namesAlone)
{
    const std::vector<OsmWay>& ways = loadedMap(kExtract);
    const MapDrawingList list(ways);
    TrackView view = trackViewOf(state.range(0) / 100.0);
    MapLabelImages names;
    size_t labels = 0;
    int step = 0;
    for (auto _ : state) {
        turnOn(view, step);
        labels = namesAlone
                     ? makeMapLabelSprites(ways, groundMapView(view.key.view, view.projection), names).size()
                     : renderMapPicture(view.key, view.projection, ways, names, nullptr, nullptr, &list)->labels.size();
    }
    state.counters["labels"] = double(labels);
}

void BM_MapPictureTurned(benchmark::State& state)
{
    turnedPicture(state, false);
}

void BM_MapLabelSpritesTurned(benchmark::State& state)
{
    turnedPicture(state, true);
}
BENCHMARK(BM_MapPictureTurned)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapLabelSpritesTurned)->Arg(100)->Arg(125)->Unit(benchmark::kMillisecond);

// The turned picture as the worker makes it: drawn into the image of the
// picture before, handed back once a newer one is shown.
void BM_MapPictureTurnedReused(benchmark::State& state)
{
    const std::vector<OsmWay>& ways = loadedMap(kExtract);
    const MapDrawingList list(ways);
    TrackView view = trackViewOf(state.range(0) / 100.0);
    MapLabelImages names;
    cairo_surface_t* spare = nullptr;
    int step = 0;
    for (auto _ : state) {
        turnOn(view, step);
        std::unique_ptr<MapPicture> picture =
            renderMapPicture(view.key, view.projection, ways, names, spare, nullptr, &list);
        spare = std::exchange(picture->image, nullptr);
    }
    if (spare)
        cairo_surface_destroy(spare);
}
BENCHMARK(BM_MapPictureTurnedReused)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);

// How far two images of one size lie apart, per colour channel (0..255).
struct PixelDifference
{
    int largest = 0;
    double mean = 0;
    double over8 = 0; // the share of channels more than 8 apart
};

PixelDifference difference(cairo_surface_t* a, cairo_surface_t* b)
{
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    const int stride = cairo_image_surface_get_stride(a);
    const unsigned char* p = cairo_image_surface_get_data(a);
    const unsigned char* q = cairo_image_surface_get_data(b);
    PixelDifference d;
    size_t over8 = 0;
    double sum = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < 4 * width; ++x) {
            const int apart = std::abs(int(p[size_t(y) * stride + x]) - int(q[size_t(y) * stride + x]));
            d.largest = std::max(d.largest, apart);
            sum += apart;
            over8 += apart > 8 ? 1 : 0;
        }
    const double channels = 4.0 * width * height;
    d.mean = sum / channels;
    d.over8 = over8 / channels;
    return d;
}

// The geometry of the worker's picture at full and at pixel detail, from the
// drawing list the worker keeps; the pixel detail's counters say how far its
// image lies from the full one.
void geometry(benchmark::State& state, const MapDetail& detail)
{
    const std::vector<OsmWay>& ways = loadedMap(kExtract);
    const MapDrawingList list(ways);
    const TrackView view = trackViewOf(state.range(0) / 100.0);
    const MapView map = groundMapView(view.key.view, view.projection);
    const auto image = [&](const MapDetail& d) {
        return MapCache::render(view.key, [&](cairo_t* cr) { drawMapGeometry(cr, ways, map, d, nullptr, &list); });
    };
    for (auto _ : state)
        cairo_surface_destroy(image(detail));
    if (&detail == &kFullMapDetail)
        return;
    cairo_surface_t* full = image(kFullMapDetail);
    cairo_surface_t* drawn = image(detail);
    const PixelDifference d = difference(full, drawn);
    cairo_surface_destroy(full);
    cairo_surface_destroy(drawn);
    state.counters["largest"] = d.largest;
    state.counters["mean"] = d.mean;
    state.counters["over8"] = d.over8;
}

void BM_MapGeometryFullDetail(benchmark::State& state)
{
    geometry(state, kFullMapDetail);
}

void BM_MapGeometryPixelDetail(benchmark::State& state)
{
    geometry(state, kPixelMapDetail);
}
// The pixel detail with its lines stroked by cairo instead of scanned: what
// the scan converter saves, and how far each lies from the full drawing.
const MapDetail kCairoLinesDetail{kPixelMapDetail.areaStep, kPixelMapDetail.dotBelow, kPixelMapDetail.fastEdges,
                                  false};

void BM_MapGeometryPixelDetailCairoLines(benchmark::State& state)
{
    geometry(state, kCairoLinesDetail);
}
BENCHMARK(BM_MapGeometryFullDetail)->Arg(100)->Arg(125)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapGeometryPixelDetail)->Arg(100)->Arg(125)->Arg(150)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapGeometryPixelDetailCairoLines)->Arg(100)->Arg(125)->Arg(150)->Unit(benchmark::kMillisecond);

// The fills of the worker's picture as its geometry pass makes them: each
// area's outline thinned as at pixel detail, areas less than a pixel across
// as boxes, boxes of one class that follow each other in one fill.
struct AreaFill
{
    OsmRgba colour;
    MapPolylines shape;
    std::vector<MapRegion> boxes; // when not empty, the fill is these instead
};

std::vector<AreaFill> pictureFills(const std::vector<OsmWay>& ways, const MapView& map)
{
    std::vector<AreaFill> fills;
    const OsmWay* lastBox = nullptr;
    std::vector<MapCanvasPoint> points;
    for (const OsmWay* way : mapDrawingOrder(ways)) {
        if (!isMapWayDrawn(*way, map.zoom))
            continue;
        if (!isOsmAreaFeature(way->feature)) {
            lastBox = nullptr;
            continue;
        }
        points.clear();
        MapRegion box{HUGE_VAL, HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (const OsmPoint& p : way->points) {
            MapCanvasPoint c;
            map.toCanvas(p.latitude, p.longitude, c.x, c.y);
            points.push_back(c);
            box = {std::min(box.left, c.x), std::min(box.top, c.y), std::max(box.right, c.x), std::max(box.bottom, c.y)};
        }
        const bool dot = box.right - box.left < kPixelMapDetail.dotBelow && box.bottom - box.top < kPixelMapDetail.dotBelow;
        if (!dot) {
            fills.push_back({osmAreaFill(way->feature), {}, {}});
            addMapPolyline(points, true, kPixelMapDetail.areaStep, fills.back().shape);
            lastBox = nullptr;
            continue;
        }
        if (!lastBox || lastBox->feature != way->feature || lastBox->boundary != way->boundary)
            fills.push_back({osmAreaFill(way->feature), {}, {}});
        fills.back().boxes.push_back(box);
        lastBox = way;
    }
    return fills;
}

// The picture's fills alone into its image (not cleared between runs: the
// blending costs the same), through the scan converter or through cairo's
// fast antialiasing as the pixel detail would fill them with cairo.
void fills(benchmark::State& state, bool scanned)
{
    const TrackView view = trackViewOf(state.range(0) / 100.0);
    const std::vector<AreaFill> all = pictureFills(loadedMap(kExtract), groundMapView(view.key.view, view.projection));
    cairo_surface_t* image = MapCache::render(view.key, [](cairo_t*) {});
    cairo_t* cr = cairo_create(image);
    cairo_translate(cr, view.key.view.mWidth, view.key.view.mHeight);
    cairo_set_antialias(cr, CAIRO_ANTIALIAS_FAST);
    size_t boxes = 0;
    for (const AreaFill& f : all)
        boxes += f.boxes.size();
    for (auto _ : state) {
        MapAreaRaster raster(cr);
        for (const AreaFill& f : all) {
            if (scanned && f.boxes.empty()) {
                raster.fill(f.shape, f.colour, f.colour.a);
            } else if (scanned) {
                raster.fillBoxes(f.boxes, f.colour, f.colour.a);
            } else {
                cairo_new_path(cr);
                for (const MapRegion& b : f.boxes)
                    cairo_rectangle(cr, b.left, b.top, b.right - b.left, b.bottom - b.top);
                for (const MapPolylines::Line& line : f.shape.lines) {
                    cairo_move_to(cr, f.shape.points[line.begin].x, f.shape.points[line.begin].y);
                    for (size_t i = line.begin + 1; i < line.end; ++i)
                        cairo_line_to(cr, f.shape.points[i].x, f.shape.points[i].y);
                    cairo_close_path(cr);
                }
                cairo_set_source_rgba(cr, f.colour.r, f.colour.g, f.colour.b, f.colour.a);
                cairo_fill(cr);
            }
        }
        cairo_surface_flush(image);
    }
    cairo_destroy(cr);
    cairo_surface_destroy(image);
    state.counters["fills"] = double(all.size());
    state.counters["boxes"] = double(boxes);
}

void BM_MapFillsScanned(benchmark::State& state)
{
    fills(state, true);
}

void BM_MapFillsCairo(benchmark::State& state)
{
    fills(state, false);
}
BENCHMARK(BM_MapFillsScanned)->Arg(100)->Arg(125)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapFillsCairo)->Arg(100)->Arg(125)->Arg(400)->Unit(benchmark::kMillisecond);

void BM_MapCacheRebuildExtract(benchmark::State& state)
{
    rebuild(state, kExtract);
}

void BM_MapCacheRebuildFourTimes(benchmark::State& state)
{
    rebuild(state, kFourTimes);
}

// A frame while panning within the cache: only the image is painted.
void BM_MapCachedFrame(benchmark::State& state)
{
    const std::vector<OsmWay>& ways = loadedMap(kExtract);
    const MapView view = viewOf(ways, 1.0);
    Canvas canvas;
    MapCache cache;
    MapCacheKey key = keyOf(view);
    const auto render = [&](cairo_t* cr) { drawMapGeometry(cr, ways, view); };
    cache.draw(canvas.cr, key, render);
    int step = 0;
    for (auto _ : state) {
        key.view.mPanX = (step++ % 200) - 100;
        if (cache.draw(canvas.cr, key, render))
            state.SkipWithError("the cache was rebuilt on a small pan");
        cairo_surface_flush(canvas.surface);
    }
}

} // namespace

BENCHMARK(BM_MapCacheRebuildExtract)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapCacheRebuildFourTimes)->Arg(100)->Arg(400)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MapCachedFrame)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
