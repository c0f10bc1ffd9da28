// The map cache: reused while only the pan moves within 0.8 canvas sizes,
// rebuilt on any other key change, painted at the offset of the pan.
#include "MapCache.h"
#include "MapGeometry.h"
#include "cairo_pixels.h"
#include "map_fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>

namespace {

// Checks a cached map image against real pixels: which key changes reuse it, where it lands on the
// canvas, and how its memory is drawn into again. Most tests go through the fixture's drawing
// helper, which wipes the canvas, draws one road through the cache and counts the renderings. The
// cache remembers the last key between calls, so the order of draws within a test matters. The
// later tests call the static render function directly and handle the references to its surfaces
// themselves.
const Rgb kBackground{1, 1, 1};
constexpr int kW = 100, kH = 80;

class MapCacheTest : public ::testing::Test
{
protected:
    MapCacheTest()
    {
        mKey.track = TrackKey{1, 0};
        mKey.view.mWidth = kW;
        mKey.view.mHeight = kH;
        mKey.revision = 0;
    }

    // Draws with `key`; true when the image was rendered again.
    bool drawWith(const MapCacheKey& key)
    {
        // Wiping first means that ink found afterwards comes from this draw alone, not from an
        // earlier one.
        mCanvas.fill(kBackground);
        return mCache.draw(mCanvas.cr(), key, [&](cairo_t* cr) {
            ++mRenders;
            // A vertical motorway at canvas x = 50.5 at the pan of rendering.
            MapView view = identityView(key.view.mWidth, key.view.mHeight, key.view.mZoom);
            const double panX = key.view.mPanX;
            // The pan is part of the projection, so the road is baked in at the pan of rendering.
            // A later reuse can move it only by shifting the image. The ends at y = -100 and 200
            // lie beyond the image's rows, -80 to 160.
            view.project = [panX](double latitude, double longitude, double& x, double& y) {
                x = longitude + panX;
                y = latitude;
            };
            drawMapGeometry(cr, {mapWay(OsmFeature::Motorway, {{-100, 50.5}, {200, 50.5}})}, view);
        });
    }

    // Row 40 is the middle of the 80-pixel canvas, which the vertical road crosses.
    bool roadAt(int x) const { return !near(mCanvas.at(x, 40), kBackground); }

    MapCacheKey mKey;
    MapCache mCache;
    TestCanvas mCanvas{kW, kH};
    int mRenders = 0;
};

} // namespace

TEST_F(MapCacheTest, PanWithinFourFifthsReusesOnePixelMoreRebuilds)
{
    EXPECT_TRUE(drawWith(mKey));
    EXPECT_FALSE(drawWith(mKey));

    MapCacheKey key = mKey;
    // Exactly on the limits, 80 pixels across and 64 up, still counts as within them.
    key.view.mPanX = 0.8 * kW;
    key.view.mPanY = -0.8 * kH;
    EXPECT_FALSE(drawWith(key));
    key.view.mPanX = 0.8 * kW + 1;
    EXPECT_TRUE(drawWith(key));

    key = mKey;
    // Renders a third time: the cached image was made at pan 81, more than 80 away from 0. That
    // puts the reference pan back to 0 for the vertical check.
    drawWith(key);
    key.view.mPanY = 0.8 * kH + 1;
    EXPECT_TRUE(drawWith(key));
    EXPECT_EQ(mRenders, 4);
}

TEST_F(MapCacheTest, PaintsAtTheOffsetOfThePanSinceRendering)
{
    drawWith(mKey);
    EXPECT_TRUE(roadAt(50));
    MapCacheKey key = mKey;
    key.view.mPanX = 30;
    EXPECT_FALSE(drawWith(key));
    EXPECT_FALSE(roadAt(50));
    EXPECT_TRUE(roadAt(80));
    // The offset counts from the rendering at pan 0, not from the previous draw at 30: the road
    // lands at 50.5 - 45 = 5.5.
    key.view.mPanX = -45;
    EXPECT_FALSE(drawWith(key));
    EXPECT_TRUE(roadAt(5));
    EXPECT_FALSE(roadAt(50));
}

TEST_F(MapCacheTest, EveryOtherKeyChangeRebuilds)
{
    // Each entry changes one field, and its position is the number in a failure message: "change
    // 2" is the NaN zoom. The zoom of 1.0000001 shows that there is no tolerance.
    const std::function<void(MapCacheKey&)> changes[] = {
        [](MapCacheKey& k) { k.revision += 1; },
        [](MapCacheKey& k) { k.view.mZoom = 1.0000001; },
        [](MapCacheKey& k) { k.view.mZoom = std::numeric_limits<double>::quiet_NaN(); },
        [](MapCacheKey& k) { k.view.mAngleX = 1; },
        [](MapCacheKey& k) { k.view.mAngleY = 359; },
        [](MapCacheKey& k) { k.view.mAngleZ = 90; },
        [](MapCacheKey& k) { k.view.mRotation = 0.01; },
        [](MapCacheKey& k) { k.view.mWidth = kW + 1; },
        [](MapCacheKey& k) { k.view.mHeight = kH - 1; },
        [](MapCacheKey& k) { k.track.index = 1; },
        [](MapCacheKey& k) { k.track.generation = 2; },
    };
    for (size_t i = 0; i < std::size(changes); ++i) {
        // The previous round left the changed key in the cache, so the base key has to be drawn
        // again before the next change is compared with it.
        drawWith(mKey);
        ASSERT_TRUE(mCache.isReusableFor(mKey));
        MapCacheKey key = mKey;
        changes[i](key);
        EXPECT_FALSE(mCache.isReusableFor(key)) << "change " << i;
        EXPECT_TRUE(drawWith(key)) << "change " << i;
    }
}

// NaN is unequal to itself, so a key holding one is rendered at every draw, even when nothing has
// changed.
TEST_F(MapCacheTest, NaNZoomNeverMatchesItself)
{
    MapCacheKey key = mKey;
    key.view.mZoom = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(drawWith(key));
    EXPECT_TRUE(drawWith(key));
}

TEST_F(MapCacheTest, StartsEmptyAndDestroyForcesARebuild)
{
    EXPECT_EQ(mCache.surface(), nullptr);
    // An unused cache carries the largest revision, which the fixture's revision 0 cannot match.
    EXPECT_EQ(mCache.key().revision, std::numeric_limits<size_t>::max());
    EXPECT_FALSE(mCache.isReusableFor(mKey));
    drawWith(mKey);
    ASSERT_NE(mCache.surface(), nullptr);
    // One canvas size of margin on every side: 300 by 240 here. At the largest reusable pan, 80,
    // the columns -100 to 200 move to -20 to 280 and still cover the canvas.
    EXPECT_EQ(cairo_image_surface_get_width(mCache.surface()), 3 * kW);
    EXPECT_EQ(cairo_image_surface_get_height(mCache.surface()), 3 * kH);
    EXPECT_EQ(cairo_image_surface_get_format(mCache.surface()), CAIRO_FORMAT_ARGB32);

    // A new document may put its track at the old one's address: dropping
    // the cache keeps the old extent's image from showing.
    mCache.destroy();
    EXPECT_EQ(mCache.surface(), nullptr);
    EXPECT_TRUE(drawWith(mKey));
    EXPECT_EQ(mRenders, 2);
}

TEST_F(MapCacheTest, ImageStartsTransparentAndCoversThreeCanvasSizes)
{
    MapCacheKey key = mKey;
    mCache.draw(mCanvas.cr(), key, [](cairo_t* cr) {
        // Canvas corners of the covered region -W..2W, -H..2H.
        cairo_rectangle(cr, -kW, -kH, 1, 1);
        // The callback draws in canvas coordinates, and the image's origin is canvas (-100, -80).
        // This pixel at (199, 159) is therefore image pixel (299, 239), the last one.
        cairo_rectangle(cr, 2 * kW - 1, 2 * kH - 1, 1, 1);
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_fill(cr);
    });
    double alpha = -1;
    EXPECT_PRED2(near, TestCanvas::colourOf(mCache.surface(), 0, 0, &alpha), (Rgb{1, 0, 0}));
    EXPECT_EQ(alpha, 1.0);
    TestCanvas::colourOf(mCache.surface(), 3 * kW - 1, 3 * kH - 1, &alpha);
    EXPECT_EQ(alpha, 1.0);
    // Canvas (0, 0), which the callback left alone.
    TestCanvas::colourOf(mCache.surface(), kW, kH, &alpha);
    EXPECT_EQ(alpha, 0.0);
}

TEST_F(MapCacheTest, AnImageDrawnIntoAgainIsClearedFirst)
{
    const auto paintAll = [](cairo_t* cr) {
        cairo_set_source_rgb(cr, 1, 0, 0);
        cairo_paint(cr);
    };
    const auto corner = [](cairo_t* cr) {
        cairo_rectangle(cr, 0, 0, 1, 1);
        cairo_set_source_rgb(cr, 0, 0, 1);
        cairo_fill(cr);
    };
    cairo_surface_t* first = MapCache::render(mKey, paintAll);
    // The first drawing made every pixel opaque, so any spot the clearing missed would show as
    // alpha 1 below.
    cairo_surface_t* again = MapCache::render(mKey, corner, first);
    EXPECT_EQ(again, first) << "an image of the key's size is drawn into again";
    double alpha = -1;
    TestCanvas::colourOf(again, 0, 0, &alpha);
    EXPECT_EQ(alpha, 0.0);
    TestCanvas::colourOf(again, 3 * kW - 1, 3 * kH - 1, &alpha);
    EXPECT_EQ(alpha, 0.0);
    EXPECT_PRED2(near, TestCanvas::colourOf(again, kW, kH, &alpha), (Rgb{0, 0, 1}));

    // One still held elsewhere, or of another size, is not.
    cairo_surface_reference(again);
    // Two references to the image exist here, so drawing into it would change the picture under
    // its other holder. The call takes over one of them; the test keeps the other and destroys it
    // at the end.
    cairo_surface_t* held = MapCache::render(mKey, corner, again);
    EXPECT_NE(held, again);
    MapCacheKey smaller = mKey;
    smaller.view.mWidth = kW / 2;
    // `held` is handed over as well, which is why the test does not destroy it.
    cairo_surface_t* resized = MapCache::render(smaller, corner, held);
    EXPECT_EQ(cairo_image_surface_get_width(resized), 3 * (kW / 2));
    cairo_surface_destroy(resized);
    cairo_surface_destroy(again);
}

// An image noted as drawn only in a part is cleared only there when drawn
// into again: what lies outside stays (no drawing would have put it there).
TEST_F(MapCacheTest, AnImageNotedDrawnInAPartIsClearedOnlyThere)
{
    const auto square = [](double x, double y) {
        // Captured by value, because the returned callback outlives the parameters of this call.
        return [x, y](cairo_t* cr) {
            cairo_rectangle(cr, x, y, 10, 10);
            cairo_set_source_rgb(cr, 1, 0, 0);
            cairo_fill(cr);
        };
    };
    cairo_surface_t* image = MapCache::render(mKey, square(-50, -40));
    MapDrawnRows drawn(MapRegion{-kW, -kH, 2 * kW, 2 * kH});
    drawn.add(-50, -40, -40, -30);
    // The note lets the next rendering limit its clearing to this box. It serves for one rendering
    // only, as the third drawing shows.
    MapCache::noteDrawn(image, mKey, drawn);
    // Writes a pixel behind cairo's back, standing for ink that the note knows nothing of. Cairo
    // must be flushed before its memory is touched and told afterwards that it changed. The value
    // is opaque blue in ARGB32, four bytes a pixel.
    const auto mark = [&](int x, int y) {
        cairo_surface_flush(image);
        const uint32_t blue = 0xff0000ff;
        std::memcpy(cairo_image_surface_get_data(image) + y * cairo_image_surface_get_stride(image) + 4 * x, &blue, 4);
        cairo_surface_mark_dirty(image);
    };
    mark(3 * kW - 1, 3 * kH - 1);
    mark(kW - 50 + 2, kH - 40 + 10); // the pixel below the square, at the noted part's edge
    cairo_surface_t* again = MapCache::render(mKey, square(150, 100), image);
    ASSERT_EQ(again, image);
    double alpha = -1;
    TestCanvas::colourOf(again, kW - 50 + 5, kH - 40 + 5, &alpha);
    EXPECT_EQ(alpha, 0.0) << "the last drawing is cleared";
    TestCanvas::colourOf(again, kW - 50 + 2, kH - 40 + 10, &alpha);
    EXPECT_EQ(alpha, 0.0) << "so is the pixel around it";
    EXPECT_PRED2(near, TestCanvas::colourOf(again, 3 * kW - 1, 3 * kH - 1, &alpha), (Rgb{0, 0, 1}))
        << "nothing outside the noted part is touched";
    // The new square starts at canvas (150, 100), so (155, 105) is inside it.
    EXPECT_PRED2(near, TestCanvas::colourOf(again, kW + 155, kH + 105, &alpha), (Rgb{1, 0, 0}));

    // Not noted again: the next drawing into it clears all of it.
    cairo_surface_t* third = MapCache::render(mKey, square(0, 0), again);
    TestCanvas::colourOf(third, 3 * kW - 1, 3 * kH - 1, &alpha);
    EXPECT_EQ(alpha, 0.0);
    TestCanvas::colourOf(third, kW + 155, kH + 105, &alpha);
    EXPECT_EQ(alpha, 0.0);
    cairo_surface_destroy(third);
}

TEST_F(MapCacheTest, AnImageCairoCannotMakeShowsNoMapAndKeepsTheCanvasUsable)
{
    MapCacheKey key = mKey;
    // Three times 1048576 pixels a side is far beyond what a cairo image surface can hold.
    key.view.mWidth = 1 << 20;
    key.view.mHeight = 1 << 20;
    TestCanvas canvas(10, 10);
    canvas.fill(kBackground);
    int renders = 0;
    mCache.draw(canvas.cr(), key, [&](cairo_t*) { ++renders; });
    EXPECT_EQ(renders, 0);
    // The cache keeps the failed surface, so it is not null but carries an error status.
    EXPECT_NE(cairo_surface_status(mCache.surface()), CAIRO_STATUS_SUCCESS);
    // An error in a cairo context sticks and stops all later drawing, so the failed image must not
    // reach the canvas as a source.
    EXPECT_EQ(cairo_status(canvas.cr()), CAIRO_STATUS_SUCCESS);
    EXPECT_FALSE(canvas.anyOtherThan(kBackground, 0, 0, 10, 10));
    // Not retried every frame: the same key finds the image as it was left.
    EXPECT_FALSE(mCache.draw(canvas.cr(), key, [&](cairo_t*) { ++renders; }));
    // A key of ordinary size recovers: the failed image does not block the next rendering.
    EXPECT_TRUE(mCache.draw(canvas.cr(), mKey, [&](cairo_t*) { ++renders; }));
    EXPECT_EQ(renders, 1);
}
