// The viewer's own keys give way to an open drop-down list: with the
// "Statistics" list open, Up and Down move its highlight and Return takes it,
// Escape closes it, and the track view behind it neither pans nor resets.
// Real X input (xdotool) into the main window as attach builds it; each step
// waits for the key presses to have arrived, counted in onEvent.
#include "RovantaEngine.h"

#include "GuiComboBox.h"
#include "GuiComboBoxDropDown.h"
#include "GuiWindow.h"
#include "viewer_engine.h"
#include "x11_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

class CountingEngine : public RovantaEngine
{
public:
    void onEvent(AppWindow* aw, GuiEvent& ev) override
    {
        if (ev.type == GE_RawSDL && ev.raw && ev.raw->type == SDL_KEYDOWN)
            ++keyDowns;
        RovantaEngine::onEvent(aw, ev);
    }
    void onFrame(AppWindow* aw) override
    {
        RovantaEngine::onFrame(aw);
        ++frames;
        if (frameHook)
            frameHook();
        // The script's steps are checked every pass, not only after input.
        requestFrame();
    }

    int keyDowns = 0;
    int frames = 0;
    std::function<void()> frameHook;
};

class ViewerPopupKeysOnX11 : public ::testing::Test
{
protected:
    static constexpr int kGiveUpFrames = 900;

    void SetUp() override
    {
        ASSERT_TRUE(viewertest::prepareOnX11()) << "run under tools/with-xvfb.sh, in the build tree";
        engine = std::make_unique<CountingEngine>();
        window = viewertest::openMainWindow(*engine);
        ASSERT_NE(window, nullptr);
        engine->loadFile(std::string(ROVANTA_BUILD_DIR) + "/data/test-track.gpx");
        ASSERT_NE(engine->mStatChoice, nullptr);
    }
    void TearDown() override { MainAppWindow = nullptr; }

    std::vector<std::string> at(int x, int y) const
    {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(window->window, &wx, &wy);
        return {std::to_string(wx + x), std::to_string(wy + y)};
    }
    void clickStatistics()
    {
        const GuiComboBox* box = engine->mStatChoice;
        std::vector<std::string> args{"mousemove"};
        for (const std::string& s : at(box->mX + 40, box->mY + box->mH / 2))
            args.push_back(s);
        args.insert(args.end(), {"click", "1"});
        ASSERT_TRUE(xdotool.run(args));
    }
    // Keys go to the window under the pointer (Xvfb has no window manager).
    void keys(const std::vector<std::string>& names)
    {
        std::vector<std::string> args{"key", "--delay", "60"};
        args.insert(args.end(), names.begin(), names.end());
        ASSERT_TRUE(xdotool.run(args));
    }
    bool listOpen() const { return engine->mStatChoice->getDropDown() != nullptr; }

    // Runs the steps once the window is up; the number that ran.
    size_t runScript(const std::vector<guitest::ScriptStep>& steps)
    {
        guitest::ScriptRunner script(steps, xdotool, 1, 0);
        engine->frameHook = [&] {
            if (!script.frame(engine->frames) || engine->frames > kGiveUpFrames)
                engine->shutdown();
        };
        engine->run();
        return script.ran();
    }

    std::unique_ptr<CountingEngine> engine;
    AppWindow* window = nullptr;
    guitest::Xdotool xdotool;
};

TEST_F(ViewerPopupKeysOnX11, UpDownAndReturnChooseInTheOpenListWithoutPanningTheView)
{
    ASSERT_EQ(engine->mStatChoice->getSelectedIndex(), 0);
    double panX = 0, panY = 0;
    int before = 0;
    const size_t ran = runScript({
        {[] { return true; }, [&] { clickStatistics(); }},
        {[&] { return listOpen(); },
         [&] {
             panX = engine->mView.mPanX;
             panY = engine->mView.mPanY;
             before = engine->keyDowns;
             keys({"Down", "Down", "Down", "Up"});
         }},
        {[&] { return engine->keyDowns >= before + 4; },
         [&] {
             ASSERT_TRUE(listOpen());
             EXPECT_EQ(engine->mStatChoice->getDropDown()->mSelected, 1);
             keys({"Return"});
         }},
        {[&] { return !listOpen(); }, [] {}},
    });
    ASSERT_EQ(ran, 4u) << "the list did not open or close";
    EXPECT_EQ(engine->mStatChoice->getSelectedIndex(), 1);
    EXPECT_EQ(engine->mStatisticMode, 1);
    EXPECT_EQ(engine->mView.mPanX, panX);
    EXPECT_EQ(engine->mView.mPanY, panY) << "the arrow keys panned the view behind the open list";
}

TEST_F(ViewerPopupKeysOnX11, EscapeClosesTheOpenListAndLeavesTheViewAsItWas)
{
    int before = 0;
    double panX = 0;
    const size_t ran = runScript({
        {[] { return true; },
         [&] {
             // A panned view, which Escape outside a list would reset.
             engine->mView.mPanX += 120;
             panX = engine->mView.mPanX;
             clickStatistics();
         }},
        {[&] { return listOpen(); },
         [&] {
             before = engine->keyDowns;
             keys({"Escape"});
         }},
        {[&] { return engine->keyDowns >= before + 1; }, [] {}},
        // The close takes effect within the pass of the key.
        {[] { return true; }, [] {}},
    });
    ASSERT_EQ(ran, 4u) << "the list did not open or the key did not arrive";
    EXPECT_FALSE(listOpen()) << "Escape did not close the list";
    EXPECT_EQ(engine->mView.mPanX, panX) << "Escape reset the view behind the open list";
    EXPECT_EQ(engine->mStatChoice->getSelectedIndex(), 0);
}

} // namespace
