// The engine's drawTrack through the track view panel onto SDL's software
// renderer: grid without a document, the track colour along a straight track,
// the flags' feet at its ends, and nothing drawn again while nothing changed;
// the graph of a track without points keeps nothing of the track before.
#include "RovantaEngine.h"
#include "Track.h"

#include "GuiCairoPanel.h"
#include "gui_test_support.h"
#include "pixel_colour.h"
#include "temp_dir.h"
#include "viewer_engine.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

namespace {

// The pixel positions in the tests follow from this size: the centre is (150, 105), and the
// straight track runs from 28 to 272, which leaves 28 pixels free on either side.
const int kWidth = 300;
const int kHeight = 210;
const SDL_Color kTrack{20, 97, 179, 255};
const SDL_Color kBackground{245, 248, 250, 255};

// A tolerance of 1 allows for rounding in the blending but still tells the track colour from the
// ground and the grid.
bool near(SDL_Color a, SDL_Color b)
{
    return testsupport::near(a, b, 1);
}

// A red 10 x 20 flag picture.
cairo_surface_t* redFlag()
{
    // The caller receives the surface with its only reference, as cairo_destroy below releases
    // just the context. Each call makes a new picture, so the start and finish flags do not share
    // one.
    cairo_surface_t* flag = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 10, 20);
    cairo_t* cr = cairo_create(flag);
    cairo_set_source_rgb(cr, 1, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    return flag;
}

// The engine draws into the panel through a bare pointer, and the panel shows its picture on the
// software renderer, where the tests read pixels. Members are destroyed in reverse order, so the
// panel goes before the engine; TearDown therefore clears mCanvas first.
class EngineDrawing : public ::testing::Test {
protected:
    static void SetUpTestSuite() { viewertest::prepareHeadless(); }
    void SetUp() override
    {
        engine = std::make_unique<RovantaEngine>();
        panel = std::make_unique<GuiCairoPanel>(nullptr, -1, 0, 0, kWidth, kHeight, SDL_Color{255, 255, 255, 255},
                                                screen.renderer);
        // With this set the panel relies on mContentChanged to know when its picture is new, which
        // is the flag ViewChangesRedrawAndNothingElseDoes watches.
        panel->mUploadOnChangeOnly = true;
        engine->mCanvas = panel.get();
    }
    void TearDown() override { engine->mCanvas = nullptr; }

    // drawTrack only changes the panel's own picture; a pixel read from the screen is up to date
    // only after render.
    void drawAndShow()
    {
        engine->drawTrack();
        panel->render(screen.renderer);
    }

    // One latitude, one degree of longitude: along y = 105 from x = 28 to 272.
    void openStraightTrack()
    {
        const std::string path = dir.path() + "/straight.gpx";
        // The stream is a temporary that closes at the end of this statement, so the file is
        // complete before loadFile reads it.
        std::ofstream(path) << "<gpx version=\"1.1\"><trk><name>Straight</name><trkseg>"
                               "<trkpt lat=\"10\" lon=\"20\"/><trkpt lat=\"10\" lon=\"20.5\"/>"
                               "<trkpt lat=\"10\" lon=\"21\"/></trkseg></trk></gpx>";
        engine->loadFile(path);
        ASSERT_NE(engine->currentTrack(), nullptr);
    }

    testsupport::TempDir dir;
    guitest::SurfaceRenderer screen{kWidth, kHeight};
    std::unique_ptr<RovantaEngine> engine;
    std::unique_ptr<GuiCairoPanel> panel;
};

TEST_F(EngineDrawing, WithoutADocumentOnlyTheGrid)
{
    drawAndShow();
    EXPECT_TRUE(near(screen.pixel(25, 25), kBackground));
    // Grid lines are darker than the ground: x = 50 meets an upright one and y = 100 a level one,
    // while (25, 25) above lies between them.
    EXPECT_LT(screen.pixel(50, 25).r, kBackground.r);
    EXPECT_LT(screen.pixel(25, 100).r, kBackground.r);
    for (int x = 0; x < kWidth; x += 7)
        EXPECT_FALSE(near(screen.pixel(x, 105), kTrack)) << x;
}

TEST_F(EngineDrawing, TrackColourAlongTheTrackAndFlagsOnItsEnds)
{
    openStraightTrack();
    engine->mFlagStart = redFlag();
    engine->mFlagFinish = redFlag();
    drawAndShow();
    // The line is centred on y = 105, so it covers the rows on both sides, 104 and 105. The sweep
    // keeps clear of the ends, where the flags stand.
    for (int x = 40; x <= 260; x += 10)
        EXPECT_TRUE(near(screen.pixel(x, 104), kTrack) && near(screen.pixel(x, 105), kTrack)) << x;
    EXPECT_TRUE(near(screen.pixel(26, 105), kBackground));
    const SDL_Color red{255, 0, 0, 255};
    // Red just above the line and none just below it means the flag stands on the end point; a 20
    // pixel flag centred there would still be red at row 107.
    for (int end : {28, 272}) {
        EXPECT_TRUE(near(screen.pixel(end, 103), red)) << end;
        EXPECT_FALSE(near(screen.pixel(end, 107), red)) << end;
    }
}

TEST_F(EngineDrawing, ViewChangesRedrawAndNothingElseDoes)
{
    openStraightTrack();
    drawAndShow();
    ASSERT_TRUE(near(screen.pixel(60, 105), kTrack));
    // The flag is cleared by hand so that only the next drawTrack can set it again.
    panel->mContentChanged = false;
    engine->drawTrack();
    EXPECT_FALSE(panel->mContentChanged);  // same picture: no new upload
    // A quarter turn about the centre takes the line off (60, 105) and puts it on x = 150, where
    // it may cover column 149 or 150.
    engine->mView.mAngleZ = 90;                  // the line now runs top to bottom
    drawAndShow();
    EXPECT_FALSE(near(screen.pixel(60, 105), kTrack));
    EXPECT_TRUE(near(screen.pixel(150, 60), kTrack) || near(screen.pixel(149, 60), kTrack));
}

TEST_F(EngineDrawing, GraphShadesTheStretchOnceBothMarkersAreSet)
{
    // The same panel now serves the graph, so its pixels can be read from the same screen.
    engine->mStatCanvas = panel.get();
    openStraightTrack();
    const auto shaded = [&] {
        engine->drawStatistics();
        panel->render(screen.renderer);
        const SDL_Color p = screen.pixel(100, 150);
        // On grey the red and green channels are about equal, so red leading by more than 10 can
        // only come from the band.
        return p.g < p.r - 10;  // the reddish band over the light grey ground
    };
    EXPECT_FALSE(shaded());
    engine->setCursor(0);
    engine->setMark(true);
    EXPECT_FALSE(shaded()) << "only A";
    // Marks at points 0 and 2 enclose the whole track, so the sampled column x = 100 lies well
    // inside the stretch.
    engine->setCursor(2);
    engine->setMark(false);
    EXPECT_TRUE(shaded()) << "A and B";
    // TearDown clears only mCanvas, so this second pointer to the panel is taken back here.
    engine->mStatCanvas = nullptr;
}

TEST_F(EngineDrawing, GraphOfATrackWithoutPointsShowsNoneOfTheTrackBefore)
{
    engine->mStatCanvas = panel.get();
    const std::string path = dir.path() + "/two.gpx";
    std::ofstream(path) << "<gpx version=\"1.1\"><trk><name>Climb</name><trkseg>"
                           "<trkpt lat=\"10\" lon=\"20\"><ele>100</ele></trkpt>"
                           "<trkpt lat=\"10\" lon=\"20.5\"><ele>300</ele></trkpt></trkseg></trk>"
                           "<trk><name>Nothing</name><trkseg/></trk></gpx>";
    engine->loadFile(path);
    ASSERT_NE(engine->currentTrack(), nullptr);
    const SDL_Color series{31, 107, 173, 255};
    const SDL_Color cursor{230, 140, 13, 255};
    const auto pixelsOf = [&](SDL_Color colour) {
        engine->drawStatistics();
        panel->render(screen.renderer);
        int n = 0;
        // Every pixel is counted, so a leftover is found wherever it stands; the tolerance of 8
        // also takes in slightly blended ones.
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                n += testsupport::near(screen.pixel(x, y), colour, 8);
        return n;
    };
    // This proves that the profile's colour can be found at all; without it the zero expected
    // below would mean little.
    ASSERT_GT(pixelsOf(series), 50);
    engine->selectTrack(1);
    ASSERT_EQ(engine->currentTrack()->getWayPointCount(), 0);
    EXPECT_EQ(pixelsOf(series), 0) << "the other track's profile";
    EXPECT_EQ(pixelsOf(cursor), 0) << "a cursor line without a cursor";
    engine->mStatCanvas = nullptr;
}

} // namespace
