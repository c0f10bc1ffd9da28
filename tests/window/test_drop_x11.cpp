// Files dropped on the real rovanta.bin by an XDND source, as a file manager
// drops them: a track opens as the document (the title names it), a map
// becomes the map (the status line counts its ways), a missing file is
// reported as the chooser's load reports it.
#include "gui_test_support.h"
#include "temp_dir.h"
#include "x11_viewer.h"
#include "xdnd_drop.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using x11viewer::WindowImage;

const char* const kWalk =
    "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"tests\">\n<trk><name>Walk</name><trkseg>\n"
    "<trkpt lat=\"47.0\" lon=\"11.0\"/><trkpt lat=\"47.05\" lon=\"11.05\"/><trkpt lat=\"47.1\" lon=\"11.1\"/>\n"
    "</trkseg></trk>\n</gpx>\n";

const char* const kTown =
    "<?xml version=\"1.0\"?>\n<osm version=\"0.6\">\n"
    "<node id=\"1\" lat=\"47.0\" lon=\"11.0\"/>\n<node id=\"2\" lat=\"47.1\" lon=\"11.1\"/>\n"
    "<way id=\"10\">\n<nd ref=\"1\"/>\n<nd ref=\"2\"/>\n<tag k=\"highway\" v=\"primary\"/>\n</way>\n</osm>\n";

bool waitUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return true;
}

// Width of the status line's text (centred in 8, H - 22, W - 16, 22).
int statusWidth(unsigned long window)
{
    const WindowImage image(window);
    const auto [first, last] = image.darkColumns(8, image.height() - 22, image.width() - 8, image.height());
    return first < 0 ? 0 : last - first + 1;
}

int textWidth(const std::string& text)
{
    guitest::ScopedFont font(14);
    int w = 0, h = 0;
    TTF_SizeUTF8(font.get(), text.c_str(), &w, &h);
    return w;
}

class DropOnX11 : public ::testing::Test {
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
    std::string title() const { return x11viewer::commandOutput("xdotool getwindowname " + std::to_string(window)); }

    testsupport::TempDir dir;
    std::unique_ptr<x11viewer::ViewerProcess> program;
    unsigned long window = 0;
};

TEST_F(DropOnX11, ATrackOpensAsTheDocumentAndAMapAsTheMap)
{
    ASSERT_TRUE(x11viewer::dropFile(window, dir.file("walk.gpx"), 600, 300, 10)) << "the drop did not finish";
    EXPECT_TRUE(waitUntil([&] { return title().rfind("walk.gpx – ", 0) == 0; })) << title();
    const int walkStatus = textWidth("walk.gpx  |  Walk  |  3 points");
    EXPECT_TRUE(waitUntil([&] { return std::abs(statusWidth(window) - walkStatus) <= 4; }));

    ASSERT_TRUE(x11viewer::dropFile(window, dir.file("town.osm"), 600, 300, 10));
    const int mapStatus = textWidth("town.osm  |  1 map ways loaded");
    EXPECT_TRUE(waitUntil([&] { return std::abs(statusWidth(window) - mapStatus) <= 4; }))
        << "status " << statusWidth(window) << " pixels wide, expected " << mapStatus;
    EXPECT_EQ(title().rfind("walk.gpx – ", 0), 0u) << "the map leaves the document open";
}

TEST_F(DropOnX11, AMissingFileIsReportedAndTheSampleStays)
{
    const std::string missing = dir.file("gone.gpx");
    const std::string before = title();
    ASSERT_TRUE(x11viewer::dropFile(window, missing, 600, 300, 10));
    const int expected = textWidth("File not found: " + missing);
    EXPECT_TRUE(waitUntil([&] { return std::abs(statusWidth(window) - expected) <= 4; }))
        << "status " << statusWidth(window) << " pixels wide, expected " << expected;
    EXPECT_EQ(title(), before);
}

} // namespace
