// Event routing of GuiWindow: synthesized SDL events into a window without an
// engine; children are recording objects.
#include "GuiWindow.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

using namespace guitest;

namespace {
// Each test sends events to a window with three recording children, then reads what the children
// recorded and the window's own mFocus, mCapture and mHover. A press on a child gives it both
// focus and capture; a release ends the capture but leaves the focus. Motion and release go to the
// capture first, whatever lies under the pointer. Keys and text follow the focus, and window
// events go to all three children. A child that asks to be destroyed is queued and deleted later,
// and the window's pointers to it are then cleared.
class RoutingTest : public ::testing::Test
{
protected:
    RoutingTest() : window(nullptr, -1, 0, 0, 400, 300, SDL_Color{20, 20, 20, 255})
    {
        a = window.addChild(new RecordingObject(1, 10, 10, 100, 50));
        b = window.addChild(new RecordingObject(2, 80, 30, 100, 50)); // overlaps a at 80..110 x 30..60
        // Stands apart from a and b and covers 200..259 x 200..239, so 210,210 hits only c, while
        // 350,20 hits no child.
        c = window.addChild(new RecordingObject(3, 200, 200, 60, 40));
    }

    GuiWindow window;
    RecordingObject* a;
    RecordingObject* b;
    RecordingObject* c;
};
} // namespace

TEST_F(RoutingTest, PressInOverlapGoesToTheLaterChildWithLocalCoordinates)
{
    // The point is inside both a (10..109 x 10..59) and b (80..179 x 30..79). The local position
    // is the window position less b's corner: 90 - 80 = 10 and 40 - 30 = 10.
    send(window, mouseDown(0, 90, 40));
    EXPECT_TRUE(a->events.empty());
    ASSERT_EQ(b->count(SDL_MOUSEBUTTONDOWN), 1);
    EXPECT_EQ(b->last().x, 10);
    EXPECT_EQ(b->last().y, 10);
    EXPECT_EQ(b->last().target, b);
    EXPECT_EQ(b->last().id, 2);
    EXPECT_EQ(b->last().raw.button.x, 90) << "the raw event keeps window coordinates";
    EXPECT_EQ(window.mFocus, b);
    EXPECT_EQ(window.mCapture, b);
    EXPECT_TRUE(b->mFocused);
}

TEST_F(RoutingTest, DragFromAChildEndsOutsideTheWindowAndTheChildGetsMotionAndRelease)
{
    send(window, mouseDown(0, 20, 20));
    send(window, mouseMotion(0, 250, 210)); // over c, but a holds the capture
    send(window, mouseMotion(0, 600, -20)); // outside the window
    send(window, mouseUp(0, 650, -30));
    EXPECT_TRUE(c->events.empty());
    EXPECT_EQ(c->enters, 0) << "no hover changes while captured";
    ASSERT_EQ(a->count(SDL_MOUSEMOTION), 2);
    ASSERT_EQ(a->count(SDL_MOUSEBUTTONUP), 1);
    // Local coordinates are not clamped to the child: 650 - 10 = 640 and -30 - 10 = -40.
    EXPECT_EQ(a->last().x, 640);
    EXPECT_EQ(a->last().y, -40);
    EXPECT_EQ(window.mCapture, nullptr);
    EXPECT_EQ(window.mFocus, a);
}

TEST_F(RoutingTest, PressOnEmptyAreaKeepsFocusAndReleaseGoesToTheFocus)
{
    // A full click leaves c with the focus but without the capture, so the next press is routed by
    // position alone.
    send(window, mouseDown(0, 210, 210));
    send(window, mouseUp(0, 210, 210));
    ASSERT_EQ(window.mFocus, c);
    send(window, mouseDown(0, 350, 20));
    EXPECT_EQ(window.mFocus, c);
    EXPECT_EQ(window.mCapture, nullptr);
    EXPECT_EQ(c->count(SDL_MOUSEBUTTONDOWN), 1) << "the empty press reaches nobody";
    send(window, mouseUp(0, 350, 20));
    // One release is from c's own click, the other from the empty press, which left no capture and
    // so fell back to the focus: 350 - 200 = 150 and 20 - 200 = -180.
    ASSERT_EQ(c->count(SDL_MOUSEBUTTONUP), 2);
    EXPECT_EQ(c->last().x, 150);
    EXPECT_EQ(c->last().y, -180);
}

TEST_F(RoutingTest, ReleaseWithoutCaptureOrFocusReachesNobody)
{
    // The point lies over a, but position alone does not earn a release.
    send(window, mouseUp(0, 20, 20));
    EXPECT_TRUE(a->events.empty());
}

TEST_F(RoutingTest, HoverEntersAndLeavesOnceAndMotionCarriesLocalCoordinates)
{
    send(window, mouseMotion(0, 15, 12));
    EXPECT_EQ(a->enters, 1);
    EXPECT_EQ(a->enterX, 5);
    EXPECT_EQ(a->enterY, 2);
    EXPECT_EQ(window.mHover, a);
    send(window, mouseMotion(0, 20, 15));
    EXPECT_EQ(a->enters, 1) << "moving inside keeps the hover";
    // The motion that enters a is also delivered to it as motion, so two are counted.
    EXPECT_EQ(a->count(SDL_MOUSEMOTION), 2);
    EXPECT_EQ(a->last().x, 10);

    send(window, mouseMotion(0, 150, 40));
    EXPECT_EQ(a->leaves, 1);
    EXPECT_EQ(b->enters, 1);
    EXPECT_EQ(window.mHover, b);

    send(window, mouseMotion(0, 350, 150));
    EXPECT_EQ(b->leaves, 1);
    EXPECT_EQ(window.mHover, nullptr);
    EXPECT_EQ(window.mMouseX, 350);
    EXPECT_EQ(window.mMouseY, 150);
}

TEST_F(RoutingTest, FocusMovesOnPressAndTheOldFocusIsTold)
{
    send(window, mouseDown(0, 20, 20));
    // Ends a's capture, so that the next press starts a fresh click.
    send(window, mouseUp(0, 20, 20));
    send(window, mouseDown(0, 210, 210));
    EXPECT_EQ(a->focusLosses, 1);
    EXPECT_FALSE(a->mFocused);
    EXPECT_TRUE(c->mFocused);
    EXPECT_EQ(window.mFocus, c);

    window.setFocus(c);
    EXPECT_EQ(c->focusLosses, 0) << "focusing the focus object changes nothing";
    window.setFocus(nullptr);
    EXPECT_EQ(c->focusLosses, 1);
    EXPECT_FALSE(c->mFocused);
}

TEST_F(RoutingTest, KeysAndTextGoToTheFocusObjectOnly)
{
    send(window, keyDown(0, SDLK_a));
    EXPECT_TRUE(a->events.empty() && b->events.empty() && c->events.empty());
    window.setFocus(c);
    send(window, keyDown(0, SDLK_a));
    send(window, textInput(0, "a"));
    send(window, keyUp(0, SDLK_a));
    EXPECT_EQ(c->count(SDL_KEYDOWN), 1);
    EXPECT_EQ(c->count(SDL_TEXTINPUT), 1);
    EXPECT_EQ(c->count(SDL_KEYUP), 1);
    EXPECT_EQ(c->last().target, c);
    EXPECT_TRUE(a->events.empty());
}

TEST_F(RoutingTest, WheelGoesToAChildThatWantsItElseToTheFocus)
{
    b->wantsWheel = true;
    window.setFocus(c);
    send(window, mouseWheel(0, 100, 40, -1)); // over b (top in the overlap)
    EXPECT_EQ(b->count(SDL_MOUSEWHEEL), 1);
    send(window, mouseWheel(0, 20, 20, 1)); // over a, which does not want it
    EXPECT_EQ(a->count(SDL_MOUSEWHEEL), 0);
    send(window, mouseWheel(0, 390, 290, 1)); // over nothing
    // These are the two wheel events that found no taker under the pointer: the one over a and the
    // one over nothing.
    EXPECT_EQ(c->count(SDL_MOUSEWHEEL), 2);
}

TEST_F(RoutingTest, WindowEventsReachEveryChildAndFocusLossEndsTheHover)
{
    send(window, mouseMotion(0, 20, 20));
    send(window, windowEvent(0, SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_EQ(a->leaves, 1);
    EXPECT_EQ(window.mHover, nullptr);
    for (RecordingObject* o : {a, b, c}) {
        EXPECT_EQ(o->count(SDL_WINDOWEVENT), 1);
        EXPECT_EQ(o->last().target, nullptr) << "window events are handed on as they came";
    }
}

TEST_F(RoutingTest, CancelMouseCaptureSendsALeftReleaseOutsideEverything)
{
    // A right press captures too, yet the release made up by cancelMouseCapture() below names the
    // left button.
    send(window, mouseDown(0, 20, 20, SDL_BUTTON_RIGHT));
    ASSERT_EQ(window.mCapture, a);
    window.cancelMouseCapture();
    EXPECT_EQ(window.mCapture, nullptr);
    ASSERT_EQ(a->count(SDL_MOUSEBUTTONUP), 1);
    const SDL_MouseButtonEvent& up = a->last().raw.button;
    EXPECT_EQ(up.button, SDL_BUTTON_LEFT);
    EXPECT_EQ(up.state, SDL_RELEASED);
    EXPECT_EQ(up.clicks, 0);
    EXPECT_EQ(up.x, -1);
    EXPECT_EQ(up.y, -1);
    EXPECT_EQ(a->last().target, nullptr);
    window.cancelMouseCapture();
    EXPECT_EQ(a->count(SDL_MOUSEBUTTONUP), 1) << "no capture, nothing sent";
}

TEST_F(RoutingTest, HandlerMayDestroyItselfAndIsDeletedAfterTheEvent)
{
    bool deleted = false;
    // Starts as true, so the check below also fails if the handler never ran, not only if a was
    // deleted too early.
    bool deletedDuringHandler = true;
    // The object reports its deletion through this pointer, so the local has to outlive it.
    a->deletedFlag = &deleted;
    a->onEvent = [&](GuiEvent& ev) {
        ev.mEventObject->requestDestroy();
        ev.mEventObject->requestDestroy(); // queued once only
        deletedDuringHandler = deleted;
    };
    send(window, mouseMotion(0, 20, 20));
    send(window, mouseDown(0, 20, 20));
    EXPECT_FALSE(deletedDuringHandler);
    EXPECT_TRUE(deleted);
    EXPECT_EQ(window.mFocus, nullptr);
    EXPECT_EQ(window.mCapture, nullptr);
    EXPECT_EQ(window.mHover, nullptr);
    EXPECT_EQ(window.mChildren.size(), 2u);
    send(window, mouseUp(0, 20, 20)); // must not reach the deleted object
    send(window, mouseMotion(0, 25, 25));
}

TEST_F(RoutingTest, DestroyingTheTooltipObjectForgetsIt)
{
    a->setTooltip("Zoom");
    send(window, mouseMotion(0, 20, 20));
    // The clock is passed in by hand: 600 ticks with the pointer at rest bring up the tooltip
    // without any waiting.
    window.update(1000);
    window.update(1600);
    ASSERT_TRUE(window.mTooltipShown);
    ASSERT_EQ(window.mTooltipObject, a);
    a->requestDestroy();
    // No event is being handled here, so the queue is emptied by an explicit call.
    window.processDestroyQueue();
    EXPECT_EQ(window.mTooltipObject, nullptr);
    EXPECT_FALSE(window.mTooltipShown);
    SDL_Rect box;
    EXPECT_FALSE(window.tooltipRect(box));
}
