// The caret's blinking costs frames and wake-ups only where a caret shows: in
// the focused field of a focused window. Such a field names the tick of its
// next change, so an idle loop sleeps until then.
#include "GuiFonts.h"
#include "GuiTextCtrl.h"
#include "GuiTicks.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

using namespace guitest;

namespace {

Uint32 sNow = 0;
Uint32 steppedClock()
{
    return sNow;
}

class CaretBlink : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GuiSetTickSource(steppedClock);
        ASSERT_NE(host.window, nullptr);
        field = host.window->addChild(
            new GuiTextCtrl(nullptr, 1, 10, 10, 200, 24, SDL_Color{255, 255, 255, 255}, GuiDefaultFace, 0));
        field->setText("caret");
    }

    void TearDown() override { GuiSetTickSource(nullptr); }

    // Runs the window's timers for `ms` in 20 ms steps; counts the steps that
    // asked for a frame and those that asked to be woken.
    void runTimers(Uint32 from, Uint32 ms, int& frameRequests, int& wakeRequests)
    {
        frameRequests = 0;
        wakeRequests = 0;
        for (Uint32 t = from; t < from + ms; t += 20) {
            sNow = t;
            GuiEngine::sFrameRequested = false;
            GuiEngine::sWakePending = false;
            host.window->update(t);
            frameRequests += GuiEngine::sFrameRequested ? 1 : 0;
            wakeRequests += GuiEngine::sWakePending ? 1 : 0;
            if (frameRequests > 0)
                host.window->render(host.aw->renderer);
        }
    }

    HeadlessWindow host{"blink", 300, 100};
    GuiTextCtrl* field = nullptr;
};

} // namespace

TEST_F(CaretBlink, OnlyTheFocusedFieldOfAFocusedWindowBlinksAndWakesTheLoop)
{
    struct Case
    {
        const char* what;
        bool fieldFocused;
        bool windowFocused;
        bool blinks;
    };
    const Case cases[] = {
        {"focused field, focused window", true, true, true},
        {"focused field, window in the background", true, false, false},
        {"no focused field", false, true, false},
    };
    Uint32 t = 100000;
    for (const Case& c : cases) {
        host.window->setFocus(c.fieldFocused ? field : nullptr);
        host.engine->mWindowFocused = c.windowFocused;
        int frames = 0;
        int wakes = 0;
        // The field settles into its state, then three seconds pass.
        runTimers(t, 200, frames, wakes);
        runTimers(t + 200, 3000, frames, wakes);
        t += 10000;
        if (c.blinks) {
            EXPECT_GE(frames, 4) << c.what << ": blinks about every half second";
            EXPECT_GE(wakes, 100) << c.what << ": names its next change";
        } else {
            EXPECT_EQ(frames, 0) << c.what;
            EXPECT_EQ(wakes, 0) << c.what;
        }
    }
}
