// Controls in a real SDL window on the X server, driven by the server's own
// input (xdotool): a click sends one `button` command, a held auto-repeat button
// repeats and stops on release, a check box toggles, and the render cache of a
// non-software renderer follows the pressed look. Runs the engine's real loop.
#include "GuiButton.h"
#include "GuiCheckBox.h"
#include "GuiGlobals.h"
#include "x11_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

const SDL_Color kGrey{200, 200, 200, 255};

class ControlsOnX11 : public guitest::X11WindowTest
{
protected:
    void SetUp() override { openWindow("controls", 360, 240, kGrey); }

    std::vector<GuiCommandPayload> buttonCommands() const { return commandsOf(button); }
};

} // namespace

TEST_F(ControlsOnX11, ClickOnAButtonArrivesAsOneButtonCommand)
{
    // The button covers x 40 to 160 and y 30 to 62, so the click at (100, 46) lands in its middle.
    GuiButton* ok = window->addChild(new GuiButton(window, 11, 40, 30, 120, 32, kGrey, "OK", GuiDefaultFont, 0));
    int doneAt = -1;
    // The callback returns true to keep the loop going. Checks in it are EXPECT, since a fatal
    // assertion does not compile in a lambda that returns bool. Testing for frame == 10 sends the
    // click once; >= would send one on every later frame too.
    runUntil([&](int frame) {
        if (frame == 10) {
            EXPECT_TRUE(pointerAt(100, 46, {"click", "1"}));
        }
        // Only the first frame with a command is kept. Without the doneAt < 0 test it would move
        // on with the frames and the loop would not end.
        if (doneAt < 0 && !buttonCommands().empty())
            doneAt = frame;
        // A few more frames show that no second command follows.
        return doneAt < 0 || frame < doneAt + 20;
    });
    const std::vector<GuiCommandPayload> cmds = buttonCommands();
    ASSERT_EQ(cmds.size(), 1u) << "frames run: " << engine->frames;
    EXPECT_EQ(cmds[0].source_id, 11);
    EXPECT_EQ(cmds[0].source, ok);
    EXPECT_EQ(cmds[0].param, gui_param{0});
    EXPECT_EQ(engine->countRaw(SDL_MOUSEBUTTONDOWN), 1);
    EXPECT_FALSE(ok->mPressed);
}

TEST_F(ControlsOnX11, HeldAutoRepeatButtonRepeatsUntilReleased)
{
    GuiButton* zoom = window->addChild(
        new GuiButton(window, 12, 40, 100, 120, 32, kGrey, "Zoom +", GuiDefaultFont, GUI_BUTTON_AUTOREPEAT));
    // Input from xdotool goes through the X server, so mPressed may change some frames after the
    // call. The states wait for that change instead of assuming it, and one pass makes at most one
    // transition.
    enum { Waiting, Holding, Releasing, Done } state = Waiting;
    int pressedAt = -1;
    int releasedAt = -1;
    size_t atRelease = 0;
    runUntil([&](int frame) {
        switch (state) {
        case Waiting:
            if (frame == 10) {
                EXPECT_TRUE(pointerAt(100, 116, {"mousedown", "1"}));
            }
            if (zoom->mPressed) {
                pressedAt = frame;
                state = Holding;
            }
            break;
        case Holding:
            // About a second of real time at 60 passes per second.
            if (frame >= pressedAt + 60) {
                EXPECT_TRUE(xdotool.run({"mouseup", "1"}));
                state = Releasing;
            }
            break;
        case Releasing:
            if (!zoom->mPressed) {
                releasedAt = frame;
                // The count is taken in the frame that sees the release; 30 more frames then show
                // whether the repeat has stopped.
                atRelease = buttonCommands().size();
                state = Done;
            }
            break;
        case Done:
            return frame < releasedAt + 30;
        }
        return true;
    });
    // atRelease is set only on the way to Done; in an earlier state it is still 0 and the
    // comparison below would mean nothing.
    ASSERT_EQ(state, Done) << "frames run: " << engine->frames;
    const std::vector<GuiCommandPayload> cmds = buttonCommands();
    EXPECT_GT(cmds.size(), 1u) << "a held button repeats";
    EXPECT_EQ(cmds.size(), atRelease) << "nothing after the release";
    for (const GuiCommandPayload& c : cmds)
        EXPECT_EQ(c.source_id, 12);
}

TEST_F(ControlsOnX11, CheckBoxTogglesOnEachClick)
{
    auto* box = window->addChild(new GuiCheckBox(window, 13, 40, 170, 160, 20, kGrey, "Show map", GuiDefaultFont, 0));
    int clicks = 0;
    runUntil([&](int frame) {
        if (frame == 10) {
            // One xdotool call sends both clicks, 150 ms apart. The loop ends at the second
            // release, counted from the raw events.
            EXPECT_TRUE(pointerAt(48, 178, {"click", "--repeat", "2", "--delay", "150", "1"}));
        }
        clicks = engine->countRaw(SDL_MOUSEBUTTONUP);
        return clicks < 2;
    });
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(engine->countRaw(SDL_MOUSEBUTTONDOWN), 2);
    EXPECT_FALSE(box->mPressed) << "two clicks toggle twice";
    EXPECT_TRUE(buttonCommands().empty());
}

TEST_F(ControlsOnX11, CachedButtonShowsItsPressedLookWhileHeld)
{
    GuiButton* b = window->addChild(new GuiButton(window, 14, 40, 30, 120, 32, kGrey, "Hold", GuiDefaultFont, 0));
    // The test renders the window itself so that it can read the pixel between render() and
    // SDL_RenderPresent(); after presenting, SDL no longer guarantees what the back buffer holds.
    engine->drawWindows = false;
    std::vector<SDL_Color> bevelWhileUp, bevelWhileDown;
    enum { Waiting, Holding, Releasing, Done } state = Waiting;
    int releasedAt = -1;
    int heldFrames = 0;
    runUntil([&](int frame) {
        window->update(SDL_GetTicks());
        window->render(aw->renderer);
        // Two pixels in from the button's top left corner lies its bevel: red is 255 when up and
        // 192 when pressed, both distinct from the 200 of kGrey.
        const SDL_Color bevel = guitest::readPixel(aw->renderer, 40 + 2, 30 + 2);
        SDL_RenderPresent(aw->renderer);
        switch (state) {
        case Waiting:
            if (frame > 3 && frame < 10)
                bevelWhileUp.push_back(bevel);
            if (frame == 10) {
                EXPECT_TRUE(pointerAt(100, 46, {"mousedown", "1"}));
            }
            if (b->mPressed)
                state = Holding;
            break;
        case Holding:
            bevelWhileDown.push_back(bevel);
            if (++heldFrames == 10) {
                EXPECT_TRUE(xdotool.run({"mouseup", "1"}));
                state = Releasing;
            }
            break;
        case Releasing:
            if (!b->mPressed) {
                releasedAt = frame;
                state = Done;
            }
            break;
        case Done:
            // The bevel is read before mPressed is checked, so the frame that notices the release
            // may still show the pressed look; two frames later the raised one must be back.
            if (frame == releasedAt + 2)
                bevelWhileUp.push_back(bevel);
            return frame < releasedAt + 3;
        }
        return true;
    });
    ASSERT_EQ(state, Done);
    ASSERT_FALSE(bevelWhileUp.empty());
    ASSERT_FALSE(bevelWhileDown.empty());
    // The frame that routed the press was drawn before it, so look at the last.
    EXPECT_EQ(bevelWhileDown.back().r, 192);
    for (const SDL_Color& c : bevelWhileUp)
        EXPECT_EQ(c.r, 255);
    // Without a usable cache the pixel checks above still apply, but there is no texture to look
    // for.
    if (window->mCacheUsable) {
        EXPECT_NE(b->mCacheTexture, nullptr) << "an accelerated renderer caches the button";
    }
}
