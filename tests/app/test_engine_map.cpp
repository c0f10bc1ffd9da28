// Maps on the engine: what a load puts into mMapWays and the two texts, that a
// failure keeps the map shown so far, the ".osm" twin of an opened track and
// the default map list. On SDL's dummy video driver with the real main window.
#include "engine_window_fixture.h"

#include "GuiLabel.h"
#include "temp_dir.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using testsupport::EngineWindowTest;
using testsupport::TempDir;

const char* const kTwoWays =
    "<?xml version=\"1.0\"?>\n<osm version=\"0.6\">\n"
    "<node id=\"1\" lat=\"47.0\" lon=\"11.0\"/>\n<node id=\"2\" lat=\"47.1\" lon=\"11.1\"/>\n"
    "<node id=\"3\" lat=\"47.2\" lon=\"11.0\"/>\n"
    "<way id=\"10\">\n<nd ref=\"1\"/>\n<nd ref=\"2\"/>\n<tag k=\"highway\" v=\"primary\"/>\n</way>\n"
    "<way id=\"11\">\n<nd ref=\"2\"/>\n<nd ref=\"3\"/>\n<tag k=\"waterway\" v=\"river\"/>\n</way>\n"
    "<way id=\"12\">\n<nd ref=\"1\"/>\n<nd ref=\"3\"/>\n<tag k=\"note\" v=\"unclassified\"/>\n</way>\n"
    "</osm>\n";

const char* const kTrack =
    "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"tests\">\n<trk><name>Walk</name><trkseg>\n"
    "<trkpt lat=\"47.0\" lon=\"11.0\"/><trkpt lat=\"47.1\" lon=\"11.1\"/>\n</trkseg></trk>\n</gpx>\n";

std::string mapInfo(const RovantaEngine& engine)
{
    std::string text;
    engine.mMapInfo->getValueText(text);
    return text;
}

using EngineMap = EngineWindowTest;

TEST_F(EngineMap, LoadingReplacesTheMapAndCountsTheWays)
{
    TempDir dir;
    dir.write("town.osm", kTwoWays);
    const size_t revision = engine->mMapRevision;
    engine->loadMap(dir.file("town.osm"));
    EXPECT_EQ(engine->mMapWays.size(), 2u);
    EXPECT_EQ(engine->mMapPath, dir.file("town.osm"));
    EXPECT_EQ(engine->mMapRevision, revision + 1);
    EXPECT_EQ(engine->statusText(), "town.osm  |  2 map ways loaded");
    EXPECT_EQ(mapInfo(*engine), "town.osm  |  2 map ways");
    engine->loadInitialMap(dir.file("town.osm"));
    EXPECT_EQ(engine->mMapRevision, revision + 2);

    // A file without usable ways is a load too: the map becomes empty.
    dir.write("empty.osm", "<osm>\n</osm>\n");
    engine->loadMap(dir.file("empty.osm"));
    EXPECT_TRUE(engine->mMapWays.empty());
    EXPECT_EQ(engine->mMapRevision, revision + 3);
    EXPECT_EQ(mapInfo(*engine), "empty.osm  |  0 map ways");
}

TEST_F(EngineMap, AFailedLoadKeepsTheMapShownSoFar)
{
    TempDir dir;
    dir.write("town.osm", kTwoWays);
    dir.write("broken.osm", "<osm>\n<node id=\"1\" lat=\"nan\" lon=\"11\"/>\n</osm>\n");
    engine->loadMap(dir.file("town.osm"));
    const size_t revision = engine->mMapRevision;
    const struct {
        std::string path;
        std::string status;
    } cases[] = {
        {dir.file("missing.osm"), "Could not open OSM map: " + dir.file("missing.osm")},
        {dir.file("broken.osm"), "Invalid OSM map: Invalid XML number: nan"},
        {dir.path(), "Invalid OSM map: not a regular file"},
    };
    for (const auto& c : cases) {
        engine->loadMap(c.path);
        EXPECT_EQ(engine->statusText(), c.status);
        EXPECT_EQ(engine->mMapWays.size(), 2u) << c.path;
        EXPECT_EQ(engine->mMapPath, dir.file("town.osm")) << c.path;
        EXPECT_EQ(engine->mMapRevision, revision) << c.path;
        EXPECT_EQ(mapInfo(*engine), "town.osm  |  2 map ways") << c.path;
    }
}

TEST_F(EngineMap, AnOpenedTrackBringsItsTwinOrNoMap)
{
    TempDir dir;
    dir.write("walk.gpx", kTrack);
    dir.write("walk.osm", kTwoWays);
    dir.write("lone.gpx", kTrack);
    engine->loadFile(dir.file("walk.gpx"));
    EXPECT_EQ(engine->mPath, dir.file("walk.gpx"));
    EXPECT_EQ(engine->mMapPath, dir.file("walk.osm"));
    EXPECT_EQ(engine->mMapWays.size(), 2u);
    EXPECT_EQ(engine->statusText(), "walk.osm  |  2 map ways loaded");

    const size_t revision = engine->mMapRevision;
    engine->loadFile(dir.file("lone.gpx"));
    EXPECT_TRUE(engine->mMapWays.empty());
    EXPECT_TRUE(engine->mMapPath.empty());
    EXPECT_EQ(engine->mMapRevision, revision + 1);
    EXPECT_EQ(mapInfo(*engine), "No OSM map loaded");

    // A file that is no GPX keeps the document and its map: its twin is not
    // loaded, nor a map fetched for it.
    dir.write("notes.gpx", "just text\n");
    dir.write("notes.osm", kTwoWays);
    engine->loadFile(dir.file("notes.gpx"));
    EXPECT_EQ(engine->mPath, dir.file("lone.gpx"));
    EXPECT_TRUE(engine->mMapPath.empty());
    EXPECT_EQ(engine->mMapRevision, revision + 1);
}

TEST_F(EngineMap, TheDefaultMapIsTheFirstCandidateThatExists)
{
    TempDir dir;
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    engine->loadDefaultMap();
    EXPECT_TRUE(engine->mMapPath.empty());
    EXPECT_EQ(engine->mMapRevision, 0u);

    dir.write("map.osm", kTwoWays);
    engine->loadDefaultMap();
    EXPECT_EQ(engine->mMapPath, "map.osm");
    fs::create_directory(dir.file("data"));
    dir.write("data/data.osm", kTwoWays);
    engine->loadDefaultMap();
    EXPECT_EQ(engine->mMapPath, "data/data.osm");
    dir.write("data.osm", kTwoWays);
    engine->loadDefaultMap();
    EXPECT_EQ(engine->mMapPath, "data.osm");
    fs::current_path(before);
}

} // namespace
