// The real rovanta.bin on the X server: it shows GPX files of the corpus with
// the track drawn in the view and the file named in the status line, keeps the
// layout rules when the window is resized, shows its controls and the file
// being read before a long read, and sleeps while idle. Screens are read back
// from the X server.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "Track.h"

#include "gui_test_support.h"
#include "temp_dir.h"
#include "x11_viewer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <utility>

namespace {

using x11viewer::Rgb;
using x11viewer::ViewerProcess;
using x11viewer::WindowImage;

const Rgb kTrackColour{20, 97, 179};
const Rgb kControlColour{240, 240, 240};
const Rgb kCanvasBackground{245, 248, 250};
const Rgb kGraphBackground{250, 250, 250};

std::string viewer()
{
    return std::string(ROVANTA_BUILD_DIR) + "/rovanta.bin";
}

std::string corpusFile(const std::string& name)
{
    return std::string(ROVANTA_CORPUS) + "/gpx/" + name;
}

// What the status line says once the first track of the file is selected.
std::string expectedStatus(const std::string& path)
{
    std::unique_ptr<Gpx> gpx(AnalyzeXmlFile(path.c_str()));
    const Track* track = gpx->getTrack(0);
    const std::string name = track->getTrackName().empty() ? "Unnamed track" : track->getTrackName();
    // The tests run with the map download off, and these files have no map beside them.
    return std::filesystem::path(path).filename().string() + "  |  " + name + "  |  " +
           std::to_string(track->getWayPointCount()) + " points  |  map download off";
}

int textWidth(const std::string& text)
{
    guitest::ScopedFont font(14);
    int w = 0, h = 0;
    TTF_SizeUTF8(font.get(), text.c_str(), &w, &h);
    return w;
}

int trackPixels(const WindowImage& image)
{
    const int w = image.width(), h = image.height();
    return image.count(kTrackColour, 340, 42, w - 240, h - 156);
}

// Waits until the window shows the track; the last image taken.
WindowImage waitForTrack(unsigned long window, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        WindowImage image(window);
        if (trackPixels(image) > 20 || std::chrono::steady_clock::now() > end)
            return image;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
}

// The status text is centred in the status line (8, H - 22, W - 16, 22).
void expectStatusText(const WindowImage& image, const std::string& text)
{
    const int w = image.width(), h = image.height();
    const auto [first, last] = image.darkColumns(8, h - 22, w - 8, h);
    ASSERT_GE(first, 0) << "no text in the status line";
    const int expected = textWidth(text);
    EXPECT_NEAR(last - first + 1, expected, 4) << "status line should read \"" << text << "\"";
    EXPECT_NEAR((first + last) / 2.0, w / 2.0, 4) << "status line should read \"" << text << "\"";
}

class ViewerOnX11 : public ::testing::TestWithParam<const char*> {
protected:
    void SetUp() override { ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh"; }
};

TEST_P(ViewerOnX11, ShowsTheTrackAndNamesTheFile)
{
    const std::string path = corpusFile(GetParam());
    ViewerProcess program(viewer(), {path});
    const unsigned long window = x11viewer::findWindow(program.pid(), 20);
    ASSERT_NE(window, 0u) << "no viewer window";
    const WindowImage image = waitForTrack(window, 20);
    ASSERT_EQ(image.width(), 1100);
    ASSERT_EQ(image.height(), 720);
    EXPECT_GT(trackPixels(image), 20) << "no track colour in the view";
    expectStatusText(image, expectedStatus(path));
    // Toolbar, left column and right column show the window's control colour.
    EXPECT_TRUE(x11viewer::near(image.at(700, 20), kControlColour));
    EXPECT_TRUE(x11viewer::near(image.at(335, 300), kControlColour));
    EXPECT_TRUE(x11viewer::near(image.at(865, 300), kControlColour));
}

INSTANTIATE_TEST_SUITE_P(Corpus, ViewerOnX11,
                         ::testing::Values("georust__garmin-activity.gpx", "josm__bobrava2.gpx",
                                           "togeojson__blue_hills.gpx", "gpxpy__Mojstrovka.gpx"));

// Canvas, graph and right column where the layout rules put them at a size.
void expectLayout(const WindowImage& image)
{
    const int w = image.width(), h = image.height();
    const int viewRight = w - 240;  // first column right of the track view
    const int graphTop = h - 156;
    SCOPED_TRACE(std::to_string(w) + " x " + std::to_string(h));
    // The view's right edge, off the grid lines (every 50 pixels from 340).
    const int probeY = 42 + 25;
    EXPECT_TRUE(x11viewer::near(image.at(viewRight - 1, probeY), kCanvasBackground) ||
                image.at(viewRight - 1, probeY).b > image.at(viewRight - 1, probeY).r);
    EXPECT_TRUE(x11viewer::near(image.at(viewRight + 2, probeY), kControlColour));
    // The graph below the view shows its light background at the right
    // edge, off the grid lines, with the status line under it.
    EXPECT_TRUE(x11viewer::near(image.at(viewRight - 5, graphTop + 5), kGraphBackground));
    EXPECT_TRUE(x11viewer::near(image.at(viewRight - 5, graphTop - 3), kCanvasBackground) ||
                image.at(viewRight - 5, graphTop - 3).b >= image.at(viewRight - 5, graphTop - 3).r);
    EXPECT_TRUE(x11viewer::near(image.at(viewRight - 5, h - 24), kControlColour));
    // The fit button (220 wide at x 870 + W - 1100, y 598) keeps its distance to the right edge.
    const int buttonX = 870 + w - 1100;
    EXPECT_FALSE(x11viewer::near(image.at(buttonX + 110, 598 + 12), kControlColour, 0) &&
                 x11viewer::near(image.at(buttonX + 1, 598 + 1), kControlColour, 0))
        << "no fit button at x " << buttonX;
    expectStatusText(image, expectedStatus(corpusFile("georust__garmin-activity.gpx")));
}

// The window's pixels once it shows a frame drawn at w x h: the track, and
// the right-hand column and the status line where that size puts them.
// Until then the server may show the old frame, cut or with the new parts
// not drawn yet. The last pixels taken after ten seconds.
WindowImage waitForFrameAt(unsigned long window, int w, int h)
{
    return x11viewer::waitForImage(
        window,
        [w, h](const WindowImage& image) {
            return image.width() == w && image.height() == h && trackPixels(image) > 20 &&
                   x11viewer::near(image.at(w - 238, 42 + 25), kControlColour) &&
                   x11viewer::near(image.at(w - 5, h - 24), kControlColour);
        },
        10);
}

WindowImage resizeAndWait(unsigned long window, int w, int h)
{
    // At the screen's corner every size tried fits on the 1600 x 1200 screen.
    x11viewer::xdotool("windowmove " + std::to_string(window) + " 0 0");
    x11viewer::xdotool("windowsize " + std::to_string(window) + " " + std::to_string(w) + " " + std::to_string(h));
    return waitForFrameAt(window, w, h);
}

TEST(ViewerLayoutOnX11, ResizingKeepsTheLayoutRules)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    ViewerProcess program(viewer(), {corpusFile("georust__garmin-activity.gpx")});
    const unsigned long window = x11viewer::findWindow(program.pid(), 20);
    ASSERT_NE(window, 0u);
    expectLayout(waitForTrack(window, 20));
    expectLayout(resizeAndWait(window, 1300, 720));
    expectLayout(resizeAndWait(window, 850, 650));
    expectLayout(resizeAndWait(window, 1400, 900));
    expectLayout(resizeAndWait(window, 1100, 720));
}

// Without a window manager nothing else keeps the window at its minimum
// size: a smaller size, asked for once or twice, is set back to 850 x 650
// and the layout keeps its rules.
TEST(ViewerLayoutOnX11, ASizeBelowTheMinimumIsSetBack)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    ViewerProcess program(viewer(), {corpusFile("georust__garmin-activity.gpx")});
    const unsigned long window = x11viewer::findWindow(program.pid(), 20);
    ASSERT_NE(window, 0u);
    waitForTrack(window, 20);
    x11viewer::xdotool("windowmove " + std::to_string(window) + " 0 0");
    // The pointer off the window: no tooltip over what is checked.
    x11viewer::xdotool("mousemove 1590 1190");
    for (const auto& [w, h] : {std::pair<int, int>{500, 400}, {500, 400}, {1200, 300}}) {
        x11viewer::xdotool("windowsize " + std::to_string(window) + " " + std::to_string(w) + " " +
                           std::to_string(h));
        const int wantW = std::max(w, 850);
        const int wantH = std::max(h, 650);
        const WindowImage image = waitForFrameAt(window, wantW, wantH);
        SCOPED_TRACE("asked for " + std::to_string(w) + " x " + std::to_string(h));
        ASSERT_EQ(image.width(), wantW);
        ASSERT_EQ(image.height(), wantH);
        expectLayout(image);
    }
}

// A file large enough that reading it takes a visible while.
std::string writeLongTrack(const std::string& folder, int points)
{
    const std::string path = folder + "/long-walk.gpx";
    std::ofstream out(path);
    out << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"test\">\n<trk><name>Long walk</name><trkseg>\n";
    for (int i = 0; i < points; ++i)
        out << "<trkpt lat=\"" << 46.0 + i * 1e-5 << "\" lon=\"" << 7.0 + (i % 1000) * 1e-5 << "\"><ele>" << 500 + i % 7
            << "</ele><time>2020-01-01T10:00:00Z</time></trkpt>\n";
    out << "</trkseg></trk>\n</gpx>\n";
    return path;
}

TEST(ViewerLoadingOnX11, ControlsAndTheFileBeingReadShowBeforeTheRead)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    testsupport::TempDir dir;
    const std::string path = writeLongTrack(dir.path(), 150000);
    ViewerProcess program(viewer(), {path});
    const unsigned long window = x11viewer::findWindow(program.pid(), 20);
    ASSERT_NE(window, 0u);
    // The first picture that shows anything at all.
    std::unique_ptr<WindowImage> during;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    do {
        during = std::make_unique<WindowImage>(window);
    } while (!x11viewer::near(during->at(700, 20), kControlColour) && trackPixels(*during) == 0 &&
             std::chrono::steady_clock::now() < end);
    const WindowImage after = waitForTrack(window, 60);
    ASSERT_GT(trackPixels(after), 20) << "the long track never showed";
    EXPECT_EQ(trackPixels(*during), 0) << "the window showed nothing before the read was over";
    EXPECT_TRUE(x11viewer::near(during->at(700, 20), kControlColour)) << "window black while reading";
    EXPECT_TRUE(x11viewer::near(during->at(865, 300), kControlColour));
    expectStatusText(*during, "Reading " + path);
    expectStatusText(after, "long-walk.gpx  |  Long walk  |  150000 points  |  map download off");
}

// Idle means asleep: with nothing to draw and no timer due, the loop waits
// for the next event (at most a second at a time) instead of polling once a
// frame, which would wake it some 180 times in the three seconds watched.
// How fast it starts is the benchmarks' business (bench_viewer_window).
TEST(ViewerSpeedOnX11, StartsAndSleepsWhileIdle)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr);
    ViewerProcess program(viewer(), {});
    const unsigned long window = x11viewer::findWindow(program.pid(), 20);
    ASSERT_NE(window, 0u);
    const WindowImage first = waitForTrack(window, 20);
    ASSERT_GT(trackPixels(first), 20) << "the sample never showed";

    // The start's last frames are over once the loop has slept through a
    // tenth of a second; a loop that never sleeps is measured after ten.
    long before = program.mainThreadWakeUps();
    ASSERT_GE(before, 0);
    for (int i = 0; i < 100; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        const long now = program.mainThreadWakeUps();
        if (now == before)
            break;
        before = now;
    }
    std::this_thread::sleep_for(std::chrono::seconds(3));
    EXPECT_LT(program.mainThreadWakeUps() - before, 30) << "wake-ups of the main loop in three idle seconds";
    EXPECT_TRUE(program.running());
}

} // namespace
