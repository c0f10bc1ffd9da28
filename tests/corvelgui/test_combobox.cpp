// GuiComboBox and its drop-down in a real toolkit window (SDL's dummy video
// driver): selection and `combobox_changed`, opening and closing by mouse and
// keys, committing in the drop-down, and the drop-down that the window destroys
// behind the box's back (outside click, focus loss), which the box is told of.
#include "GuiButton.h"
#include "GuiComboBox.h"
#include "GuiComboBoxDropDown.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace guitest;

namespace {

const SDL_Color kGrey{200, 200, 200, 255};
const SDL_Color kBlack{0, 0, 0, 255};
const int kBoxX = 20, kBoxY = 20, kBoxW = 150, kBoxH = 24;

class ComboTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(aw, nullptr);
        box = window->addChild(new GuiComboBox(window, 42, kBoxX, kBoxY, kBoxW, kBoxH, kGrey, kBlack,
                                               GuiDefaultFont, 150));
        other = window->addChild(new GuiButton(window, 7, 250, 20, 80, 24, kGrey, "Other", GuiDefaultFont, 0));
    }

    void addChoices(int n)
    {
        for (int i = 0; i < n; ++i)
            box->addItem(10 * (i + 1), "Choice " + std::to_string(i));
    }
    std::vector<GuiCommandPayload> changes() const { return engine->commandsOf(combobox_changed); }
    void click(int x, int y, Uint8 b = SDL_BUTTON_LEFT)
    {
        send(*window, mouseDown(aw->id, x, y, b));
        send(*window, mouseUp(aw->id, x, y, b));
    }
    void clickBox() { click(kBoxX + 10, kBoxY + 10); }
    void press(SDL_Keycode k) { send(*window, keyDown(aw->id, k)); }
    // Window point of a drop-down row.
    int rowY(int row) const
    {
        GuiComboBoxDropDown* d = box->getDropDown();
        return d->mY + row * d->mRowHeight + d->mRowHeight / 2;
    }
    bool isChild(const GuiObject* o) const
    {
        return std::find(window->mChildren.begin(), window->mChildren.end(), o) != window->mChildren.end();
    }
    size_t childCount() const { return window->mChildren.size(); }

    HeadlessWindow app{"combo", 400, 300, kGrey};
    RecordingEngine* engine = app.engine.get();
    AppWindow* aw = app.aw;
    GuiWindow* window = app.window;
    GuiComboBox* box = nullptr;
    GuiButton* other = nullptr;
};

} // namespace

TEST_F(ComboTest, FirstChoiceIsSelectedSilentlyAndLaterOnesChangeNothing)
{
    EXPECT_EQ(box->getSelectedIndex(), -1);
    EXPECT_EQ(box->getSelectedId(), -1);
    EXPECT_EQ(box->getSelectedLabel(), "");
    EXPECT_EQ(box->addItem(10, "One"), 0);
    EXPECT_EQ(box->addItem(20, "Two"), 1);
    EXPECT_EQ(box->getSelectedIndex(), 0);
    EXPECT_EQ(box->getSelectedId(), 10);
    EXPECT_EQ(box->getSelectedLabel(), "One");
    EXPECT_TRUE(changes().empty());
}

TEST_F(ComboTest, SelectingSendsTheItemIdEvenForTheSameIndex)
{
    addChoices(3);
    box->setSelectedIndex(2, true);
    box->setSelectedIndex(2, true);
    box->setSelectedIndex(1, false);
    const auto sent = changes();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].source_id, 42);
    EXPECT_EQ(sent[0].param, 30);
    EXPECT_EQ(sent[0].source, box);
    EXPECT_EQ(box->getSelectedIndex(), 1);

    box->setSelectedIndex(9, true);
    EXPECT_EQ(box->getSelectedIndex(), -1);
    EXPECT_EQ(changes().size(), 2u);
}

TEST_F(ComboTest, SelectionByIdAndByLabel)
{
    addChoices(3);
    box->setSelectedId(30, false);
    EXPECT_EQ(box->getSelectedIndex(), 2);
    box->setSelectedId(99, true);
    EXPECT_EQ(box->getSelectedIndex(), 2);
    EXPECT_TRUE(changes().empty());

    EXPECT_TRUE(box->setValueText("Choice 1"));
    EXPECT_EQ(box->getSelectedIndex(), 1);
    EXPECT_EQ(changes().size(), 1u);
    EXPECT_FALSE(box->setValueText("Choice 7"));
    EXPECT_EQ(box->getSelectedIndex(), 1);
    std::string value;
    EXPECT_TRUE(box->getValueText(value));
    EXPECT_EQ(value, "Choice 1");
    EXPECT_TRUE(box->setValueText(""));
    EXPECT_EQ(box->getSelectedIndex(), -1);
    EXPECT_EQ(changes().size(), 1u);
}

TEST_F(ComboTest, ClickOpensTheDropDownUnderTheBoxWithTheSelectionHighlighted)
{
    addChoices(4);
    box->setSelectedIndex(2, false);
    clickBox();
    GuiComboBoxDropDown* d = box->getDropDown();
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(box->mOpen);
    EXPECT_TRUE(box->mFocused);
    EXPECT_EQ(window->mActivePopup, d);
    EXPECT_EQ(d->mOwner, box);
    EXPECT_EQ(d->mId, 42);
    EXPECT_EQ(d->mX, kBoxX);
    EXPECT_EQ(d->mY, kBoxY + kBoxH);
    EXPECT_EQ(d->mW, kBoxW);
    EXPECT_EQ(d->mH, 150);
    EXPECT_EQ(d->itemCount(), 4);
    EXPECT_EQ(d->getSelectedIndex(), 2);
    EXPECT_EQ(d->getItem(3)->id, 40);
    EXPECT_STREQ(d->className(), "GuiComboBoxDropDown");
}

TEST_F(ComboTest, ABoxWithoutChoicesDoesNotOpen)
{
    clickBox();
    press(SDLK_DOWN);
    EXPECT_FALSE(box->mOpen);
    EXPECT_EQ(box->getDropDown(), nullptr);
    EXPECT_TRUE(window->mPopups.empty());
}

TEST_F(ComboTest, ClickOnAnotherRowCommitsClosesAndDeletesTheDropDown)
{
    addChoices(4);
    clickBox();
    GuiComboBoxDropDown* d = box->getDropDown();
    ASSERT_NE(d, nullptr);
    click(kBoxX + 20, rowY(3));
    const auto sent = changes();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].param, 40);
    EXPECT_EQ(box->getSelectedIndex(), 3);
    EXPECT_FALSE(box->mOpen);
    EXPECT_EQ(box->getDropDown(), nullptr);
    EXPECT_FALSE(isChild(d));
    EXPECT_TRUE(window->mPopups.empty());
    EXPECT_EQ(window->mActivePopup, nullptr);
}

TEST_F(ComboTest, ClickOnTheHighlightedRowStaysOpenAndReturnCommitsIt)
{
    addChoices(4);
    box->setSelectedIndex(1, false);
    clickBox();
    click(kBoxX + 20, rowY(1));
    EXPECT_TRUE(box->mOpen);
    ASSERT_NE(box->getDropDown(), nullptr);
    EXPECT_TRUE(changes().empty());
    press(SDLK_RETURN);
    ASSERT_EQ(changes().size(), 1u);
    EXPECT_EQ(changes()[0].param, 20);
    EXPECT_FALSE(box->mOpen);
    EXPECT_EQ(box->getDropDown(), nullptr);
}

TEST_F(ComboTest, RightPressHighlightsWithoutCommittingAndKeypadEnterCommits)
{
    addChoices(4);
    clickBox();
    click(kBoxX + 20, rowY(2), SDL_BUTTON_RIGHT);
    ASSERT_NE(box->getDropDown(), nullptr);
    EXPECT_EQ(box->getDropDown()->getSelectedIndex(), 2);
    EXPECT_EQ(box->getSelectedIndex(), 0);
    EXPECT_TRUE(changes().empty());
    press(SDLK_KP_ENTER);
    ASSERT_EQ(changes().size(), 1u);
    EXPECT_EQ(box->getSelectedIndex(), 2);
    EXPECT_EQ(box->getDropDown(), nullptr);
}

TEST_F(ComboTest, EscapeClosesAndSendsNothingArrowsDoNotMoveTheHighlight)
{
    addChoices(4);
    clickBox();
    press(SDLK_DOWN);
    press(SDLK_UP);
    ASSERT_NE(box->getDropDown(), nullptr);
    EXPECT_EQ(box->getDropDown()->getSelectedIndex(), 0);
    press(SDLK_ESCAPE);
    EXPECT_FALSE(box->mOpen);
    EXPECT_EQ(box->getDropDown(), nullptr);
    EXPECT_TRUE(changes().empty());
    EXPECT_EQ(box->getSelectedIndex(), 0);
}

TEST_F(ComboTest, ClickOnTheOpenBoxClosesIt)
{
    addChoices(2);
    clickBox();
    ASSERT_TRUE(box->mOpen);
    clickBox();
    EXPECT_FALSE(box->mOpen);
    EXPECT_EQ(box->getDropDown(), nullptr);
    EXPECT_TRUE(window->mPopups.empty());
}

struct KeyCase
{
    const char* what;
    SDL_Keycode key;
    int startIndex;
    bool opens;
    int endIndex;
    size_t commands;
};

class ComboKeys : public ComboTest, public ::testing::WithParamInterface<KeyCase>
{
};

TEST_P(ComboKeys, OnTheFocusedClosedBox)
{
    const KeyCase& c = GetParam();
    addChoices(3);
    box->setSelectedIndex(c.startIndex, false);
    window->setFocus(box);
    press(c.key);
    EXPECT_EQ(box->mOpen, c.opens);
    EXPECT_EQ(box->getDropDown() != nullptr, c.opens);
    EXPECT_EQ(box->getSelectedIndex(), c.endIndex);
    EXPECT_EQ(changes().size(), c.commands);
}

INSTANTIATE_TEST_SUITE_P(Keys, ComboKeys,
                         ::testing::Values(KeyCase{"ReturnOpens", SDLK_RETURN, 1, true, 1, 0},
                                           KeyCase{"SpaceOpens", SDLK_SPACE, 1, true, 1, 0},
                                           KeyCase{"DownOpensWithoutMoving", SDLK_DOWN, 1, true, 1, 0},
                                           KeyCase{"UpSelectsThePrevious", SDLK_UP, 2, false, 1, 1},
                                           KeyCase{"UpOnTheFirstDoesNothing", SDLK_UP, 0, false, 0, 0},
                                           KeyCase{"OtherKeysDoNothing", SDLK_a, 1, false, 1, 0}),
                         [](const ::testing::TestParamInfo<KeyCase>& info) { return info.param.what; });

TEST_F(ComboTest, KeysReachOnlyAFocusedBox)
{
    addChoices(3);
    window->setFocus(other);
    press(SDLK_DOWN);
    EXPECT_FALSE(box->mOpen);
}

// ---- The drop-down the window destroys -------------------------------------------

TEST_F(ComboTest, OutsideClickOnAnotherControlDeletesTheDropDownAndTheBoxLetsGo)
{
    addChoices(3);
    clickBox();
    GuiComboBoxDropDown* d = box->getDropDown();
    ASSERT_NE(d, nullptr);
    const size_t before = childCount();
    click(260, 30); // on the other button
    EXPECT_FALSE(isChild(d));
    EXPECT_EQ(childCount(), before - 1);
    EXPECT_EQ(box->getDropDown(), nullptr);
    EXPECT_FALSE(box->mOpen); // the focus moved away
    EXPECT_EQ(window->mFocus, other);
    EXPECT_TRUE(changes().empty());
    // The press went on to the button.
    ASSERT_EQ(engine->commands().size(), 1u);
    EXPECT_EQ(engine->commands()[0].cmd_id, button);
    clickBox();
    EXPECT_NE(box->getDropDown(), nullptr);
}

TEST_F(ComboTest, OneClickOpensTheBoxAgainAfterAnOutsideClickClosedIt)
{
    addChoices(3);
    clickBox();
    GuiComboBoxDropDown* d = box->getDropDown();
    ASSERT_NE(d, nullptr);
    click(200, 280); // empty window area
    EXPECT_FALSE(isChild(d));
    EXPECT_EQ(box->getDropDown(), nullptr);
    EXPECT_FALSE(box->mOpen) << "the box knows its list is gone";
    clickBox();
    EXPECT_TRUE(box->mOpen);
    EXPECT_NE(box->getDropDown(), nullptr);
}

TEST_F(ComboTest, OutsideClickLandingOnTheBoxClosesAndDoesNotReopen)
{
    addChoices(3);
    clickBox();
    ASSERT_NE(box->getDropDown(), nullptr);
    // The drop-down sits under the box, so a click on the box is outside it.
    clickBox();
    EXPECT_FALSE(box->mOpen);
    EXPECT_EQ(box->getDropDown(), nullptr);
    EXPECT_TRUE(window->mPopups.empty());
}

TEST_F(ComboTest, WindowFocusLossDeletesTheDropDownAndTheBoxLetsGo)
{
    addChoices(3);
    clickBox();
    GuiComboBoxDropDown* d = box->getDropDown();
    ASSERT_NE(d, nullptr);
    send(*window, windowEvent(aw->id, SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_FALSE(isChild(d));
    EXPECT_EQ(box->getDropDown(), nullptr);
    EXPECT_TRUE(window->mPopups.empty());
    // Keys no longer go anywhere near the deleted list.
    press(SDLK_RETURN);
    EXPECT_TRUE(changes().empty());
    clickBox();
    EXPECT_FALSE(box->mOpen);
    clickBox();
    EXPECT_NE(box->getDropDown(), nullptr);
}

TEST_F(ComboTest, DropDownDeletedByRequestWhileOpenIsLetGoOf)
{
    addChoices(3);
    clickBox();
    GuiComboBoxDropDown* d = box->getDropDown();
    ASSERT_NE(d, nullptr);
    d->requestDestroy();
    window->processDestroyQueue();
    EXPECT_FALSE(isChild(d));
    EXPECT_TRUE(window->mPopups.empty());
    EXPECT_EQ(box->getDropDown(), nullptr);
    EXPECT_FALSE(box->mOpen);
    clickBox();
    EXPECT_NE(box->getDropDown(), nullptr);
}

TEST_F(ComboTest, BoxDeletedWhileOpenLeavesAListThatClosesAlone)
{
    addChoices(3);
    clickBox();
    GuiComboBoxDropDown* d = box->getDropDown();
    ASSERT_NE(d, nullptr);
    box->requestDestroy();
    window->processDestroyQueue();
    EXPECT_EQ(d->mOwner, nullptr);
    press(SDLK_DOWN);
    press(SDLK_RETURN);
    EXPECT_FALSE(isChild(d));
    EXPECT_TRUE(window->mPopups.empty());
    EXPECT_TRUE(changes().empty());
}

TEST_F(ComboTest, ClearKeepsAnOpenDropDownOpen)
{
    addChoices(3);
    clickBox();
    box->clear();
    EXPECT_EQ(box->getSelectedIndex(), -1);
    EXPECT_TRUE(box->mOpen);
    EXPECT_NE(box->getDropDown(), nullptr);
}

TEST_F(ComboTest, WindowDeletedWithTheDropDownOpen)
{
    addChoices(3);
    clickBox();
    ASSERT_NE(box->getDropDown(), nullptr);
    EXPECT_TRUE(engine->destroyWindow(aw->id));
    aw = nullptr;
}
