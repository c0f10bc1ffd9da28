// The document's named way points in the real rovanta.bin, driven by xdotool:
// "w" shows the marker with its name next to the track, a click on the marker
// names the way point and its position in the status line.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "Track.h"
#include "ViewProjection.h"

#include "temp_dir.h"
#include "viewer_status.h"
#include "x11_viewer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

using x11viewer::Rgb;
using x11viewer::statusTextWidth;
using x11viewer::viewerTextWidth;
using x11viewer::waitUntil;
using x11viewer::WindowImage;

const int kViewX = 340, kViewY = 42, kViewW = 520, kViewH = 522;
const Rgb kMarker{140, 31, 148}; // (0.55, 0.12, 0.58)

const char* const kWalkWithHut =
    "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"tests\">\n"
    "<wpt lat=\"47.05\" lon=\"11.03\"><name>Hut</name></wpt>\n"
    "<trk><name>Walk</name><trkseg>\n"
    "<trkpt lat=\"47.0\" lon=\"11.0\"/><trkpt lat=\"47.05\" lon=\"11.05\"/><trkpt lat=\"47.1\" lon=\"11.1\"/>\n"
    "</trkseg></trk>\n</gpx>\n";

TEST(WayPointsOnX11, WShowsTheHutAndAClickOnItNamesIt)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    testsupport::TempDir dir;
    dir.write("walk.gpx", kWalkWithHut);
    x11viewer::ViewerProcess program(std::string(ROVANTA_BUILD_DIR) + "/rovanta.bin", {dir.file("walk.gpx")});
    const unsigned long window = x11viewer::findWindow(program.pid(), 20);
    ASSERT_NE(window, 0u) << "no viewer window";

    // Where the view at rest puts the hut: the projection of the track's box
    // over the canvas at the design size.
    std::unique_ptr<Gpx> gpx(AnalyzeXmlBuf(kWalkWithHut));
    ViewState view;
    view.mWidth = kViewW;
    view.mHeight = kViewH;
    double hx = 0, hy = 0;
    ViewProjection(view, trackBox(*gpx->getTrack(0)), 0).project(47.05, 11.03, 0, hx, hy, true);
    const int x = kViewX + static_cast<int>(std::lround(hx)), y = kViewY + static_cast<int>(std::lround(hy));
    const auto markerShown = [&] { return WindowImage(window).count(kMarker, x - 3, y - 3, x + 4, y + 4, 3) > 10; };

    EXPECT_TRUE(waitUntil([&] { return statusTextWidth(window) > 0; }));
    EXPECT_FALSE(markerShown()) << "way points start hidden";
    x11viewer::xdotool("windowactivate --sync " + std::to_string(window));
    x11viewer::xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(x + 40) + " " +
                       std::to_string(y + 60));
    x11viewer::xdotool("key w");
    EXPECT_TRUE(waitUntil(markerShown)) << "no marker at " << x << ", " << y;
    // The name's ink to the right of the marker.
    const WindowImage shown(window);
    const auto [first, last] = shown.darkColumns(x + 6, y - 8, x + 60, y + 8);
    EXPECT_GE(first, x + 6) << "no name beside the marker";

    x11viewer::xdotool("mousemove --window " + std::to_string(window) + " " + std::to_string(x + 2) + " " +
                       std::to_string(y - 2) + " click 1");
    const int expected = viewerTextWidth("Hut  |  47.050000, 11.030000");
    EXPECT_TRUE(waitUntil([&] { return std::abs(statusTextWidth(window) - expected) <= 4; }))
        << "status " << statusTextWidth(window) << " pixels wide, expected " << expected;
}

} // namespace
