// A flood of real wheel events (a touchpad or a stuck key sends such) into a
// window on the X server: 10,000 wheel steps over a long list are answered
// within a bounded number of frames after the last one was sent, every step
// counts, and the window answers the window manager's ping meanwhile; 200
// resizes sent at once end at the last size within a few frames.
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

TEST_F(FloodOnX11, TwoHundredResizesEndAtTheLastSizeWithinAFewFrames)
{
    const unsigned long xid = xWindow();
    ASSERT_NE(xid, 0u);
    std::string resizes;
    for (int i = 0; i < 200; ++i)
        resizes += " windowsize " + std::to_string(xid) + " " + std::to_string(300 + i) + " " + std::to_string(200 + i);
    std::atomic<bool> sent{false};
    bool pinged = false;
    std::atomic<bool> pingDone{false};
    std::thread flood;
    int sentAt = -1;
    int resizedAt = -1;
    runUntil([&](int frame) {
        if (frame == 10)
            flood = std::thread([&] {
                x11viewer::xdotool(resizes.substr(1));
                sent = true;
                pinged = x11viewer::answersPing(xid, 10.0);
                pingDone = true;
            });
        if (sent && sentAt < 0)
            sentAt = frame;
        if (sent && resizedAt < 0 && aw->w == 499 && aw->h == 399 && window->mW == 499)
            resizedAt = frame;
        return !(pingDone && resizedAt >= 0);
    });
    if (flood.joinable())
        flood.join();
    ASSERT_GE(sentAt, 0) << "frames run: " << engine->frames;
    ASSERT_GE(resizedAt, 0) << "the window is " << aw->w << " x " << aw->h;
    EXPECT_LE(resizedAt - sentAt, 30) << "frames from the last resize sent to the window at that size";
    int sizeEvents = 0;
    for (const SeenEvent& seen : engine->events)
        sizeEvents += seen.hasRaw && seen.raw.type == SDL_WINDOWEVENT && seen.raw.window.windowID == aw->id &&
                      (seen.raw.window.event == SDL_WINDOWEVENT_RESIZED ||
                       seen.raw.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
    // Each one lays the window out and makes its drawing surface anew.
    EXPECT_LE(sizeEvents, 20) << "size changes handed to the application for 200 resizes";
    EXPECT_TRUE(pinged) << "the window answered the ping";
}
