// The real rovanta.bin on the X server driven by the server's own input
// (xdotool), read back from the screen: keys step the cursor and set the
// markers (the graph's cursor line moves, the tree grows the A-B figures), a
// right-button drag pans the view by the drag, the wheel zooms about the
// pointer, a click on the graph moves the cursor there, and Ctrl+O opens the
// file chooser whose chosen file is then read. Keys typed into an angle field
// stay there until a click on the view or Escape gives them back; "+" and "-"
// zoom as a US keyboard sends them; "l" hides the map legend; the window title
// names the file.
#include "temp_dir.h"
#include "x11_viewer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using x11viewer::Rgb;
using x11viewer::ViewerProcess;
using x11viewer::WindowImage;

// The built-in sample has 730 points; the window opens at 1100 x 720, so the
// graph is the panel at (340, 564), 520 x 130, and the view (340, 42), 520 x 522.
const int kSamplePoints = 730;
const int kGraphX = 340, kGraphY = 564, kGraphW = 520, kGraphH = 130;
const int kViewX = 340, kViewY = 42, kViewW = 520, kViewH = 522;
const Rgb kTrackColour{20, 97, 179};
const Rgb kCursorRing{255, 184, 13};
const Rgb kGraphCursor{230, 140, 13};

std::string viewer()
{
    return std::string(ROVANTA_BUILD_DIR) + "/rovanta.bin";
}

std::string str(int v)
{
    return std::to_string(v);
}


class InteractionOnX11 : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    }
    void start(const std::vector<std::string>& args = {})
    {
        program = std::make_unique<ViewerProcess>(viewer(), args);
        window = x11viewer::findWindow(program->pid(), 20);
        ASSERT_NE(window, 0u);
        // Keys go to the window under the pointer (Xvfb has no window manager).
        ASSERT_TRUE(waitFor([](const WindowImage& image) { return image.count(kTrackColour, kViewX, kViewY, kViewX + kViewW, kViewY + kViewH) > 20; }));
        pointer(kViewX + 20, kViewY + 20);
    }
    void pointer(int x, int y) { x11viewer::xdotool("mousemove --window " + str(window) + " " + str(x) + " " + str(y)); }
    void keys(const std::string& names) { x11viewer::xdotool("key --delay 40 " + names); }

    // Waits for the screen to satisfy `ok`; false after ten seconds.
    bool waitFor(const std::function<bool(const WindowImage&)>& ok)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            if (ok(WindowImage(window)))
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(30));
        }
        return false;
    }

    // Column of the graph's cursor line for point i.
    static int graphColumn(int i) { return static_cast<int>(std::floor(kGraphX + 12 + (kGraphW - 24.0) * i / (kSamplePoints - 1))); }
    static bool graphCursorAt(const WindowImage& image, int i)
    {
        return image.count(kGraphCursor, graphColumn(i), kGraphY, graphColumn(i) + 1, kGraphY + kGraphH, 3) > kGraphH / 2;
    }
    // Lowest row of the information tree (10, 102, 320 wide) holding text.
    static int lowestTreeText(const WindowImage& image)
    {
        for (int y = image.height() - 27; y > 102; --y)
            for (int x = 12; x < 328; ++x) {
                const Rgb p = image.at(x, y);
                if (p.r + p.g + p.b < 3 * 110)
                    return y;
            }
        return -1;
    }
    // The stretch's rows under "Waypoint B": the first three of them at least
    // (20 pixels each); the tree holds more rows than it shows, the rest lie
    // a scroll further down.
    static bool stretchRowsShown(const WindowImage& image, int treeBottom)
    {
        return lowestTreeText(image) >= treeBottom + 3 * 20;
    }
    // Centre of the cursor ring in the view.
    static bool ringCentre(const WindowImage& image, double& x, double& y)
    {
        return image.centre(kCursorRing, kViewX, kViewY, kViewX + kViewW, kViewY + kViewH, 3, x, y) >= 20;
    }
    // Left and top of the track line's pixels in the view.
    static std::pair<int, int> trackCorner(const WindowImage& image)
    {
        int left = 1 << 30, top = 1 << 30;
        for (int py = kViewY; py < kViewY + kViewH; ++py)
            for (int px = kViewX; px < kViewX + kViewW; ++px)
                if (x11viewer::near(image.at(px, py), kTrackColour, 3)) {
                    left = std::min(left, px);
                    top = std::min(top, py);
                }
        return {left, top};
    }

    std::unique_ptr<ViewerProcess> program;
    unsigned long window = 0;
};

TEST_F(InteractionOnX11, KeysStepTheCursorAndSetTheMarkersAndTheTreeShowsTheStretch)
{
    ASSERT_NO_FATAL_FAILURE(start());
    ASSERT_TRUE(waitFor([](const WindowImage& image) { return graphCursorAt(image, 0); }));
    const int treeBottom = lowestTreeText(WindowImage(window));
    keys("Prior ctrl+Prior");
    EXPECT_TRUE(waitFor([](const WindowImage& image) { return graphCursorAt(image, 11) && !graphCursorAt(image, 0); }));
    keys("a ctrl+Prior ctrl+Prior shift+Next");
    EXPECT_TRUE(waitFor([](const WindowImage& image) { return graphCursorAt(image, 30); }));
    // With only A set the tree is as long as before.
    EXPECT_EQ(lowestTreeText(WindowImage(window)), treeBottom);
    keys("b");
    EXPECT_TRUE(waitFor([treeBottom](const WindowImage& image) { return stretchRowsShown(image, treeBottom); }))
        << "tree text ends at " << lowestTreeText(WindowImage(window)) << ", before at " << treeBottom;
}

// The colours of a rectangle of the window, row by row.
std::vector<int> pixelsIn(const WindowImage& image, int x0, int y0, int x1, int y1)
{
    std::vector<int> pixels;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) {
            const Rgb p = image.at(x, y);
            pixels.push_back(p.r * 65536 + p.g * 256 + p.b);
        }
    return pixels;
}

// Width of the track line's pixels in the view.
int trackWidth(const WindowImage& image)
{
    int left = 1 << 30, right = -1;
    for (int py = kViewY; py < kViewY + kViewH; ++py)
        for (int px = kViewX; px < kViewX + kViewW; ++px)
            if (x11viewer::near(image.at(px, py), kTrackColour, 3)) {
                left = std::min(left, px);
                right = std::max(right, px);
            }
    return right - left;
}

// The X angle field of the right-hand column at the design size.
const int kAngleFieldX = 888 + 12, kAngleFieldY = 152 + 12;

TEST_F(InteractionOnX11, AClickOnTheViewTakesTheKeysFromAnAngleField)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const int treeBottom = lowestTreeText(WindowImage(window));
    const int width = trackWidth(WindowImage(window));
    pointer(kAngleFieldX, kAngleFieldY);
    x11viewer::xdotool("click 1");
    // Typed into the field: neither marker nor cursor step. A wheel step over
    // the view, sent after the keys by the same run, zooms once the viewer
    // has taken in every key before it.
    x11viewer::xdotool("key --delay 40 Return a Prior b mousemove --window " + str(window) + " " +
                       str(kViewX + kViewW / 2) + " " + str(kViewY + kViewH / 2) + " click 4");
    ASSERT_TRUE(waitFor([width](const WindowImage& image) { return std::abs(trackWidth(image) - width) > 10; }))
        << "the wheel step after the keys should zoom";
    EXPECT_EQ(lowestTreeText(WindowImage(window)), treeBottom);
    pointer(kViewX + 60, kViewY + kViewH - 60);
    x11viewer::xdotool("click 1");
    keys("a Prior Prior Prior b");
    EXPECT_TRUE(waitFor([treeBottom](const WindowImage& image) { return stretchRowsShown(image, treeBottom); }))
        << "the markers' stretch should show in the tree";
}

TEST_F(InteractionOnX11, EscapeInAnAngleFieldRestoresItAndGivesTheKeysBack)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const int treeBottom = lowestTreeText(WindowImage(window));
    // The field without the focus (and so without a caret) before and after.
    const auto fieldPixels = [this] { return pixelsIn(WindowImage(window), 888, 152, 936, 176); };
    const std::vector<int> before = fieldPixels();
    pointer(kAngleFieldX, kAngleFieldY);
    x11viewer::xdotool("click 1");
    keys("End 4 5");
    EXPECT_TRUE(waitFor([&](const WindowImage&) { return fieldPixels() != before; })) << "the digits show";
    keys("Escape");
    EXPECT_TRUE(waitFor([&](const WindowImage&) { return fieldPixels() == before; })) << "the angle in force again";
    keys("a Prior Prior Prior b");
    EXPECT_TRUE(waitFor([treeBottom](const WindowImage& image) { return stretchRowsShown(image, treeBottom); }))
        << "the markers' stretch should show in the tree";
}

TEST_F(InteractionOnX11, PlusAndMinusZoomAsAUsKeyboardSendsThem)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const int full = trackWidth(WindowImage(window));
    ASSERT_GT(full, 100);
    // Each step's width, from the view's centre, after each key; "plus" is Shift+= here.
    const struct {
        const char* key;
        double zoom;
    } steps[] = {{"minus", 0.8}, {"KP_Subtract", 0.64}, {"plus", 0.8}, {"KP_Add", 1.0}, {"minus", 0.8}, {"equal", 1.0}};
    for (const auto& step : steps) {
        keys(step.key);
        const int expected = static_cast<int>(std::lround(full * step.zoom));
        EXPECT_TRUE(waitFor([expected](const WindowImage& image) { return std::abs(trackWidth(image) - expected) <= 3; }))
            << step.key << ": width " << trackWidth(WindowImage(window)) << ", expected " << expected;
    }
}

// The legend's ten swatches, 13 x 7 pixels in two columns of five on its
// plate in the view's lower-left corner: how many of their pixels show their
// colour. The swatches are opaque, so the count does not depend on the map's
// picture under the plate.
int legendSwatchPixels(const WindowImage& image)
{
    const Rgb colours[10] = {{224, 122, 51},  {168, 163, 153}, {140, 110, 71},  {97, 99, 105},   {64, 148, 199},
                             {140, 110, 166}, {117, 171, 107}, {173, 204, 122}, {184, 171, 158}, {161, 148, 133}};
    const int top = kViewH - (5 * 15 + 5) - 12;
    int n = 0;
    for (int i = 0; i < 10; ++i) {
        const int left = kViewX + (i / 5) * 142 + 20, y = kViewY + top + 15 + (i % 5) * 15 - 8;
        n += image.count(colours[i], left, y, left + 13, y + 7, 3);
    }
    return n;
}
const int kSwatchPixels = 10 * 13 * 7;

TEST_F(InteractionOnX11, TheLegendKeyHidesTheLegendAndTheTitleNamesTheFile)
{
    const std::string data = std::string(ROVANTA_BUILD_DIR) + "/data/";
    ASSERT_NO_FATAL_FAILURE(start({data + "test-track.gpx", data + "test-map.osm"}));
    EXPECT_EQ(x11viewer::commandOutput("xdotool getwindowname " + str(window)),
              "test-track.gpx – Rovanta 0.0.0-2-g372c6b9 [DEBUG]\n");
    const auto shown = [](const WindowImage& image) { return legendSwatchPixels(image) >= kSwatchPixels * 9 / 10; };
    const auto hidden = [](const WindowImage& image) { return legendSwatchPixels(image) <= kSwatchPixels / 10; };
    ASSERT_TRUE(waitFor(shown)) << legendSwatchPixels(WindowImage(window)) << " swatch pixels";
    keys("l");
    EXPECT_TRUE(waitFor(hidden)) << "the legend is hidden: " << legendSwatchPixels(WindowImage(window));
    keys("l");
    EXPECT_TRUE(waitFor(shown)) << "and back: " << legendSwatchPixels(WindowImage(window));
}

TEST_F(InteractionOnX11, ARightButtonDragPansTheViewByTheDrag)
{
    ASSERT_NO_FATAL_FAILURE(start());
    const auto before = trackCorner(WindowImage(window));
    // One run of xdotool sends the whole drag, so the server takes its steps
    // in order: the press only once the pointer is at its place.
    const auto to = [this](int x, int y) { return " mousemove --window " + str(window) + " " + str(x) + " " + str(y); };
    x11viewer::xdotool(to(kViewX + 200, kViewY + 200) + " mousedown 3" + to(kViewX + 210, kViewY + 205) +
                       to(kViewX + 223, kViewY + 214) + " mouseup 3");
    EXPECT_TRUE(waitFor([before](const WindowImage& image) {
        const auto after = trackCorner(image);
        return after.first == before.first + 23 && after.second == before.second + 14;
    })) << "track's corner was " << before.first << "," << before.second << ", now "
        << trackCorner(WindowImage(window)).first << "," << trackCorner(WindowImage(window)).second;
}

TEST_F(InteractionOnX11, TheWheelZoomsAboutThePointer)
{
    ASSERT_NO_FATAL_FAILURE(start());
    double cx = 0, cy = 0;
    ASSERT_TRUE(ringCentre(WindowImage(window), cx, cy));
    // The pointer 30 pixels right of and 40 below the cursor (the first point,
    // near the view's left edge): after one step (factor 1.5) the cursor lies
    // 1.5 times as far from it, the point under the pointer having stayed put.
    const int px = static_cast<int>(std::lround(cx)) + 30, py = static_cast<int>(std::lround(cy)) + 40;
    pointer(px, py);
    x11viewer::xdotool("click 4");
    const double ex = px + (cx - px) * 1.5, ey = py + (cy - py) * 1.5;
    EXPECT_TRUE(waitFor([ex, ey](const WindowImage& image) {
        double x = 0, y = 0;
        return ringCentre(image, x, y) && std::abs(x - ex) < 1.0 && std::abs(y - ey) < 1.0;
    })) << "expected the cursor at " << ex << "," << ey << " (was " << cx << "," << cy << ", now "
        << [this] { double x = 0, y = 0; ringCentre(WindowImage(window), x, y); return std::to_string(x) + "," + std::to_string(y); }() << ")";
    // Back down: the same point under the pointer, the cursor where it was.
    x11viewer::xdotool("click 5");
    EXPECT_TRUE(waitFor([cx, cy](const WindowImage& image) {
        double x = 0, y = 0;
        return ringCentre(image, x, y) && std::abs(x - cx) < 1.0 && std::abs(y - cy) < 1.0;
    }));
}

TEST_F(InteractionOnX11, AClickOnTheGraphMovesTheCursorThere)
{
    ASSERT_NO_FATAL_FAILURE(start());
    double before[2] = {0, 0};
    ASSERT_TRUE(ringCentre(WindowImage(window), before[0], before[1]));
    pointer(kGraphX + 12 + (kGraphW - 24) / 2, kGraphY + 40);
    x11viewer::xdotool("click 1");
    const int middle = static_cast<int>(std::lround((kSamplePoints - 1) * 0.5));
    EXPECT_TRUE(waitFor([middle](const WindowImage& image) { return graphCursorAt(image, middle); }));
    double after[2] = {0, 0};
    ASSERT_TRUE(ringCentre(WindowImage(window), after[0], after[1]));
    EXPECT_GT(std::hypot(after[0] - before[0], after[1] - before[1]), 20.0);
}

TEST_F(InteractionOnX11, ControlOOpensTheChooserAndTheChosenFileIsRead)
{
    testsupport::TempDir dir;
    const std::string track = dir.file("chosen.gpx");
    std::ofstream(track) << "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"t\"><trk><name>Chosen</name><trkseg>"
                            "<trkpt lat=\"47.0\" lon=\"11.0\"/><trkpt lat=\"47.01\" lon=\"11.02\"/></trkseg></trk></gpx>\n";
    const std::string log = dir.file("viewer.log");
    ASSERT_NO_FATAL_FAILURE(start({"--log", log}));
    keys("ctrl+o");
    unsigned long dialog = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!dialog && std::chrono::steady_clock::now() < end) {
        std::istringstream found(x11viewer::commandOutput("timeout 10 xdotool search --onlyvisible --pid " + str(program->pid())));
        for (unsigned long w = 0; found >> w;)
            if (w != window)
                dialog = w;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    ASSERT_NE(dialog, 0u) << "no file chooser";
    // Clicks reach it once it is on the screen at its size with its controls drawn.
    const auto drawn = [](const WindowImage& image) {
        return image.width() == 560 && image.darkColumns(0, 0, image.width(), image.height()).first >= 0;
    };
    ASSERT_TRUE(x11viewer::showsSoon(dialog, drawn)) << "the chooser never showed";
    // The chooser is 560 x 460: the file name field at (10, 395), the accept button at (342, 425).
    x11viewer::xdotool("mousemove --window " + str(dialog) + " 100 405 click 1");
    x11viewer::xdotool("type --delay 10 '" + track + "'");
    x11viewer::xdotool("mousemove --window " + str(dialog) + " 390 437 click 1");
    bool read = false;
    for (int i = 0; i < 300 && !read; ++i) {
        read = testsupport::readWholeFile(log).find("Loading XML/GPX file \"" + track + "\"") != std::string::npos;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    EXPECT_TRUE(read) << testsupport::readWholeFile(log);
    // The chooser's window is gone, the main window stays.
    const std::string onlyMain = str(window) + "\n";
    std::string windows;
    for (int i = 0; i < 150 && windows != onlyMain; ++i) {
        windows = x11viewer::commandOutput("timeout 10 xdotool search --onlyvisible --pid " + str(program->pid()));
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    EXPECT_EQ(windows, onlyMain);
}

} // namespace
