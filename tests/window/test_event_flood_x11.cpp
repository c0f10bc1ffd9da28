// A flood of real wheel events (a touchpad or a stuck key sends such) into a
// window on the X server: 10,000 wheel steps over a long list are answered
// within a bounded number of frames after the last one was sent, every step
// counts, and the window answers the window manager's ping meanwhile.
#include "GuiFonts.h"
#include "GuiListCtrl.h"
#include "x11_test_support.h"
#include "x11_viewer.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

// After GoogleTest: Xlib's macros (None, Bool) would break its headers.
#include <SDL_syswm.h>

using namespace guitest;

namespace {

const int kSteps = 10000;

class FloodOnX11 : public X11WindowTest
{
protected:
    void SetUp() override
    {
        openWindow("flood", 400, 300);
        list = window->addChild(new GuiListCtrl(nullptr, 3, 10, 10, 380, 280, SDL_Color{255, 255, 255, 255},
                                                GuiDefaultFont));
        // Long enough that 10,000 rows of scrolling never reach the end.
        for (int i = 0; i < 4 * kSteps; ++i)
            list->addItem(i, "row " + std::to_string(i));
    }

    unsigned long xWindow() const
    {
        SDL_SysWMinfo info;
        SDL_VERSION(&info.version);
        if (!SDL_GetWindowWMInfo(aw->window, &info) || info.subsystem != SDL_SYSWM_X11)
            return 0;
        return info.info.x11.window;
    }

    GuiListCtrl* list = nullptr;
};

} // namespace

TEST_F(FloodOnX11, TenThousandWheelStepsAreAnsweredWithinAFewFramesAndThePingToo)
{
    const unsigned long xid = xWindow();
    ASSERT_NE(xid, 0u);
    const int rowHeight = list->mRowHeight;
    std::atomic<bool> sent{false};
    std::atomic<bool> pingDone{false};
    bool pinged = false;
    std::thread flood;
    int sentAt = -1;
    int scrolledAt = -1;
    runUntil([&](int frame) {
        if (frame == 10) {
            const std::vector<std::string> at = screenPoint(list->mX + 100, list->mY + 100);
            flood = std::thread([&, at] {
                x11viewer::xdotool("mousemove --sync " + at[0] + " " + at[1] + " click --repeat " +
                                   std::to_string(kSteps) + " --delay 0 5");
                sent = true;
                pinged = x11viewer::answersPing(xid, 10.0);
                pingDone = true;
            });
        }
        if (sent && sentAt < 0)
            sentAt = frame;
        if (scrolledAt < 0 && list->mScrollY >= kSteps * rowHeight)
            scrolledAt = frame;
        return !(pingDone && scrolledAt >= 0);
    });
    if (flood.joinable())
        flood.join();
    ASSERT_GE(sentAt, 0) << "frames run: " << engine->frames;
    ASSERT_GE(scrolledAt, 0) << "scrolled " << list->mScrollY / rowHeight << " of " << kSteps << " rows";
    EXPECT_EQ(list->mScrollY, kSteps * rowHeight) << "every step counts, none twice";
    EXPECT_LE(scrolledAt - sentAt, 30) << "frames from the last step sent to the list showing it";
    EXPECT_TRUE(pinged) << "the window answered the ping during the flood's aftermath";
}
