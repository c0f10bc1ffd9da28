// The engine's loading rules as tables: which document is open afterwards,
// which track is selected, what the status line says, and that the view is
// reset for every selected track. Headless, without a window.
#include "RovantaEngine.h"

#include "Gpx.h"
#include "Track.h"
#include "ViewProjection.h"
#include "WayPoint.h"
#include "res.h"

#include "temp_dir.h"
#include "test_data.h"
#include "track_builder.h"
#include "viewer_engine.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

using testsupport::fixture;

// Each test starts with a new engine that has no document and no canvas, so the tests look at its
// state and its projection, never at pixels.
class EngineLoading : public ::testing::Test {
protected:
    static void SetUpTestSuite() { viewertest::prepareHeadless(); }
    void SetUp() override { engine = std::make_unique<RovantaEngine>(); }

    // Where the engine puts the point, against a projection made afresh from
    // the track's own box.
    void expectProjectedAsItsOwn(Track* track, int point)
    {
        WayPoint* p = track->getWayPoint(point);
        double x, y, wantedX, wantedY;
        engine->project(track, p, x, y, true);
        // The fresh projection shares the engine's view, so the two can differ only in what
        // belongs to the track: its box and the elevation of its first point.
        const ViewProjection fresh(engine->mView, trackBox(*track), track->getWayPoint(0)->getElevation());
        // The point is placed at the elevation of point 0, not at its own, so the expected
        // position is the one on the base level.
        fresh.project(p->getLatitude(), p->getLongitude(), track->getWayPoint(0)->getElevation(), wantedX, wantedY,
                      true);
        // EXPECT_DOUBLE_EQ allows only a few units in the last place, so even a slightly different
        // box shows up.
        EXPECT_DOUBLE_EQ(x, wantedX) << track->getTrackName() << " " << point;
        EXPECT_DOUBLE_EQ(y, wantedY) << track->getTrackName() << " " << point;
    }

    std::unique_ptr<RovantaEngine> engine;
};

TEST_F(EngineLoading, EachFileLeavesTheDocumentAndStatusItShould)
{
    testsupport::TempDir dir;
    const std::string fifo = dir.path() + "/pipe.gpx";
    // Opening a pipe that nobody writes to would block, so the engine has to turn it down by its
    // kind before opening it; a hang here means that check is gone.
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    struct Case {
        std::string path;
        bool opens;  // becomes the open document
        std::string status;
    };
    const Case cases[] = {
        {fixture("gpx/mixed-document.gpx"), true, "mixed-document.gpx  |  First  |  1 point  |  map download off"},
        {fixture("info/three-tracks.gpx"), true, "three-tracks.gpx  |  Morning loop  |  3 points  |  map download off"},
        {fixture("info/no-tracks.gpx"), false, "No tracks found in " + fixture("info/no-tracks.gpx")},
        {fixture("info/not-gpx.txt"), false, "No tracks found in " + fixture("info/not-gpx.txt")},
        {fixture("info"), false, "This is a folder, not a file: " + fixture("info")},
        {fixture("info") + "/", false, "This is a folder, not a file: " + fixture("info") + "/"},
        {fifo, false, "File not found: " + fifo},
        {dir.path() + "/missing.gpx", false, "File not found: " + dir.path() + "/missing.gpx"},
    };
    for (const Case& c : cases) {
        // Going back to the sample gives each case the same start, so a refused file must leave
        // exactly "sample.gpx" open, whatever the case before did.
        engine->loadInitialSample();
        // The pointer serves only for comparing addresses; a load that opens a file may free this
        // document, so it must not be followed afterwards.
        const Gpx* before = engine->document();
        engine->loadFile(c.path);
        EXPECT_EQ(engine->statusText(), c.status) << c.path;
        EXPECT_EQ(engine->document() != before, c.opens) << c.path;
        EXPECT_EQ(engine->documentPath(), c.opens ? c.path : "sample.gpx") << c.path;
        // This holds either way: an opened file starts at its first track, and a refused one
        // leaves the sample's first track selected.
        EXPECT_EQ(engine->selectedTrack(), 0) << c.path;
    }
}

TEST_F(EngineLoading, TracksRoutesAndWayPointsAllBecomeTracks)
{
    engine->loadFile(fixture("gpx/mixed-document.gpx"));
    ASSERT_TRUE(engine->document());
    // The six are the ones SelectingEachTrackResetsTheViewAndNamesIt lists: First, Second, Planned
    // and three whose names start with "WP:", each with a single point.
    EXPECT_EQ(engine->document()->getTrackCount(), 6);
}

TEST_F(EngineLoading, SelectingEachTrackResetsTheViewAndNamesIt)
{
    engine->loadFile(fixture("gpx/mixed-document.gpx"));
    // These lack the note on the map download that loadFile adds, since selecting a track writes
    // the status anew.
    const std::string statuses[] = {
        "mixed-document.gpx  |  First  |  1 point",    "mixed-document.gpx  |  Second  |  2 points",
        "mixed-document.gpx  |  Planned  |  2 points", "mixed-document.gpx  |  WP: Summit  |  1 point",
        "mixed-document.gpx  |  WP:  |  1 point",      "mixed-document.gpx  |  WP: Hut  |  1 point",
    };
    for (int i = 0; i < 6; ++i) {
        // Everything is disturbed anew in each round, also for track 0, which is already selected
        // at that time: choosing the selected track again must reset the view as well.
        engine->mView.mZoom = 3.0;
        engine->mView.mPanX = engine->mView.mPanY = 12.0;
        engine->setCursor(engine->lastWaypoint());
        // true sets mark A and false mark B, both at the cursor, so neither is -1 when the track
        // is selected.
        engine->setMark(true);
        engine->setMark(false);
        engine->mView.mAngleZ = 45;
        engine->selectTrack(i);
        EXPECT_EQ(engine->selectedTrack(), i);
        EXPECT_EQ(engine->statusText(), statuses[i]);
        EXPECT_EQ(engine->mView.mZoom, 1.0);
        EXPECT_EQ(engine->mView.mPanX, 0.0);
        EXPECT_EQ(engine->mView.mPanY, 0.0);
        EXPECT_EQ(engine->cursor(), 0);
        EXPECT_EQ(engine->markA(), -1);
        EXPECT_EQ(engine->markB(), -1);
        EXPECT_EQ(engine->mView.mAngleZ, 45);  // angles stay
        EXPECT_EQ(engine->currentTrack(), engine->document()->getTrack(i));
    }
}

TEST_F(EngineLoading, TrackWithoutPointsHasNoCursor)
{
    engine->loadFile(fixture("info/three-tracks.gpx"));
    engine->selectTrack(2);
    // The cursor tells an empty track apart, not lastWaypoint, which gives 0 here just as it does
    // for a track with one point.
    EXPECT_EQ(engine->cursor(), -1);
    EXPECT_EQ(engine->lastWaypoint(), 0);
    EXPECT_EQ(engine->statusText(), "Selected track contains no waypoints");
    engine->selectTrack(1);
    EXPECT_EQ(engine->lastWaypoint(), 2);
}

TEST_F(EngineLoading, OutOfRangeSelectionChangesNothing)
{
    // Without a document the answer is -1, unlike the 0 for an open track that has no points.
    EXPECT_EQ(engine->lastWaypoint(), -1);
    engine->selectTrack(0);  // no document yet
    EXPECT_EQ(engine->selectedTrack(), -1);
    engine->loadFile(fixture("info/three-tracks.gpx"));
    engine->selectTrack(1);
    // The zoom serves as a trace: a selection that went through would set it back to 1.0, even if
    // it ended on the same track.
    engine->mView.mZoom = 2.0;
    // The file has three tracks, 0 to 2, so 3 and -1 are the nearest values outside the range.
    engine->selectTrack(3);
    engine->selectTrack(-1);
    EXPECT_EQ(engine->selectedTrack(), 1);
    EXPECT_EQ(engine->mView.mZoom, 2.0);
}

TEST_F(EngineLoading, ReloadingTheSameFileOpensAFreshDocument)
{
    engine->loadFile(fixture("info/three-tracks.gpx"));
    engine->selectTrack(1);
    // This makes the second track the last one projected, so a box kept from it would be at hand
    // when the reloaded document is projected.
    expectProjectedAsItsOwn(engine->currentTrack(), 1);

    // The second document's first track may stand where the first one's
    // second stood; it is projected over its own box all the same.
    engine->loadFile(fixture("info/three-tracks.gpx"));
    EXPECT_EQ(engine->selectedTrack(), 0);
    expectProjectedAsItsOwn(engine->currentTrack(), 1);
    EXPECT_EQ(engine->statusText(), "three-tracks.gpx  |  Morning loop  |  3 points  |  map download off");
}

TEST_F(EngineLoading, ProjectionBoxFollowsTheTrack)
{
    engine->loadFile(fixture("info/three-tracks.gpx"));
    // Each call here projects another track than the call before it, so a box kept from the
    // previous call would give a wrong position.
    expectProjectedAsItsOwn(engine->currentTrack(), 1);
    expectProjectedAsItsOwn(engine->document()->getTrack(1), 0);
    expectProjectedAsItsOwn(engine->currentTrack(), 2);
    // A track of no open document has a box of its own too.
    auto stray = testsupport::makeTrack({{10.0, 20.0}, {10.5, 21.0}}, "Stray");
    // Its box spans latitudes 10 to 10.5 and longitudes 20 to 21, and the call after it checks
    // that the engine finds its way back to the open track.
    expectProjectedAsItsOwn(stray.get(), 1);
    expectProjectedAsItsOwn(engine->currentTrack(), 0);
}

TEST_F(EngineLoading, BuiltInSampleIsTheOpenDocument)
{
    engine->loadInitialSample();
    // The sample goes by a bare name without a folder, and its status carries no note on the map
    // download, unlike that of a file opened through loadFile.
    EXPECT_EQ(engine->documentPath(), "sample.gpx");
    EXPECT_EQ(engine->statusText(), "sample.gpx  |  ACTIVE LOG  |  730 points");
}

} // namespace
