// The map download on the engine: a track without a twin gets its map from
// the test server on 127.0.0.1, failures clear the map and say why (the
// error box cannot show here, without a display), the download off or
// refused says so in the status line, and a refused document, the test tour,
// an empty track or too large an area ask the server nothing. On SDL's dummy
// video driver with the real main window.
#include "engine_window_fixture.h"

#include "GuiLabel.h"
#include "OsmMapReader.h"
#include "overpass_server.h"
#include "temp_dir.h"

#include <filesystem>
#include <iostream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

using testsupport::TempDir;

// Empty points still give a well-formed document with one named track, which is how the no_points
// case gets a track without way points.
std::string trackGpx(const std::string& points)
{
    return "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"tests\">\n<trk><name>Walk</name><trkseg>\n" +
           points + "</trkseg></trk>\n</gpx>\n";
}

// The two points lie 0.008 degrees of latitude and 0.013 of longitude apart, small enough for a
// download; the area_too_large case spans 0.13 degrees each way.
const std::string kWalk = trackGpx("<trkpt lat=\"47.136\" lon=\"9.516\"/><trkpt lat=\"47.144\" lon=\"9.529\"/>\n");

// Each test gets a fresh folder and server, so request counts start at zero. A test chooses the
// server's behaviour with pointAt before it loads a track, and whatever the engine writes to
// std::cerr meanwhile collects in mErr for logged().
class EngineDownload : public testsupport::EngineWindowTest
{
protected:
    void SetUp() override
    {
        // Without a display the error box fails at once instead of waiting for a click.
        const char* display = std::getenv("DISPLAY");
        // The value is copied before unsetenv, since the pointer from getenv need not stay valid
        // once the environment changes. An unset DISPLAY is kept as an empty string, and TearDown
        // then leaves it unset.
        mDisplay = display ? display : "";
        unsetenv("DISPLAY");
        EngineWindowTest::SetUp();
        // The capture starts after the base SetUp, so logged() holds only what the test itself
        // causes, and tests can compare the whole log.
        mOldErr = std::cerr.rdbuf(mErr.rdbuf());
    }
    void TearDown() override
    {
        // std::cerr must get its own buffer back before the fixture is destroyed, or it would keep
        // pointing into mErr after that is gone.
        std::cerr.rdbuf(mOldErr);
        // The environment outlives the test but its server does not, so the server's address is
        // taken out again here.
        setenv("ROVANTA_OVERPASS_URL", "", 1);
        if (!mDisplay.empty())
            setenv("DISPLAY", mDisplay.c_str(), 1);
        EngineWindowTest::TearDown();
    }
    // The variable is overwritten each time, so the latest call before a load decides which
    // scenario answers.
    void pointAt(const std::string& scenario) { setenv("ROVANTA_OVERPASS_URL", server.url(scenario).c_str(), 1); }
    std::string mapInfo() const
    {
        std::string text;
        engine->mMapInfo->getValueText(text);
        return text;
    }
    std::string logged() const { return mErr.str(); }

    TempDir dir;
    testsupport::OverpassServer server;
    std::string mDisplay;
    std::ostringstream mErr;
    std::streambuf* mOldErr = nullptr;
};

TEST_F(EngineDownload, ATrackWithoutTwinShowsTheDownloadedMap)
{
    dir.write("walk.gpx", kWalk);
    pointAt("ok");
    engine->loadFile(dir.file("walk.gpx"));
    OsmMapData expected;
    std::string error;
    // The expected number of ways comes from reading the answer file directly, so the test still
    // holds when that file is replaced by another.
    ASSERT_TRUE(readOsmMapFile(testsupport::kOverpassAnswer, expected, error)) << error;
    const std::string ways = std::to_string(expected.ways.size());
    EXPECT_EQ(engine->map().path(), dir.file("walk.osm"));
    EXPECT_EQ(engine->map().ways().size(), expected.ways.size());
    EXPECT_EQ(engine->statusText(), "walk.osm  |  " + ways + " map ways loaded");
    EXPECT_EQ(mapInfo(), "walk.osm  |  " + ways + " map ways");
    // The whole log is compared, so a second message or an error beside this line would fail the
    // test too.
    EXPECT_EQ(logged(), "OSM map downloaded to \"" + dir.file("walk.osm") + "\"\n");
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(EngineDownload, AFailedDownloadClearsTheMapAndSaysWhy)
{
    dir.write("walk.gpx", kWalk);
    // A map is shown first, because the checks for an empty map below would otherwise hold even if
    // the failure cleared nothing.
    engine->loadMap(testsupport::kOverpassAnswer);
    ASSERT_FALSE(engine->map().ways().empty());
    pointAt("404");
    engine->loadFile(dir.file("walk.gpx"));
    EXPECT_EQ(engine->statusText(), "Could not create the OSM map.  |  Download failed: HTTP 404");
    EXPECT_TRUE(engine->map().ways().empty());
    EXPECT_TRUE(engine->map().path().empty());
    EXPECT_EQ(mapInfo(), "No OSM map loaded");
    // rfind with position 0 tests for a prefix: the two fixed parts must open the log, while the
    // reason SDL gives after them may vary.
    EXPECT_EQ(logged().rfind("OSM download failed: HTTP 404\nCould not show OSM error message: ", 0), 0u) << logged();
    EXPECT_FALSE(fs::exists(dir.file("walk.osm")));
}

struct AskedNothingCase
{
    const char* name;
    std::string gpx;
    std::string status; // "" when a point count stands there
};

// GoogleTest finds this function by argument lookup and prints the case's name in its messages
// instead of the raw bytes of the struct.
void PrintTo(const AskedNothingCase& c, std::ostream* os)
{
    *os << c.name;
}

class EngineDownloadAsksNothing : public EngineDownload, public ::testing::WithParamInterface<AskedNothingCase>
{
};

// The server stands ready to answer "ok", so an empty request list shows that the engine turned
// the track down before asking, not that the request failed.
TEST_P(EngineDownloadAsksNothing, AndSaysWhy)
{
    dir.write("walk.gpx", GetParam().gpx);
    pointAt("ok");
    engine->loadFile(dir.file("walk.gpx"));
    EXPECT_EQ(engine->statusText(), GetParam().status);
    EXPECT_TRUE(engine->map().ways().empty());
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(fs::exists(dir.file("walk.osm")));
}

// The lambda makes each case's name the end of its test name, as in AndSaysWhy/no_points.
// GoogleTest accepts only letters, digits and underscores there, and the names must differ.
INSTANTIATE_TEST_SUITE_P(
    Tracks, EngineDownloadAsksNothing,
    ::testing::Values(AskedNothingCase{"no_points", trackGpx(""),
                                       "Could not create the OSM map.  |  The selected track contains no waypoints."},
                      AskedNothingCase{
                          "area_too_large",
                          trackGpx("<trkpt lat=\"47.0\" lon=\"9.0\"/><trkpt lat=\"47.13\" lon=\"9.13\"/>\n"),
                          "Could not create the OSM map.  |  The track area is too large for the automatic download."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineDownload, WithTheDownloadOffATrackWithoutPointsRaisesNoError)
{
    dir.write("walk.gpx", trackGpx(""));
    engine->loadFile(dir.file("walk.gpx"));
    EXPECT_EQ(engine->statusText().find("Could not create the OSM map."), std::string::npos) << engine->statusText();
    const std::string off = "  |  map download off";
    // Without this check a shorter status would make the subtraction below wrap around, and substr
    // would throw instead of reporting a failure.
    ASSERT_GE(engine->statusText().size(), off.size());
    EXPECT_EQ(engine->statusText().substr(engine->statusText().size() - off.size()), off);
}

TEST_F(EngineDownload, ATrackOpenedWithoutItsOwnMapAsksNothingAndKeepsTheMap)
{
    // A track named together with a map on the command line: the map named
    // is the one shown, so the track's area goes to no server.
    dir.write("walk.gpx", kWalk);
    engine->loadMap(testsupport::kOverpassAnswer);
    const size_t ways = engine->map().ways().size();
    // The later comparison of way counts says nothing if both are zero, so the map must have ways
    // to begin with.
    ASSERT_GT(ways, 0u);
    pointAt("ok");
    // The false is what leaves the track's own map out; loadFile on the same track would ask the
    // server and replace the map.
    engine->loadInitialFile(dir.file("walk.gpx"), false);
    EXPECT_EQ(engine->currentTrack()->getTrackName(), "Walk");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(fs::exists(dir.file("walk.osm")));
    EXPECT_EQ(engine->map().ways().size(), ways);
    EXPECT_EQ(logged(), "");
}

TEST_F(EngineDownload, ARefusedDocumentAsksNothing)
{
    dir.write("notes.gpx", "just text\n");
    pointAt("ok");
    engine->loadFile(dir.file("notes.gpx"));
    EXPECT_EQ(engine->statusText(), "No tracks found in " + dir.file("notes.gpx"));
    EXPECT_TRUE(server.requests().empty());
    EXPECT_FALSE(fs::exists(dir.file("notes.osm")));
}

TEST_F(EngineDownload, TheTestTourAsksNothingAndSaysNothing)
{
    dir.write("walk.gpx", kWalk);
    // The flag has to be set before the load. The status then ends after the point count, without
    // even the note that the download is off.
    engine->mTestmode = true;
    pointAt("ok");
    engine->loadFile(dir.file("walk.gpx"));
    EXPECT_EQ(engine->statusText(), "walk.gpx  |  Walk  |  2 points");
    EXPECT_EQ(mapInfo(), "No OSM map loaded");
    EXPECT_TRUE(server.requests().empty());
    EXPECT_EQ(logged(), "");
}

// Here the earlier map goes, because it does not belong to the new track; only a load told to
// leave the map alone, as in ATrackOpenedWithoutItsOwnMapAsksNothingAndKeepsTheMap, keeps it.
TEST_F(EngineDownload, OffClearsTheMapAndTheStatusSaysSo)
{
    dir.write("walk.gpx", kWalk);
    engine->loadMap(testsupport::kOverpassAnswer);
    setenv("ROVANTA_OVERPASS_URL", "", 1);
    engine->loadFile(dir.file("walk.gpx"));
    EXPECT_EQ(engine->statusText(), "walk.gpx  |  Walk  |  2 points  |  map download off");
    EXPECT_TRUE(engine->map().ways().empty());
    EXPECT_EQ(mapInfo(), "No OSM map loaded");
    EXPECT_EQ(logged(), "");
}

// The first load puts the full refusal into the status and the log. The second gives only the
// short note and logs nothing, so the log still holds a single line.
TEST_F(EngineDownload, ARefusedEndpointIsNamedOnceAndTheDownloadIsOff)
{
    dir.write("walk.gpx", kWalk);
    dir.write("again.gpx", kWalk);
    const std::string refusal = "ROVANTA_OVERPASS_URL is not an https address (plain http only to this machine); "
                                "the map download is off: http://overpass.example.org/api/interpreter";
    setenv("ROVANTA_OVERPASS_URL", "http://overpass.example.org/api/interpreter", 1);
    engine->loadFile(dir.file("walk.gpx"));
    EXPECT_EQ(engine->statusText(), "walk.gpx  |  Walk  |  2 points  |  " + refusal);
    engine->loadFile(dir.file("again.gpx"));
    EXPECT_EQ(engine->statusText(), "again.gpx  |  Walk  |  2 points  |  map download off");
    EXPECT_EQ(logged(), refusal + "\n");
    EXPECT_TRUE(engine->map().ways().empty());
}

} // namespace
