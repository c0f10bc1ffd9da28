// Map downloads in the viewer against the Overpass-like server on 127.0.0.1:
// the real program fetches the map of a track without a twin, shows it under
// the track and keeps it for the next opening; a failing server brings up the
// error box, closed with a click (also in the sanitizer build, where the box's
// forked process must not start while another thread allocates); Escape or a window close cancels a transfer
// that never ends, while the window keeps answering the window manager.
#include "RovantaEngine.h"

#include "GuiGlobals.h"
#include "GuiLabel.h"
#include "gpx_line_text.h"
#include "overpass_server.h"
#include "temp_dir.h"
#include "viewer_engine.h"
#include "x11_viewer.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

namespace fs = std::filesystem;
using testsupport::OverpassServer;
using testsupport::readWholeFile;
using x11viewer::ViewerProcess;
using x11viewer::WindowImage;

namespace {

// Points the download at a test server while it lives (a viewer started
// meanwhile keeps it); afterwards the download is off again.
class ScopedEndpoint
{
public:
    explicit ScopedEndpoint(const std::string& url) { setenv("ROVANTA_OVERPASS_URL", url.c_str(), 1); }
    ~ScopedEndpoint() { setenv("ROVANTA_OVERPASS_URL", "", 1); }
};

std::string viewer()
{
    return std::string(ROVANTA_BUILD_DIR) + "/rovanta.bin";
}

bool exists(const std::string& path)
{
    std::error_code error;
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
}

// The answer's streets, water and land use with the track ink about 11,000
// pixels of the view, the track alone about 2,000.
const int kMapInked = 6000;

// Waits up to `seconds` for `done` to hold.
template <typename Done>
bool waitUntil(Done done, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// Waits up to `seconds` for the server to have received `count` requests.
bool requestsArrive(const OverpassServer& server, size_t count, double seconds)
{
    return waitUntil([&] { return server.requests().size() >= count; }, seconds);
}

class MapDownloadOnX11 : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
        // A walk across the streets of the server's answer.
        dir.write("walk.gpx", testsupport::lineTrackGpx("Walk", 20, 47.136, 9.516, 47.144, 9.529));
    }

    testsupport::TempDir dir;
    OverpassServer server;
    const std::string gpx = dir.file("walk.gpx");
    const std::string twin = dir.file("walk.osm");
};

} // namespace

TEST_F(MapDownloadOnX11, ATrackWithoutTwinGetsItsMapUnderItAndKeepsIt)
{
    ScopedEndpoint endpoint(server.url("ok"));
    const std::string answer = readWholeFile(testsupport::kOverpassAnswer);
    {
        ViewerProcess program(viewer(), {gpx});
        const unsigned long window = x11viewer::findWindow(program.pid(), 20);
        ASSERT_NE(window, 0u) << "no viewer window";
        ASSERT_TRUE(waitUntil([&] { return exists(twin); }, 20)) << "no map was kept beside the track";
        EXPECT_TRUE(readWholeFile(twin) == answer) << "the kept map is not the server's answer";
        EXPECT_FALSE(exists(twin + ".part"));
        ASSERT_EQ(server.requests().size(), 1u);
        const WindowImage shown = x11viewer::waitForImage(
            window, [](const WindowImage& i) { return x11viewer::mapInkedPixels(i) > kMapInked; });
        const int inked = x11viewer::mapInkedPixels(shown);
        EXPECT_GT(inked, kMapInked) << "the downloaded streets do not show";

        // What shows is the map: switched off, the colours go.
        ASSERT_TRUE(x11viewer::xdotool("windowfocus --sync " + std::to_string(window) + " key m"));
        const WindowImage without = x11viewer::waitForImage(
            window, [inked](const WindowImage& i) { return x11viewer::mapInkedPixels(i) < inked / 3; });
        EXPECT_LT(x11viewer::mapInkedPixels(without), inked / 3);
        ASSERT_TRUE(x11viewer::requestClose(window));
        EXPECT_EQ(program.waitForExit(10), 0);
    }

    // The next opening finds the map beside the track and asks nothing.
    ViewerProcess again(viewer(), {gpx});
    const unsigned long window = x11viewer::findWindow(again.pid(), 20);
    ASSERT_NE(window, 0u);
    const WindowImage shown = x11viewer::waitForImage(
        window, [](const WindowImage& i) { return x11viewer::mapInkedPixels(i) > kMapInked; }, 30);
    EXPECT_GT(x11viewer::mapInkedPixels(shown), kMapInked);
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(MapDownloadOnX11, ClosingTheWindowDuringATransferEndsTheProgram)
{
    ScopedEndpoint endpoint(server.url("silent"));
    ViewerProcess program(viewer(), {gpx});
    const unsigned long window = x11viewer::findWindow(program.pid(), 20);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(requestsArrive(server, 1, 20));
    EXPECT_TRUE(x11viewer::answersPing(window, 5)) << "the window does not answer during the transfer";
    ASSERT_TRUE(x11viewer::requestClose(window));
    EXPECT_EQ(program.waitForExit(10), 0);
    EXPECT_FALSE(exists(twin + ".part"));
    EXPECT_FALSE(exists(twin));
}

namespace {

// The viewer's engine in this process, its main window on the X server.
class MapDownloadEngineOnX11 : public MapDownloadOnX11
{
protected:
    void SetUp() override
    {
        MapDownloadOnX11::SetUp();
        ASSERT_TRUE(viewertest::prepareOnX11()) << "run under tools/with-xvfb.sh, in the build tree";
        engine = std::make_unique<RovantaEngine>();
        ASSERT_NE(viewertest::openMainWindow(*engine), nullptr);
        engine->presentMainWindow();
        xWindow = x11viewer::findWindow(getpid(), 10);
        ASSERT_NE(xWindow, 0u);
    }
    void TearDown() override { MainAppWindow = nullptr; }

    std::string mapInfo() const
    {
        std::string text;
        engine->mMapInfo->getValueText(text);
        return text;
    }
    // The width of a status text (measured on this thread: the font is not
    // to be shared across threads).
    static int textWidth(const std::string& text)
    {
        int w = 0, h = 0;
        TTF_SizeUTF8(GuiDefaultFont, text.c_str(), &w, &h);
        return w;
    }
    // Whether the status line shows a text `width` pixels wide.
    static bool statusShows(const WindowImage& image, int width)
    {
        const auto [first, last] = image.darkColumns(8, image.height() - 22, image.width() - 8, image.height());
        return first >= 0 && std::abs(last - first + 1 - width) <= 4;
    }

    std::unique_ptr<RovantaEngine> engine;
    unsigned long xWindow = 0;
};

// SDL's message box on X11 paints its button in this colour.
const x11viewer::Rgb kBoxButton{105, 102, 99};

// Finds the message box with this title, reads its title back with xdotool
// and clicks the middle of its button with it;
// false when no box or no button shows within 20 seconds.
bool clickMessageBox(const std::string& title, std::string& seenTitle)
{
    const unsigned long box = x11viewer::findWindowNamed(title, 20);
    if (box == 0)
        return false;
    seenTitle = x11viewer::commandOutput("xdotool getwindowname " + std::to_string(box));
    while (!seenTitle.empty() && seenTitle.back() == '\n')
        seenTitle.pop_back();
    const WindowImage image = x11viewer::waitForImage(
        box, [](const WindowImage& i) { return i.count(kBoxButton, 0, 0, i.width(), i.height(), 1) > 100; });
    double x = 0, y = 0;
    if (image.centre(kBoxButton, 0, 0, image.width(), image.height(), 1, x, y) < 100)
        return false;
    return x11viewer::xdotool("mousemove --window " + std::to_string(box) + " " + std::to_string(int(x)) + " " +
                              std::to_string(int(y)) + " click 1");
}

// The child processes of this process's main thread, read from /proc without
// allocating: SDL forks the message box's process, and a fork while another
// thread holds the allocator's lock leaves the copy waiting for it forever.
struct Children
{
    static constexpr size_t kRoom = 16;
    pid_t pids[kRoom] = {};
    size_t count = 0;

    static Children now(const char* path)
    {
        Children c;
        const int fd = open(path, O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return c;
        char text[256];
        const ssize_t n = read(fd, text, sizeof text - 1);
        close(fd);
        pid_t value = 0;
        for (ssize_t i = 0; i <= n; ++i) {
            if (i < n && text[i] >= '0' && text[i] <= '9') {
                value = value * 10 + (text[i] - '0');
            } else if (value > 0) {
                if (c.count < kRoom)
                    c.pids[c.count++] = value;
                value = 0;
            }
        }
        return c;
    }
    bool has(pid_t pid) const { return std::find(pids, pids + count, pid) != pids + count; }
    // The first of `later`'s children not among these; 0 when there is none.
    pid_t newIn(const Children& later) const
    {
        for (size_t i = 0; i < later.count; ++i)
            if (!has(later.pids[i]))
                return later.pids[i];
        return 0;
    }
};

} // namespace

TEST_F(MapDownloadEngineOnX11, AFailingServerShowsTheErrorBoxAndClearsTheMap)
{
    engine->loadMap(testsupport::kOverpassAnswer);
    ASSERT_FALSE(engine->map().ways().empty());
    ScopedEndpoint endpoint(server.url("500"));
    std::string title;
    bool clicked = false;
    // The user waits for the box's process without allocating, then looks
    // for the box; a box that never shows is ended so the test fails instead
    // of waiting in it.
    const std::string childrenFile = "/proc/" + std::to_string(getpid()) + "/task/" + std::to_string(getpid()) + "/children";
    const Children before = Children::now(childrenFile.c_str());
    std::thread user([&] {
        pid_t box = 0;
        for (int i = 0; i < 4000 && box == 0; ++i) {
            box = before.newIn(Children::now(childrenFile.c_str()));
            if (box == 0)
                usleep(5000);
        }
        if (box == 0)
            return;
        clicked = clickMessageBox("OSM map unavailable", title);
        if (!clicked)
            kill(box, SIGKILL);
    });
    engine->loadFile(gpx);
    user.join();
    EXPECT_EQ(title, "OSM map unavailable");
    EXPECT_TRUE(clicked) << "no button to click in the box";
    EXPECT_EQ(engine->statusText(), "Could not create the OSM map.  |  Download failed: HTTP 500");
    EXPECT_TRUE(engine->map().ways().empty());
    EXPECT_TRUE(engine->map().path().empty());
    EXPECT_EQ(mapInfo(), "No OSM map loaded");
    EXPECT_FALSE(exists(twin));
    EXPECT_FALSE(exists(twin + ".part"));
}

TEST_F(MapDownloadEngineOnX11, EscapeCancelsAndOtherInputMeanwhileIsDropped)
{
    ScopedEndpoint endpoint(server.url("silent"));
    // The status names the download while it runs, at first without a count.
    const int started = textWidth("Downloading OSM map for walk.gpx");
    const int counted = textWidth("Downloading OSM map for walk.gpx  |  0 kB");
    bool named = false, answered = false;
    std::thread user([&] {
        if (!requestsArrive(server, 1, 20))
            return;
        const auto naming = [&](const WindowImage& i) { return statusShows(i, started) || statusShows(i, counted); };
        named = naming(x11viewer::waitForImage(xWindow, naming));
        answered = x11viewer::answersPing(xWindow, 5);
        x11viewer::xdotool("windowfocus --sync " + std::to_string(xWindow) + " key m");
        x11viewer::xdotool("key Escape");
    });
    engine->loadFile(gpx);
    user.join();
    EXPECT_TRUE(named) << "the status did not show the download";
    EXPECT_TRUE(answered) << "the window did not answer during the transfer";
    EXPECT_EQ(engine->statusText(), "Map download cancelled");
    EXPECT_TRUE(engine->mShowMapEnabled) << "a key pressed during the transfer was acted on";
    EXPECT_TRUE(engine->map().ways().empty());
    EXPECT_EQ(mapInfo(), "No OSM map loaded");
    EXPECT_FALSE(exists(twin));
    EXPECT_FALSE(exists(twin + ".part"));
    // The Escape that cancelled is not left over for the view.
    SDL_PumpEvents();
    EXPECT_FALSE(SDL_HasEvent(SDL_KEYDOWN));
}
