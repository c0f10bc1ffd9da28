// The window's general popup hooks, seen from plain recording objects: a popped
// popup hears onPopupClosed once, one that keeps itself is detached instead of
// deleted, a child may take the pointer's motion while a popup is active, a
// closing reset reaches every child, and a resize lays every child out again.
#include "GuiWindow.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

using namespace guitest;

namespace {

// Records each popup hook the window calls, so the tests can count them while popups open, close,
// take motion or outlive their window. The switches for keeping a popup and for taking motion are
// set before the event or close that reads them. A popup that is not kept is deleted when the
// destroy queue is processed, whereas a kept one stays with the test's unique_ptr.
class HookedObject : public RecordingObject
{
public:
    using RecordingObject::RecordingObject;
    void onPopupClosed() override { ++popupCloses; }
    bool keepWhenPopped() const override { return keep; }
    bool takePopupMotion(int x, int) override
    {
        if (x < takeMotionLeftOf)
            ++motionsTaken;
        return x < takeMotionLeftOf;
    }
    void onPopupsReset() override { ++resets; }

    bool keep = false;
    // With -1, motion at any x from 0 up is declined, so a test must opt in.
    int takeMotionLeftOf = -1;
    int popupCloses = 0;
    int motionsTaken = 0;
    int resets = 0;
};

class PopupHooks : public ::testing::Test
{
protected:
    PopupHooks() : window(nullptr, -1, 0, 0, 400, 300, SDL_Color{20, 20, 20, 255})
    {
        // The window owns the child; bar is a plain pointer that stays usable while the window
        // lives.
        bar = window.addChild(new HookedObject(1, 0, 0, 400, 20));
    }
    bool isChild(const GuiObject* o) const
    {
        return std::find(window.mChildren.begin(), window.mChildren.end(), o) != window.mChildren.end();
    }

    GuiWindow window;
    HookedObject* bar;
};

} // namespace

TEST_F(PopupHooks, PoppedPopupHearsItOnceAndIsDeleted)
{
    bool deleted = false;
    auto* p = new HookedObject(2, 10, 30, 100, 80);
    p->deletedFlag = &deleted;
    window.openPopup(p);
    window.closeTopPopup(true);
    // Reading p is still possible here, because closing queues the popup and deletion waits for
    // processDestroyQueue().
    EXPECT_EQ(p->popupCloses, 1);
    window.closeTopPopup(true); // nothing left
    window.processDestroyQueue();
    EXPECT_TRUE(deleted);
}

TEST_F(PopupHooks, ClosePopupAlsoTellsThePopup)
{
    bool deleted = false;
    auto* p = new HookedObject(2, 10, 30, 100, 80);
    p->deletedFlag = &deleted;
    window.openPopup(p);
    window.closePopup(true);
    EXPECT_EQ(p->popupCloses, 1);
    EXPECT_TRUE(window.mPopups.empty());
    window.processDestroyQueue();
    EXPECT_TRUE(deleted);
}

TEST_F(PopupHooks, KeptPopupIsDetachedNotDeletedAndOpensAgain)
{
    auto kept = std::make_unique<HookedObject>(2, 10, 30, 100, 80);
    kept->keep = true;
    window.openPopup(kept.get());
    // Makes the popup the hover target, so that the later check for a null mHover proves the
    // pointer was cleared.
    send(window, mouseMotion(0, 50, 50)); // hovering it
    window.closeAllPopups(false);
    EXPECT_EQ(kept->popupCloses, 1);
    EXPECT_FALSE(isChild(kept.get()));
    EXPECT_EQ(kept->mParent, nullptr);
    EXPECT_EQ(window.mActivePopup, nullptr);
    EXPECT_EQ(window.mHover, nullptr);
    EXPECT_TRUE(window.mDestroyQueue.empty());
    window.openPopup(kept.get());
    EXPECT_TRUE(isChild(kept.get()));
    // The window outlives the local unique_ptr, so the popup must be detached before this scope
    // ends.
    window.closeAllPopups(false);
}

TEST_F(PopupHooks, AChildMayTakeMotionWhileAPopupIsActive)
{
    bar->takeMotionLeftOf = 100;
    auto* p = new HookedObject(2, 150, 30, 100, 80);
    window.openPopup(p);
    send(window, mouseMotion(0, 50, 10));
    EXPECT_EQ(bar->motionsTaken, 1);
    EXPECT_EQ(p->count(SDL_MOUSEMOTION), 0);
    // x = 160 is not left of 100, so the bar declines and the motion goes on to the popup.
    send(window, mouseMotion(0, 160, 40));
    EXPECT_EQ(bar->motionsTaken, 1);
    EXPECT_EQ(p->count(SDL_MOUSEMOTION), 1);
    window.closeAllPopups(false);
    send(window, mouseMotion(0, 50, 10)); // no popup: routed as usual
    EXPECT_EQ(bar->motionsTaken, 1);
    EXPECT_EQ(bar->count(SDL_MOUSEMOTION), 1);
}

TEST_F(PopupHooks, OnlyAResettingCloseTellsTheChildren)
{
    window.openPopup(new HookedObject(2, 10, 30, 100, 80));
    window.closeAllPopups(false);
    EXPECT_EQ(bar->resets, 0);
    window.openPopup(new HookedObject(3, 10, 30, 100, 80));
    window.closeAllPopups(true);
    EXPECT_EQ(bar->resets, 1);
    // Losing focus resets the children too, even though no popup is open any more.
    send(window, windowEvent(0, SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(bar->resets, 2);
}

TEST_F(PopupHooks, ResizeLaysEveryChildOutAgain)
{
    const int before = bar->layouts;
    window.resize(nullptr, 500, 300);
    EXPECT_EQ(bar->layouts, before + 1);
}

TEST_F(PopupHooks, WindowDeletedWithAKeptPopupOpenLeavesItToItsOwner)
{
    auto kept = std::make_unique<HookedObject>(2, 10, 30, 100, 80);
    kept->keep = true;
    bool deleted = false;
    kept->deletedFlag = &deleted;
    {
        // The inner scope destroys the window while the kept popup is still alive, so its flag and
        // counter can be read afterwards.
        GuiWindow other(nullptr, -1, 0, 0, 200, 200, SDL_Color{0, 0, 0, 255});
        other.openPopup(kept.get());
    }
    EXPECT_FALSE(deleted);
    EXPECT_EQ(kept->popupCloses, 1);
}
