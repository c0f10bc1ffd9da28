// Property: whatever mix of input, popups and self-deleting handlers a window
// sees, every object it still points to is one of its live children (the
// sanitizer build turns any stale pointer into a failure), text input is on
// exactly while no popup is open, and a release leaves nothing captured.
#include "GuiWindow.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace guitest;

namespace {
// Plays up to 400 random steps against a fresh window for each of 20 seeds and calls
// expectConsistent() after each step. A step builds one event, sends it and moves the clock on
// with update(); a press can also run a child's handler, which may destroy its object or change
// the popups while the event is still being routed. The handlers draw from the same generator as
// the steps, so one sequence of numbers drives both. isChild() compares addresses only and never
// looks into the object, so it can be asked about a pointer that is already stale.
bool isChild(const GuiWindow& w, const GuiObject* o)
{
    return std::find(w.mChildren.begin(), w.mChildren.end(), o) != w.mChildren.end();
}

// An ASSERT here returns from this helper only, so the caller has to test HasFatalFailure() to
// stop. Null pointers are allowed and passed over.
void expectConsistent(const GuiWindow& w, int step)
{
    for (const GuiObject* p : {w.mFocus, w.mHover, w.mCapture, w.mActivePopup, w.mLastPopup, w.mTooltipObject})
        if (p) {
            ASSERT_TRUE(isChild(w, p)) << "step " << step;
        }
    for (const GuiObject* p : w.mPopups)
        ASSERT_TRUE(isChild(w, p)) << "popup, step " << step;
    ASSERT_TRUE(w.mDestroyQueue.empty()) << "step " << step;
    ASSERT_EQ(SDL_IsTextInputActive() == SDL_TRUE, w.mPopups.empty()) << "text input, step " << step;
}
} // namespace

TEST(RoutingProperty, RandomInputNeverLeavesStalePointers)
{
    for (unsigned seed = 1; seed <= 20; ++seed) {
        std::mt19937 rng(seed);
        // Gives 0..n-1; the unsigned modulo keeps the result from going negative, and n must not
        // be 0.
        auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
        GuiWindow window(nullptr, -1, 0, 0, 300, 200, SDL_Color{0, 0, 0, 255});

        auto makeChild = [&](int x, int y) {
            auto* o = new RecordingObject(pick(100), x, y, 20 + pick(80), 20 + pick(60));
            o->setTooltip(pick(2) ? "tip" : "");
            o->wantsWheel = pick(2) == 0;
            // Some handlers delete themselves, others open or close popups.
            const int behaviour = pick(4);
            // The locals o and behaviour are copied because they are gone once makeChild returns;
            // window and rng belong to the seed loop and can be held by reference.
            o->onEvent = [&window, o, behaviour, &rng](GuiEvent& ev) {
                if (!ev.raw || ev.raw->type != SDL_MOUSEBUTTONDOWN)
                    return;
                if (behaviour == 0)
                    o->requestDestroy();
                else if (behaviour == 1)
                    window.openPopup(new RecordingObject(-1, o->mX, o->mY + o->mH, 60, 40));
                else if (behaviour == 2)
                    window.closePopup(true);
                else if (rng() % 2)
                    window.closeTopPopup(true);
            };
            window.addChild(o);
        };
        for (int i = 0; i < 8; ++i)
            makeChild(pick(280), pick(180));

        Uint32 now = 1000;
        for (int step = 0; step < 400; ++step) {
            // Here x runs over -10..309 and y over -10..209, so some events fall outside the
            // 300x200 window.
            const int x = pick(320) - 10;
            const int y = pick(220) - 10;
            SDL_Event e;
            switch (pick(8)) {
            case 0:
            case 1:
                e = mouseMotion(0, x, y);
                break;
            case 2:
                e = mouseDown(0, x, y);
                break;
            case 3:
                e = mouseUp(0, x, y);
                break;
            case 4:
                e = mouseWheel(0, x, y, 1);
                break;
            case 5:
                e = keyDown(0, SDLK_a);
                break;
            case 6:
                e = windowEvent(0, pick(2) ? SDL_WINDOWEVENT_FOCUS_LOST : SDL_WINDOWEVENT_EXPOSED);
                break;
            default:
                // Makes up for deleted children. Open popups are in mChildren too and count
                // towards the 12.
                if (window.mChildren.size() < 12)
                    makeChild(pick(280), pick(180));
                e = mouseMotion(0, x, y);
                break;
            }
            send(window, e);
            if (e.type == SDL_MOUSEBUTTONUP) {
                ASSERT_EQ(window.mCapture, nullptr) << "a release ends the capture, step " << step;
            }
            now += static_cast<Uint32>(pick(400));
            window.update(now);
            expectConsistent(window, step);
            if (HasFatalFailure())
                return;
        }
    }
}
