// The combo box and the menu bar in a real SDL window on the X server, driven by
// the server's own input (xdotool) through the engine's real loop: choosing a
// combo entry with the mouse and with the keys, and a menu item chosen with the
// mouse sending its command.
#include "GuiComboBox.h"
#include "GuiComboBoxDropDown.h"
#include "GuiMenu.h"
#include "GuiMenuBar.h"
#include "x11_test_support.h"

#include <gtest/gtest.h>

namespace {

const SDL_Color kGrey{200, 200, 200, 255};
const SDL_Color kBlack{0, 0, 0, 255};
const SDL_Color kWhite{255, 255, 255, 255};

class ListsOnX11 : public guitest::X11WindowTest
{
protected:
    void SetUp() override { openWindow("lists", 360, 240); }

    GuiComboBox* addCombo()
    {
        auto* box = window->addChild(new GuiComboBox(window, 21, 40, 40, 160, 24, kWhite, kBlack, GuiDefaultFont, 120));
        box->addItem(5, "Height");
        box->addItem(6, "Speed");
        box->addItem(7, "Both");
        return box;
    }
    // Window point in the middle of a drop-down row.
    static int rowY(const GuiComboBoxDropDown* d, int row) { return d->mY + row * d->mRowHeight + d->mRowHeight / 2; }
};

} // namespace

TEST_F(ListsOnX11, ComboEntryChosenWithTheMouse)
{
    GuiComboBox* box = addCombo();
    const size_t steps = runScript({
        {[] { return true; }, [&] { EXPECT_TRUE(clickAt(60, 52)); }},
        {[&] { return box->getDropDown() != nullptr; },
         [&] { EXPECT_TRUE(clickAt(80, rowY(box->getDropDown(), 2))); }},
        {[&] { return !commandsOf(combobox_changed).empty(); }, [] {}},
    });
    ASSERT_EQ(steps, 3u) << "frames run: " << engine->frames;
    const auto sent = commandsOf(combobox_changed);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].source_id, 21);
    EXPECT_EQ(sent[0].param, 7);
    EXPECT_EQ(box->getSelectedLabel(), "Both");
    EXPECT_FALSE(box->mOpen);
    EXPECT_EQ(box->getDropDown(), nullptr);
    EXPECT_TRUE(window->mPopups.empty());
}

TEST_F(ListsOnX11, ComboEntryChosenWithTheKeys)
{
    GuiComboBox* box = addCombo();
    box->setSelectedIndex(2, false);
    const size_t steps = runScript({
        // A click focuses and opens it; Escape closes it without a change.
        {[] { return true; }, [&] { EXPECT_TRUE(clickAt(60, 52)); }},
        {[&] { return box->getDropDown() != nullptr; }, [&] { EXPECT_TRUE(keys({"Escape"})); }},
        // Up on the focused closed box chooses the entry above.
        {[&] { return !box->mOpen; }, [&] { EXPECT_TRUE(keys({"Up"})); }},
        // Down opens it on that entry, Return commits it again.
        {[&] { return !commandsOf(combobox_changed).empty(); }, [&] { EXPECT_TRUE(keys({"Down"})); }},
        {[&] { return box->getDropDown() != nullptr; }, [&] { EXPECT_TRUE(keys({"Return"})); }},
        {[&] { return commandsOf(combobox_changed).size() == 2; }, [] {}},
    });
    ASSERT_EQ(steps, 6u) << "frames run: " << engine->frames;
    const auto sent = commandsOf(combobox_changed);
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].param, 6);
    EXPECT_EQ(sent[1].param, 6);
    EXPECT_EQ(box->getSelectedLabel(), "Speed");
    EXPECT_FALSE(box->mOpen);
}

TEST_F(ListsOnX11, MenuOpenedAndItsItemClickedSendsTheCommand)
{
    auto* bar = window->addChild(new GuiMenuBar(window, 30, kWhite, "", GuiDefaultFont));
    auto* file = new GuiMenu(window, -1, 0, 0, 100, 10, kWhite, GuiDefaultFont);
    file->addItem(401, "&Open");
    file->addItem(402, "&Quit");
    bar->addTopMenu("&File", file);
    const size_t steps = runScript({
        {[] { return true; }, [&] { EXPECT_TRUE(clickAt(20, 12)); }},
        {[&] { return window->mActivePopup == file; },
         [&] { EXPECT_TRUE(clickAt(file->mX + 30, file->mY + 2 + file->rowHeight() + file->rowHeight() / 2)); }},
        {[&] { return !commandsOf(menu).empty(); }, [] {}},
    });
    ASSERT_EQ(steps, 3u) << "frames run: " << engine->frames;
    const auto sent = commandsOf(menu);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].source_id, 402);
    EXPECT_EQ(bar->mOpenIndex, -1);
    EXPECT_TRUE(window->mPopups.empty());
}
