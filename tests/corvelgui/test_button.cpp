// Buttons, button groups and check boxes driven through a real toolkit window
// (SDL's dummy video driver): commands, auto-repeat by tick counts, toggles,
// value texts and callbacks.
#include "GuiButton.h"
#include "GuiButtonGroup.h"
#include "GuiCheckBox.h"
#include "gui_test_support.h"
#include "GuiFonts.h"

#include <gtest/gtest.h>

#include <vector>

using guitest::mouseDown;
using guitest::mouseUp;
using guitest::send;

namespace {

// Sends SDL mouse events to a hidden window and reads the results from the button's state, its
// callbacks and the commands recorded by the engine. Time is simulated: tests pass update a tick
// counted from the button's mPressTime, so holding a button for a second takes no real waiting.
// Groups are tested through the same presses and through values set as text, since both reach them
// by way of the button's callbacks. The last test drives a button directly, with no window at all.
const SDL_Color kGrey{200, 200, 200, 255};

class ButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        guitest::prepareEngine("dummy");
        engine = std::make_unique<guitest::RecordingEngine>();
        aw = engine->createAppWindow(engine.get(), "buttons", 0, 0, 320, 200, SDL_WINDOW_HIDDEN, kGrey);
        // Stops the setup here on failure, before aw is dereferenced on the next line.
        ASSERT_NE(aw, nullptr);
        window = aw->main_window;
    }

    // Adds a push button to the window unless flags say otherwise. The default rectangle contains
    // (60, 40), the point most tests press; tests with several buttons pass their own rectangles
    // so that each can be hit separately.
    GuiButton* addButton(int id, int flags, SDL_Rect r = {40, 30, 100, 24})
    {
        return window->addChild(new GuiButton(window, id, r.x, r.y, r.w, r.h, kGrey, "OK", GuiDefaultFont, flags));
    }

    // Counts over everything the engine has recorded since the fixture was set up, and skips
    // commands of other kinds. A test that runs several cases in one fixture has to subtract the
    // count taken before each case.
    int buttonCommands() const
    {
        int n = 0;
        for (const GuiCommandPayload& c : engine->commands())
            n += c.cmd_id == button ? 1 : 0;
        return n;
    }

    std::unique_ptr<guitest::RecordingEngine> engine;
    AppWindow* aw = nullptr;
    GuiWindow* window = nullptr;
};

struct ReleaseCase
{
    const char* what;
    int x, y;
    int commands;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's description instead of
// its raw bytes when a test fails.
void PrintTo(const ReleaseCase& c, std::ostream* os)
{
    *os << c.what;
}

class ButtonRelease : public ButtonTest, public ::testing::WithParamInterface<ReleaseCase>
{
};

// Each case presses at the same inner point and varies only the release. The near edges are
// exclusive and the far ones inclusive: a release counts for x 41 to 139 and y 31 to 53, so (40,
// 40) sends nothing although the button covers that pixel.
TEST_P(ButtonRelease, SendsOneCommandOnlyForAReleaseInside)
{
    const ReleaseCase& c = GetParam();
    GuiButton* b = addButton(7, 0);
    send(*window, mouseDown(aw->id, 60, 40));
    EXPECT_TRUE(b->mPressed);
    EXPECT_EQ(buttonCommands(), 0) << "the press alone sends nothing";
    send(*window, mouseUp(aw->id, c.x, c.y));
    EXPECT_FALSE(b->mPressed) << c.what;
    EXPECT_EQ(buttonCommands(), c.commands) << c.what;
}

// The button covers x 40..139 and y 30..53.
INSTANTIATE_TEST_SUITE_P(Table, ButtonRelease, ::testing::Values(
    ReleaseCase{"inside", 60, 40, 1},
    ReleaseCase{"just inside the far corner", 139, 53, 1},
    ReleaseCase{"just inside the near corner", 41, 31, 1},
    ReleaseCase{"on the left edge pixel", 40, 40, 0},
    ReleaseCase{"on the top edge pixel", 60, 30, 0},
    ReleaseCase{"right of the button", 140, 40, 0},
    ReleaseCase{"below the button", 60, 54, 0},
    ReleaseCase{"far outside the window", 900, 700, 0}));

TEST_F(ButtonTest, ReleaseAfterAPressElsewhereIsNoClick)
{
    GuiButton* b = addButton(7, 0);
    send(*window, mouseDown(aw->id, 60, 40));
    send(*window, mouseUp(aw->id, 60, 40));
    // The first click is there to give the button the focus. Without it the later release would
    // not reach the button, and the test would pass without checking anything.
    ASSERT_EQ(window->mFocus, b);
    ASSERT_EQ(buttonCommands(), 1);
    // A press on the empty area keeps the focus; its release goes to the button.
    send(*window, mouseDown(aw->id, 250, 150));
    send(*window, mouseUp(aw->id, 60, 40));
    // Still the one command of the first click: the button got a release but was not pressed at
    // that time.
    EXPECT_EQ(buttonCommands(), 1);
    EXPECT_FALSE(b->mPressed);
}

TEST_F(ButtonTest, CommandCarriesIdZeroParamAndTheButtonAsSource)
{
    GuiButton* b = addButton(42, 0);
    send(*window, mouseDown(aw->id, 60, 40));
    send(*window, mouseUp(aw->id, 60, 40));
    const std::vector<GuiCommandPayload> cmds = engine->commands();
    // Must hold before cmds[0] is read, so it ends the test instead of merely recording a failure.
    ASSERT_EQ(cmds.size(), 1u);
    EXPECT_EQ(cmds[0].cmd_id, button);
    EXPECT_EQ(cmds[0].source_id, 42);
    EXPECT_EQ(cmds[0].param, gui_param{0});
    EXPECT_EQ(cmds[0].source, b);
}

TEST_F(ButtonTest, PushButtonPressCallsCallbacksAndReleaseDoesNot)
{
    GuiButton* b = addButton(1, 0);
    std::vector<bool> seen;
    b->mCallbacks.push_back([&](GuiButton* who, bool pressed) {
        EXPECT_EQ(who, b);
        seen.push_back(pressed);
    });
    send(*window, mouseDown(aw->id, 60, 40));
    send(*window, mouseUp(aw->id, 60, 40));
    // One entry, true, shows that the press ran the callback once and the release did not report a
    // false.
    EXPECT_EQ(seen, std::vector<bool>{true});
}

// Commands sent while the button is held, by the tick (relative to the press)
// at which each appeared.
std::vector<Uint32> repeatTicks(GuiWindow* window, GuiButton* b, guitest::RecordingEngine& engine, Uint32 until)
{
    std::vector<Uint32> ticks;
    // Commands already recorded are the baseline, so only new ones produce a tick.
    size_t seen = engine.commands().size();
    for (Uint32 t = 0; t <= until; ++t) {
        // Steps one millisecond at a time. Two commands sent by one update would give a single
        // entry, so the tick list shows when commands came, not how many came together.
        window->update(b->mPressTime + t);
        if (engine.commands().size() != seen) {
            seen = engine.commands().size();
            ticks.push_back(t);
        }
    }
    return ticks;
}

TEST_F(ButtonTest, HeldAutoRepeatButtonRepeatsAfterTheDelayAndNotOnRelease)
{
    GuiButton* b = addButton(3, GUI_BUTTON_AUTOREPEAT);
    send(*window, mouseDown(aw->id, 60, 40));
    // The first repeat comes at 400 ms and the next ones every 60 ms: 400 + 10 * 60 = 1000, which
    // makes 11 commands including the one on the last tick.
    const std::vector<Uint32> expected{400, 460, 520, 580, 640, 700, 760, 820, 880, 940, 1000};
    EXPECT_EQ(repeatTicks(window, b, *engine, 1000), expected);
    send(*window, mouseUp(aw->id, 60, 40));
    EXPECT_EQ(buttonCommands(), 11) << "a release after a repeat sends nothing more";
    window->update(b->mPressTime + 2000);
    EXPECT_EQ(buttonCommands(), 11) << "released buttons do not repeat";
}

// Repeats keep to the clock whatever the frame rate: at 50 frames a second
// and at 5 (a heavy drawing) a second of holding sends the same commands.
TEST_F(ButtonTest, AutoRepeatFollowsTimeNotFrames)
{
    struct Case
    {
        Uint32 frameMs;
        int commandsInASecond;
    };
    // With frames of 200 ms the updates at 400, 600, 800 and 1000 send 1, 3, 3 and 4 commands, 11
    // in all. With 1000 ms the single late update has to send all 11 at once, so the bound per
    // update may not be lower than that.
    for (const Case c : {Case{20, 11}, Case{200, 11}, Case{1000, 11}}) {
        GuiButton* b = addButton(3, GUI_BUTTON_AUTOREPEAT);
        // The engine keeps the commands of earlier cases, so each case measures its own increase.
        const int before = buttonCommands();
        send(*window, mouseDown(aw->id, 60, 40));
        for (Uint32 t = 0; t <= 1000; t += c.frameMs)
            window->update(b->mPressTime + t);
        EXPECT_EQ(buttonCommands() - before, c.commandsInASecond) << "a frame every " << c.frameMs << " ms";
        send(*window, mouseUp(aw->id, 60, 40));
        // The focus is dropped before the button goes, and the destroy queue is run by hand, so
        // that the next case's button is alone at the pressed point.
        window->setFocus(nullptr);
        b->requestDestroy();
        window->processDestroyQueue();
    }
}

TEST_F(ButtonTest, AutoRepeatAfterAStallCatchesUpOnlyToABound)
{
    GuiButton* b = addButton(3, GUI_BUTTON_AUTOREPEAT);
    send(*window, mouseDown(aw->id, 60, 40));
    // After a minute 994 repeats would be due, (60000 - 400) / 60 rounded down plus the first, but
    // one update sends no more than kMaxRepeatsPerUpdate.
    window->update(b->mPressTime + 60000);
    EXPECT_EQ(buttonCommands(), GuiButton::kMaxRepeatsPerUpdate);
    // One interval later exactly one more command appears, so the rest of the backlog was dropped
    // and not spread over the following updates.
    window->update(b->mPressTime + 60000 + GuiButton::kDefaultRepeatInterval);
    EXPECT_EQ(buttonCommands(), GuiButton::kMaxRepeatsPerUpdate + 1) << "then the steady rate again";
}

TEST_F(ButtonTest, HeldAutoRepeatButtonWakesTheLoopForItsNextRepeat)
{
    GuiButton* b = addButton(3, GUI_BUTTON_AUTOREPEAT);
    send(*window, mouseDown(aw->id, 60, 40));
    // The wake request is static and shared by all windows, so it is cleared first; otherwise an
    // older request could satisfy the check below.
    GuiEngine::sWakePending = false;
    window->update(b->mPressTime + 10);
    ASSERT_TRUE(GuiEngine::sWakePending);
    EXPECT_EQ(GuiEngine::sWakeAt, b->mPressTime + GuiButton::kDefaultRepeatDelay);
    GuiEngine::sWakePending = false;
    // At 400 ms the first repeat is sent and the wake time moves on to the next one, 400 + 60 =
    // 460.
    window->update(b->mPressTime + 400);
    EXPECT_EQ(GuiEngine::sWakeAt, b->mPressTime + 460);
}

TEST_F(ButtonTest, OwnerSetsRepeatDelayAndInterval)
{
    GuiButton* b = addButton(3, GUI_BUTTON_AUTOREPEAT);
    b->setRepeatTiming(250, 100);
    send(*window, mouseDown(aw->id, 60, 40));
    // Starts at the delay of 250 and adds 100 each time; the next repeat, at 650, lies beyond the
    // 600 ms observed.
    const std::vector<Uint32> expected{250, 350, 450, 550};
    EXPECT_EQ(repeatTicks(window, b, *engine, 600), expected);
}

TEST_F(ButtonTest, QuickClickOnAutoRepeatButtonSendsOneCommand)
{
    GuiButton* b = addButton(3, GUI_BUTTON_AUTOREPEAT);
    send(*window, mouseDown(aw->id, 60, 40));
    // One millisecond short of the default delay, so no repeat has been sent and the release still
    // owes its single command.
    window->update(b->mPressTime + 399);
    send(*window, mouseUp(aw->id, 60, 40));
    EXPECT_EQ(buttonCommands(), 1);
}

TEST_F(ButtonTest, ToggleFlipsOnEachPressAndNeverSendsCommands)
{
    GuiButton* b = addButton(5, GUI_BUTTON_TOGGLE | GUI_BUTTON_AUTOREPEAT);
    std::vector<bool> seen;
    b->mCallbacks.push_back([&](GuiButton*, bool pressed) { seen.push_back(pressed); });
    for (int i = 0; i < 3; ++i) {
        send(*window, mouseDown(aw->id, 60, 40));
        // Five seconds ahead is far past the repeat delay. The button also has the auto-repeat
        // flag, so this shows that the toggle flag suppresses repeats while it is held.
        window->update(SDL_GetTicks() + 5000);
        send(*window, mouseUp(aw->id, 60, 40));
    }
    EXPECT_TRUE(b->mPressed);
    EXPECT_EQ(seen, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(buttonCommands(), 0);
}

TEST_F(ButtonTest, PressedValueText)
{
    GuiButton* push = addButton(1, 0);
    GuiButton* toggle = addButton(2, GUI_BUTTON_TOGGLE, {40, 80, 100, 24});
    std::string text;
    EXPECT_FALSE(push->getValueText(text)) << "only toggle buttons answer";
    EXPECT_FALSE(push->setValueText("1"));
    EXPECT_FALSE(push->mPressed);
    ASSERT_TRUE(toggle->getValueText(text));
    EXPECT_EQ(text, "0");
    EXPECT_TRUE(toggle->setValueText("true"));
    ASSERT_TRUE(toggle->getValueText(text));
    EXPECT_EQ(text, "1");
    // Unlike getValueText, which refuses for a push button, getPressedValue reports the state of
    // either kind.
    ASSERT_TRUE(push->getPressedValue(text));
    EXPECT_EQ(text, "0");
}

struct SetPressedCase
{
    bool initially;
    const char* text;
    // Whether the text was understood, not whether anything changed: setting "1" on a pressed
    // button returns true with no callback.
    bool ok;
    bool after;
    int callbacks;
};

void PrintTo(const SetPressedCase& c, std::ostream* os)
{
    *os << (c.initially ? "pressed, set " : "released, set ") << (*c.text ? c.text : "(empty)");
}

class SetPressedValue : public ButtonTest, public ::testing::WithParamInterface<SetPressedCase>
{
};

TEST_P(SetPressedValue, ReportsOnlyChanges)
{
    const SetPressedCase& c = GetParam();
    GuiButton* b = addButton(1, GUI_BUTTON_TOGGLE);
    // Written directly to the field so that setting the start state runs no callback and marks
    // nothing dirty on behalf of the call under test.
    b->mPressed = c.initially;
    std::vector<bool> seen;
    b->mCallbacks.push_back([&](GuiButton*, bool pressed) { seen.push_back(pressed); });
    b->mDirty = false;
    EXPECT_EQ(b->setPressedValue(c.text), c.ok) << c.text;
    EXPECT_EQ(b->mPressed, c.after) << c.text;
    ASSERT_EQ(static_cast<int>(seen.size()), c.callbacks) << c.text;
    if (c.callbacks == 1) {
        EXPECT_EQ(seen[0], c.after);
        EXPECT_TRUE(b->mDirty) << "a change is redrawn";
    }
}

// Spelling is exact: "True", "yes" and the empty text are refused, and a refused text leaves the
// state as it was and calls nobody.
INSTANTIATE_TEST_SUITE_P(Table, SetPressedValue, ::testing::Values(
    SetPressedCase{true, "1", true, true, 0},
    SetPressedCase{false, "1", true, true, 1},
    SetPressedCase{true, "false", true, false, 1},
    SetPressedCase{false, "0", true, false, 0},
    SetPressedCase{false, "True", false, false, 0},
    SetPressedCase{true, "", false, true, 0},
    SetPressedCase{false, "yes", false, false, 0}));

TEST_F(ButtonTest, SetBackgroundColorSwitchesToAFlatFace)
{
    GuiButton* b = addButton(1, 0);
    // The alpha of mColor selects the look: 0 draws the bevel, while an opaque colour set later
    // gives the flat face.
    EXPECT_EQ(b->mColor.a, 0) << "new buttons draw the bevel";
    EXPECT_EQ(b->mFaceColor.a, 255);
    b->mDirty = false;
    b->setBackgroundColor(SDL_Color{10, 20, 30, 255});
    EXPECT_EQ(b->mColor.b, 30);
    EXPECT_TRUE(b->mDirty);
}

// Follows the selection from none to a, to c, and back to none. The group releases the previous
// member when another is pressed, but it does not force one to stay pressed.
TEST_F(ButtonTest, GroupKeepsAtMostOneMemberPressed)
{
    GuiButtonGroup group;
    GuiButton* a = addButton(1, GUI_BUTTON_TOGGLE, {10, 10, 60, 24});
    GuiButton* b = addButton(2, GUI_BUTTON_TOGGLE, {80, 10, 60, 24});
    GuiButton* c = addButton(3, GUI_BUTTON_TOGGLE, {150, 10, 60, 24});
    group.add(a);
    group.add(b);
    group.add(c);
    EXPECT_EQ(group.getSelected(), nullptr);

    send(*window, mouseDown(aw->id, 20, 20));
    send(*window, mouseUp(aw->id, 20, 20));
    EXPECT_EQ(group.getSelected(), a);

    send(*window, mouseDown(aw->id, 160, 20));
    send(*window, mouseUp(aw->id, 160, 20));
    EXPECT_FALSE(a->mPressed);
    EXPECT_FALSE(b->mPressed);
    EXPECT_TRUE(c->mPressed);
    EXPECT_EQ(group.getSelected(), c);

    send(*window, mouseDown(aw->id, 160, 20));
    send(*window, mouseUp(aw->id, 160, 20));
    EXPECT_EQ(group.getSelected(), nullptr) << "pressing the pressed member turns it off";
}

TEST_F(ButtonTest, GroupClearsOthersWhenAMemberIsSetByValue)
{
    GuiButtonGroup group;
    GuiButton* a = addButton(1, GUI_BUTTON_TOGGLE, {10, 10, 60, 24});
    GuiButton* b = addButton(2, GUI_BUTTON_TOGGLE, {80, 10, 60, 24});
    group.add(a);
    group.add(b);
    ASSERT_TRUE(a->setPressedValue("1"));
    // Setting the value runs the same callbacks as a mouse press, which is how the group learns of
    // it and releases a.
    ASSERT_TRUE(b->setPressedValue("1"));
    EXPECT_FALSE(a->mPressed);
    EXPECT_EQ(group.getSelected(), b);
}

TEST_F(ButtonTest, CallbackMayJoinAGroupWhileCallbacksRun)
{
    GuiButtonGroup group;
    GuiButton* a = addButton(1, GUI_BUTTON_TOGGLE, {10, 10, 60, 24});
    GuiButton* b = addButton(2, GUI_BUTTON_TOGGLE, {80, 10, 60, 24});
    group.add(b);
    // Set behind the group's back, so b can only be released later by the group's callback on a.
    b->mPressed = true;
    // Joining appends to the list being called (and regrows it); it must neither
    // crash nor skip the new callback.
    bool joined = false;
    // This callback lives in the list that group.add makes grow, and it still uses its captures
    // after that call. The joined flag keeps a further press from adding the button again.
    a->mCallbacks.push_back([&](GuiButton* self, bool) {
        if (!joined)
            group.add(self);
        joined = true;
    });
    for (int i = 0; i < 7; ++i)
        a->mCallbacks.push_back([](GuiButton*, bool) {});
    // Asks for the spare capacity to be given up, so that appending during the call has to move
    // the eight callbacks to new storage.
    a->mCallbacks.shrink_to_fit();
    send(*window, mouseDown(aw->id, 20, 20));
    EXPECT_TRUE(a->mPressed);
    EXPECT_FALSE(b->mPressed) << "the group's callback ran in the same press";
    EXPECT_EQ(group.getSelected(), a);
}

TEST_F(ButtonTest, CheckBoxTogglesOnThePressOnly)
{
    auto* box = window->addChild(new GuiCheckBox(window, 9, 20, 20, 120, 20, kGrey, "Show", GuiDefaultFont, 0));
    // The box was created with flags 0, so the toggle behaviour comes from the check box itself.
    EXPECT_TRUE(box->mFlags & GUI_BUTTON_TOGGLE);
    std::vector<bool> seen;
    box->mCallbacks.push_back([&](GuiButton*, bool checked) { seen.push_back(checked); });

    send(*window, mouseDown(aw->id, 25, 25));
    EXPECT_TRUE(box->mPressed) << "toggled on the press";
    send(*window, mouseUp(aw->id, 25, 25));
    EXPECT_TRUE(box->mPressed) << "the release changes nothing";

    SDL_Event second = mouseDown(aw->id, 25, 25);
    // SDL marks the second press of a double click with clicks = 2; the box has to treat it as an
    // ordinary press, or fast clicking would lose a toggle.
    second.button.clicks = 2;
    send(*window, second);
    send(*window, mouseUp(aw->id, 25, 25));
    EXPECT_FALSE(box->mPressed) << "a double click toggles twice";

    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
    EXPECT_EQ(buttonCommands(), 0);
    std::string text;
    ASSERT_TRUE(box->getValueText(text));
    EXPECT_EQ(text, "0");
    EXPECT_TRUE(box->setValueText("1"));
    EXPECT_TRUE(box->mPressed);
    EXPECT_STREQ(box->className(), "GuiCheckBox");
}

// With no window there is nobody to receive a command, yet the press, the repeat at 500 ms (past
// the 400 ms delay) and the release must still update the button's own state.
TEST(ButtonWithoutWindow, ReleaseAndRepeatDoNotNeedAWindow)
{
    GuiButton b(nullptr, 1, 0, 0, 50, 20, kGrey, "x", nullptr, GUI_BUTTON_AUTOREPEAT);
    const SDL_Event down = mouseDown(0, 10, 10);
    GuiEvent ev = guitest::rawEvent(down);
    b.handleEvent(ev);
    b.update(b.mPressTime + 500);
    EXPECT_TRUE(b.mRepeated);
    const SDL_Event up = mouseUp(0, 10, 10);
    GuiEvent ev2 = guitest::rawEvent(up);
    b.handleEvent(ev2);
    EXPECT_FALSE(b.mPressed);
}

} // namespace
