// Maps on the engine: what a load puts into the map layer and the two texts,
// that a failure keeps the map shown so far, the ".osm" twin of an opened track and
// the default map list. On SDL's dummy video driver with the real main window.
#include "engine_window_fixture.h"

#include "GuiCairoPanel.h"
#include "GuiLabel.h"
#include "GuiTextMeasure.h"
#include "temp_dir.h"

#include <filesystem>
#include <fstream>

namespace fs = std::filesystem;

namespace {

using testsupport::EngineWindowTest;
using testsupport::TempDir;

// Nodes span latitude 47.0 to 47.2 and longitude 11.0 to 11.1. Two ways count, the primary road
// and the river. The third has no tag but a note whose value reads like a road class, so a reader
// that looked at tag values without their keys would report 3 ways instead of the 2 expected
// below.
const char* const kTwoWays =
    "<?xml version=\"1.0\"?>\n<osm version=\"0.6\">\n"
    "<node id=\"1\" lat=\"47.0\" lon=\"11.0\"/>\n<node id=\"2\" lat=\"47.1\" lon=\"11.1\"/>\n"
    "<node id=\"3\" lat=\"47.2\" lon=\"11.0\"/>\n"
    "<way id=\"10\">\n<nd ref=\"1\"/>\n<nd ref=\"2\"/>\n<tag k=\"highway\" v=\"primary\"/>\n</way>\n"
    "<way id=\"11\">\n<nd ref=\"2\"/>\n<nd ref=\"3\"/>\n<tag k=\"waterway\" v=\"river\"/>\n</way>\n"
    "<way id=\"12\">\n<nd ref=\"1\"/>\n<nd ref=\"3\"/>\n<tag k=\"note\" v=\"unclassified\"/>\n</way>\n"
    "</osm>\n";

// Runs from the first to the second node of kTwoWays, so its box lies inside that map and the
// label gives the plain way count. The middle of the box is 47.05, 11.05.
const char* const kTrack =
    "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"tests\">\n<trk><name>Walk</name><trkseg>\n"
    "<trkpt lat=\"47.0\" lon=\"11.0\"/><trkpt lat=\"47.1\" lon=\"11.1\"/>\n</trkseg></trk>\n</gpx>\n";

// Reads the text from the label widget itself, so the tests check what the user sees and not a
// value kept beside it.
std::string mapInfo(const RovantaEngine& engine)
{
    std::string text;
    engine.mMapInfo->getValueText(text);
    return text;
}

using EngineMap = EngineWindowTest;

// The status line and the map label carry the same name and count, but only the status line ends
// in "loaded".
TEST_F(EngineMap, LoadingReplacesTheMapAndCountsTheWays)
{
    TempDir dir;
    dir.write("town.osm", kTwoWays);
    // Taken as a base so that the later checks count loads from here: one more for each successful
    // load, whatever the number was before.
    const size_t revision = engine->map().revision();
    engine->loadMap(dir.file("town.osm"));
    EXPECT_EQ(engine->map().ways().size(), 2u);
    EXPECT_EQ(engine->map().path(), dir.file("town.osm"));
    EXPECT_EQ(engine->map().revision(), revision + 1);
    EXPECT_EQ(engine->statusText(), "town.osm  |  2 map ways loaded");
    EXPECT_EQ(mapInfo(*engine), "town.osm  |  2 map ways");
    // The path is the one already loaded, yet the file is read again and the revision moves on; an
    // equal path is no reason to skip the load.
    engine->loadInitialMap(dir.file("town.osm"));
    EXPECT_EQ(engine->map().revision(), revision + 2);

    // A file without usable ways is a load too: the map becomes empty.
    dir.write("empty.osm", "<osm>\n</osm>\n");
    // The count of 0 comes with a new revision and a new path in the label, which sets this case
    // apart from a failed load, where all of them stay.
    engine->loadMap(dir.file("empty.osm"));
    EXPECT_TRUE(engine->map().ways().empty());
    EXPECT_EQ(engine->map().revision(), revision + 3);
    EXPECT_EQ(mapInfo(*engine), "empty.osm  |  0 map ways");
}

// Covers three kinds of failure: a path that cannot be opened, a file whose content is rejected,
// and a folder. Each has its own status text, while the map, its path and its label stay as they
// were.
TEST_F(EngineMap, AFailedLoadKeepsTheMapShownSoFar)
{
    TempDir dir;
    dir.write("town.osm", kTwoWays);
    // The tags are well formed and only the number is bad. The C library's number parsing accepts
    // "nan", so this also pins that such a latitude is refused and does not reach the map as a
    // coordinate.
    dir.write("broken.osm", "<osm>\n<node id=\"1\" lat=\"nan\" lon=\"11\"/>\n</osm>\n");
    engine->loadMap(dir.file("town.osm"));
    const size_t revision = engine->map().revision();
    const struct {
        std::string path;
        std::string status;
    } cases[] = {
        {dir.file("missing.osm"), "Could not open OSM map: " + dir.file("missing.osm")},
        {dir.file("broken.osm"), "Invalid OSM map: Invalid XML number: nan"},
        {dir.path(), "This is a folder, not a file: " + dir.path()},
    };
    // The good map is not loaded again between the cases, so each failure starts from what the one
    // before it left. The equal revision rules out a load that cleared the map first and put it
    // back afterwards.
    for (const auto& c : cases) {
        engine->loadMap(c.path);
        EXPECT_EQ(engine->statusText(), c.status);
        EXPECT_EQ(engine->map().ways().size(), 2u) << c.path;
        EXPECT_EQ(engine->map().path(), dir.file("town.osm")) << c.path;
        EXPECT_EQ(engine->map().revision(), revision) << c.path;
        EXPECT_EQ(mapInfo(*engine), "town.osm  |  2 map ways") << c.path;
    }
}

// The twin is the file of the same name in the same folder with the ending ".osm": walk.gpx brings
// walk.osm, while lone.gpx has none here.
TEST_F(EngineMap, AnOpenedTrackBringsItsTwinOrNoMap)
{
    TempDir dir;
    dir.write("walk.gpx", kTrack);
    dir.write("walk.osm", kTwoWays);
    dir.write("lone.gpx", kTrack);
    engine->loadFile(dir.file("walk.gpx"));
    EXPECT_EQ(engine->documentPath(), dir.file("walk.gpx"));
    EXPECT_EQ(engine->map().path(), dir.file("walk.osm"));
    EXPECT_EQ(engine->map().ways().size(), 2u);
    // The map is loaded after the track, so its line is the one left in the status.
    EXPECT_EQ(engine->statusText(), "walk.osm  |  2 map ways loaded");

    const size_t revision = engine->map().revision();
    // Without a twin the map of the previous track must go, or it would stay under a track it does
    // not belong to. Clearing counts as one change of the revision.
    engine->loadFile(dir.file("lone.gpx"));
    EXPECT_TRUE(engine->map().ways().empty());
    EXPECT_TRUE(engine->map().path().empty());
    EXPECT_EQ(engine->map().revision(), revision + 1);
    EXPECT_EQ(mapInfo(*engine), "No OSM map loaded");

}

// With a file over the size limit only the surroundings of the selected track are kept, and
// selecting a track outside them reads the file again. With a file under the limit all ways are
// kept and no selection causes a read.
TEST_F(EngineMap, ALargeMapIsCutAroundTheTrackAndReadAgainForATrackOutside)
{
    // Two places 330 km apart, a way at each, and a track at each.
    const char* const map =
        "<osm version=\"0.6\">\n"
        "<node id=\"1\" lat=\"47.0\" lon=\"11.0\"/>\n<node id=\"2\" lat=\"47.01\" lon=\"11.01\"/>\n"
        "<node id=\"3\" lat=\"50.0\" lon=\"11.0\"/>\n<node id=\"4\" lat=\"50.01\" lon=\"11.01\"/>\n"
        "<way id=\"10\">\n<nd ref=\"1\"/>\n<nd ref=\"2\"/>\n<tag k=\"highway\" v=\"primary\"/>\n</way>\n"
        "<way id=\"11\">\n<nd ref=\"3\"/>\n<nd ref=\"4\"/>\n<tag k=\"waterway\" v=\"river\"/>\n</way>\n"
        "</osm>\n";
    // Track 0 starts on the first node of the road and track 1 on the first node of the river.
    // Each is 0.005 degrees of latitude long, about 550 m, so neither area comes near the other
    // place.
    const char* const tracks =
        "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"tests\">\n"
        "<trk><name>South</name><trkseg><trkpt lat=\"47.0\" lon=\"11.0\"/><trkpt lat=\"47.005\" lon=\"11.0\"/>"
        "</trkseg></trk>\n"
        "<trk><name>North</name><trkseg><trkpt lat=\"50.0\" lon=\"11.0\"/><trkpt lat=\"50.005\" lon=\"11.0\"/>"
        "</trkseg></trk>\n</gpx>\n";
    TempDir dir;
    dir.write("tour.gpx", tracks);
    dir.write("tour.osm", map);
    // Set before the track is opened, because opening it loads the twin and the limit must be in
    // force by then.
    engine->setMapCutAbove(100);  // the file counts as large
    engine->loadFile(dir.file("tour.gpx"));
    // Stops the test here if the count is wrong, since the next line indexes the first way.
    ASSERT_EQ(engine->map().ways().size(), 1u);
    EXPECT_EQ(engine->map().ways()[0].feature, OsmFeature::PrimaryRoad);
    EXPECT_EQ(mapInfo(*engine), "tour.osm  |  1 map way  |  area around the track");
    EXPECT_EQ(engine->statusText(), "tour.osm  |  1 map way loaded  |  area around the track");

    const size_t revision = engine->map().revision();
    // The northern track lies outside the area read for the southern one. The count stays 1 and
    // the feature changes from road to river, so the new area replaces the old one and is not
    // added to it.
    engine->selectTrack(1);
    ASSERT_EQ(engine->map().ways().size(), 1u);
    EXPECT_EQ(engine->map().ways()[0].feature, OsmFeature::Waterway);
    EXPECT_EQ(engine->map().revision(), revision + 1);
    EXPECT_EQ(engine->map().path(), dir.file("tour.osm"));
    engine->selectTrack(1);
    EXPECT_EQ(engine->map().revision(), revision + 1) << "a track inside the area reads nothing";

    // Up to the size limit the whole map is read and stays.
    engine->setMapCutAbove(kOsmCutAbove);
    // The same file is loaded once more so that it is read under the restored limit; now both ways
    // are there and the label drops its note about the area.
    engine->loadMap(dir.file("tour.osm"));
    EXPECT_EQ(engine->map().ways().size(), 2u);
    EXPECT_EQ(mapInfo(*engine), "tour.osm  |  2 map ways");
    const size_t whole = engine->map().revision();
    // The southern track needs no new read, because the whole map is already in memory. An
    // unchanged revision shows that.
    engine->selectTrack(0);
    EXPECT_EQ(engine->map().revision(), whole);
}

// Opening a file without tracks must change nothing but the status line. The document has to be
// judged before its twin is looked at, otherwise the twin would replace the map of the track still
// shown.
TEST_F(EngineMap, ARefusedDocumentLeavesTrackAndMapAsTheyWere)
{
    TempDir dir;
    dir.write("walk.gpx", kTrack);
    dir.write("walk.osm", kTwoWays);
    // Neither is a document with tracks, and each has a twin that must not load.
    dir.write("notes.gpx", "just text\n");
    // Either twin would give itself away if loaded: this one by its path and the new revision, the
    // empty one also by a way count of 0.
    dir.write("notes.osm", kTwoWays);
    // Well-formed XML without a track, where notes.gpx is no XML at all. Both end in the same
    // message.
    dir.write("empty.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"tests\"></gpx>\n");
    dir.write("empty.osm", "<osm>\n</osm>\n");
    engine->loadFile(dir.file("walk.gpx"));
    // Kept as a pointer, so the comparison below asks for the very same document object and not
    // for an equal one read again.
    const Gpx* shown = engine->document();
    const size_t revision = engine->map().revision();
    for (const char* refused : {"notes.gpx", "empty.gpx"}) {
        engine->loadFile(dir.file(refused));
        EXPECT_EQ(engine->statusText(), "No tracks found in " + dir.file(refused));
        EXPECT_EQ(engine->document(), shown) << refused;
        EXPECT_EQ(engine->documentPath(), dir.file("walk.gpx")) << refused;
        EXPECT_EQ(engine->map().path(), dir.file("walk.osm")) << refused;
        EXPECT_EQ(engine->map().ways().size(), 2u) << refused;
        EXPECT_EQ(engine->map().revision(), revision) << refused;
        EXPECT_EQ(mapInfo(*engine), "walk.osm  |  2 map ways") << refused;
    }
}

// Box from 10.0 to 10.1 in both directions, with its middle at 10.05, 10.05. It is far from the
// tracks near 47, 11, and a track that should lie on it has to be made to fit.
const char* const kFarAway =
    "<?xml version=\"1.0\"?>\n<osm version=\"0.6\">\n"
    "<node id=\"1\" lat=\"10.0\" lon=\"10.0\"/>\n<node id=\"2\" lat=\"10.1\" lon=\"10.1\"/>\n"
    "<way id=\"10\">\n<nd ref=\"1\"/>\n<nd ref=\"2\"/>\n<tag k=\"highway\" v=\"primary\"/>\n</way>\n"
    "</osm>\n";

// A map whose area and the track's do not overlap shows nothing under the
// track: the map label says so, for the track selected now.
TEST_F(EngineMap, AMapAwayFromTheTrackIsNamedSo)
{
    TempDir dir;
    dir.write("town.osm", kTwoWays);
    dir.write("far.osm", kFarAway);
    std::vector<std::unique_ptr<Track>> tracks;
    tracks.push_back(testsupport::makeTrack({{47.0, 11.0}, {47.05, 11.05}}, "Here"));
    // Reaches from 10.05 to 10.2 in latitude, past the map's edge at 10.1. Overlapping in part is
    // enough to count as being at the track.
    tracks.push_back(testsupport::makeTrack({{10.05, 10.0}, {10.2, 10.2}}, "There"));
    open(std::move(tracks));
    engine->loadMap(dir.file("town.osm"));
    EXPECT_EQ(mapInfo(*engine), "town.osm  |  2 map ways");
    EXPECT_TRUE(engine->map().legendShown());
    engine->loadMap(dir.file("far.osm"));
    EXPECT_EQ(mapInfo(*engine), "far.osm  |  not at the track");
    EXPECT_FALSE(engine->map().legendShown()) << "no legend for a map that is not there";
    // The status line reports the load, which succeeded; where the map lies is left to the label.
    EXPECT_EQ(engine->statusText(), "far.osm  |  1 map way loaded");
    engine->selectTrack(1);
    EXPECT_EQ(mapInfo(*engine), "far.osm  |  1 map way") << "the second track lies on it";
    EXPECT_TRUE(engine->map().legendShown());
    // Label and legend are worked out again with each selection, in both directions, without
    // another load.
    engine->selectTrack(0);
    EXPECT_EQ(mapInfo(*engine), "far.osm  |  not at the track");
    EXPECT_FALSE(engine->map().legendShown());
}

// The legend key's choice outlasts a map away from the track; while the map
// is away the legend stays hidden, and the status says why.
TEST_F(EngineMap, TheLegendFollowsTheKeyOnlyWhileTheMapIsAtTheTrack)
{
    TempDir dir;
    dir.write("far.osm", kFarAway);
    std::vector<std::unique_ptr<Track>> tracks;
    tracks.push_back(testsupport::makeTrack({{47.0, 11.0}, {47.05, 11.05}}, "Here"));
    tracks.push_back(testsupport::makeTrack({{10.05, 10.0}, {10.2, 10.2}}, "There"));
    open(std::move(tracks));
    engine->loadMap(dir.file("far.osm"));
    // The legend is already hidden because the map is away, so nothing visible changes, but the
    // user's choice flips from shown to hidden. The second track below proves it.
    engine->toggleLegend();
    EXPECT_FALSE(engine->map().legendShown());
    EXPECT_EQ(engine->statusText(), "Map legend hidden");
    engine->selectTrack(1);
    EXPECT_FALSE(engine->map().legendShown()) << "hidden by the key";
    engine->selectTrack(0);
    // Flips the choice back to shown. It cannot take effect yet, hence the longer status text, and
    // it does so as soon as the second track is selected.
    engine->toggleLegend();
    EXPECT_FALSE(engine->map().legendShown());
    EXPECT_EQ(engine->statusText(), "Map legend hidden while the map is not at the track");
    engine->selectTrack(1);
    EXPECT_TRUE(engine->map().legendShown());
}

// The map label is one line: a long file name is cut, not the count or the
// warning after it.
TEST_F(EngineMap, ALongMapNameGivesWayToWhatFollowsIt)
{
    TempDir dir;
    const std::string name = "liechtenstein-and-the-whole-alpine-rhine-valley-2026-12-01.osm";
    dir.write(name, kFarAway);
    std::vector<std::unique_ptr<Track>> tracks;
    tracks.push_back(testsupport::makeTrack({{47.0, 11.0}, {47.05, 11.05}}, "Here"));
    tracks.push_back(testsupport::makeTrack({{10.05, 10.0}, {10.2, 10.2}}, "There"));
    open(std::move(tracks));
    // Built from the label's own font, so the width checked at the end is in the pixels the label
    // really needs.
    const GuiTextMeasure measure = GuiFontMeasure(engine->mMapInfo->mFont);
    for (const auto& [track, facts] :
         {std::pair<int, std::string>{0, "  |  not at the track"}, {1, "  |  1 map way"}}) {
        // Track first, then the map, so the label is written for this track. Both endings are
        // tried because they differ in length and leave different room for the name.
        engine->selectTrack(track);
        engine->loadMap(dir.file(name));
        const std::string shown = mapInfo(*engine);
        // Guards the subtraction below: the sizes are unsigned, and a shorter text would wrap
        // round to a huge start position.
        ASSERT_GT(shown.size(), facts.size()) << shown;
        EXPECT_EQ(shown.substr(shown.size() - facts.size()), facts) << shown;
        const std::string head = shown.substr(0, shown.size() - facts.size());
        // The UTF-8 form of the ellipsis, one character but three bytes, so the sizes here count
        // bytes.
        const std::string ellipsis = "\xE2\x80\xA6";
        ASSERT_GT(head.size(), ellipsis.size()) << shown;
        EXPECT_EQ(head.substr(head.size() - ellipsis.size()), ellipsis) << shown;
        // What stands before the ellipsis must be the beginning of the file name: the cut is made
        // at its end and not in its middle.
        EXPECT_EQ(name.compare(0, head.size() - ellipsis.size(), head, 0, head.size() - ellipsis.size()), 0) << shown;
        int width = 0;
        ASSERT_TRUE(measure(shown, width));
        EXPECT_LE(width, engine->mMapInfo->mW) << shown;
    }
}

// Without a track of the user's (the built-in sample), the view shows the
// map: its box is the map's, and the sample lying elsewhere is no news.
TEST_F(EngineMap, WithOnlyTheSampleTheViewFitsTheMap)
{
    TempDir dir;
    dir.write("far.osm", kFarAway);
    dir.write("walk.gpx", kTrack);
    // The sample counts as no track of the user's, which is why the label gives the way count
    // where a user's track would get "not at the track".
    engine->loadInitialSample();
    engine->loadMap(dir.file("far.osm"));
    EXPECT_EQ(mapInfo(*engine), "far.osm  |  1 map way");
    Track* sample = engine->currentTrack();
    ASSERT_NE(sample, nullptr);
    const double w = engine->mCanvas->mW, h = engine->mCanvas->mH;
    double x = 0, y = 0;
    // The middle of the map's box, given the height of the sample's first point.
    engine->project(sample, 10.05, 10.05, sample->getWayPoint(0)->getElevation(), x, y, true);
    EXPECT_NEAR(x, w / 2, 1e-6) << "the map's middle in the view's middle";
    EXPECT_NEAR(y, h / 2, 1e-6);
    // A corner of the map's box. It must fall inside the panel, which shows that the scale was
    // fitted to the map as well as its middle.
    engine->project(sample, 10.0, 10.0, sample->getWayPoint(0)->getElevation(), x, y, true);
    EXPECT_GE(x, 0);
    EXPECT_GE(y, 0);
    EXPECT_LE(x, w);
    EXPECT_LE(y, h);

    // A track of the user's takes the view back, and the far map is named so.
    engine->loadFile(dir.file("walk.gpx"));
    // The folder holds no twin for walk.gpx, so opening it clears the map and the distant one has
    // to be loaded by hand again.
    engine->loadMap(dir.file("far.osm"));
    Track* walk = engine->currentTrack();
    engine->project(walk, 47.05, 11.05, walk->getWayPoint(0)->getElevation(), x, y, true);
    EXPECT_NEAR(x, w / 2, 1e-6) << "the track's middle in the view's middle";
    EXPECT_NEAR(y, h / 2, 1e-6);
    EXPECT_EQ(mapInfo(*engine), "far.osm  |  not at the track");
}

// A file that is no OSM map is refused and the map shown stays.
TEST_F(EngineMap, AFileThatIsNoMapLeavesTheMapShown)
{
    TempDir dir;
    dir.write("town.osm", kTwoWays);
    // The length is given because the bytes contain a zero, at which a string made from the bare
    // literal would end after three bytes.
    dir.write("junk.osm", std::string("\x1f\x8b\x08\x00 binary junk\n", 18));
    // Readable XML, but with a different root element, so being well formed is not enough to pass
    // as a map.
    dir.write("notes.osm", "<gpx>\n<note>no map here</note>\n</gpx>\n");
    engine->loadMap(dir.file("town.osm"));
    const size_t revision = engine->map().revision();
    for (const char* refused : {"junk.osm", "notes.osm"}) {
        engine->loadMap(dir.file(refused));
        // Searching backwards from position 0 can match only at the very start, so this tests for
        // the prefix and leaves the reason after it open.
        EXPECT_EQ(engine->statusText().rfind("Invalid OSM map: ", 0), 0u) << engine->statusText();
        EXPECT_EQ(engine->map().path(), dir.file("town.osm")) << refused;
        EXPECT_EQ(engine->map().ways().size(), 2u) << refused;
        EXPECT_EQ(engine->map().revision(), revision) << refused;
        EXPECT_EQ(mapInfo(*engine), "town.osm  |  2 map ways") << refused;
    }
}

// The candidates are created from the lowest rank to the highest, map.osm, data/data.osm,
// data.osm, and the earlier ones stay in place. Each newcomer must therefore win over files that
// still exist.
TEST_F(EngineMap, TheDefaultMapIsTheFirstCandidateThatExists)
{
    TempDir dir;
    // The candidates are relative paths, so the test moves into its own folder and must go back at
    // the end, as the working directory belongs to the whole process. The checks are EXPECTs,
    // which let a failing run still reach that last line.
    const fs::path before = fs::current_path();
    fs::current_path(dir.path());
    engine->loadDefaultMap();
    EXPECT_TRUE(engine->map().path().empty());
    // Finding no candidate is no load at all: the revision is still 0, where an empty map would
    // have made it 1.
    EXPECT_EQ(engine->map().revision(), 0u);

    dir.write("map.osm", kTwoWays);
    engine->loadDefaultMap();
    EXPECT_EQ(engine->map().path(), "map.osm");
    fs::create_directory(dir.file("data"));
    dir.write("data/data.osm", kTwoWays);
    engine->loadDefaultMap();
    EXPECT_EQ(engine->map().path(), "data/data.osm");
    dir.write("data.osm", kTwoWays);
    engine->loadDefaultMap();
    EXPECT_EQ(engine->map().path(), "data.osm");
    fs::current_path(before);
}

} // namespace
