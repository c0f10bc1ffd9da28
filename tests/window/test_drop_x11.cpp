// Files dropped on the real rovanta.bin by an XDND source, as a file manager
// drops them: a track opens as the document (the title names it), a map
// becomes the map (the status line counts its ways), a missing file is
// reported as the chooser's load reports it.
#include "temp_dir.h"
#include "viewer_status.h"
#include "x11_viewer.h"
#include "xdnd_drop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

using x11viewer::statusTextWidth;
using x11viewer::viewerTextWidth;
using x11viewer::waitUntil;
using x11viewer::WindowImage;

// One track named Walk with three points: the "Walk" and "3 points" that the status line is
// expected to show after the drop.
const char* const kWalk =
    "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"tests\">\n<trk><name>Walk</name><trkseg>\n"
    "<trkpt lat=\"47.0\" lon=\"11.0\"/><trkpt lat=\"47.05\" lon=\"11.05\"/><trkpt lat=\"47.1\" lon=\"11.1\"/>\n"
    "</trkseg></trk>\n</gpx>\n";

// Two nodes joined by a single way, which is what the expected "1 map way loaded" counts.
const char* const kTown =
    "<?xml version=\"1.0\"?>\n<osm version=\"0.6\">\n"
    "<node id=\"1\" lat=\"47.0\" lon=\"11.0\"/>\n<node id=\"2\" lat=\"47.1\" lon=\"11.1\"/>\n"
    "<way id=\"10\">\n<nd ref=\"1\"/>\n<nd ref=\"2\"/>\n<tag k=\"highway\" v=\"primary\"/>\n</way>\n</osm>\n";

// Each test gets its own viewer, started without a file argument. Members are destroyed in reverse
// order, so the viewer's handle goes before the folder holding the files dropped on it.
class DropOnX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
        dir.write("walk.gpx", kWalk);
        dir.write("town.osm", kTown);
        program = std::make_unique<x11viewer::ViewerProcess>(std::string(ROVANTA_BUILD_DIR) + "/rovanta.bin",
                                                             std::vector<std::string>{});
        window = x11viewer::findWindow(program->pid(), 20);
        ASSERT_NE(window, 0u) << "no viewer window";
    }
    // Asks xdotool anew on each call, so a waitUntil around it sees the title change.
    std::string title() const { return x11viewer::commandOutput("xdotool getwindowname " + std::to_string(window)); }

    testsupport::TempDir dir;
    std::unique_ptr<x11viewer::ViewerProcess> program;
    unsigned long window = 0;
};

TEST_F(DropOnX11, ATrackOpensAsTheDocumentAndAMapAsTheMap)
{
    ASSERT_TRUE(x11viewer::dropFile(window, dir.file("walk.gpx"), 600, 300, 10)) << "the drop did not finish";
    // rfind with position 0 can match only at the very start, so this tests for a prefix.
    EXPECT_TRUE(waitUntil([&] { return title().rfind("walk.gpx – ", 0) == 0; })) << title();
    // The status line is compared by its drawn width: the expected text is measured and may differ
    // by up to 4 pixels.
    const int walkStatus = viewerTextWidth("walk.gpx  |  Walk  |  3 points  |  map download off");
    EXPECT_TRUE(waitUntil([&] { return std::abs(statusTextWidth(window) - walkStatus) <= 4; }));

    // Dropped on the same viewer while the walk is open, so the title check below can show that
    // the map did not replace it.
    ASSERT_TRUE(x11viewer::dropFile(window, dir.file("town.osm"), 600, 300, 10));
    const int mapStatus = viewerTextWidth("town.osm  |  1 map way loaded");
    EXPECT_TRUE(waitUntil([&] { return std::abs(statusTextWidth(window) - mapStatus) <= 4; }))
        << "status " << statusTextWidth(window) << " pixels wide, expected " << mapStatus;
    EXPECT_EQ(title().rfind("walk.gpx – ", 0), 0u) << "the map leaves the document open";
}

// A missing file and a folder, each named for what it is; the sample stays.
TEST_F(DropOnX11, WhatIsNoFileIsReportedAndTheSampleStays)
{
    // The title to compare with is taken only once the sample is named in it; an earlier one would
    // differ later without any drop.
    ASSERT_TRUE(waitUntil([&] { return title().rfind("sample.gpx – ", 0) == 0; })) << title();
    const std::string before = title();
    std::filesystem::create_directory(dir.file("tracks.gpx"));
    // The first pair spells out its type because the element type of the list cannot be deduced
    // from bare braces. The folder's message is 16 characters longer than the missing file's, so
    // the status left by the first drop cannot pass for the second.
    for (const auto& [path, status] :
         {std::pair<std::string, std::string>{dir.file("gone.gpx"), "File not found: " + dir.file("gone.gpx")},
          {dir.file("tracks.gpx"), "This is a folder, not a file: " + dir.file("tracks.gpx")}}) {
        ASSERT_TRUE(x11viewer::dropFile(window, path, 600, 300, 10));
        const int expected = viewerTextWidth(status);
        EXPECT_TRUE(waitUntil([&] { return std::abs(statusTextWidth(window) - expected) <= 4; }))
            << "status " << statusTextWidth(window) << " pixels wide, expected " << expected << " for " << status;
        // Read after the status has changed, when the viewer has already responded to the drop.
        EXPECT_EQ(title(), before);
    }
}

} // namespace
