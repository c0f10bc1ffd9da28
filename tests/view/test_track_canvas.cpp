// The track canvas drawn into an image surface and checked by pixel rules:
// grid, track colour along a straight track, flags' feet at the end points,
// the cached drawing against the plain one, and the fast drawing against the
// exact one.
#include "TrackCanvas.h"

#include "TrackBackground.h"

#include "cairo_pixels.h"
#include "track_builder.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <vector>

namespace {

using testsupport::makePoint;
using testsupport::makeTrack;

using testsupport::Rgb8;

const Rgb8 kBackground{245, 248, 250}; // (0.96, 0.97, 0.98)
const Rgb8 kGrid{224, 230, 235};       // (0.88, 0.90, 0.92)
const Rgb8 kTrack{20, 97, 179};        // (0.08, 0.38, 0.70)

bool near(const Rgb8& a, const Rgb8& b, int tolerance = 1)
{
    return testsupport::near(a, b, tolerance);
}

::testing::AssertionResult colourIs(TestCanvas& c, int x, int y, const Rgb8& want)
{
    const Rgb8 got = c.pixel(x, y);
    if (near(got, want))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is " << got << ", want " << want;
}

// A solid red picture of 10 x 20 pixels: its foot is the middle of its bottom edge.
cairo_surface_t* makeFlag()
{
    cairo_surface_t* flag = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 20);
    cairo_t* cr = cairo_create(flag);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return flag;
}

// A background that only counts its drawings.
struct CountedBackground : TrackBackground
{
    void draw(cairo_t*, const ViewState&, const ViewProjection&) override { ++draws; }
    int draws = 0;
};

TrackScene sceneFor(const Track* track, int w, int h)
{
    TrackScene scene;
    scene.track = track;
    scene.key = TrackKey{1, 0};
    if (track && track->getWayPointCount() > 0)
        scene.box = trackBox(*track);
    scene.view.mWidth = w;
    scene.view.mHeight = h;
    return scene;
}

bool onGridLine(int v)
{
    return v % 50 == 0 || v % 50 == 49;
}

void expectOnlyGrid(TestCanvas& c)
{
    int gridPixels = 0;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) {
            const Rgb8 p = c.pixel(x, y);
            if (!onGridLine(x) && !onGridLine(y)) {
                ASSERT_TRUE(near(p, kBackground)) << x << "," << y;
                continue;
            }
            // On a line: between grid and background colour, channel by channel.
            ASSERT_TRUE(p.r >= kGrid.r - 1 && p.r <= kBackground.r && p.b >= kGrid.b - 1 && p.b <= kBackground.b)
                << x << "," << y;
            gridPixels += !near(p, kBackground);
        }
    EXPECT_GT(gridPixels, 0);
}

TEST(TrackCanvasDrawing, GridLinesEveryFiftyPixelsOverTheBackground)
{
    TestCanvas c(230, 170);
    drawTrackScene(c.cr(), sceneFor(nullptr, 230, 170), kExactDrawing);
    EXPECT_TRUE(colourIs(c, 25, 25, kBackground));
    EXPECT_TRUE(colourIs(c, 125, 160, kBackground));
    // A one-pixel line on a whole coordinate covers half of each neighbour.
    for (int x : {49, 50, 99, 100, 199, 200}) {
        const Rgb8 p = c.pixel(x, 10);
        EXPECT_LT(p.r, kBackground.r) << x;
        EXPECT_GT(p.r, kGrid.r - 1) << x;
    }
    for (int y : {49, 50, 149, 150})
        EXPECT_LT(c.pixel(10, y).b, kBackground.b) << y;
}

TEST(TrackCanvasDrawing, WithoutATrackOnlyTheGrid)
{
    auto empty = std::make_unique<Track>();
    for (const Track* track : {static_cast<const Track*>(nullptr), static_cast<const Track*>(empty.get())}) {
        TestCanvas c(160, 120);
        TrackScene scene = sceneFor(track, 160, 120);
        scene.showHeight = scene.showWaypoints = scene.showDirect = true;
        scene.cursor = 0;
        cairo_surface_t* flag = makeFlag();
        scene.flagStart = scene.flagFinish = scene.flagA = scene.flagB = flag;
        CountedBackground background;
        scene.background = &background;
        drawTrackScene(c.cr(), scene, kExactDrawing);
        expectOnlyGrid(c);
        EXPECT_EQ(background.draws, 0);
        cairo_surface_destroy(flag);
    }
}

// One latitude, one degree of longitude: a horizontal line through the middle
// from x = 28 to x = width - 28.
std::unique_ptr<Track> straightTrack()
{
    return makeTrack({{10.0, 20.0, 0}, {10.0, 20.25, 0}, {10.0, 20.5, 0}, {10.0, 21.0, 0}});
}

TEST(TrackCanvasDrawing, TrackColourAlongAStraightTrack)
{
    auto track = straightTrack();
    TestCanvas c(300, 210);
    drawTrackScene(c.cr(), sceneFor(track.get(), 300, 210), kExactDrawing);
    // 2.5 pixels wide around y = 105 cover rows 104 and 105 fully.
    for (int x = 30; x <= 270; x += 10) {
        EXPECT_TRUE(colourIs(c, x, 104, kTrack));
        EXPECT_TRUE(colourIs(c, x, 105, kTrack));
        if (x % 50 != 0) {
            EXPECT_TRUE(colourIs(c, x, 102, kBackground));
            EXPECT_TRUE(colourIs(c, x, 107, kBackground));
        }
    }
    EXPECT_TRUE(colourIs(c, 26, 105, kBackground)); // butt ends at x = 28 and 272
    EXPECT_TRUE(colourIs(c, 273, 104, kBackground));
}

TEST(TrackCanvasDrawing, FlagFeetStandOnTheEndPoints)
{
    auto track = straightTrack();
    cairo_surface_t* flag = makeFlag();
    TestCanvas c(300, 200);
    TrackScene scene = sceneFor(track.get(), 300, 200);
    scene.flagStart = scene.flagFinish = flag;
    drawTrackScene(c.cr(), scene, kExactDrawing);
    const Rgb8 red{255, 0, 0};
    for (int endX : {28, 272}) {
        // The picture spans x - 5 .. x + 5 and y - 20 .. y.
        EXPECT_TRUE(colourIs(c, endX, 99, red));
        EXPECT_TRUE(colourIs(c, endX - 5, 81, red));
        EXPECT_TRUE(colourIs(c, endX + 4, 99, red));
        EXPECT_FALSE(colourIs(c, endX, 101, red));
        EXPECT_FALSE(colourIs(c, endX, 79, red));
        EXPECT_FALSE(colourIs(c, endX + 6, 90, red));
    }
    cairo_surface_destroy(flag);
}

TEST(TrackCanvasDrawing, FailedFlagPictureIsLeftOut)
{
    auto track = straightTrack();
    cairo_surface_t* broken = cairo_image_surface_create_from_png("/nonexistent/flag.png");
    ASSERT_NE(cairo_surface_status(broken), CAIRO_STATUS_SUCCESS);
    TestCanvas c(300, 200);
    TrackScene scene = sceneFor(track.get(), 300, 200);
    scene.flagStart = broken;
    drawTrackScene(c.cr(), scene, kExactDrawing);
    EXPECT_TRUE(colourIs(c, 28, 90, kBackground));
    cairo_surface_destroy(broken);
}

TEST(TrackCanvasDrawing, SectionRunsBetweenTheMarkersInEitherOrder)
{
    auto track = straightTrack();
    TestCanvas c(300, 200);
    TrackScene scene = sceneFor(track.get(), 300, 200);
    scene.markA = 2; // x = 150
    scene.markB = 1; // x = 89
    drawTrackScene(c.cr(), scene, kExactDrawing);
    // The track runs along y = 100; the section 4 pixels wide covers 98..101.
    const Rgb8 section{209, 31, 26};
    EXPECT_TRUE(colourIs(c, 120, 98, section));
    EXPECT_TRUE(colourIs(c, 120, 101, section));
    EXPECT_TRUE(colourIs(c, 220, 101, kTrack) == false);
    EXPECT_TRUE(colourIs(c, 220, 99, kTrack));
    EXPECT_TRUE(colourIs(c, 60, 99, kTrack));
}

// A wandering track of many points with heights.
std::unique_ptr<Track> wanderingTrack(int count)
{
    auto track = std::make_unique<Track>();
    std::mt19937 random(7);
    std::normal_distribution<double> step(0.0, 1.0);
    double lat = 46.5, lon = 7.5, ele = 800;
    for (int i = 0; i < count; ++i) {
        lat += 0.00002 * (step(random) + std::sin(i * 0.001));
        lon += 0.00002 * (step(random) + std::cos(i * 0.0007));
        ele += step(random);
        track->addWayPoint(makePoint({lat, lon, ele}));
    }
    return track;
}

struct Difference
{
    int maxChannel = 0;
    double share = 0.0;
};

Difference compare(TestCanvas& a, TestCanvas& b)
{
    Difference d;
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const Rgb8 p = a.pixel(x, y), q = b.pixel(x, y);
            const int m = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
            d.maxChannel = std::max(d.maxChannel, m);
            differing += m > 0;
        }
    d.share = static_cast<double>(differing) / (a.width() * a.height());
    return d;
}

// Mostly track colour (blue well above red), as the middle of the line is.
bool trackCovered(const Rgb8& p)
{
    return p.b - p.r > 80;
}

// Every pixel the line covers in one drawing has a covered pixel within one
// pixel in the other: nothing missing, nothing moved, nothing extra.
int uncoveredNeighbours(TestCanvas& a, TestCanvas& b)
{
    int missing = 0;
    for (int y = 1; y + 1 < a.height(); ++y)
        for (int x = 1; x + 1 < a.width(); ++x) {
            if (!trackCovered(a.pixel(x, y)))
                continue;
            bool found = false;
            for (int dy = -1; dy <= 1 && !found; ++dy)
                for (int dx = -1; dx <= 1 && !found; ++dx)
                    found = trackCovered(b.pixel(x + dx, y + dy));
            missing += !found;
        }
    return missing;
}

TEST(TrackCanvasDrawing, FastDrawingStaysCloseToTheExactOne)
{
    auto track = wanderingTrack(20000);
    for (double zoom : {1.0, 10.0, 1000.0}) {
        TestCanvas exact(400, 300), fast(400, 300);
        TrackScene scene = sceneFor(track.get(), 400, 300);
        // Looking at the middle point of the track, turned and tilted.
        const WayPoint* middle = track->getWayPoint(10000);
        double x, y;
        scene.view.mZoom = zoom;
        ViewProjection(scene.view, scene.box, 0).project(middle->getLatitude(), middle->getLongitude(), 0, x, y, false);
        scene.view.mPanX = 200 - x;
        scene.view.mPanY = 150 - y;
        scene.view.mAngleZ = 30;
        drawTrackScene(exact.cr(), scene, kExactDrawing);
        drawTrackScene(fast.cr(), scene, kFastDrawing);
        EXPECT_EQ(uncoveredNeighbours(exact, fast), 0) << "zoom " << zoom;
        EXPECT_EQ(uncoveredNeighbours(fast, exact), 0) << "zoom " << zoom;
        EXPECT_LT(compare(exact, fast).share, 0.05) << "zoom " << zoom;
    }
}

// Every point a level leaves out lies within its tolerance of the point it
// kept last, each block starts with a kept point and the track's last point
// is kept: what the fast drawing relies on when it reads a level alone.
TEST(TrackCanvasCoords, LevelsKeepEveryPointWithinTheirTolerance)
{
    auto track = wanderingTrack(20000);
    TrackCanvas::Coords coords;
    readTrackCoords(*track, coords);
    ASSERT_FALSE(coords.levels.empty());
    const int count = track->getWayPointCount();
    const double heightScale = 1.0 / ViewProjection::kMetresPerDegree;
    EXPECT_EQ(coords.track, track.get());
    EXPECT_EQ(coords.count, count);
    std::vector<double> points;
    for (int i = 0; i < count; ++i) {
        const WayPoint* w = track->getWayPoint(i);
        points.insert(points.end(), {w->getLatitude(), w->getLongitude(), w->getElevation()});
    }
    const double* p = points.data();
    double previousTolerance = 0;
    for (const TrackCanvas::Coords::Level& level : coords.levels) {
        EXPECT_GT(level.tolerance, previousTolerance);
        previousTolerance = level.tolerance;
        EXPECT_LE(level.index.size(), static_cast<size_t>(count) / 2);
        ASSERT_EQ(level.blockStart.size(), coords.blocks.size() + 1);
        ASSERT_EQ(level.points.size(), 3 * level.index.size());
        EXPECT_EQ(level.index.back(), count - 1);
        for (size_t b = 0; b < coords.blocks.size(); ++b) {
            const TrackCanvas::Coords::Block& block = coords.blocks[b];
            ASSERT_LT(level.blockStart[b], level.blockStart[b + 1]);
            EXPECT_EQ(level.index[level.blockStart[b]], block.begin);
            for (int k = level.blockStart[b]; k < level.blockStart[b + 1]; ++k) {
                const int kept = level.index[k];
                const int next = k + 1 < level.blockStart[b + 1] ? level.index[k + 1] : block.end;
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(level.points[3 * k + c], p[3 * kept + c]);
                for (int i = kept + 1; i < next; ++i) {
                    const double dLat = p[3 * i] - p[3 * kept], dLon = p[3 * i + 1] - p[3 * kept + 1];
                    const double dEle = (p[3 * i + 2] - p[3 * kept + 2]) * heightScale;
                    EXPECT_LT(std::sqrt(dLat * dLat + dLon * dLon + dEle * dEle), level.tolerance) << i;
                }
            }
        }
    }
}

TEST(TrackCanvasCache, DrawsWhatThePlainFastDrawingDraws)
{
    auto track = wanderingTrack(3000);
    cairo_surface_t* flag = makeFlag();
    TrackScene scene = sceneFor(track.get(), 320, 240);
    scene.flagStart = scene.flagFinish = scene.flagA = scene.flagB = flag;
    scene.showWaypoints = true;
    scene.markA = 100;
    scene.markB = 900;
    scene.cursor = 50;
    TrackCanvas canvas;
    TestCanvas cached(320, 240);
    const auto check = [&](const char* what) {
        TestCanvas plain(320, 240);
        drawTrackScene(plain.cr(), scene, kFastDrawing);
        const Difference d = compare(plain, cached);
        EXPECT_EQ(d.maxChannel, 0) << what;
    };
    EXPECT_TRUE(canvas.draw(cached.cr(), scene));
    check("first frame");
    EXPECT_FALSE(canvas.draw(cached.cr(), scene)); // nothing changed: nothing drawn
    scene.cursor = 2000;
    EXPECT_TRUE(canvas.draw(cached.cr(), scene));
    check("cursor moved");
    scene.view.mPanX = 40;
    EXPECT_TRUE(canvas.draw(cached.cr(), scene));
    check("panned");
    scene.view.mAngleZ = 45;
    scene.showHeight = true;
    EXPECT_TRUE(canvas.draw(cached.cr(), scene));
    check("turned, heights on");
    scene.freeCursorMode = true;
    scene.freeCursorLatitude = scene.box.minLat;
    scene.freeCursorLongitude = scene.box.maxLon;
    EXPECT_TRUE(canvas.draw(cached.cr(), scene));
    check("free cursor");
    cairo_surface_destroy(flag);
}

// Other points under the same key: the cache cannot see them until forget()
// tells it. A new key (a new document's track may stand where the old one
// stood) rereads the track at once.
TEST(TrackCanvasCache, RereadsATrackAfterForgetOrUnderANewKey)
{
    for (const bool newKey : {false, true}) {
        SCOPED_TRACE(newKey ? "new key" : "forget");
        TrackCanvas canvas;
        TestCanvas before(300, 200), after(300, 200);
        auto track = straightTrack();
        TrackScene scene = sceneFor(track.get(), 300, 200);
        canvas.draw(before.cr(), scene);
        for (int i = 0; i < track->getWayPointCount(); ++i)
            track->getWayPoint(i)->setLongitude(20.0 + 0.1 * i * i);
        if (newKey) {
            scene.key.generation += 1;
        } else {
            EXPECT_FALSE(canvas.draw(after.cr(), scene));
            canvas.forget();
        }
        EXPECT_TRUE(canvas.draw(after.cr(), scene));
        TestCanvas expected(300, 200);
        drawTrackScene(expected.cr(), scene, kFastDrawing);
        EXPECT_EQ(compare(expected, after).maxChannel, 0);
        EXPECT_GT(compare(before, after).share, 0.0);
    }
}

TEST(TrackCanvasCache, TheBackgroundIsDrawnWithTheBaseOnly)
{
    TrackCanvas canvas;
    TestCanvas c(300, 200);
    auto track = straightTrack();
    TrackScene scene = sceneFor(track.get(), 300, 200);
    CountedBackground background;
    scene.background = &background;
    scene.cursor = 0;
    canvas.draw(c.cr(), scene);
    EXPECT_EQ(background.draws, 1);
    scene.cursor = 2;
    EXPECT_TRUE(canvas.draw(c.cr(), scene));
    EXPECT_EQ(background.draws, 1); // the cursor lies over the kept base
    scene.backgroundRevision += 1;
    canvas.draw(c.cr(), scene);
    EXPECT_EQ(background.draws, 2);
    scene.view.mPanX = 10;
    canvas.draw(c.cr(), scene);
    EXPECT_EQ(background.draws, 3);
    scene.background = nullptr;
    canvas.draw(c.cr(), scene);
    EXPECT_EQ(background.draws, 3);
}

} // namespace
