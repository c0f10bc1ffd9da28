// The real rovanta.bin given a track and the map around it: the map's colours
// show under the track, and switching the map off (key m) leaves only the
// canvas background there; the same with a real extract (Liechtenstein).
#include "temp_dir.h"
#include "x11_viewer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>

namespace {

using x11viewer::Rgb;
using x11viewer::ViewerProcess;
using x11viewer::WindowImage;

// The wood and the pond of the test map over the canvas background.
const Rgb kForest{193, 218, 188};
const Rgb kWater{144, 200, 231};

std::string dataFile(const char* name)
{
    return std::string(ROVANTA_BUILD_DIR) + "/data/" + name;
}

// Pixels of colour c inside the track view (340, 42) .. (W - 240, H - 156).
int inView(const WindowImage& image, const Rgb& c)
{
    return image.count(c, 340, 42, image.width() - 240, image.height() - 156, 6);
}

WindowImage waitFor(unsigned long window, const std::function<bool(const WindowImage&)>& shown)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    for (;;) {
        WindowImage image(window);
        if (shown(image) || std::chrono::steady_clock::now() > end)
            return image;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

} // namespace

TEST(ViewerMapOnX11, MapColoursShowUnderTheTrackAndGoWithTheMapOption)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    ViewerProcess program(std::string(ROVANTA_BUILD_DIR) + "/rovanta.bin",
                          {dataFile("test-track.gpx"), dataFile("test-map.osm")});
    const unsigned long window = x11viewer::findWindow(program.pid(), 20);
    ASSERT_NE(window, 0u) << "no viewer window";
    const WindowImage withMap =
        waitFor(window, [](const WindowImage& i) { return inView(i, kForest) > 500 && inView(i, kWater) > 500; });
    EXPECT_GT(inView(withMap, kForest), 500) << "no wood";
    EXPECT_GT(inView(withMap, kWater), 500) << "no pond";

    ASSERT_TRUE(x11viewer::xdotool("windowfocus --sync " + std::to_string(window) + " key m"));
    // A stray anti-aliased pixel of the track may come close to a map colour.
    const WindowImage without = waitFor(window, [](const WindowImage& i) { return inView(i, kForest) < 20; });
    EXPECT_LT(inView(without, kForest), 20) << "the map stays after switching it off";
    EXPECT_LT(inView(without, kWater), 20);
}

namespace {

// Pixels of the view that are neither the canvas background nor its grid.
int mapInked(const WindowImage& image)
{
    const Rgb background{245, 248, 250};
    int n = 0;
    for (int y = 42; y < image.height() - 156; ++y)
        for (int x = 340; x < image.width() - 240; ++x) {
            const Rgb p = image.at(x, y);
            n += !x11viewer::near(p, background, 16) && std::abs(p.r - p.b) > 12;
        }
    return n;
}

} // namespace

namespace {

// A track across Liechtenstein from south to north, as a GPX file in `dir`.
std::string acrossLiechtenstein(const testsupport::TempDir& dir)
{
    std::string gpx = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\"><trk><name>Across</name><trkseg>\n";
    for (int i = 0; i < 50; ++i) {
        char point[160];
        std::snprintf(point, sizeof point, "<trkpt lat=\"%.5f\" lon=\"%.5f\"><ele>%d</ele></trkpt>\n",
                      47.06 + 0.18 * i / 49.0, 9.50 + 0.10 * i / 49.0, 450 + i);
        gpx += point;
    }
    dir.write("across.gpx", gpx + "</trkseg></trk></gpx>\n");
    return dir.file("across.gpx");
}

const std::string kExtract = std::string(ROVANTA_CORPUS) + "/osm/osm2pgsql__liechtenstein-2013-08-03.osm";

} // namespace

TEST(ViewerMapOnX11, RealExtractColoursTheViewUnderATrackAcrossIt)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    testsupport::TempDir dir;
    ViewerProcess program(std::string(ROVANTA_BUILD_DIR) + "/rovanta.bin", {acrossLiechtenstein(dir), kExtract});
    const unsigned long window = x11viewer::findWindow(program.pid(), 20);
    ASSERT_NE(window, 0u) << "no viewer window";
    const WindowImage withMap = waitFor(window, [](const WindowImage& i) { return mapInked(i) > 5000; });
    const int inked = mapInked(withMap);
    EXPECT_GT(inked, 5000) << "the extract's roads, water and land use do not show";

    ASSERT_TRUE(x11viewer::xdotool("windowfocus --sync " + std::to_string(window) + " key m"));
    const WindowImage without = waitFor(window, [inked](const WindowImage& i) { return mapInked(i) < inked / 4; });
    EXPECT_LT(mapInked(without), inked / 4) << "the map stays after switching it off";
}

TEST(ViewerMapOnX11, TheExtractAsPbfShowsToo)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    testsupport::TempDir dir;
    const std::string pbf = dir.file("liechtenstein.osm.pbf");
    ASSERT_EQ(std::system(("osmium cat -f pbf " + kExtract + " -o " + pbf).c_str()), 0);
    ViewerProcess program(std::string(ROVANTA_BUILD_DIR) + "/rovanta.bin", {acrossLiechtenstein(dir), pbf});
    const unsigned long window = x11viewer::findWindow(program.pid(), 20);
    ASSERT_NE(window, 0u) << "no viewer window";
    const WindowImage shown = waitFor(window, [](const WindowImage& i) { return mapInked(i) > 5000; });
    EXPECT_GT(mapInked(shown), 5000) << "the PBF extract's roads, water and land use do not show";
}
