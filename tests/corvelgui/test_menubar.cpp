// GuiMenuBar and GuiMenu in a real toolkit window (SDL's dummy video driver):
// mnemonic parsing, title layout, opening a menu under its title, switching
// menus by pointer motion, choosing an item (the `menu` command), closing by
// Escape, outside click and focus loss, wrapping next/previous, resizing, and
// the window's teardown with a menu open.
#include "GuiMenu.h"
#include "GuiMenuBar.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace guitest;

namespace {

// Runs a menu bar with two menus and one title without a menu in a window whose engine records the
// commands sent. Clicks, motion and keys enter through the window, which holds the open menu as
// its active popup, while the bar notes the title in mOpenIndex. The tests check that these two
// stay in step however a menu is opened, switched or closed. A closed menu is detached from the
// window but kept, so the same object can be opened again. Choosing an item is observed through
// the recorded commands.
const SDL_Color kGrey{200, 200, 200, 255};
const SDL_Color kWhite{255, 255, 255, 255};

struct MnemonicCase
{
    // Also used as the test's name by the generator at the end of the table, so it has to be
    // unique and free of spaces.
    const char* what;
    const char* label;
    const char* text;
    // Position and length count bytes of the parsed text, not characters; without a mark they are
    // -1 and 0.
    int pos;
    int len;
};

void PrintTo(const MnemonicCase& c, std::ostream* os)
{
    *os << c.what;
}

class Mnemonic : public ::testing::TestWithParam<MnemonicCase>
{
};

TEST_P(Mnemonic, Parses)
{
    const MnemonicCase& c = GetParam();
    std::string text;
    // Start values that no row expects, so a parser that leaves them untouched fails.
    int pos = 7;
    int len = 7;
    parse_mnemonic(c.label, text, pos, len);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(pos, c.pos);
    EXPECT_EQ(len, c.len);
}

// In the two-byte case "Öffnen " takes 2 + 5 + 1 bytes, so the marked letter starts at 8 and is 2
// long. The literal is split after the first letter because the following "ff" would otherwise be
// read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(
    Labels, Mnemonic,
    ::testing::Values(MnemonicCase{"MarkedFirst", "&File", "File", 0, 1},
                      MnemonicCase{"DoubledIsAnAmpersand", "Save && Exit", "Save & Exit", -1, 0},
                      MnemonicCase{"MarkedTwoByteCharacter", "\xC3\x96" "ffnen &\xC3\x96l", "\xC3\x96" "ffnen \xC3\x96l", 8, 2},
                      MnemonicCase{"LaterMarkWins", "&Open &Recent", "Open Recent", 5, 1},
                      MnemonicCase{"NoMarker", "View", "View", -1, 0},
                      MnemonicCase{"TrailingMarkerDropped", "Edit&", "Edit", -1, 0}),
    [](const ::testing::TestParamInfo<MnemonicCase>& info) { return info.param.what; });

class MenuBarTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(aw, nullptr);
        bar = window->addChild(new GuiMenuBar(window, 5, kWhite, "bar", GuiDefaultFont));
        file = makeMenu({{201, "&Open"}, {202, "&Save"}, {203, "E&xit"}});
        // The name is what partRect looks up; it is independent of the title "&File". The other
        // menu is given no name here.
        file->mName = "file";
        view = makeMenu({{301, "&Zoom"}});
        bar->addTopMenu("&File", file);
        bar->addTopMenu("&View", view);
        // A title without a menu, placed last so that stepping right from View and wrapping left
        // from File both run into it.
        bar->addTopMenu("&Help", nullptr);
    }

    // The menu is not added to the window here; the bar does that on opening and also sets its
    // position.
    GuiMenu* makeMenu(std::initializer_list<GuiMenu::Item> items)
    {
        auto* m = new GuiMenu(window, -1, 0, 0, 80, 10, kWhite, GuiDefaultFont);
        for (const GuiMenu::Item& item : items)
            m->addItem(item.id, item.label);
        return m;
    }
    int titleCenter(int i) const { return bar->mMenus[static_cast<size_t>(i)].x + bar->mMenus[static_cast<size_t>(i)].w / 2; }
    // The middle of item i: rows start 2 pixels below the menu's top edge.
    int itemY(GuiMenu* m, int i) const { return m->mY + 2 + i * m->rowHeight() + m->rowHeight() / 2; }
    void click(int x, int y)
    {
        send(*window, mouseDown(aw->id, x, y));
        send(*window, mouseUp(aw->id, x, y));
    }
    // Compares pointers without following them.
    bool isChild(const GuiObject* o) const
    {
        return std::find(window->mChildren.begin(), window->mChildren.end(), o) != window->mChildren.end();
    }
    std::vector<GuiCommandPayload> menuCommands() const { return engine->commandsOf(menu); }

    // Has to stay first: the engine, app window and window pointers below are initialised from it
    // in declaration order.
    HeadlessWindow app{"menus", 400, 300, kGrey};
    RecordingEngine* engine = app.engine.get();
    AppWindow* aw = app.aw;
    GuiWindow* window = app.window;
    GuiMenuBar* bar = nullptr;
    GuiMenu* file = nullptr;
    GuiMenu* view = nullptr;
};

} // namespace

TEST_F(MenuBarTest, TitlesLieSideBySideWithTheirTextWidthPlusPadding)
{
    ASSERT_NE(GuiDefaultFont, nullptr);
    int x = 0;
    const char* texts[] = {"File", "View", "Help"};
    for (size_t i = 0; i < 3; ++i) {
        int w = 0;
        TTF_SizeUTF8(GuiDefaultFont, texts[i], &w, nullptr);
        EXPECT_EQ(bar->mMenus[i].x, x) << i;
        // The padding is 24 pixels per title, and the ampersand of the label is not part of the
        // measured text.
        EXPECT_EQ(bar->mMenus[i].w, w + 24) << i;
        x += w + 24;
    }
    EXPECT_EQ(bar->mX, 0);
    EXPECT_EQ(bar->mY, 0);
    EXPECT_EQ(bar->mW, 400);
    EXPECT_EQ(bar->mH, 25);
    EXPECT_EQ(bar->hitTopIndex(titleCenter(1), 10), 1);
    // The bar is 25 pixels high, so y 25 is the first row below it. The next check lies on the bar
    // but to the right of the last title.
    EXPECT_EQ(bar->hitTopIndex(titleCenter(1), 25), -1);
    EXPECT_EQ(bar->hitTopIndex(x + 5, 10), -1);
}

TEST_F(MenuBarTest, ClickOnATitleOpensItsMenuAtTheTitleUnderTheBar)
{
    click(titleCenter(1), 10);
    EXPECT_EQ(bar->mOpenIndex, 1);
    EXPECT_EQ(window->mActivePopup, view);
    EXPECT_TRUE(isChild(view));
    EXPECT_TRUE(view->mOwnedByMenuBar);
    EXPECT_EQ(view->mX, bar->mMenus[1].x);
    EXPECT_EQ(view->mY, 25);
    EXPECT_TRUE(menuCommands().empty()); // the release on the title chose nothing
}

TEST_F(MenuBarTest, TitleWithoutMenuOpensNothing)
{
    click(titleCenter(2), 10);
    EXPECT_EQ(bar->mOpenIndex, -1);
    EXPECT_TRUE(window->mPopups.empty());
    // Index 2 has no menu and index 3 no title; both are refused.
    EXPECT_FALSE(bar->openTopMenuIndex(2));
    EXPECT_FALSE(bar->openTopMenuIndex(3));
}

TEST_F(MenuBarTest, MotionOverAnotherTitleSwitchesMenusAndKeepsTheFirst)
{
    click(titleCenter(0), 10);
    ASSERT_EQ(window->mActivePopup, file);
    send(*window, mouseMotion(aw->id, titleCenter(1), 12));
    EXPECT_EQ(bar->mOpenIndex, 1);
    EXPECT_EQ(window->mActivePopup, view);
    // The second menu replaces the first on the popup stack instead of being piled on top of it.
    ASSERT_EQ(window->mPopups.size(), 1u);
    EXPECT_FALSE(isChild(file)); // detached, not deleted: it opens again
    EXPECT_EQ(file->mParent, nullptr);
    send(*window, mouseMotion(aw->id, titleCenter(0), 12));
    EXPECT_EQ(window->mActivePopup, file);
    EXPECT_FALSE(isChild(view));
}

TEST_F(MenuBarTest, ClickOnAnItemClosesTheMenuAndSendsItsCommand)
{
    click(titleCenter(0), 10);
    send(*window, mouseMotion(aw->id, file->mX + 20, itemY(file, 1)));
    EXPECT_EQ(file->mHighlighted, 1);
    click(file->mX + 20, itemY(file, 1));
    const auto sent = menuCommands();
    ASSERT_EQ(sent.size(), 1u);
    // The command carries the item's id, 202 for index 1, and names the menu as its source rather
    // than the bar.
    EXPECT_EQ(sent[0].source_id, 202);
    EXPECT_EQ(sent[0].source, file);
    EXPECT_TRUE(window->mPopups.empty());
    EXPECT_EQ(bar->mOpenIndex, -1);
    EXPECT_FALSE(isChild(file));
    // The highlight is cleared on closing, since the same menu object is used for the next
    // opening.
    EXPECT_EQ(file->mHighlighted, -1);
    // Opens again as before.
    click(titleCenter(0), 10);
    EXPECT_EQ(window->mActivePopup, file);
}

TEST_F(MenuBarTest, KeysMoveTheHighlightReturnChoosesEscapeCloses)
{
    ASSERT_TRUE(bar->openTopMenuLabel("&File"));
    // Nothing is highlighted at first, so the four presses give 0, 1, 2 and 0 again. Up then wraps
    // from 0 back to 2, the item with id 203.
    send(*window, keyDown(aw->id, SDLK_DOWN));
    send(*window, keyDown(aw->id, SDLK_DOWN));
    send(*window, keyDown(aw->id, SDLK_DOWN));
    send(*window, keyDown(aw->id, SDLK_DOWN)); // wraps to the first
    EXPECT_EQ(file->mHighlighted, 0);
    send(*window, keyDown(aw->id, SDLK_UP));
    EXPECT_EQ(file->mHighlighted, 2);
    send(*window, keyDown(aw->id, SDLK_RETURN));
    ASSERT_EQ(menuCommands().size(), 1u);
    EXPECT_EQ(menuCommands()[0].source_id, 203);

    ASSERT_TRUE(bar->openTopMenuIndex(0));
    // Return without a highlight neither closes the menu nor sends a command, so the count at the
    // end is still the one from the first choice.
    send(*window, keyDown(aw->id, SDLK_RETURN)); // nothing highlighted
    EXPECT_EQ(window->mActivePopup, file);
    send(*window, keyDown(aw->id, SDLK_ESCAPE));
    EXPECT_TRUE(window->mPopups.empty());
    EXPECT_EQ(bar->mOpenIndex, -1);
    EXPECT_EQ(menuCommands().size(), 1u);
}

TEST_F(MenuBarTest, LeftAndRightOpenTheNeighbouringMenus)
{
    ASSERT_TRUE(bar->openTopMenuIndex(0));
    send(*window, keyDown(aw->id, SDLK_RIGHT));
    EXPECT_EQ(bar->mOpenIndex, 1);
    EXPECT_EQ(window->mActivePopup, view);
    // The step fails, and the menu already open must survive it.
    send(*window, keyDown(aw->id, SDLK_RIGHT)); // the next title has no menu
    EXPECT_EQ(window->mActivePopup, view);
    send(*window, keyDown(aw->id, SDLK_LEFT));
    EXPECT_EQ(bar->mOpenIndex, 0);
    EXPECT_EQ(window->mActivePopup, file);
    ASSERT_EQ(window->mPopups.size(), 1u);
}

TEST_F(MenuBarTest, OutsideClickAndFocusLossCloseAndResetTheBar)
{
    bar->openTopMenuIndex(0);
    // Inside the 400 by 300 window but away from the bar and the menu.
    click(300, 250);
    EXPECT_TRUE(window->mPopups.empty());
    EXPECT_EQ(bar->mOpenIndex, -1);
    bar->openTopMenuIndex(1);
    send(*window, windowEvent(aw->id, SDL_WINDOWEVENT_FOCUS_LOST));
    EXPECT_TRUE(window->mPopups.empty());
    EXPECT_EQ(bar->mOpenIndex, -1);
    EXPECT_TRUE(menuCommands().empty());
}

TEST_F(MenuBarTest, NextAndPreviousWrap)
{
    // With no menu open, going back starts at the last title. That one cannot open, so the index
    // stays -1; going forward starts at the first.
    EXPECT_TRUE(bar->openPrevTopMenu() == false); // the last title has no menu
    EXPECT_EQ(bar->mOpenIndex, -1);
    EXPECT_TRUE(bar->openNextTopMenu());
    EXPECT_EQ(bar->mOpenIndex, 0);
    EXPECT_TRUE(bar->openNextTopMenu());
    EXPECT_EQ(bar->mOpenIndex, 1);
    EXPECT_TRUE(bar->openPrevTopMenu());
    EXPECT_EQ(bar->mOpenIndex, 0);
    EXPECT_FALSE(bar->openPrevTopMenu()); // wraps to the title without menu
    EXPECT_EQ(bar->mOpenIndex, 0);

    // A second bar where both titles have menus, so that a wrap can succeed: back from none to 1,
    // then forward from 1 to 0.
    GuiMenuBar* two = window->addChild(new GuiMenuBar(window, 6, kWhite, "", GuiDefaultFont));
    two->addTopMenu("A", makeMenu({{1, "a"}}));
    two->addTopMenu("B", makeMenu({{2, "b"}}));
    EXPECT_TRUE(two->openPrevTopMenu());
    EXPECT_EQ(two->mOpenIndex, 1);
    EXPECT_TRUE(two->openNextTopMenu());
    EXPECT_EQ(two->mOpenIndex, 0);
    // Without titles there is nothing to wrap around, and both calls have to return false.
    GuiMenuBar* none = window->addChild(new GuiMenuBar(window, 7, kWhite, "", GuiDefaultFont));
    EXPECT_FALSE(none->openNextTopMenu());
    EXPECT_FALSE(none->openPrevTopMenu());
}

TEST_F(MenuBarTest, PartRectIsTheTitleOfTheNamedMenu)
{
    SDL_Rect r{};
    ASSERT_TRUE(bar->partRect("file", r));
    EXPECT_EQ(r.x, 0);
    EXPECT_EQ(r.w, bar->mMenus[0].w);
    EXPECT_EQ(r.h, 25);
    // An empty name matches no menu, and "view" fails because the lookup goes by the menu's name,
    // not its title.
    EXPECT_FALSE(bar->partRect("", r));
    EXPECT_FALSE(bar->partRect("view", r));
    GuiObject* found = nullptr;
    EXPECT_TRUE(window->findPart("file", found, r));
    // The window reports the bar as the owner of the part, since the rectangle is that of a title
    // and not of the menu.
    EXPECT_EQ(found, bar);
}

TEST_F(MenuBarTest, WindowResizeWidensTheBar)
{
    // The bar follows the window's new width without being told separately.
    window->resize(nullptr, 640, 300);
    EXPECT_EQ(bar->mW, 640);
}

TEST_F(MenuBarTest, WindowTornDownWithAMenuOpen)
{
    bar->openTopMenuIndex(0);
    // The open menu is at this point a child of the window and also belongs to a title of the bar,
    // so the teardown meets it by two ways.
    EXPECT_TRUE(engine->destroyWindow(aw->id));
}

TEST_F(MenuBarTest, BarDeletedWithItsMenuOpenTakesTheMenuOffTheStack)
{
    bar->openTopMenuIndex(0);
    // The request only queues the bar; it is deleted when the queue is processed in the next line.
    bar->requestDestroy();
    window->processDestroyQueue();
    EXPECT_TRUE(window->mPopups.empty());
    EXPECT_EQ(window->mActivePopup, nullptr);
    // Neither event may reach the menu that was open. Nothing is compared afterwards: the test
    // passes by getting through both.
    send(*window, keyDown(aw->id, SDLK_DOWN));
    send(*window, mouseMotion(aw->id, 20, 40));
}
