// The real rovanta.bin given a track and the map around it: the map's colours
// show under the track, and switching the map off (key m) leaves only the
// canvas background there; the same with a real extract (Liechtenstein).
#include "gpx_line_text.h"
#include "temp_dir.h"
#include "x11_viewer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>

namespace {

using x11viewer::mapInkedPixels;
using x11viewer::Rgb;
using x11viewer::ViewerProcess;
using x11viewer::waitForImage;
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

} // namespace

TEST(ViewerMapOnX11, MapColoursShowUnderTheTrackAndGoWithTheMapOption)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    ViewerProcess program(std::string(ROVANTA_BUILD_DIR) + "/rovanta.bin",
                          {dataFile("test-track.gpx"), dataFile("test-map.osm")});
    const unsigned long window = x11viewer::findWindow(program.pid(), 20);
    ASSERT_NE(window, 0u) << "no viewer window";
    const WindowImage withMap =
        waitForImage(window, [](const WindowImage& i) { return inView(i, kForest) > 500 && inView(i, kWater) > 500; });
    EXPECT_GT(inView(withMap, kForest), 500) << "no wood";
    EXPECT_GT(inView(withMap, kWater), 500) << "no pond";

    ASSERT_TRUE(x11viewer::xdotool("windowfocus --sync " + std::to_string(window) + " key m"));
    // A stray anti-aliased pixel of the track may come close to a map colour.
    const WindowImage without = waitForImage(window, [](const WindowImage& i) { return inView(i, kForest) < 20; });
    EXPECT_LT(inView(without, kForest), 20) << "the map stays after switching it off";
    EXPECT_LT(inView(without, kWater), 20);
}

namespace {

// A track across Liechtenstein from south to north, as a GPX file in `dir`.
std::string acrossLiechtenstein(const testsupport::TempDir& dir)
{
    dir.write("across.gpx", testsupport::lineTrackGpx("Across", 50, 47.06, 9.50, 47.24, 9.60));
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
    const WindowImage withMap = waitForImage(window, [](const WindowImage& i) { return mapInkedPixels(i) > 5000; });
    const int inked = mapInkedPixels(withMap);
    EXPECT_GT(inked, 5000) << "the extract's roads, water and land use do not show";

    ASSERT_TRUE(x11viewer::xdotool("windowfocus --sync " + std::to_string(window) + " key m"));
    const WindowImage without =
        waitForImage(window, [inked](const WindowImage& i) { return mapInkedPixels(i) < inked / 4; });
    EXPECT_LT(mapInkedPixels(without), inked / 4) << "the map stays after switching it off";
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
    const WindowImage shown = waitForImage(window, [](const WindowImage& i) { return mapInkedPixels(i) > 5000; });
    EXPECT_GT(mapInkedPixels(shown), 5000) << "the PBF extract's roads, water and land use do not show";
}
