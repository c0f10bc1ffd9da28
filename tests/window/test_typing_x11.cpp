// Typing, the combo box and bursts of input in a real window on the X server,
// driven by xdotool: typed text reaches a text field after every way of
// closing a combo box's list, the tooltip works after a choice made by keys
// and is not left to a box the pointer left while its list was open,
// Up/Down/Return choose in an open list, and a burst of 200 typed characters
// is all there within a few frames.
#include "GuiButton.h"
#include "GuiComboBox.h"
#include "GuiComboBoxDropDown.h"
#include "GuiFonts.h"
#include "GuiTextCtrl.h"
#include "x11_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace guitest;

namespace {

const int kComboId = 5;

class TypingOnX11 : public X11WindowTest
{
protected:
    void SetUp() override
    {
        openWindow("typing", 420, 320);
        combo = window->addChild(new GuiComboBox(nullptr, kComboId, 10, 10, 150, 22, SDL_Color{240, 240, 240, 255},
                                                 SDL_Color{0, 0, 0, 255}, GuiDefaultFont, 120));
        for (const char* label : {"Height", "Speed", "Distance", "Time"})
            combo->addItem(combo->itemCount(), label);
        field = window->addChild(
            new GuiTextCtrl(nullptr, 7, 10, 250, 300, 24, SDL_Color{255, 255, 255, 255}, GuiDefaultFace, 0));
        tipped = window->addChild(new GuiButton(nullptr, 8, 300, 10, 100, 24, SDL_Color{192, 192, 192, 255}, "Tip",
                                                GuiDefaultFont, 0));
        tipped->setTooltip("a tooltip");
    }

    bool clickBox() { return clickAt(combo->mX + 40, combo->mY + combo->mH / 2); }
    bool clickRow(int row)
    {
        const int rowHeight = combo->getDropDown() ? combo->getDropDown()->mRowHeight : 20;
        return clickAt(combo->mX + 40, combo->mY + combo->mH + row * rowHeight + rowHeight / 2);
    }
    bool clickField() { return clickAt(field->mX + 20, field->mY + field->mH / 2); }
    bool open() const { return combo->getDropDown() != nullptr; }

    GuiComboBox* combo = nullptr;
    GuiTextCtrl* field = nullptr;
    GuiButton* tipped = nullptr;
};

} // namespace

TEST_F(TypingOnX11, TypedTextReachesTheFieldAfterEveryWayOfClosingTheList)
{
    struct Case
    {
        const char* how;
        std::function<bool()> close;
    };
    const Case cases[] = {
        {"a row chosen", [&] { return clickRow(2); }},
        {"Return", [&] { return keys({"Return"}); }},
        {"Escape", [&] { return keys({"Escape"}); }},
        {"a click on the box", [&] { return clickBox(); }},
        {"a click on nothing", [&] { return clickAt(200, 150); }},
    };
    std::string expected;
    for (const Case& c : cases) {
        engine->mStopping = false;
        engine->mQuitRequested = false;
        const size_t steps = runScript({
            {[] { return true; }, [&] { EXPECT_TRUE(clickBox()); }},
            {[&] { return open(); }, [&] { EXPECT_TRUE(c.close()); }},
            {[&] { return !open() && window->mPopups.empty(); }, [&] { EXPECT_TRUE(clickField()); }},
            {[&] { return window->mFocus == field; },
             [&] { EXPECT_TRUE(xdotool.run({"type", "--delay", "40", "ab"})); }},
            {[&] { return field->mText.size() >= expected.size() + 2; }, [] {}},
        });
        expected += "ab";
        EXPECT_EQ(steps, 5u) << c.how << ", frames run: " << engine->frames;
        EXPECT_EQ(field->mText, expected) << c.how;
        if (HasFailure())
            return;
    }
}

TEST_F(TypingOnX11, UpDownAndReturnChooseInAnOpenList)
{
    ASSERT_EQ(combo->getSelectedIndex(), 0);
    // The highlight passes row 2 on the way down too: Return waits until all
    // four keys are in.
    int keyUpsBefore = 0;
    const size_t steps = runScript({
        {[] { return true; }, [&] { EXPECT_TRUE(clickBox()); }},
        {[&] { return open(); },
         [&] {
             keyUpsBefore = engine->countRaw(SDL_KEYUP);
             EXPECT_TRUE(keys({"Down", "Down", "Down", "Up"}));
         }},
        {[&] { return engine->countRaw(SDL_KEYUP) >= keyUpsBefore + 4; },
         [&] {
             ASSERT_TRUE(open());
             EXPECT_EQ(combo->getDropDown()->mSelected, 2);
             EXPECT_TRUE(keys({"Return"}));
         }},
        {[&] { return !open(); }, [] {}},
    });
    ASSERT_EQ(steps, 4u) << "frames run: " << engine->frames;
    EXPECT_EQ(combo->getSelectedIndex(), 2);
    const std::vector<GuiCommandPayload> changed = commandsOf(combobox_changed);
    ASSERT_EQ(changed.size(), 1u);
    EXPECT_EQ(changed[0].param, 2);
}

TEST_F(TypingOnX11, TooltipShowsAfterAChoiceMadeByKeys)
{
    const size_t steps = runScript({
        {[] { return true; }, [&] { EXPECT_TRUE(clickBox()); }},
        {[&] { return open(); }, [&] { EXPECT_TRUE(keys({"Down", "Return"})); }},
        {[&] { return !open(); }, [&] { EXPECT_TRUE(pointerAt(tipped->mX + 30, tipped->mY + 10, {})); }},
        {[&] { return window->mTooltipShown; }, [] {}},
    });
    EXPECT_EQ(steps, 4u) << "frames run: " << engine->frames;
    EXPECT_EQ(window->mCapture, nullptr);
    EXPECT_EQ(window->mTooltipObject, tipped);
}

// The pointer leaves the box while its list is open (the list has the pointer
// then), and the list closes by a key: the box is hovered no longer, so its
// tooltip does not come up over whatever the pointer is on now.
TEST_F(TypingOnX11, NoTooltipOfTheBoxAfterItsListClosedWithThePointerElsewhere)
{
    combo->setTooltip("the box's tooltip");
    int motionsBefore = 0;
    const size_t steps = runScript({
        {[] { return true; }, [&] { EXPECT_TRUE(clickBox()); }},
        {[&] { return open(); },
         [&] {
             motionsBefore = engine->countRaw(SDL_MOUSEMOTION);
             EXPECT_TRUE(pointerAt(250, 180, {}));
         }},
        {[&] { return engine->countRaw(SDL_MOUSEMOTION) > motionsBefore; },
         [&] { EXPECT_TRUE(keys({"Escape"})); }},
        {[&] { return !open(); }, [] {}},
    });
    ASSERT_EQ(steps, 4u) << "frames run: " << engine->frames;
    EXPECT_NE(window->mHover, combo) << "the box is still taken as hovered";
    EXPECT_NE(window->mTooltipObject, combo);
    EXPECT_FALSE(window->mTooltipShown);
}

TEST_F(TypingOnX11, TwoHundredCharactersTypedInOneBurstAllArriveWithinAFewFrames)
{
    const std::string burst = [] {
        std::string s;
        for (int i = 0; i < 200; ++i)
            s += static_cast<char>('a' + i % 26);
        return s;
    }();
    // Frame by frame rather than as a script: the first character is looked
    // for while the rest are still on their way.
    bool typing = false;
    int firstAt = -1;
    int allAt = -1;
    runUntil([&](int frame) {
        if (frame == 10) {
            EXPECT_TRUE(clickField());
        }
        if (!typing && window->mFocus == field && !xdotool.sending()) {
            EXPECT_TRUE(xdotool.run({"type", "--delay", "0", burst}));
            typing = true;
        }
        if (firstAt < 0 && !field->mText.empty())
            firstAt = frame;
        if (field->mText.size() >= burst.size())
            allAt = frame;
        return allAt < 0;
    });
    ASSERT_GE(allAt, 0) << "frames run: " << engine->frames << ", typed " << field->mText.size();
    EXPECT_EQ(field->mText, burst);
    // One event per frame took 600 frames (down, text, up per character).
    EXPECT_LE(allAt - firstAt, 60) << "frames from the first character to the last";
}
