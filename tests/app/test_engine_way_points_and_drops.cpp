// Named way points and dropped files on the engine, with the real main window
// on SDL's dummy video driver: a click near a shown way point names it in the
// status line, elsewhere or with way points hidden it moves the cursor; a
// dropped track opens as a document and a dropped map as the map, with the
// messages the file chooser's loads give, and nothing while a dialog is open.
#include "engine_window_fixture.h"

#include "ControlId.h"
#include "InfoRows.h"
#include "Track.h"
#include "WayPoint.h"

#include "GuiCairoPanel.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::EngineWindowTest;
using testsupport::TempDir;

// The hut lies 0.01 degrees east of the middle track point (47.05, 11.05), so that point, index 1,
// is where the cursor should land when a click at the hut counts as a plain click. The tests also
// rely on the name Walk, the three points and the single way point.
const char* const kWalkWithHut =
    "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"tests\">\n"
    "<wpt lat=\"47.05\" lon=\"11.06\"><name>Hut</name></wpt>\n"
    "<trk><name>Walk</name><trkseg>\n"
    "<trkpt lat=\"47.0\" lon=\"11.0\"/><trkpt lat=\"47.05\" lon=\"11.05\"/><trkpt lat=\"47.1\" lon=\"11.1\"/>\n"
    "</trkseg></trk>\n</gpx>\n";

const char* const kOneWay =
    "<?xml version=\"1.0\"?>\n<osm version=\"0.6\">\n"
    "<node id=\"1\" lat=\"47.0\" lon=\"11.0\"/>\n<node id=\"2\" lat=\"47.1\" lon=\"11.1\"/>\n"
    "<way id=\"10\">\n<nd ref=\"1\"/>\n<nd ref=\"2\"/>\n<tag k=\"highway\" v=\"primary\"/>\n</way>\n</osm>\n";

class EngineWayPoints : public EngineWindowTest
{
protected:
    void SetUp() override
    {
        // The base set-up comes first, because the lines after it already use engine.
        EngineWindowTest::SetUp();
        dir.write("walk.gpx", kWalkWithHut);
        engine->loadFile(dir.file("walk.gpx"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test clicks at a hut
        // that was not loaded.
        ASSERT_EQ(engine->wayPoints().size(), 1u);
    }
    // The window position the hut is drawn at.
    void hutOnScreen(int& x, int& y)
    {
        // project gives a position relative to the canvas, while a press takes window coordinates,
        // hence the canvas offset. The casts cut off the fraction, which shifts the result by less
        // than a pixel.
        double cx = 0, cy = 0;
        engine->project(engine->currentTrack(), 47.05, 11.06, 0, cx, cy, true);
        x = static_cast<int>(cx) + engine->mCanvas->mX;
        y = static_cast<int>(cy) + engine->mCanvas->mY;
    }

    TempDir dir;
};

TEST_F(EngineWayPoints, AClickNearAShownWayPointNamesItAndItsPosition)
{
    key(SDLK_w);
    ASSERT_TRUE(engine->mShowWaypointsEnabled);
    // The cursor starts away from point 1, the nearest to the hut, so a click that wrongly moved
    // it would show.
    engine->setCursor(0);
    int x = 0, y = 0;
    hutOnScreen(x, y);
    // 3 across and 4 up is 5 pixels from the hut, which must still count as a hit; the next test
    // puts 12 pixels out of reach.
    press(x + 3, y - 4);
    EXPECT_EQ(engine->statusText(), "Hut  |  47.050000, 11.060000");
    EXPECT_EQ(engine->cursor(), 0) << "the cursor stays where it was";
}

TEST_F(EngineWayPoints, HiddenOrOutOfReachTheClickMovesTheCursor)
{
    int x = 0, y = 0;
    hutOnScreen(x, y);
    engine->setCursor(0);
    // No key was pressed before this click, so the test relies on way points being hidden at the
    // start.
    press(x, y);
    EXPECT_EQ(engine->cursor(), 1) << "way points hidden: the nearest track point";
    EXPECT_EQ(engine->statusText().find("Hut"), std::string::npos);
    key(SDLK_w);
    engine->setCursor(0);
    press(x + 12, y);
    EXPECT_EQ(engine->cursor(), 1) << "twelve pixels off is no click on the hut";
}

TEST_F(EngineWayPoints, ANewDocumentBringsItsOwnWayPoints)
{
    dir.write("plain.gpx", "<gpx version=\"1.1\"><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>");
    engine->loadFile(dir.file("plain.gpx"));
    EXPECT_TRUE(engine->wayPoints().empty());
    dir.write("broken.gpx", "not a gpx file");
    // The walk is opened again first, so that there is one way point to keep when the broken file
    // is refused.
    engine->loadFile(dir.file("walk.gpx"));
    engine->loadFile(dir.file("broken.gpx"));
    EXPECT_EQ(engine->wayPoints().size(), 1u) << "a refused document keeps the open one's way points";
}

TEST(WayPointStatus, NamesThePointWithItsPositionAndHeight)
{
    WayPoint hut;
    hut.setName("Hut");
    hut.setLatitude(-33.5);
    hut.setLongitude(151.25);
    EXPECT_EQ(wayPointStatusText(hut), "Hut  |  -33.500000, 151.250000");
    // Until a height is set the text ends after the position; 612.6 is then rounded to 613, not
    // cut to 612.
    hut.setElevation(612.6);
    EXPECT_EQ(wayPointStatusText(hut), "Hut  |  -33.500000, 151.250000  |  613 m");
    hut.setName("Hut\nby the\tlake");
    EXPECT_EQ(wayPointStatusText(hut), "Hut by the lake  |  -33.500000, 151.250000  |  613 m")
        << "a line break shows as a space";
}

class EngineDrop : public EngineWindowTest
{
protected:
    // The path is taken by value because the event needs a writable char pointer. That pointer
    // leads into the string's own buffer, valid until drop returns, so whatever handles the event
    // must neither free nor keep it.
    void drop(std::string path)
    {
        SDL_Event e{};
        e.type = SDL_DROPFILE;
        e.drop.windowID = window->id;
        e.drop.file = path.data();
        send(e);
    }

    TempDir dir;
};

TEST_F(EngineDrop, ATrackOpensAsADocumentAndAMapAsTheMap)
{
    dir.write("walk.gpx", kWalkWithHut);
    dir.write("town.osm", kOneWay);
    drop(dir.file("walk.gpx"));
    ASSERT_NE(engine->currentTrack(), nullptr);
    EXPECT_EQ(engine->currentTrack()->getTrackName(), "Walk");
    EXPECT_EQ(engine->statusText(), "walk.gpx  |  Walk  |  3 points  |  map download off");
    drop(dir.file("town.osm"));
    EXPECT_EQ(engine->map().ways().size(), 1u);
    EXPECT_EQ(engine->statusText(), "town.osm  |  1 map way loaded");
    EXPECT_EQ(engine->currentTrack()->getTrackName(), "Walk") << "the map leaves the document open";
}

TEST_F(EngineDrop, FailuresReadAsTheChoosersLoadsSayThem)
{
    dir.write("walk.gpx", kWalkWithHut);
    drop(dir.file("walk.gpx"));
    // This file is deliberately not written, so the path names nothing.
    const std::string missing = dir.file("gone.gpx");
    drop(missing);
    EXPECT_EQ(engine->statusText(), "File not found: " + missing);
    dir.write("notes.txt", "no GPX here");
    drop(dir.file("notes.txt"));
    EXPECT_EQ(engine->statusText(), "No tracks found in " + dir.file("notes.txt"));
    EXPECT_EQ(engine->currentTrack()->getTrackName(), "Walk") << "the open document stays";
}

TEST_F(EngineDrop, NothingOpensWhileADialogIsModal)
{
    dir.write("walk.gpx", kWalkWithHut);
    command(button, ID_OPEN);
    // Without a dialog really open, the check below would prove nothing about modality. No
    // document was loaded before, so a null track means the drop was ignored.
    ASSERT_NE(engine->mModalWindow, nullptr);
    drop(dir.file("walk.gpx"));
    EXPECT_EQ(engine->currentTrack(), nullptr);
}

} // namespace
