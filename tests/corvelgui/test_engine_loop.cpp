// The main loop under SDL's dummy driver, driven deterministically: events are
// pushed before run(), the recording engine counts passes and shuts down.
#include "GuiDialog.h"
#include "GuiEngine.h"
#include "GuiEventMerge.h"
#include "GuiWindow.h"
#include "gui_test_support.h"
#include "GuiGlobals.h"
#include "GuiTextureRetire.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <map>
#include <memory>
#include <thread>

using namespace guitest;

namespace {
// Ends a run that would otherwise never stop, so a fault fails instead of hanging.
class PassLimit : public GuiInputHook
{
public:
    // advance counts before it compares, so PassLimit(200) calls shutdown on its 200th call. A
    // limit of 0 and a limit of 1 both stop on the first call.
    explicit PassLimit(int limit) : mLimit(limit) {}
    // Turns away exactly one kind of event, a user event with code 99, and lets the others
    // through. A test that uses this hook can push that code when it wants an event to be skipped,
    // and must pick another code for an event it wants to see.
    bool acceptRealEvent(const SDL_Event& ev) override { return !(ev.type == SDL_USEREVENT && ev.user.code == 99); }
    void advance(GuiEngine& engine, Uint32) override
    {
        if (++passes >= mLimit)
            engine.shutdown();
    }
    // Called for each window drawn, so a single pass over two windows adds 2.
    void renderOverlay(GuiWindow&, SDL_Renderer*) override { ++overlays; }
    int passes = 0;
    int overlays = 0;

private:
    int mLimit;
};

// The engine outlives the test body: TearDown releases it after the body has returned and its
// local variables are gone. A PassLimit on the body's stack therefore has to be taken out with
// setInputHook(nullptr) before the body ends, or the engine would keep a pointer to a dead object.
class LoopTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        prepareEngine("dummy");
        engine = std::make_unique<RecordingEngine>();
    }
    void TearDown() override { engine.reset(); }

    // The returned record is also reachable through the engine's mWindows under its id. A test
    // that destroys a window copies the id first, because the pointer is no use for looking it up
    // afterwards.
    AppWindow* makeWindow(const char* title = "loop")
    {
        return engine->createAppWindow(engine.get(), title, 0, 0, 320, 240, SDL_WINDOW_HIDDEN,
                                       SDL_Color{200, 200, 200, 255});
    }

    // The loop discards the first event it polls; a marker takes that place.
    void push(std::initializer_list<SDL_Event> events)
    {
        // Creating windows can leave events in SDL's queue. If they stayed, one of them would take
        // the discarded first place, and the marker would be routed and recorded as a user event
        // with code -1.
        drainSdlEvents();
        SDL_Event marker = userEvent(-1);
        SDL_PushEvent(&marker);
        // The list's elements are const while SDL_PushEvent takes a pointer to a modifiable event,
        // hence the copy. SDL stores its own copy in the queue, so the loop variable may go out of
        // scope at once.
        for (SDL_Event e : events)
            SDL_PushEvent(&e);
    }

    std::unique_ptr<RecordingEngine> engine;
};
} // namespace

TEST_F(LoopTest, EveryPendingEventIsTakenBeforeTheFrame)
{
    makeWindow();
    // Maps the code of a user event to the value of the frame counter when it was handled. The
    // counter is 0 until a window has drawn, so 1 or more marks an event that had to wait for a
    // later pass.
    std::map<int, int> seenAtFrame;
    engine->eventHook = [&](AppWindow*, GuiEvent& ev) {
        if (ev.raw && ev.raw->type == SDL_USEREVENT)
            seenAtFrame[ev.raw->user.code] = engine->frames;
    };
    // More frames than the expected result needs. An event that slips into a later pass still
    // arrives before the end and shows up in the map with its frame number, which says more than a
    // missing entry.
    engine->stopAfterFrames = 4;
    // However slow the machine is now, the slice does not end the pass.
    engine->mEventSliceMs = 60000;
    drainSdlEvents();
    SDL_Event marker = userEvent(-1);
    SDL_PushEvent(&marker);
    for (int code = 1; code <= 200; ++code) {
        SDL_Event e = userEvent(code);
        SDL_PushEvent(&e);
    }
    engine->run();
    EXPECT_EQ(seenAtFrame.count(-1), 0u) << "the first polled event is discarded";
    ASSERT_EQ(seenAtFrame.size(), 200u);
    for (const auto& seen : seenAtFrame)
        EXPECT_EQ(seen.second, 0) << "event " << seen.first << " waited for a frame";
}

TEST_F(LoopTest, AFloodOfWheelEventsArrivesAsOneSummedEvent)
{
    AppWindow* aw = makeWindow();
    engine->stopAfterFrames = 3;
    int wheelAtFrame = -1;
    engine->eventHook = [&](AppWindow*, GuiEvent& ev) {
        if (ev.raw && ev.raw->type == SDL_MOUSEWHEEL)
            wheelAtFrame = engine->frames;
    };
    drainSdlEvents();
    SDL_Event marker = userEvent(-1);
    SDL_PushEvent(&marker);
    // i % 3 == 0 holds for 0, 3, 6 up to 9999, which is 3334 values. Those scroll by -1 and the
    // other 6666 by +1, so the sum is 6666 - 3334 = 3332, the same as 10000 - 2 * 3334. Mixed
    // signs tell a real sum from a mere count of events.
    for (int i = 0; i < 10000; ++i) {
        SDL_Event w = mouseWheel(aw->id, 10 + i % 7, 20, i % 3 == 0 ? -1 : 1);
        SDL_PushEvent(&w);
    }
    engine->run();
    ASSERT_EQ(engine->countRaw(SDL_MOUSEWHEEL), 1);
    // Index 0 is the wheel event because the marker is discarded and nothing else was queued
    // before it. The last pushed event has i = 9999, and 9999 % 7 is 3, so the pointer is expected
    // at 13.
    const SDL_MouseWheelEvent& merged = engine->events[0].raw.wheel;
    EXPECT_EQ(merged.y, 10000 - 2 * 3334);
    EXPECT_FLOAT_EQ(merged.preciseY, 10000.0f - 2 * 3334);
    EXPECT_EQ(merged.mouseX, 10 + 9999 % 7) << "where the pointer was at the end";
    EXPECT_EQ(wheelAtFrame, 0) << "answered before the first frame";
}

// A table of neighbours: which follow-up continues a run and what the merged event is.
TEST(EventMerge, RunsOfWheelMotionAndResizeEventsOfOneWindow)
{
    // GuiMergeEvent is called directly here, with no engine and no real window, so the window ids
    // 1 and 2 are just numbers to compare. It tries to fold the second event into the first and
    // returns whether it did.
    const SDL_Event wheelUp = mouseWheel(1, 5, 6, 2);
    SDL_Event wheelOther = mouseWheel(2, 5, 6, 1);
    SDL_Event wheelFlipped = mouseWheel(1, 5, 6, 1);
    wheelFlipped.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
    const SDL_Event resizedSmall = windowEvent(1, SDL_WINDOWEVENT_RESIZED, 300, 200);
    const SDL_Event sizeBig = windowEvent(1, SDL_WINDOWEVENT_SIZE_CHANGED, 900, 700);
    const SDL_Event sizeOther = windowEvent(2, SDL_WINDOWEVENT_SIZE_CHANGED, 900, 700);
    const SDL_Event exposed = windowEvent(1, SDL_WINDOWEVENT_EXPOSED);
    const SDL_Event key = keyDown(1, SDLK_a);
    struct Case
    {
        const char* what;
        SDL_Event first;
        SDL_Event next;
        bool merges;
    };
    // The rows that must not merge differ from a merging pair in one respect: the window, the
    // direction flag or the kind of event. The key row passes the same event twice, which shows
    // that being equal is not enough; two key presses have to stay two.
    const Case cases[] = {
        {"wheel after wheel", wheelUp, mouseWheel(1, 8, 9, 3), true},
        {"wheel of another window", wheelUp, wheelOther, false},
        {"wheel of the other direction flag", wheelUp, wheelFlipped, false},
        {"key after wheel", wheelUp, key, false},
        {"size after resize", resizedSmall, sizeBig, true},
        {"size of another window", sizeBig, sizeOther, false},
        {"expose after size", sizeBig, exposed, false},
        {"key after key", key, key, false},
        {"motion after motion", mouseMotion(1, 3, 4), mouseMotion(1, 7, 9), true},
        {"motion of another window", mouseMotion(1, 3, 4), mouseMotion(2, 7, 9), false},
        {"press after motion", mouseMotion(1, 3, 4), mouseDown(1, 3, 4), false},
    };
    for (const Case& c : cases) {
        // The function writes to its first argument, so it gets a copy and c.first remains as the
        // reference. On a refusal the memcmp covers the whole SDL_Event, so a change to a field
        // that no expectation names would be noticed too.
        SDL_Event into = c.first;
        EXPECT_EQ(GuiMergeEvent(into, c.next), c.merges) << c.what;
        if (!c.merges) {
            EXPECT_EQ(std::memcmp(&into, &c.first, sizeof into), 0) << c.what << ": left unchanged";
        }
    }
    // Amounts are added and positions replaced: scrolling by 2 and then by 3 gives 5, while mouseX
    // goes from 5 to 8, the place of the later event.
    SDL_Event wheel = wheelUp;
    ASSERT_TRUE(GuiMergeEvent(wheel, mouseWheel(1, 8, 9, 3)));
    EXPECT_EQ(wheel.wheel.y, 5);
    EXPECT_EQ(wheel.wheel.mouseX, 8);
    // The merged event also takes over the kind of the later one. RESIZED with 300 by 200 followed
    // by SIZE_CHANGED with 900 by 700 leaves a SIZE_CHANGED event that is 900 wide.
    SDL_Event size = resizedSmall;
    ASSERT_TRUE(GuiMergeEvent(size, sizeBig));
    EXPECT_EQ(size.window.event, SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_EQ(size.window.data1, 900) << "the last size wins";
    // The relative moves are set by hand so that their sum can be told from either part: 2 + 4 =
    // 6. Keeping only the last move would lose distance for a handler that works with xrel.
    SDL_Event motion = mouseMotion(1, 3, 4);
    motion.motion.xrel = 2;
    SDL_Event nextMotion = mouseMotion(1, 7, 9);
    nextMotion.motion.xrel = 4;
    ASSERT_TRUE(GuiMergeEvent(motion, nextMotion));
    EXPECT_EQ(motion.motion.x, 7) << "the last position wins";
    EXPECT_EQ(motion.motion.xrel, 6) << "the moves add up";
}

TEST_F(LoopTest, ConsecutiveResizesOfAWindowLeaveTheLastOne)
{
    AppWindow* aw = makeWindow();
    engine->stopAfterFrames = 2;
    drainSdlEvents();
    SDL_Event marker = userEvent(-1);
    SDL_PushEvent(&marker);
    // Each round queues two kinds of size event, 400 in all, so the run has to merge across
    // alternating kinds. The last round has i = 199, which gives 300 + 199 = 499 and 200 + 199 =
    // 399.
    for (int i = 0; i < 200; ++i) {
        SDL_Event r = windowEvent(aw->id, SDL_WINDOWEVENT_RESIZED, 300 + i, 200 + i);
        SDL_Event c = windowEvent(aw->id, SDL_WINDOWEVENT_SIZE_CHANGED, 300 + i, 200 + i);
        SDL_PushEvent(&r);
        SDL_PushEvent(&c);
    }
    engine->run();
    std::vector<SDL_WindowEvent> sizes;
    // Shutdown sends the window a CLOSE notification that has the same SDL type as a size event.
    // It is left out here, since it would otherwise be counted as a second size.
    for (const SeenEvent& seen : engine->events)
        if (seen.hasRaw && seen.raw.type == SDL_WINDOWEVENT && seen.raw.window.event != SDL_WINDOWEVENT_CLOSE)
            sizes.push_back(seen.raw.window);
    ASSERT_EQ(sizes.size(), 1u);
    EXPECT_EQ(sizes[0].event, SDL_WINDOWEVENT_SIZE_CHANGED);
    EXPECT_EQ(sizes[0].data1, 499);
    EXPECT_EQ(sizes[0].data2, 399);
}

TEST_F(LoopTest, FiftyPendingMotionsArriveAsOneWithTheLastPosition)
{
    AppWindow* aw = makeWindow();
    engine->stopAfterFrames = 3;
    drainSdlEvents();
    SDL_Event marker = userEvent(-1);
    SDL_PushEvent(&marker);
    // The positions run from (0, 0) to (49, 98). The user event pushed behind them is of another
    // kind, so it ends the run and has to arrive by itself.
    for (int i = 0; i < 50; ++i) {
        SDL_Event m = mouseMotion(aw->id, i, 2 * i);
        SDL_PushEvent(&m);
    }
    SDL_Event after = userEvent(5);
    SDL_PushEvent(&after);
    engine->run();
    ASSERT_EQ(engine->countRaw(SDL_MOUSEMOTION), 1);
    ASSERT_EQ(engine->countRaw(SDL_USEREVENT), 1) << "other events stay queued";
    EXPECT_EQ(engine->events[0].raw.type, SDL_MOUSEMOTION);
    EXPECT_EQ(engine->events[0].raw.motion.x, 49);
    EXPECT_EQ(engine->events[0].raw.motion.y, 98);
    EXPECT_EQ(engine->events[0].ev.window_id, aw->id);
    EXPECT_EQ(aw->main_window->mMouseX, 49) << "forwarded to the window";
}

TEST_F(LoopTest, MotionsMergeOnlyWithTheirNeighboursSoAPressKeepsItsPlace)
{
    AppWindow* aw = makeWindow();
    engine->stopAfterFrames = 3;
    // Six events are expected to become four: the motions to 1 and 2 leave 2, and those to 50 and
    // 51 leave 51. If the second pair were merged across the press, the pointer would already be
    // at 51 when the button goes down, and a drag would start in the wrong place.
    push({mouseMotion(aw->id, 1, 1), mouseMotion(aw->id, 2, 2), mouseDown(aw->id, 2, 2), mouseMotion(aw->id, 50, 60),
          mouseMotion(aw->id, 51, 61), mouseUp(aw->id, 51, 61)});
    engine->run();
    std::vector<std::pair<Uint32, int>> order;
    // motion and button are different members of the SDL_Event union, so x is read through the one
    // that matches the type. Window events are skipped because the notification sent at shutdown
    // would add an entry.
    for (const SeenEvent& seen : engine->events)
        if (seen.hasRaw && seen.raw.type != SDL_WINDOWEVENT)
            order.emplace_back(seen.raw.type, seen.raw.type == SDL_MOUSEMOTION ? seen.raw.motion.x : seen.raw.button.x);
    const std::vector<std::pair<Uint32, int>> expected{
        {SDL_MOUSEMOTION, 2}, {SDL_MOUSEBUTTONDOWN, 2}, {SDL_MOUSEMOTION, 51}, {SDL_MOUSEBUTTONUP, 51}};
    EXPECT_EQ(order, expected);
}

TEST_F(LoopTest, RetiredTextureStaysValidForTwoMoreFrames)
{
    AppWindow* aw = makeWindow();
    SDL_Texture* tex = nullptr;
    std::vector<bool> retiredAt;
    // The counter already includes the frame being drawn, so the first call sees 1 and fills index
    // 0. The texture is made and retired in the second call, which makes N = 2; indices 1, 2 and 3
    // stand for N, N+1 and N+2, and index 4 is the first call after its destruction.
    engine->frameHook = [&](AppWindow* w) {
        if (engine->frames == 2) {
            tex = SDL_CreateTexture(w->renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
            retireTexture(w->renderer, tex);
        }
        // Runs after the retire call of the same frame, which is why index 1 is already true. The
        // check of tex comes first so that the frame before the texture exists records false
        // without asking about a null pointer.
        retiredAt.push_back(tex && GuiTextureIsRetired(w->renderer, tex));
    };
    engine->stopAfterFrames = 6;
    // An empty list still queues the marker, so the loop has an event to discard.
    push({});
    engine->run();
    ASSERT_NE(tex, nullptr);
    ASSERT_GE(retiredAt.size(), 6u);
    EXPECT_FALSE(retiredAt[0]);
    EXPECT_TRUE(retiredAt[1]) << "frame N";
    EXPECT_TRUE(retiredAt[2]) << "frame N+1";
    EXPECT_TRUE(retiredAt[3]) << "frame N+2";
    EXPECT_FALSE(retiredAt[4]) << "destroyed at the end of frame N+2's pass";
    (void)aw;
}

TEST_F(LoopTest, ShutdownSendsOneWindowCloseNotificationPerWindowAndStillDraws)
{
    AppWindow* first = makeWindow("first");
    AppWindow* second = makeWindow("second");
    // Two windows mean two frames a pass, so frame 5 asks for the end in the middle of pass three.
    // Frame 6 completes that pass and the closing pass adds frames 7 and 8, hence the 8 expected
    // below.
    engine->stopAfterFrames = 5; // the third pass's first window
    push({keyDown(first->id, SDLK_a)});
    engine->run();
    EXPECT_EQ(engine->countRaw(SDL_KEYDOWN), 1) << "the last key is not acted on again";
    EXPECT_EQ(engine->frames, 8) << "the closing pass still draws both windows";
    std::vector<AppWindow*> notified;
    for (const SeenEvent& s : engine->events) {
        // This CLOSE comes from the engine and not from the queue. Its GuiEvent carries the raw
        // event but names no window id and no object, so a handler has to recognise it by the raw
        // data, and the window it reaches is the one it was called with.
        if (s.hasRaw && s.raw.type == SDL_WINDOWEVENT && s.raw.window.event == SDL_WINDOWEVENT_CLOSE) {
            notified.push_back(s.window);
            EXPECT_EQ(s.ev.type, GE_RawSDL);
            EXPECT_EQ(s.ev.window_id, 0u);
            EXPECT_EQ(s.ev.mEventObject, nullptr);
            EXPECT_EQ(s.ev.mId, -1);
        }
    }
    ASSERT_EQ(notified.size(), 2u);
    EXPECT_EQ(notified[0], first);
    EXPECT_EQ(notified[1], second);
}

TEST_F(LoopTest, ClosingAnyWindowEndsTheProgramAfterThePass)
{
    makeWindow("main");
    AppWindow* dialog = makeWindow("dialog");
    PassLimit limit(200);
    engine->setInputHook(&limit);
    // The user event waits behind the close in the queue. The expected count of 0 shows that the
    // loop stops taking events once the close has been handled, while the pass itself is still
    // completed and both windows draw.
    push({windowEvent(dialog->id, SDL_WINDOWEVENT_CLOSE), userEvent(8)});
    engine->run();
    EXPECT_LT(limit.passes, 200);
    EXPECT_EQ(limit.passes, 1);
    ASSERT_FALSE(engine->events.empty());
    // The window's handler still receives the event, but with its subtype replaced by NONE, so it
    // cannot mistake it for a close that it has to answer.
    EXPECT_EQ(engine->events[0].raw.window.event, SDL_WINDOWEVENT_NONE) << "the close is consumed";
    EXPECT_EQ(engine->countRaw(SDL_USEREVENT), 0);
    EXPECT_EQ(limit.overlays, 2) << "each window drew once with the hook's overlay";
    engine->setInputHook(nullptr);
}

TEST_F(LoopTest, ClosingAModalDialogCancelsItAndTheProgramGoesOn)
{
    AppWindow* main = makeWindow("main");
    // This is what differs from the test above: a main window is registered and the dialog is
    // opened as a modal one. Its close is then expected to cancel the dialog instead of ending the
    // program.
    MainAppWindow = main;
    AppWindow* dialog = engine->createAppDialog(engine.get(), "dialog", 0, 0, 200, 100, SDL_WINDOW_HIDDEN,
                                                SDL_Color{200, 200, 200, 255});
    ASSERT_NE(dialog, nullptr);
    engine->openModal(dialog->main_window);
    engine->stopAfterFrames = 8;
    bool closeSeen = false;
    // Starts as true so that only a reading taken in the hook can satisfy the expectation.
    // closeSeen keeps the first reading, because a later window event, such as the notification at
    // shutdown, could otherwise overwrite it.
    bool quitOnTheClose = true;
    engine->eventHook = [&](AppWindow* w, GuiEvent& ev) {
        if (w == dialog && ev.raw && ev.raw->type == SDL_WINDOWEVENT && !closeSeen) {
            closeSeen = true;
            quitOnTheClose = engine->mQuitRequested;
        }
    };
    push({windowEvent(dialog->id, SDL_WINDOWEVENT_CLOSE)});
    engine->run();
    MainAppWindow = nullptr;
    ASSERT_TRUE(closeSeen);
    EXPECT_FALSE(quitOnTheClose) << "only the main window's close ends the program";
    EXPECT_EQ(engine->mModalWindow, nullptr);
    // The modal result travels in the source_id of the modal_closed command. Exactly one is
    // expected, so the shutdown that follows must not report the cancelled dialog again.
    const std::vector<GuiCommandPayload> closed = engine->commandsOf(modal_closed);
    ASSERT_EQ(closed.size(), 1u);
    EXPECT_EQ(closed[0].source_id, static_cast<int>(ModalResult::Cancel));
}

// When nothing asks for a frame and no timer is due, the loop sleeps until
// the next event instead of making a pass every frame time.
TEST_F(LoopTest, AnIdleOnDemandLoopWaitsForTheNextEvent)
{
    makeWindow();
    engine->mRenderOnDemand = true;
    engine->drawWindows = false;
    int userEvents = 0;
    engine->eventHook = [&](AppWindow*, GuiEvent& ev) {
        // The marker is discarded before it reaches the hook, so the counter sees just the two
        // events of the sender thread, and the second one ends the run.
        if (ev.raw && ev.raw->type == SDL_USEREVENT && ++userEvents == 2)
            engine->shutdown();
    };
    push({});
    // run() blocks this thread, so the events have to come from another one; SDL_PushEvent may be
    // called from any thread. Two pauses of 400 ms keep the loop idle for about 0.8 s.
    std::thread sender([] {
        for (int code = 1; code <= 2; ++code) {
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            SDL_Event e = userEvent(code);
            SDL_PushEvent(&e);
        }
    });
    engine->run();
    sender.join();
    EXPECT_EQ(userEvents, 2);
    // At 60 passes a second the 0.8 s would have taken about 48.
    EXPECT_LE(engine->frames, 8) << "passes while idle";
}

TEST_F(LoopTest, AnIdleLoopWakesForTheTimerThatIsDue)
{
    makeWindow();
    engine->mRenderOnDemand = true;
    engine->drawWindows = false;
    Uint32 due = 0;
    Uint32 wokeAt = 0;
    // The first frame sets a time 300 ms ahead, and a frame that comes before it asks for the same
    // time again. Waking early for some other reason therefore does not lose the timer.
    engine->frameHook = [&](AppWindow*) {
        const Uint32 now = SDL_GetTicks();
        if (due == 0)
            due = now + 300;
        // The signed difference stays right when the millisecond counter wraps. With a first frame
        // at 0xFFFFFFF0, due wraps to 284; five milliseconds later now - due is -295 as a signed
        // number, so it is not due yet, although now is the larger unsigned value.
        if (static_cast<Sint32>(now - due) >= 0) {
            wokeAt = now;
            engine->shutdown();
            return;
        }
        GuiEngine::wakeAt(due);
    };
    push({});
    engine->run();
    EXPECT_NE(wokeAt, 0u) << "the loop came back for its timer";
    EXPECT_LE(engine->frames, 8) << "and slept in between";
}

// Another thread ends the idle loop's wait; the pass it makes routes no
// event and asks for no frame of its own.
TEST_F(LoopTest, AWakeFromAnotherThreadMakesOnePassWithoutAnEvent)
{
    makeWindow();
    engine->mRenderOnDemand = true;
    engine->drawWindows = false;
    int passesAfterWake = 0;
    std::atomic<bool> woken{false};
    bool frameAsked = true;
    engine->frameHook = [&](AppWindow*) {
        // Passes before the wake leave the counter alone, because !woken ends the test early. The
        // first pass after it reads frameNeeded and asks for shutdown; later ones, such as the
        // closing pass, only count, so they cannot overwrite the reading.
        if (!woken || passesAfterWake++ > 0)
            return;
        frameAsked = engine->frameNeeded();
        engine->shutdown();
    };
    push({});
    std::thread waker([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        // The flag has to be set before the wake. The other way round, the woken pass could still
        // read false and return, and the loop would go back to sleep with nothing left to end it.
        woken = true;
        GuiEngine::wakeFromAnyThread();
    });
    engine->run();
    waker.join();
    EXPECT_GE(passesAfterWake, 1);
    EXPECT_FALSE(frameAsked) << "the wake alone asks for no frame";
    for (const SeenEvent& seen : engine->events)
        EXPECT_FALSE(seen.hasRaw && GuiEngine::isWakeEvent(seen.raw)) << "the wake is not routed";
    // At 60 passes a second the 0.3 s would have taken about 18.
    EXPECT_LE(engine->frames, 8) << "passes while idle";
}

TEST_F(LoopTest, QuitWithoutAnyWindowEndsTheLoop)
{
    PassLimit limit(200);
    engine->setInputHook(&limit);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // Without a window no frame is drawn, so stopAfterFrames could not end this run and the pass
    // limit takes its place. A count of 1 shows that the quit event ended the loop and not the
    // limit of 200.
    push({quit});
    engine->run();
    EXPECT_TRUE(engine->mQuitRequested);
    EXPECT_EQ(limit.passes, 1);
    engine->setInputHook(nullptr);
}

TEST_F(LoopTest, QuitWithAWindowOnlyReachesOnEvent)
{
    AppWindow* aw = makeWindow();
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    // The run is expected to last until the fourth frame plus one closing pass, which makes 5. A
    // lower count would mean that the quit event had ended the loop by itself.
    engine->stopAfterFrames = 4;
    push({quit});
    engine->run();
    EXPECT_EQ(engine->frames, 5);
    ASSERT_EQ(engine->countRaw(SDL_QUIT), 1);
    EXPECT_EQ(engine->events[0].window, aw);
    EXPECT_EQ(engine->events[0].ev.window_id, 0u) << "a window-less event";
}

TEST_F(LoopTest, WindowDestroyedFromOnFrameLivesUntilTheNextRoutedEvent)
{
    AppWindow* main = makeWindow("main");
    AppWindow* extra = makeWindow("extra");
    const Uint32 extraId = extra->id;
    int mainFrames = 0;
    int extraFrames = 0;
    engine->frameHook = [&](AppWindow* aw) {
        if (aw != main) {
            ++extraFrames;
            return;
        }
        ++mainFrames;
        // The request is made in pass 2 with nothing in the queue, so the window goes on drawing.
        // The event pushed in pass 5 is routed in pass 6 and the window goes with it, which leaves
        // the extra window the frames of passes 1 to 5.
        if (mainFrames == 2)
            engine->requestDestroy(extraId);
        if (mainFrames == 5) {
            SDL_Event e = userEvent(3);
            SDL_PushEvent(&e);
        }
        if (mainFrames == 8)
            engine->shutdown();
    };
    push({});
    engine->run();
    EXPECT_EQ(extraFrames, 5);
    EXPECT_EQ(engine->mWindows.count(extraId), 0u);
}

TEST_F(LoopTest, WindowIsDestroyedOnlyAfterTheEventThatAskedForIt)
{
    AppWindow* aw = makeWindow();
    const Uint32 id = aw->id;
    bool aliveInHandler = false;
    engine->eventHook = [&](AppWindow* w, GuiEvent&) {
        engine->requestDestroy(w->id);
        // The handler runs on the window it has just asked to destroy, so both the record and its
        // main_window must outlast the call. routeEvent leaves the request pending as well; the
        // window goes when processDestroyRequests is called.
        aliveInHandler = engine->mWindows.count(id) == 1 && w->main_window != nullptr;
    };
    SDL_Event e = userEvent(1);
    engine->routeEvent(e);
    EXPECT_TRUE(aliveInHandler);
    EXPECT_EQ(engine->mWindows.count(id), 1u);
    engine->processDestroyRequests();
    EXPECT_EQ(engine->mWindows.count(id), 0u);
}

TEST_F(LoopTest, RoutingPicksTheTargetWindow)
{
    AppWindow* first = makeWindow("first");
    AppWindow* second = makeWindow("second");
    // A user event names no window. It goes to the first window as long as none is active and
    // follows mActiveWindowId afterwards, which a press or a gained focus changes; the GuiEvent
    // keeps window_id 0 in both cases.
    SDL_Event user = userEvent(1);
    engine->routeEvent(user);
    EXPECT_EQ(engine->events.back().window, first);
    EXPECT_EQ(engine->events.back().ev.window_id, 0u);

    SDL_Event press = mouseDown(second->id, 5, 5);
    engine->routeEvent(press);
    EXPECT_EQ(engine->mActiveWindowId, second->id);
    EXPECT_EQ(engine->events.back().window, second);
    EXPECT_EQ(engine->events.back().ev.window_id, second->id);
    engine->routeEvent(user);
    EXPECT_EQ(engine->events.back().window, second);

    SDL_Event focus = windowEvent(first->id, SDL_WINDOWEVENT_FOCUS_GAINED);
    engine->routeEvent(focus);
    EXPECT_EQ(engine->mActiveWindowId, first->id);

    SDL_Event keyNoWindow = keyDown(0, SDLK_a);
    engine->routeEvent(keyNoWindow);
    EXPECT_EQ(engine->events.back().window, first) << "id 0: the active window";
    EXPECT_EQ(engine->events.back().ev.window_id, 0u);

    const size_t before = engine->events.size();
    // SDL numbers windows from 1, so the sum of both ids plus 50 is larger than either and belongs
    // to no window.
    SDL_Event stray = mouseDown(first->id + second->id + 50, 1, 1);
    engine->routeEvent(stray);
    EXPECT_EQ(engine->events.size(), before) << "an unknown window gets nothing";
}

TEST_F(LoopTest, SizeChangeResizesTheRecordAndTheWindow)
{
    AppWindow* aw = makeWindow();
    // The window starts at 320 by 240, so both numbers have to change, in the engine's record as
    // well as in the window object that draws.
    SDL_Event size = windowEvent(aw->id, SDL_WINDOWEVENT_SIZE_CHANGED, 400, 300);
    engine->routeEvent(size);
    EXPECT_EQ(aw->w, 400);
    EXPECT_EQ(aw->h, 300);
    EXPECT_EQ(aw->main_window->mW, 400);
    EXPECT_EQ(aw->main_window->mH, 300);
    EXPECT_EQ(aw->main_window->mCacheSuspend, 15);
}

TEST_F(LoopTest, FullscreenKeyRules)
{
    AppWindow* main = makeWindow("main");
    AppWindow* dialog = makeWindow("dialog");
    MainAppWindow = main;
    struct Case
    {
        const char* what;
        Uint32 window;
        SDL_Keycode sym;
        Uint16 mod;
        bool repeat;
        bool consumed;
    } cases[] = {
        {"F11 on the main window", main->id, SDLK_F11, KMOD_NONE, false, true},
        {"with Num Lock and Caps Lock", main->id, SDLK_F11, KMOD_NUM | KMOD_CAPS, false, true},
        {"auto-repeat is swallowed", main->id, SDLK_F11, KMOD_NONE, true, true},
        {"with Shift", main->id, SDLK_F11, KMOD_LSHIFT, false, false},
        {"with Ctrl", main->id, SDLK_F11, KMOD_RCTRL, false, false},
        {"with Alt", main->id, SDLK_F11, KMOD_LALT, false, false},
        {"with GUI", main->id, SDLK_F11, KMOD_LGUI, false, false},
        {"on a dialog", dialog->id, SDLK_F11, KMOD_NONE, false, false},
        {"another key", main->id, SDLK_F10, KMOD_NONE, false, false},
    };
    for (const Case& c : cases) {
        const size_t before = engine->events.size();
        // Each row is tried directly and then through routeEvent. A consumed key must not reach
        // the window's handler, so the list of recorded events stays the same length exactly when
        // the row says consumed.
        SDL_Event e = keyDown(c.window, c.sym, c.mod, c.repeat);
        EXPECT_EQ(engine->handleFullscreenKey(e), c.consumed) << c.what;
        engine->routeEvent(e);
        EXPECT_EQ(engine->events.size() == before, c.consumed) << c.what;
    }
    SDL_Event f11 = keyDown(main->id, SDLK_F11);
    engine->openModal(dialog->main_window);
    EXPECT_FALSE(engine->handleFullscreenKey(f11)) << "a modal dialog is open";
    // Clears the modal state by hand, so that the next refusal can only come from the input hook.
    // Each condition is undone before the following one is tried.
    engine->mModalWindow = nullptr;
    PassLimit hook(1);
    engine->setInputHook(&hook);
    EXPECT_FALSE(engine->handleFullscreenKey(f11)) << "scripted input runs";
    engine->setInputHook(nullptr);
    engine->mFullscreenKey = 0;
    EXPECT_FALSE(engine->handleFullscreenKey(f11)) << "switched off";
    SDL_Event up = keyUp(main->id, SDLK_F11);
    // The key is switched on again first, so the refusal below is due to the release and not to
    // the setting.
    engine->mFullscreenKey = SDLK_F11;
    EXPECT_FALSE(engine->handleFullscreenKey(up));
}

TEST_F(LoopTest, InjectedEventsComeFirstAndRejectedRealEventsAreSkipped)
{
    makeWindow();
    PassLimit hook(1000);
    engine->setInputHook(&hook);
    drainSdlEvents();
    SDL_Event rejected = userEvent(99);
    SDL_Event real = userEvent(2);
    SDL_PushEvent(&rejected);
    SDL_PushEvent(&real);
    // Injected after both real events were pushed, yet expected first. The second poll has to step
    // over code 99 and return code 2 in the same call; a false at that point would look like an
    // empty queue.
    engine->injectEvent(userEvent(1));
    SDL_Event ev;
    ASSERT_TRUE(engine->pollEvent(ev));
    EXPECT_EQ(ev.user.code, 1);
    ASSERT_TRUE(engine->pollEvent(ev));
    EXPECT_EQ(ev.user.code, 2);
    EXPECT_FALSE(engine->pollEvent(ev));
    EXPECT_TRUE(engine->frameNeeded());
    engine->mRenderOnDemand = true;
    // Two finished frames use up what earlier requests could still ask for on demand, so a frame
    // that is still needed is owed to the hook.
    GuiEngine::finishFrame();
    GuiEngine::finishFrame();
    EXPECT_TRUE(engine->frameNeeded()) << "frames keep coming while scripted input runs";
    engine->setInputHook(nullptr);
}

TEST_F(LoopTest, DroppedFileNamesAreReleasedAfterTheEvent)
{
    AppWindow* aw = makeWindow();
    std::string seen;
    engine->eventHook = [&](AppWindow*, GuiEvent& ev) {
        // The name is copied while the event is being handled, because the loop releases the
        // original afterwards and the comparison comes after the run.
        if (ev.raw->type == SDL_DROPFILE)
            seen = ev.raw->drop.file;
    };
    drainSdlEvents();
    SDL_Event marker = userEvent(-1);
    SDL_PushEvent(&marker);
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.windowID = aw->id;
    // SDL hands out dropped names as memory to be released with SDL_free, so the test has to
    // allocate this one with SDL's own function; a string literal could not be freed.
    drop.drop.file = SDL_strdup("/tmp/track.gpx");
    SDL_PushEvent(&drop);
    engine->stopAfterFrames = 2;
    engine->run();
    EXPECT_EQ(seen, "/tmp/track.gpx"); // the leak checker of the sanitizer build sees the rest
}
