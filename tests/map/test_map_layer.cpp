// The map layer with its worker: the first frame of a map draws the geometry
// itself and asks for a picture; a frame at rest shows the picture as the
// cache image with its names would; a frame of another view shows the last
// picture moved onto it with the names upright and only notes its view;
// pictures of an old map or canvas are dropped; and the worker keeps only the
// newest request, abandons a picture a newer request overtakes and draws
// into the images handed back to it.
#include "MapCache.h"
#include "MapGeometry.h"
#include "MapLabels.h"
#include "MapLayer.h"
#include "MapLegend.h"
#include "MapRenderWorker.h"
#include "ViewProjection.h"
#include "cairo_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <utility>
#include <thread>
#include <vector>

namespace {

constexpr int kW = 600, kH = 450;
const Rgb kBackground{1, 1, 1};
// The letters are (0.16, 0.18, 0.20); nothing else on the map is as dark.
const double kLetterLight = 0.5;
const int kLegendTop = 280;

const char* untranslated(const char* text)
{
    return text;
}

GeoBox trackArea()
{
    GeoBox box;
    box.minLat = 47.00;
    box.maxLat = 47.10;
    box.minLon = 9.00;
    box.maxLon = 9.10;
    return box;
}

OsmWay way(OsmFeature feature, std::vector<OsmPoint> points, const char* name)
{
    OsmWay w;
    w.feature = feature;
    w.points = std::move(points);
    w.area = w.points.size() >= 3 && w.points.front().latitude == w.points.back().latitude &&
             w.points.front().longitude == w.points.back().longitude;
    w.name = name;
    return w;
}

// A named motorway across the middle, a named lake in the north-west.
std::vector<OsmWay> smallMap()
{
    return {
        way(OsmFeature::WaterArea, {{47.08, 9.01}, {47.08, 9.04}, {47.06, 9.04}, {47.06, 9.01}, {47.08, 9.01}}, "Lake"),
        way(OsmFeature::Motorway, {{47.05, 8.95}, {47.05, 9.05}, {47.05, 9.15}}, "Highway")};
}

ViewState viewOf(double zoom, int angleZ)
{
    ViewState view;
    view.mWidth = kW;
    view.mHeight = kH;
    view.mZoom = zoom;
    view.mAngleZ = angleZ;
    return view;
}

const TrackKey kTrack{1, 0};

// Asks for the picture of the view noted last, as the loop does once the
// view rests, waits for the worker (at most a few seconds) and takes it.
bool takePicture(MapLayer& layer)
{
    layer.requestPicture();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (layer.rendering() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return layer.adoptRendered();
}

void frame(MapLayer& layer, TestCanvas& canvas, const ViewState& view)
{
    canvas.fill(kBackground);
    layer.beginFrame(kTrack, view);
    layer.draw(canvas.cr(), view, ViewProjection(view, trackArea(), 0.0));
}

// The map as one synchronous cache image with geometry and names, and the legend.
void reference(TestCanvas& canvas, const std::vector<OsmWay>& ways, const ViewState& view)
{
    canvas.fill(kBackground);
    const MapView map = groundMapView(view, ViewProjection(view, trackArea(), 0.0));
    MapCache cache;
    cache.draw(canvas.cr(), MapCacheKey{kTrack, view, 1}, [&](cairo_t* cr) {
        drawMapGeometry(cr, ways, map);
        drawMapLabels(cr, ways, map);
    });
    drawMapLegend(canvas.cr(), kW, kH, untranslated);
}

int largestDifference(const TestCanvas& a, const TestCanvas& b)
{
    int largest = 0;
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) {
            const Rgb p = a.at(x, y), q = b.at(x, y);
            largest =
                std::max({largest, int(std::lround(std::fabs(p.r - q.r) * 255)),
                          int(std::lround(std::fabs(p.g - q.g) * 255)), int(std::lround(std::fabs(p.b - q.b) * 255))});
        }
    return largest;
}

// Pixels in the letters' colour (the halo's white around them does not
// count) above the legend.
int letterPixels(const TestCanvas& canvas, int left, int top, int right, int bottom)
{
    int count = 0;
    for (int y = std::max(0, top); y < std::min(kLegendTop, bottom); ++y)
        for (int x = std::max(0, left); x < std::min(kW, right); ++x) {
            const Rgb c = canvas.at(x, y);
            count += std::max({c.r, c.g, c.b}) < kLetterLight;
        }
    return count;
}

} // namespace

TEST(MapLayer, FirstFrameDrawsTheGeometryAndTheRestingFrameShowsThePictureWithNames)
{
    MapLayer layer(untranslated);
    layer.show(smallMap(), "small.osm");
    TestCanvas canvas(kW, kH), expected(kW, kH);
    const ViewState view = viewOf(1.0, 0);
    frame(layer, canvas, view);
    EXPECT_FALSE(layer.atRest());
    EXPECT_EQ(letterPixels(canvas, 0, 0, kW, kH), 0); // no names before the picture
    EXPECT_TRUE(canvas.anyOtherThan(kBackground, 0, kH / 2 - 3, kW, kH / 2 + 3));
    ASSERT_TRUE(takePicture(layer));

    frame(layer, canvas, view);
    EXPECT_TRUE(layer.atRest());
    reference(expected, smallMap(), view);
    EXPECT_GT(letterPixels(expected, 0, 0, kW, kH), 20);
    EXPECT_LE(largestDifference(canvas, expected), 3);

    // Panning within the picture moves names and geometry alike.
    ViewState panned = view;
    panned.mPanX = 37;
    panned.mPanY = -20;
    frame(layer, canvas, panned);
    EXPECT_TRUE(layer.atRest());
    EXPECT_FALSE(layer.rendering());
    reference(expected, smallMap(), panned);
    EXPECT_LE(largestDifference(canvas, expected), 3);
}

TEST(MapLayer, AMovingViewShowsTheLastPictureTurnedWithItsNamesUpright)
{
    MapLayer layer(untranslated);
    layer.show(smallMap(), "small.osm");
    TestCanvas canvas(kW, kH), expected(kW, kH);
    frame(layer, canvas, viewOf(1.0, 0));
    ASSERT_TRUE(takePicture(layer));

    // Turned a quarter and zoomed: the motorway now runs from top to bottom.
    const ViewState turned = viewOf(1.5, 90);
    frame(layer, canvas, turned);
    EXPECT_FALSE(layer.atRest());
    EXPECT_TRUE(canvas.anyOtherThan(kBackground, kW / 2 - 3, 0, kW / 2 + 3, 20));
    EXPECT_FALSE(canvas.anyOtherThan(kBackground, 0, kH / 2 - 2, 30, kH / 2 + 2));
    // Both names are there, upright: where the synchronous drawing of the
    // turned view puts letters, the moved picture has letters too.
    reference(expected, smallMap(), turned);
    const int letters = letterPixels(canvas, 0, 0, kW, kH);
    EXPECT_GT(letters, 20);
    EXPECT_NEAR(letters, letterPixels(expected, 0, 0, kW, kH), letters / 2);

    ASSERT_TRUE(takePicture(layer));
    frame(layer, canvas, turned);
    EXPECT_TRUE(layer.atRest());
    EXPECT_LE(largestDifference(canvas, expected), 3);
}

TEST(MapLayer, MovingFramesNoteTheirViewAndAskForNothingUntilTold)
{
    MapLayer layer(untranslated);
    layer.show(smallMap(), "small.osm");
    TestCanvas canvas(kW, kH);
    frame(layer, canvas, viewOf(1.0, 0));
    // Nothing to move yet: asked at once, so nothing is left noted and the
    // picture comes without asking.
    EXPECT_FALSE(layer.pictureWanted());
    ASSERT_TRUE(takePicture(layer));

    // A run of steps: each new view is noted, none is rendered.
    const std::size_t before = layer.wantedView();
    for (int step = 1; step <= 4; ++step) {
        frame(layer, canvas, viewOf(1.0, step * 5));
        EXPECT_FALSE(layer.atRest());
        EXPECT_TRUE(layer.pictureWanted());
        EXPECT_FALSE(layer.rendering());
    }
    frame(layer, canvas, viewOf(1.0, 20)); // the same view again
    EXPECT_EQ(layer.wantedView(), before + 4);

    // Asked once the run rests: the picture of its last view.
    layer.requestPicture();
    EXPECT_FALSE(layer.pictureWanted());
    ASSERT_TRUE(takePicture(layer));
    frame(layer, canvas, viewOf(1.0, 20));
    EXPECT_TRUE(layer.atRest());

    // Back at the picture's view before asking: nothing is wanted any more.
    frame(layer, canvas, viewOf(1.0, 25));
    EXPECT_TRUE(layer.pictureWanted());
    frame(layer, canvas, viewOf(1.0, 20));
    EXPECT_FALSE(layer.pictureWanted());
    EXPECT_FALSE(layer.rendering());
}

// Zoomed in and out again: the picture shown before is shown again at
// once, without the worker; a third view takes its image.
TEST(MapLayer, AViewGoingBackShowsThePictureShownBeforeAtOnce)
{
    MapLayer layer(untranslated);
    layer.show(smallMap(), "small.osm");
    TestCanvas canvas(kW, kH), expected(kW, kH);
    const ViewState out = viewOf(1.0, 0), in = viewOf(1.5, 0), turned = viewOf(1.5, 40);
    frame(layer, canvas, out);
    ASSERT_TRUE(takePicture(layer));
    frame(layer, canvas, in);
    ASSERT_TRUE(takePicture(layer));

    ViewState outPanned = out;
    outPanned.mPanX = 25;
    for (const ViewState& view : {outPanned, in, out}) {
        frame(layer, canvas, view);
        EXPECT_TRUE(layer.atRest()) << "zoom " << view.mZoom;
        EXPECT_FALSE(layer.pictureWanted());
        EXPECT_FALSE(layer.rendering());
        reference(expected, smallMap(), view);
        EXPECT_LE(largestDifference(canvas, expected), 3) << "zoom " << view.mZoom;
    }

    // A view neither fits: its picture is drawn into the image of the one
    // shown before, and only the one shown last stays for going back.
    frame(layer, canvas, turned);
    EXPECT_FALSE(layer.atRest());
    ASSERT_TRUE(takePicture(layer));
    frame(layer, canvas, out);
    EXPECT_TRUE(layer.atRest());
    frame(layer, canvas, in);
    EXPECT_FALSE(layer.atRest());
    EXPECT_TRUE(layer.pictureWanted());
}

TEST(MapLayer, PicturesOfAnotherMapOrCanvasAreDropped)
{
    MapLayer layer(untranslated);
    layer.show(smallMap(), "small.osm");
    TestCanvas canvas(kW, kH);
    frame(layer, canvas, viewOf(1.0, 0));
    layer.show({smallMap()[1]}, "other.osm"); // while the first map's picture is made
    EXPECT_FALSE(takePicture(layer));
    frame(layer, canvas, viewOf(1.0, 0));
    EXPECT_FALSE(layer.atRest());
    ASSERT_TRUE(takePicture(layer));

    ViewState wider = viewOf(1.0, 0);
    wider.mWidth = kW - 40;
    layer.beginFrame(kTrack, wider);
    layer.draw(canvas.cr(), wider, ViewProjection(wider, trackArea(), 0.0));
    layer.beginFrame(kTrack, viewOf(1.0, 0)); // the canvas went back before the picture came
    EXPECT_FALSE(takePicture(layer));
    layer.beginFrame(kTrack, viewOf(1.0, 0));
    EXPECT_TRUE(layer.atRest());
}

TEST(MapRenderWorker, TheNewestRequestWinsAndItsPictureIsTheSynchronousOne)
{
    const std::vector<OsmWay> ways = smallMap();
    auto shared = std::make_shared<const std::vector<OsmWay>>(ways);
    MapRenderWorker worker;
    EXPECT_FALSE(worker.busy());
    EXPECT_EQ(worker.take(), nullptr);
    ViewState last;
    for (int i = 0; i < 5; ++i) {
        last = viewOf(1.0 + i * 0.25, i * 10);
        worker.request(MapCacheKey{kTrack, last, 1}, ViewProjection(last, trackArea(), 0.0), shared);
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (worker.busy() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::unique_ptr<MapPicture> picture = worker.take();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->key.view, last);
    EXPECT_EQ(worker.take(), nullptr);

    MapLabelImages names;
    std::unique_ptr<MapPicture> direct =
        renderMapPicture(MapCacheKey{kTrack, last, 1}, ViewProjection(last, trackArea(), 0.0), ways, names);
    cairo_surface_flush(picture->image);
    cairo_surface_flush(direct->image);
    const int stride = cairo_image_surface_get_stride(direct->image);
    ASSERT_EQ(cairo_image_surface_get_stride(picture->image), stride);
    EXPECT_EQ(std::memcmp(cairo_image_surface_get_data(picture->image), cairo_image_surface_get_data(direct->image),
                          size_t(stride) * 3 * kH),
              0);
    EXPECT_EQ(picture->labels.size(), direct->labels.size());
    EXPECT_EQ(direct->labels.size(), 2u);
}

namespace {

// Waits (at most 20 s) until `done` holds.
template <typename Done>
bool waitFor(Done done)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    return done();
}

// Roads of fine zigzags, a few pixels high, across the view: a picture
// that takes a while.
std::vector<OsmWay> heavyMap()
{
    std::vector<OsmWay> ways = smallMap();
    for (int w = 0; w < 20; ++w) {
        std::vector<OsmPoint> points;
        for (int i = 0; i < 2000; ++i)
            points.push_back({47.0 + 0.001 * (i % 2) + 0.001 * w, 9.0 + 0.1 * i / 2000.0});
        ways.push_back(way(OsmFeature::PrimaryRoad, points, ""));
    }
    return ways;
}

bool samePixels(cairo_surface_t* a, cairo_surface_t* b)
{
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    const int stride = cairo_image_surface_get_stride(a);
    return stride == cairo_image_surface_get_stride(b) &&
           cairo_image_surface_get_height(a) == cairo_image_surface_get_height(b) &&
           std::memcmp(cairo_image_surface_get_data(a), cairo_image_surface_get_data(b),
                       size_t(stride) * size_t(cairo_image_surface_get_height(a))) == 0;
}

} // namespace

TEST(MapRenderWorker, APictureBeingMadeIsAbandonedForANewerRequest)
{
    const std::vector<OsmWay> ways = heavyMap();
    auto shared = std::make_shared<const std::vector<OsmWay>>(ways);
    MapRenderWorker worker;
    std::atomic<int> notices{0};
    worker.setNotice([&] { ++notices; });
    const ViewState stale = viewOf(1.0, 0), newest = viewOf(1.5, 30);
    worker.request(MapCacheKey{kTrack, stale, 1}, ViewProjection(stale, trackArea(), 0.0), shared);
    ASSERT_TRUE(waitFor([&] { return worker.drawing(); }));
    worker.request(MapCacheKey{kTrack, newest, 1}, ViewProjection(newest, trackArea(), 0.0), shared);
    ASSERT_TRUE(waitFor([&] { return !worker.busy(); }));
    EXPECT_EQ(worker.abandoned(), 1u);
    // The announcement follows the end of the work.
    ASSERT_TRUE(waitFor([&] { return notices > 0; }));
    EXPECT_EQ(notices, 1) << "only the finished picture is announced";
    std::unique_ptr<MapPicture> picture = worker.take();
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->key.view, newest);
    EXPECT_FALSE(picture->abandoned);

    // The newest picture is whole, though drawn into the abandoned one's image.
    MapLabelImages names;
    std::unique_ptr<MapPicture> direct =
        renderMapPicture(MapCacheKey{kTrack, newest, 1}, ViewProjection(newest, trackArea(), 0.0), ways, names);
    EXPECT_TRUE(samePixels(picture->image, direct->image));
    EXPECT_EQ(picture->labels.size(), direct->labels.size());
    EXPECT_EQ(direct->labels.size(), 2u);
}

TEST(MapRenderWorker, DrawsTheNextPictureIntoAnImageHandedBack)
{
    const std::vector<OsmWay> ways = smallMap();
    auto shared = std::make_shared<const std::vector<OsmWay>>(ways);
    MapRenderWorker worker;
    const ViewState first = viewOf(2.0, 0), second = viewOf(1.0, 45);
    worker.request(MapCacheKey{kTrack, first, 1}, ViewProjection(first, trackArea(), 0.0), shared);
    ASSERT_TRUE(waitFor([&] { return !worker.busy(); }));
    std::unique_ptr<MapPicture> shown = worker.take();
    ASSERT_NE(shown, nullptr);
    cairo_surface_t* image = std::exchange(shown->image, nullptr);
    worker.recycle(image);
    worker.request(MapCacheKey{kTrack, second, 1}, ViewProjection(second, trackArea(), 0.0), shared);
    ASSERT_TRUE(waitFor([&] { return !worker.busy(); }));
    std::unique_ptr<MapPicture> next = worker.take();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->image, image) << "the image handed back is drawn into again";
    MapLabelImages names;
    std::unique_ptr<MapPicture> direct =
        renderMapPicture(MapCacheKey{kTrack, second, 1}, ViewProjection(second, trackArea(), 0.0), ways, names);
    EXPECT_TRUE(samePixels(next->image, direct->image)) << "nothing of the first picture is left";
}

// Each picture drawn into the image of the one before, which drew into
// other parts of it, is the picture drawn into a fresh image.
TEST(MapRenderWorker, PicturesDrawnIntoOneAnotherAreThePicturesDrawnFresh)
{
    const std::vector<OsmWay> ways = heavyMap();
    ViewState panned = viewOf(1.0, 0);
    panned.mPanX = 500;
    panned.mPanY = -300;
    const ViewState views[] = {viewOf(4.0, 0), viewOf(0.5, 30), viewOf(2.0, 80), panned, viewOf(1.0, 0)};
    MapLabelImages names;
    cairo_surface_t* image = nullptr;
    for (const ViewState& view : views) {
        const MapCacheKey key{kTrack, view, 1};
        const ViewProjection projection(view, trackArea(), 0.0);
        std::unique_ptr<MapPicture> reused = renderMapPicture(key, projection, ways, names, image);
        std::unique_ptr<MapPicture> fresh = renderMapPicture(key, projection, ways, names);
        EXPECT_TRUE(image == nullptr || reused->image == image);
        EXPECT_TRUE(samePixels(reused->image, fresh->image)) << "zoom " << view.mZoom << " angle " << view.mAngleZ;
        image = std::exchange(reused->image, nullptr);
    }
    cairo_surface_destroy(image);
}

// The worker keeps the drawing order of the ways it drew last: another set
// of ways is sorted again, and drawn as a picture of its own.
TEST(MapRenderWorker, AnotherSetOfWaysIsDrawnInItsOwnOrder)
{
    const std::vector<OsmWay> small = smallMap();
    const std::vector<OsmWay> other = {
        way(OsmFeature::Forest, {{47.03, 9.02}, {47.03, 9.08}, {47.01, 9.08}, {47.01, 9.02}, {47.03, 9.02}}, "Wood"),
        way(OsmFeature::Railway, {{47.00, 9.00}, {47.10, 9.10}}, "")};
    const auto smallShared = std::make_shared<const std::vector<OsmWay>>(small);
    const auto otherShared = std::make_shared<const std::vector<OsmWay>>(other);
    MapRenderWorker worker;
    const ViewState view = viewOf(1.5, 20);
    MapLabelImages names;
    for (const auto& [shared, ways] : {std::make_pair(smallShared, &small), std::make_pair(otherShared, &other),
                                       std::make_pair(smallShared, &small)}) {
        worker.request(MapCacheKey{kTrack, view, 1}, ViewProjection(view, trackArea(), 0.0), shared);
        ASSERT_TRUE(waitFor([&] { return !worker.busy(); }));
        std::unique_ptr<MapPicture> picture = worker.take();
        ASSERT_NE(picture, nullptr);
        std::unique_ptr<MapPicture> direct =
            renderMapPicture(MapCacheKey{kTrack, view, 1}, ViewProjection(view, trackArea(), 0.0), *ways, names);
        EXPECT_TRUE(samePixels(picture->image, direct->image)) << ways->size() << " ways";
    }
}

TEST(MapRenderWorker, EndsWhileAPictureIsBeingMade)
{
    auto shared = std::make_shared<const std::vector<OsmWay>>(smallMap());
    for (int i = 0; i < 3; ++i) {
        MapRenderWorker worker;
        const ViewState view = viewOf(2.0, 45);
        worker.request(MapCacheKey{kTrack, view, 1}, ViewProjection(view, trackArea(), 0.0), shared);
        worker.request(MapCacheKey{kTrack, view, 2}, ViewProjection(view, trackArea(), 0.0), shared);
    }
    // The ways stay alive as long as a request holds them.
    EXPECT_EQ(shared.use_count(), 1);
}
