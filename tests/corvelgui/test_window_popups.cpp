// Popups of GuiWindow: input order, closing on an outside press, the stack,
// and deletion of closed popups.
#include "GuiWindow.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

using namespace guitest;

namespace {
// Fixture with a 400 x 300 window and two children side by side: box covers x 10 to 109 and y 10
// to 29, list covers x 200 to 299 and y 10 to 209. The tests feed events through send() and then
// read the window's members directly. No child has the focus until a test sets it or a press gives
// it.
class PopupTest : public ::testing::Test
{
protected:
    PopupTest() : window(nullptr, -1, 0, 0, 400, 300, SDL_Color{20, 20, 20, 255})
    {
        box = window.addChild(new RecordingObject(1, 10, 10, 100, 20));
        list = window.addChild(new RecordingObject(2, 200, 10, 100, 200));
    }

    // A drop-down under the box, as a combo box opens it.
    RecordingObject* openDropDown(int x = 10, int y = 30, int w = 100, int h = 80)
    {
        // The stack size is read before openPopup() pushes the popup, so the first popup gets id
        // 10 and deleted[0], the next one id 11 and deleted[1]. A slot is used again once the
        // stack has shrunk, and its flag is not reset. Four popups may be open at once, one for
        // each slot of deleted.
        auto* p = new RecordingObject(10 + static_cast<int>(window.mPopups.size()), x, y, w, h);
        p->deletedFlag = &deleted[window.mPopups.size()];
        window.openPopup(p);
        return p;
    }

    GuiWindow window;
    RecordingObject* box;
    RecordingObject* list;
    // Outlives the popups it describes, so a test can ask whether a popup is gone without touching
    // its pointer.
    bool deleted[4] = {false, false, false, false};
};
} // namespace

TEST_F(PopupTest, OpenedPopupIsAChildOnTopAndTakesKeysWheelAndReleases)
{
    // box has the focus, so without a popup the keys would be meant for it; the empty event list
    // below shows that the active popup comes before the focus.
    window.setFocus(box);
    RecordingObject* p = openDropDown();
    EXPECT_EQ(p->mParent, &window);
    EXPECT_EQ(p->mWindow, &window);
    EXPECT_EQ(p->layouts, 1);
    EXPECT_EQ(window.mChildren.back(), p);
    EXPECT_EQ(window.mActivePopup, p);
    EXPECT_EQ(window.mLastPopup, p);

    send(window, keyDown(0, SDLK_DOWN));
    send(window, textInput(0, "x"));
    send(window, mouseWheel(0, 250, 100, 1)); // over the list, but the popup is active
    send(window, mouseUp(0, 20, 40));
    EXPECT_TRUE(box->events.empty());
    EXPECT_TRUE(list->events.empty());
    EXPECT_EQ(p->count(SDL_KEYDOWN), 1);
    EXPECT_EQ(p->count(SDL_TEXTINPUT), 1);
    EXPECT_EQ(p->count(SDL_MOUSEWHEEL), 1);
    // Positions are relative to the popup: the release at (20, 40) minus the popup's origin (10,
    // 30) gives (10, 10).
    ASSERT_EQ(p->count(SDL_MOUSEBUTTONUP), 1);
    EXPECT_EQ(p->last().x, 10);
    EXPECT_EQ(p->last().y, 10);
}

TEST_F(PopupTest, PressOutsideClosesAndDeletesThePopupBeforeThePressGoesOn)
{
    openDropDown();
    // Starts as true, so the test also fails if the press never reaches list and the callback does
    // not run.
    bool popupAliveAtPress = true;
    list->onEvent = [&](GuiEvent&) { popupAliveAtPress = !deleted[0]; };
    send(window, mouseDown(0, 250, 100));
    EXPECT_FALSE(popupAliveAtPress);
    EXPECT_TRUE(deleted[0]);
    EXPECT_TRUE(window.mPopups.empty());
    EXPECT_EQ(window.mActivePopup, nullptr);
    EXPECT_EQ(list->count(SDL_MOUSEBUTTONDOWN), 1);
    EXPECT_EQ(window.mFocus, list);
    // Only box and list are left, so the popup has also gone from the child list and not just from
    // the stack.
    EXPECT_EQ(window.mChildren.size(), 2u);
}

TEST_F(PopupTest, PressInsideThePopupGoesToItAndKeepsItOpen)
{
    RecordingObject* p = openDropDown();
    // Lies inside the popup at (10, 30) with size 100 x 80, and arrives there as (40, 30).
    send(window, mouseDown(0, 50, 60));
    EXPECT_FALSE(deleted[0]);
    ASSERT_EQ(p->count(SDL_MOUSEBUTTONDOWN), 1);
    EXPECT_EQ(p->last().x, 40);
    EXPECT_EQ(p->last().y, 30);
    EXPECT_EQ(window.mFocus, nullptr) << "popups do not take the window focus";
}

TEST_F(PopupTest, MotionOverASecondPopupMakesItActive)
{
    RecordingObject* first = openDropDown(10, 30, 100, 80);
    RecordingObject* second = openDropDown(120, 30, 60, 60);
    // second was opened last and is active at first. The pointer at (50, 50) is over first only,
    // and that is enough to hand the keys back to the older popup.
    send(window, mouseMotion(0, 50, 50));
    EXPECT_EQ(window.mActivePopup, first);
    send(window, keyDown(0, SDLK_UP));
    EXPECT_EQ(first->count(SDL_KEYDOWN), 1);
    send(window, mouseMotion(0, 130, 40));
    EXPECT_EQ(window.mActivePopup, second);
    EXPECT_EQ(window.mLastPopup, second);
    // Exactly one: the earlier motion over first was not passed to second as well.
    ASSERT_EQ(second->count(SDL_MOUSEMOTION), 1);
    // Converted like a press or a release, x would be 130 - 120 = 10. The 0, the null target and
    // the id -1 show that a motion's fields are not filled in for a popup, while the key event
    // below does get its target.
    EXPECT_EQ(second->last().x, 0) << "motion reaches the popup as it came";
    EXPECT_EQ(second->last().target, nullptr);
    EXPECT_EQ(second->last().id, -1);
    send(window, keyDown(0, SDLK_UP));
    EXPECT_EQ(second->count(SDL_KEYDOWN), 1);
    EXPECT_EQ(first->count(SDL_KEYDOWN), 1);
    EXPECT_EQ(second->last().target, second) << "keys are delivered to the popup";
}

TEST_F(PopupTest, FocusLossClosesPopupsAndEndsTheHover)
{
    // Puts the hover on list first, so that the focus loss has a hover to end and list gets its
    // one leave call.
    send(window, mouseMotion(0, 250, 100));
    ASSERT_EQ(window.mHover, list);
    openDropDown();
    send(window, windowEvent(0, SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(deleted[0]);
    EXPECT_TRUE(window.mPopups.empty());
    EXPECT_EQ(list->leaves, 1);
    EXPECT_EQ(window.mHover, nullptr);
}

TEST_F(PopupTest, StackClosesFromTheTop)
{
    RecordingObject* first = openDropDown();
    openDropDown(120, 30, 60, 60);
    openDropDown(190, 30, 60, 60);
    // The three popups cover x 10 to 109, 120 to 179 and 190 to 249. So (50, 50) hits only the
    // first, (200, 40) only the third, and (390, 290) none.
    EXPECT_EQ(window.topmostPopupAt(50, 50), first);
    EXPECT_TRUE(window.pointInAnyPopup(200, 40));
    EXPECT_FALSE(window.pointInAnyPopup(390, 290));

    // Keeps the given popup and closes those opened after it; with null, as used further down, it
    // empties the stack.
    window.closePopupsAfter(first);
    // Closing takes a popup off the stack but only queues its deletion, so the flags are set after
    // this pass and not before.
    window.processDestroyQueue();
    EXPECT_FALSE(deleted[0]);
    EXPECT_TRUE(deleted[1]);
    EXPECT_TRUE(deleted[2]);
    ASSERT_EQ(window.mPopups.size(), 1u);
    EXPECT_EQ(window.mActivePopup, first);

    window.closeTopPopup(true);
    EXPECT_EQ(window.mActivePopup, nullptr);
    EXPECT_FALSE(deleted[0]) << "deleted only at the next destroy-queue pass";
    window.processDestroyQueue();
    EXPECT_TRUE(deleted[0]);
    window.closeTopPopup(true); // empty stack: nothing happens
}

TEST_F(PopupTest, ClosePopupTakesThePopupOffTheStack)
{
    openDropDown();
    window.closePopup(true);
    EXPECT_TRUE(window.mPopups.empty());
    EXPECT_EQ(window.mActivePopup, nullptr);
    EXPECT_EQ(window.mLastPopup, nullptr);
    // The next events must neither reach nor read the deleted popup.
    send(window, mouseMotion(0, 50, 50));
    // No processDestroyQueue() call stands before this: sending one event is enough for the queued
    // popup to be deleted.
    EXPECT_TRUE(deleted[0]);
    send(window, mouseDown(0, 50, 50));
    send(window, mouseMotion(0, 60, 60));
    EXPECT_EQ(window.topmostPopupAt(50, 50), nullptr);
}

TEST_F(PopupTest, QueuedPopupStillOnTheStackIsTakenOff)
{
    RecordingObject* p = openDropDown();
    // Goes past the window's own close methods, so the popup is still on the stack when the queue
    // runs. The pass itself has to clear mPopups and mActivePopup, or the motion at the end would
    // read a deleted object.
    p->requestDestroy();
    window.processDestroyQueue();
    EXPECT_TRUE(deleted[0]);
    EXPECT_TRUE(window.mPopups.empty());
    EXPECT_EQ(window.mActivePopup, nullptr);
    send(window, mouseMotion(0, 50, 50));
}

TEST_F(PopupTest, TooltipWaitsWhilePopupsAreOpen)
{
    list->setTooltip("Tracks");
    send(window, mouseMotion(0, 250, 100));
    openDropDown();
    window.update(100);
    // 4900 ms after the first update, far beyond the 500 ms delay, so only the open popup can be
    // holding the tooltip back.
    window.update(5000);
    EXPECT_FALSE(window.mTooltipShown);
}

// Typed text must reach a text field again however the last popup went away.
TEST_F(PopupTest, TextInputIsOnAgainWhicheverWayTheLastPopupClosed)
{
    struct Case
    {
        const char* how;
        // Gets the popup too, since the case that destroys it by request needs the object itself.
        std::function<void(GuiWindow&, RecordingObject*)> close;
    };
    const Case cases[] = {
        {"closeTopPopup", [](GuiWindow& w, RecordingObject*) { w.closeTopPopup(true); }},
        {"closePopupsAfter(null)", [](GuiWindow& w, RecordingObject*) { w.closePopupsAfter(nullptr); }},
        {"closePopup", [](GuiWindow& w, RecordingObject*) { w.closePopup(true); }},
        {"closeAllPopups without reset", [](GuiWindow& w, RecordingObject*) { w.closeAllPopups(false); }},
        {"deleted by request", [](GuiWindow& w, RecordingObject* p) {
             p->requestDestroy();
             w.processDestroyQueue();
         }},
        {"a press outside", [](GuiWindow& w, RecordingObject*) { send(w, mouseDown(0, 390, 290)); }},
    };
    // All cases share one window, so each new popup must also switch text input off again after
    // the previous case switched it on.
    for (const Case& c : cases) {
        RecordingObject* p = openDropDown();
        EXPECT_FALSE(SDL_IsTextInputActive()) << c.how << ": no typing into a popup";
        c.close(window, p);
        // Empties the queue for the cases that only close the popup, so that each case starts
        // without leftovers.
        window.processDestroyQueue();
        EXPECT_TRUE(window.mPopups.empty()) << c.how;
        EXPECT_TRUE(SDL_IsTextInputActive()) << c.how;
    }
}

TEST_F(PopupTest, TextInputStaysOffWhileAPopupIsLeftOnTheStack)
{
    openDropDown();
    openDropDown(10, 120);
    // One popup is left, so typing stays off. The second close empties the stack and turns it on
    // at once, with no destroy-queue pass in between: the stack counts, not the deletion.
    window.closeTopPopup(true);
    EXPECT_FALSE(SDL_IsTextInputActive());
    window.closeTopPopup(true);
    EXPECT_TRUE(SDL_IsTextInputActive());
}

// The press that opens a popup is captured by its opener, but the popup takes
// the release: that release still ends the capture, so hover and tooltips live on.
TEST_F(PopupTest, ReleaseInsideThePopupEndsTheCaptureOfItsOpener)
{
    box->onEvent = [this](GuiEvent& ev) {
        // Only the press opens a popup; without this check any other event reaching box would open
        // another.
        if (ev.raw->type == SDL_MOUSEBUTTONDOWN)
            openDropDown();
    };
    list->setTooltip("a list");
    send(window, mouseDown(0, 20, 15));
    ASSERT_EQ(window.mCapture, box);
    ASSERT_EQ(window.mPopups.size(), 1u);
    send(window, mouseUp(0, 20, 15));
    EXPECT_EQ(window.mCapture, nullptr);
    window.closeAllPopups(true);
    window.processDestroyQueue();
    send(window, mouseMotion(0, 250, 100));
    // The first update after the motion starts the delay at 5000, and the second comes 600 ms
    // later, past the 500 ms needed.
    window.update(5000);
    window.update(5600);
    EXPECT_TRUE(window.mTooltipShown) << "the tooltip is not held back by a stale capture";
}
