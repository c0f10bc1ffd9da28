// Dialog placement, the start window size and the minimum size: GuiCenterOver,
// resolveDialogPosition, parseWindowSize, takeCommandLineOptions,
// applyStartWindowSize, GuiRaiseToMinimum, adoptWindowSize.
#include "GuiEngine.h"
#include "GuiWindow.h"
#include "gui_test_support.h"
#include "GuiGlobals.h"
#include "GuiWindowPlacement.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace guitest;

TEST(CenterOver, CentresAndClampsToTheUsableBounds)
{
    struct Case
    {
        // Parent and bounds are x, y, width, height; w and h are the dialog's size, and x and y
        // the expected corner. Unclamped, x is parent.x + (parent.w - w) / 2, so the first case
        // gives 100 + (1000 - 400) / 2 = 400. In the fourth, 900 would end at 1300 and is moved
        // back to 1280 - 400 = 880. For a dialog wider than the bounds the left edge wins.
        SDL_Rect parent, bounds;
        int w, h;
        int x, y;
    } cases[] = {
        {{100, 50, 1000, 800}, {0, 0, 0, 0}, 400, 300, 400, 300},
        {{100, 50, 1000, 800}, {0, 0, 1280, 720}, 1400, 300, 0, 300},       // wider than the bounds
        {{100, 50, 1000, 800}, {0, 0, 1280, 720}, 400, 300, 400, 300},
        {{900, 500, 400, 300}, {0, 0, 1280, 720}, 400, 300, 880, 420},      // pushed back inside
        {{-300, -200, 400, 300}, {0, 0, 1280, 720}, 400, 300, 0, 0},
        {{0, 0, 101, 101}, {0, 0, 0, 0}, 50, 50, 25, 25},                   // truncating division
        {{0, 0, 100, 100}, {0, 0, 0, 0}, 301, 301, -100, -100},             // toward zero
        {{100, 50, 1000, 800}, {1280, 0, 1920, 1080}, 400, 300, 1280, 300}, // second display
        {{100, 50, 1000, 800}, {0, 0, 1280, 0}, 400, 300, 400, 300},        // empty bounds: no clamp
    };
    for (const Case& c : cases) {
        int x = 0;
        int y = 0;
        GuiCenterOver(c.parent, c.bounds, c.w, c.h, x, y);
        EXPECT_EQ(x, c.x) << c.parent.x << "," << c.parent.y << " " << c.w;
        EXPECT_EQ(y, c.y) << c.parent.x << "," << c.parent.y << " " << c.h;
    }
}

TEST(CenterOver, ResultLiesInsideBoundsThatCanHoldTheDialog)
{
    const SDL_Rect bounds{0, 0, 1280, 720};
    // Moves the parent from far left of the bounds to far right of them, with y at half of x. A
    // width of 1280 fills the bounds exactly, so x can then be nothing but 0.
    for (int px = -2000; px <= 2000; px += 333) {
        for (int w : {10, 400, 1280}) {
            int x = 0;
            int y = 0;
            GuiCenterOver(SDL_Rect{px, px / 2, 500, 400}, bounds, w, 200, x, y);
            EXPECT_GE(x, 0);
            EXPECT_LE(x + w, 1280);
            EXPECT_GE(y, 0);
            EXPECT_LE(y + 200, 720);
        }
    }
}

// Without a window manager nothing keeps a window at its minimum size; the
// toolkit raises what is reported, unless the same size comes back again and
// again at once (a window manager that insists on it).
TEST(MinimumSize, RaisesWhatIsBelowItUntilAWindowManagerInsists)
{
    const Uint32 t = 5000;
    // The number of refusals after which the same size, coming back in time, is accepted.
    const int n = kGuiInsistTimes;
    struct Case
    {
        const char* why;
        int w, h;
        int minW, minH;
        Uint32 now;
        // What was refused before: width, height, time of the refusal and how often in a row. An
        // empty record means that nothing was refused yet.
        GuiRefusedSize before;
        // The expected return value: true when the size was changed, false when it was left as
        // reported, which includes a size the window manager insists on.
        bool raised;
        int wantW, wantH;
        int times;  // refusals of this size counted afterwards
    } cases[] = {
        {"at the minimum", 850, 650, 850, 650, t, {}, false, 850, 650, 0},
        {"larger", 1200, 900, 850, 650, t, {}, false, 1200, 900, 0},
        {"no minimum", 10, 10, 0, 0, t, {}, false, 10, 10, 0},
        {"too narrow", 500, 900, 850, 650, t, {}, true, 850, 900, 1},
        {"too low", 1200, 300, 850, 650, t, {}, true, 1200, 650, 1},
        {"too small", 500, 400, 850, 650, t, {}, true, 850, 650, 1},
        {"the same again at once", 500, 400, 850, 650, t + 10, {500, 400, t, 1}, true, 850, 650, 2},
        {"the same once too often: insisted on", 500, 400, 850, 650, t + kGuiInsistMs - 1, {500, 400, t, n}, false,
         500, 400, n},
        {"the same again later", 500, 400, 850, 650, t + kGuiInsistMs, {500, 400, t, n}, true, 850, 650, 1},
        {"another size at once", 501, 400, 850, 650, t + 1, {500, 400, t, n}, true, 850, 650, 1},
    };
    for (const Case& c : cases) {
        int w = c.w;
        int h = c.h;
        // A copy, because the call updates the record. A repeat of the size within kGuiInsistMs
        // adds one to the count. Another size, or the same one at exactly kGuiInsistMs or later,
        // starts again at 1.
        GuiRefusedSize refused = c.before;
        EXPECT_EQ(GuiRaiseToMinimum(w, h, c.minW, c.minH, c.now, refused), c.raised) << c.why;
        EXPECT_EQ(w, c.wantW) << c.why;
        EXPECT_EQ(h, c.wantH) << c.why;
        // With an expected count of 0 nothing was refused, and the case makes no claim about the
        // record. Otherwise the record must hold the size as reported, not the raised one, or the
        // next report could not be recognised as a repeat.
        if (c.times > 0) {
            EXPECT_EQ(refused.w, c.w) << c.why;
            EXPECT_EQ(refused.h, c.h) << c.why;
            EXPECT_EQ(refused.times, c.times) << c.why;
        }
    }
}

// Each side has to be 1 to 8192, written in digits alone with a small x between them. Leading
// zeros are fine; signs, blanks and trailing text are not. The twenty-digit number fits no 64-bit
// integer and must be refused, not wrapped into the range.
TEST(WindowSize, ParsesWidthTimesHeightOrFullscreen)
{
    struct Case
    {
        const char* text;
        bool ok;
        int w, h;
        bool full;
    } cases[] = {
        {"800x600", true, 800, 600, false}, {"1x1", true, 1, 1, false},      {"8192x8192", true, 8192, 8192, false},
        {"fullscreen", true, 0, 0, true},   {"0800x0600", true, 800, 600, false},
        {"800x600x", false, 0, 0, false},   {"0x600", false, 0, 0, false},   {"8193x100", false, 0, 0, false},
        {"800 x 600", false, 0, 0, false},  {"x600", false, 0, 0, false},    {"800x", false, 0, 0, false},
        {"", false, 0, 0, false},           {"800", false, 0, 0, false},     {"-800x600", false, 0, 0, false},
        {"800X600", false, 0, 0, false},    {"Fullscreen", false, 0, 0, false},
        {"99999999999999999999x1", false, 0, 0, false}, {"800xx600", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        // No accepted text yields -5, so it shows that a refused text leaves both sizes alone.
        // "fullscreen", in contrast, succeeds and sets both to 0.
        int w = -5;
        int h = -5;
        bool full = false;
        EXPECT_EQ(GuiEngine::parseWindowSize(c.text, w, h, full), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(w, c.ok ? c.w : -5) << '"' << c.text << '"';
        EXPECT_EQ(h, c.ok ? c.h : -5) << '"' << c.text << '"';
        EXPECT_EQ(full, c.full) << '"' << c.text << '"';
    }
}

namespace {
class OptionsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Has to run before the engine is constructed.
        prepareEngine("dummy");
        engine = std::make_unique<RecordingEngine>();
    }
    void TearDown() override { engine.reset(); }

    // Runs takeCommandLineOptions on a copy of args; returns the remaining arguments.
    bool take(std::vector<std::string> args, std::vector<std::string>& rest)
    {
        // The pointers lead into the strings of args. That works because args is this function's
        // own copy and is not resized once they are taken.
        std::vector<char*> argv;
        for (std::string& a : args)
            argv.push_back(a.data());
        // Mirrors the argv of main, which ends in a null pointer that argc does not count.
        argv.push_back(nullptr);
        int argc = static_cast<int>(args.size());
        // Takes argc by reference and closes the gaps in argv, so both describe the remaining
        // arguments afterwards.
        const bool ok = engine->takeCommandLineOptions(argc, argv.data());
        rest.clear();
        for (int i = 0; i < argc; ++i)
            rest.push_back(argv[i]);
        // The closing null has to move along with the shortened list; this is checked for refused
        // command lines too.
        EXPECT_EQ(argv[argc], nullptr);
        return ok;
    }

    std::unique_ptr<RecordingEngine> engine;
};
} // namespace

TEST_F(OptionsTest, WindowSizeOptionIsTakenOutOfTheArguments)
{
    std::vector<std::string> rest;
    // The option stands between two file names to show that it and its value are removed while the
    // others keep their order.
    ASSERT_TRUE(take({"rovanta", "a.gpx", "--window-size", "1024x768", "b.osm"}, rest));
    EXPECT_EQ(rest, (std::vector<std::string>{"rovanta", "a.gpx", "b.osm"}));
    EXPECT_EQ(engine->mStartWidth, 1024);
    EXPECT_EQ(engine->mStartHeight, 768);
    EXPECT_FALSE(engine->mStartFullscreen);

    // A second call on the same engine is accepted although a size was set before; an option is a
    // duplicate only within one command line.
    ASSERT_TRUE(take({"rovanta", "--window-size", "fullscreen"}, rest));
    EXPECT_EQ(rest, (std::vector<std::string>{"rovanta"}));
    EXPECT_TRUE(engine->mStartFullscreen);

    ASSERT_TRUE(take({"rovanta"}, rest));
    EXPECT_EQ(rest, (std::vector<std::string>{"rovanta"}));
}

TEST_F(OptionsTest, SecondOrBadWindowSizeIsRejected)
{
    std::vector<std::string> rest;
    // Both sizes are valid by themselves, so the repetition alone is the reason for the refusal.
    // The next two lines cover a missing value and a malformed one.
    EXPECT_FALSE(take({"rovanta", "--window-size", "800x600", "--window-size", "640x480"}, rest));
    EXPECT_FALSE(take({"rovanta", "--window-size"}, rest));
    EXPECT_FALSE(take({"rovanta", "--window-size", "800 x 600"}, rest));
}

TEST_F(OptionsTest, StartSizeIsAppliedOnceToTheMainWindow)
{
    AppWindow* aw = engine->createAppWindow(engine.get(), "main", 0, 0, 320, 240, SDL_WINDOW_HIDDEN,
                                            SDL_Color{0, 0, 0, 255});
    engine->mStartWidth = 640;
    engine->mStartHeight = 480;
    // MainAppWindow is not set yet, so this call must do nothing and, above all, not mark the size
    // as applied; the real call would then be ignored.
    engine->applyStartWindowSize();
    EXPECT_FALSE(engine->mStartSizeApplied) << "no main window yet";
    MainAppWindow = aw;
    engine->applyStartWindowSize();
    EXPECT_TRUE(engine->mStartSizeApplied);
    EXPECT_EQ(aw->w, 640);
    EXPECT_EQ(aw->h, 480);
    // The toolkit's own window object has to follow the new size, not just the AppWindow record.
    EXPECT_EQ(aw->main_window->mW, 640);
    // A different size is needed here, as applying 640 a second time would change nothing visible.
    engine->mStartWidth = 100;
    engine->applyStartWindowSize();
    EXPECT_EQ(aw->w, 640) << "applied once only";
}

// A start size below the window's minimum is raised to it, and so is a size
// the system reports for the window later.
TEST_F(OptionsTest, AWindowKeepsItsMinimumSize)
{
    AppWindow* aw = engine->createAppWindow(engine.get(), "main", 0, 0, 1000, 800, SDL_WINDOW_HIDDEN,
                                            SDL_Color{0, 0, 0, 255});
    // Set on the SDL window itself, which is where the toolkit has to look up the minimum.
    SDL_SetWindowMinimumSize(aw->window, 850, 650);
    MainAppWindow = aw;
    engine->mStartWidth = 400;
    engine->mStartHeight = 300;
    engine->applyStartWindowSize();
    EXPECT_EQ(aw->w, 850);
    EXPECT_EQ(aw->h, 650);
    EXPECT_EQ(aw->main_window->mW, 850);

    // Only the height is too small: 500 becomes 650 while the width of 1200 is kept, so each side
    // is raised by itself.
    GuiEngine::adoptWindowSize(aw, 1200, 500);
    int w = 0;
    int h = 0;
    // Asks SDL instead of the toolkit's records, to show that the real window was resized and not
    // just the stored numbers.
    SDL_GetWindowSize(aw->window, &w, &h);
    EXPECT_EQ(w, 1200);
    EXPECT_EQ(h, 650) << "the window itself is set back";
    EXPECT_EQ(aw->h, 650);
    EXPECT_EQ(aw->main_window->mH, 650);
    // Above the minimum on both sides, so the size is taken over unchanged.
    GuiEngine::adoptWindowSize(aw, 1300, 900);
    EXPECT_EQ(aw->w, 1300);
    EXPECT_EQ(aw->main_window->mH, 900);
}

TEST_F(OptionsTest, DialogIsCentredOverTheMainWindowOnlyForCentredCoordinates)
{
    AppWindow* aw = engine->createAppWindow(engine.get(), "main", 100, 50, 1000, 800, SDL_WINDOW_HIDDEN,
                                            SDL_Color{0, 0, 0, 255});
    int x = SDL_WINDOWPOS_CENTERED;
    int y = SDL_WINDOWPOS_CENTERED;
    engine->resolveDialogPosition(x, y, 400, 300);
    // The SDL position macros are unsigned, and the cast avoids a comparison between signed and
    // unsigned values.
    EXPECT_EQ(x, static_cast<int>(SDL_WINDOWPOS_CENTERED)) << "no main window: unchanged";

    MainAppWindow = aw;
    int px = 0;
    int py = 0;
    // The position is read back because the system need not have put the window at the requested
    // 100,50.
    SDL_GetWindowPosition(aw->window, &px, &py);
    SDL_Rect bounds{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(aw->window);
    // Without usable bounds an empty rectangle is passed on, which GuiCenterOver takes as "do not
    // clamp".
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &bounds) != 0)
        bounds = SDL_Rect{0, 0, 0, 0};
    int ex = 0;
    int ey = 0;
    // The expected corner comes from the function tested above, so this test holds on displays of
    // any size.
    GuiCenterOver(SDL_Rect{px, py, 1000, 800}, bounds, 400, 300, ex, ey);

    // This constant carries the display number and differs from plain SDL_WINDOWPOS_CENTERED. A
    // test for equality would miss it; the centred mark in its upper bits has to be checked.
    x = SDL_WINDOWPOS_CENTERED_DISPLAY(1);
    y = 77;
    engine->resolveDialogPosition(x, y, 400, 300);
    EXPECT_EQ(x, ex) << "centred on any display counts";
    EXPECT_EQ(y, 77) << "explicit positions stay";
    // Swaps the roles of the axes: x must now stay as it is while y is centred, so each coordinate
    // is decided separately.
    x = SDL_WINDOWPOS_UNDEFINED;
    y = SDL_WINDOWPOS_CENTERED;
    engine->resolveDialogPosition(x, y, 400, 300);
    EXPECT_EQ(x, static_cast<int>(SDL_WINDOWPOS_UNDEFINED));
    EXPECT_EQ(y, ey);
}
