// The tree list's scroll bars and mouse input through a real toolkit window
// (SDL's dummy video driver, no font, so rows are 20 pixels): when each bar is
// needed and where it lies, clamping, the wheel with and without Shift, thumb
// drags, track pages, clicks on rows and twisties, keys that do nothing, and a
// random run of input checked against the invariants.
#include "tree_list_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

using guitest::keyDown;
using guitest::mouseDown;
using guitest::mouseMotion;
using guitest::mouseUp;
using guitest::mouseWheel;
using guitest::send;

namespace {

const SDL_Color kWhite{255, 255, 255, 255};
// Drives the tree with SDL events sent to the window instead of calling its handlers, so the
// window's own routing by position, focus and dragging take part in each test.
class TreeInput : public TreeListFixture
{
protected:
    // The modifier state belongs to SDL and outlives a test, so a Shift set for the wheel would
    // otherwise leak into the tests that follow.
    void TearDown() override { SDL_SetModState(KMOD_NONE); }

    void columns(const std::vector<int>& widths)
    {
        for (int w : widths)
            tree->addColumn("c", w);
    }
    // Adds n roots with ids 0 to n - 1. In a tree that starts empty, id, index and row number are
    // then all the same.
    void roots(int n)
    {
        for (int i = 0; i < n; ++i)
            tree->addItem(-1, i, {"row " + std::to_string(i), "value"});
    }
    // Sends press and release at the same point. The release matters on the scroll bars, where a
    // press on the thumb starts a drag that would otherwise go on.
    void click(int x, int y, Uint8 button = SDL_BUTTON_LEFT)
    {
        send(*window, mouseDown(0, x, y, button));
        send(*window, mouseUp(0, x, y, button));
    }
    // The default point, 50 pixels into the tree both ways, lies over the rows. A negative dy
    // scrolls down and a negative dx scrolls right.
    void wheel(int dx, int dy, int x = kLeft + 50, int y = kTop + 50)
    {
        SDL_Event e = mouseWheel(0, x, y, dy);
        // The mouseWheel helper takes only the vertical amount, so the sideways one is written
        // into the finished event.
        e.wheel.x = dx;
        send(*window, e);
    }
};

// ---- Which bars, and where -------------------------------------------------------------

struct BarCase
{
    const char* what;
    std::vector<int> widths;
    int rows;
    bool vertical, horizontal;
    SDL_Rect vTrack, hTrack; // in window coordinates, when shown
};

// Lets GoogleTest name the failing case by its description instead of dumping the struct's bytes.
void PrintTo(const BarCase& c, std::ostream* os)
{
    *os << c.what;
}

class TreeBars : public TreeInput, public ::testing::WithParamInterface<BarCase> {};

TEST_P(TreeBars, AppearExactlyWhenTheContentDoesNotFit)
{
    const BarCase& c = GetParam();
    columns(c.widths);
    roots(c.rows);
    EXPECT_EQ(tree->mVScroll.visible, c.vertical);
    EXPECT_EQ(tree->mHScroll.visible, c.horizontal);
    // SDL_Rect has no equality operator, and comparing text also makes a failure readable, as in
    // "196,30 14x166".
    const auto text = [](const SDL_Rect& r) {
        return std::to_string(r.x) + "," + std::to_string(r.y) + " " + std::to_string(r.w) + "x" +
               std::to_string(r.h);
    };
    if (c.vertical) {
        EXPECT_EQ(text(tree->mVScroll.track), text(c.vTrack));
    }
    if (c.horizontal) {
        EXPECT_EQ(text(tree->mHScroll.track), text(c.hTrack));
    }
}

// The control is 200 by 200 at (10, 10), a bar is 14 thick, and the 20 pixel header exists only
// with columns. One bar can call for the other: 201 of columns bring the horizontal bar, leaving
// 200 - 20 - 14 = 166 for 180 of rows. The other way round, 200 of rows in 180 bring the vertical
// bar, leaving 186 for 190 of columns; 186 of columns still fit.
INSTANTIATE_TEST_SUITE_P(Table, TreeBars, ::testing::Values(
    BarCase{"no columns, rows exactly as tall as the body", {}, 10, false, false, {}, {}},
    BarCase{"no columns, one row more", {}, 11, true, false, {196, 10, 14, 200}, {}},
    BarCase{"header and rows exactly fill it", {100, 100}, 9, false, false, {}, {}},
    BarCase{"columns one pixel wider than the control", {100, 101}, 1, false, true, {}, {10, 196, 200, 14}},
    BarCase{"the horizontal bar makes the vertical one needed", {100, 101}, 9, true, true,
            {196, 30, 14, 166}, {10, 196, 186, 14}},
    BarCase{"the vertical bar makes the columns too wide", {100, 90}, 10, true, true,
            {196, 30, 14, 166}, {10, 196, 186, 14}},
    BarCase{"columns exactly fit beside the vertical bar", {100, 86}, 10, true, false, {196, 30, 14, 180}, {}}));

// Offsets may be written freely, but only updateScrollbarsLayout brings them back into range. The
// limits are content less view, 400 - 166 = 234 down and 300 - 186 = 114 across, and never below
// 0.
TEST_F(TreeInput, OffsetsAreClampedIntoTheContent)
{
    columns({300});
    roots(20); // 400 high in a body of 200 - 20 header - 14 bar
    tree->mScrollY = 5000;
    tree->mScrollX = 5000;
    tree->updateScrollbarsLayout();
    EXPECT_EQ(tree->mScrollY, 400 - 166);
    EXPECT_EQ(tree->mScrollX, 300 - 186);
    tree->mScrollY = -30;
    tree->mScrollX = -1;
    tree->updateScrollbarsLayout();
    EXPECT_EQ(tree->mScrollY, 0);
    EXPECT_EQ(tree->mScrollX, 0);
    tree->setColumnWidth(0, 50);
    tree->mScrollX = 10;
    tree->updateScrollbarsLayout();
    EXPECT_EQ(tree->mScrollX, 0) << "no room to scroll once the columns fit";
    EXPECT_FALSE(tree->mHScroll.visible);
}

// The drag is started directly on the bar, then clear takes away the rows that made the bar
// necessary. A drag that outlived its bar would let later mouse motion go on scrolling.
TEST_F(TreeInput, HidingABarEndsItsDrag)
{
    roots(30);
    tree->mVScroll.beginDrag(20);
    ASSERT_TRUE(tree->mVScroll.dragging);
    tree->clear();
    EXPECT_FALSE(tree->mVScroll.visible);
    EXPECT_FALSE(tree->mVScroll.dragging);
}

// ---- Wheel ---------------------------------------------------------------------------

TEST_F(TreeInput, WheelScrollsByRowsAndStopsAtBothEnds)
{
    // One wheel step is one row, so -3 moves from 20 to 80. The offset stops at 400 - 200 = 200,
    // far short of what 100 steps would add.
    roots(20); // 400 in a body of 200
    wheel(0, -1);
    EXPECT_EQ(tree->mScrollY, 20);
    wheel(0, -3);
    EXPECT_EQ(tree->mScrollY, 80);
    wheel(0, 1);
    EXPECT_EQ(tree->mScrollY, 60);
    wheel(0, -100);
    EXPECT_EQ(tree->mScrollY, 200);
    wheel(0, 100);
    EXPECT_EQ(tree->mScrollY, 0);
    EXPECT_EQ(tree->mScrollX, 0);
    EXPECT_TRUE(engine->commands().empty());
}

// The tree covers x 10 to 209, so the pointer at 300 is beside it, and the window routes the wheel
// by pointer position.
TEST_F(TreeInput, WheelOutsideTheTreeDoesNotReachIt)
{
    roots(20);
    wheel(0, -1, 300, 50);
    EXPECT_EQ(tree->mScrollY, 0);
}

// With Shift held, one vertical step moves a row down and also 40 pixels sideways. Shift has to be
// set through SDL's modifier state because a wheel event carries no modifiers.
TEST_F(TreeInput, ShiftWheelScrollsBothWays)
{
    columns({400});
    roots(20);
    SDL_SetModState(KMOD_LSHIFT);
    wheel(0, -1);
    EXPECT_EQ(tree->mScrollY, 20);
    EXPECT_EQ(tree->mScrollX, 40);
    wheel(0, 1);
    EXPECT_EQ(tree->mScrollY, 0);
    EXPECT_EQ(tree->mScrollX, 0);
}

// A sideways amount of its own takes precedence over the one Shift derives from dy. From 80, dx =
// 1 goes back to 40, where dy = -1 would have gone on to 120; dy still scrolls one row down.
TEST_F(TreeInput, HorizontalWheelScrollsSidewaysOnlyEvenWithShift)
{
    columns({400});
    roots(20);
    wheel(-2, 0);
    EXPECT_EQ(tree->mScrollX, 80);
    EXPECT_EQ(tree->mScrollY, 0);
    SDL_SetModState(KMOD_RSHIFT);
    wheel(1, -1);
    EXPECT_EQ(tree->mScrollX, 40) << "the sideways amount, not the vertical one";
    EXPECT_EQ(tree->mScrollY, 20);
}

// ---- Bars by mouse ---------------------------------------------------------------------

TEST_F(TreeInput, DraggingTheVerticalThumbScrollsProportionallyAndStopsAtTheEnds)
{
    roots(100); // content 2000, view 200: thumb 20 long on a 200 track, 1800 to scroll
    ASSERT_EQ(tree->mVScroll.thumb.h, 20);
    // The press is 5 pixels below the thumb's top, and that distance is kept while dragging.
    // Moving 18 of the 180 pixels of travel scrolls 1800 * 18 / 180 = 180.
    send(*window, mouseDown(0, 200, 15));
    EXPECT_TRUE(tree->mVScroll.dragging);
    EXPECT_EQ(tree->mSelected, -1) << "a press on the bar selects nothing";
    send(*window, mouseMotion(0, 200, 15 + 18));
    EXPECT_EQ(tree->mScrollY, 180);
    EXPECT_EQ(tree->mVScroll.thumb.y, 10 + 18);
    send(*window, mouseMotion(0, 150, 2000)); // far below, and off the bar sideways
    EXPECT_EQ(tree->mScrollY, 1800);
    send(*window, mouseMotion(0, 200, -500));
    EXPECT_EQ(tree->mScrollY, 0);
    // After overshooting both ends, 90 pixels from the press gives exactly 900, half the range.
    // The offset must therefore come from the pointer's position, not from adding up movements
    // that were cut off at the ends.
    send(*window, mouseMotion(0, 200, 15 + 90));
    EXPECT_EQ(tree->mScrollY, 900);
    send(*window, mouseUp(0, 200, 15 + 90));
    EXPECT_FALSE(tree->mVScroll.dragging);
    send(*window, mouseMotion(0, 200, 150));
    EXPECT_EQ(tree->mScrollY, 900) << "motion after the release does not scroll";
    EXPECT_TRUE(engine->commands().empty());
}

TEST_F(TreeInput, DraggingTheHorizontalThumbScrollsSideways)
{
    columns({400, 400}); // 800 wide in 200: thumb 50, 600 to scroll
    roots(1);
    ASSERT_TRUE(tree->mHScroll.visible);
    ASSERT_FALSE(tree->mVScroll.visible);
    ASSERT_EQ(tree->mHScroll.thumb.w, 50);
    // The thumb covers x 10 to 59 and has 150 pixels of travel, so moving 15 pixels scrolls 600 *
    // 15 / 150 = 60.
    send(*window, mouseDown(0, 20, 200));
    send(*window, mouseMotion(0, 35, 200));
    EXPECT_EQ(tree->mScrollX, 60);
    send(*window, mouseMotion(0, 1000, 200));
    EXPECT_EQ(tree->mScrollX, 600);
    send(*window, mouseUp(0, 1000, 200));
    EXPECT_FALSE(tree->mHScroll.dragging);
    EXPECT_EQ(tree->mScrollY, 0);
}

TEST_F(TreeInput, ClicksOnTheTrackPageAndStopAtTheEnd)
{
    roots(100);
    // A page is 200 - 20 = 180, which moves the thumb by 18 to y 28.
    click(200, 150); // below the thumb: a page is the track less one row
    EXPECT_EQ(tree->mScrollY, 180);
    EXPECT_EQ(tree->mVScroll.thumb.y, 28);
    click(200, 15); // above it
    EXPECT_EQ(tree->mScrollY, 0);
    // Ten pages of 180 reach the end at 1800. By then the thumb covers y 190 to 209, so the last
    // two presses at 205 land on it; each starts a drag that its release has to end, without any
    // scrolling.
    for (int i = 0; i < 12; ++i)
        click(200, 205);
    EXPECT_EQ(tree->mScrollY, 1800);
    EXPECT_FALSE(tree->mVScroll.dragging);
    EXPECT_EQ(tree->mSelected, -1);
}

// With one row there is no vertical bar, so the track is the full 200 wide and a page is 200 - 40
// = 160. The press at x 150 is well past the thumb, which ends at 59.
TEST_F(TreeInput, ClickOnTheHorizontalTrackPagesByItsWidthLessForty)
{
    columns({400, 400});
    roots(1);
    click(150, 200);
    EXPECT_EQ(tree->mScrollX, 160);
}

// ---- Rows and twisties -------------------------------------------------------------------

// Header 20 high at y 10; rows of 20 from y 30:
//   row 0  a   (id 1), children a1 (11), a2 (12)
//   row 3  b   (id 2)
class TreeRows : public TreeInput
{
protected:
    // The base SetUp has to run first, since it provides the tree that is filled here. The items
    // are added in depth-first order, so each index equals its row while everything is expanded.
    // The columns add up to exactly 200, so no bar gets in the way.
    void SetUp() override
    {
        TreeInput::SetUp();
        columns({100, 100});
        a = tree->addItem(-1, 1, {"a", "1"});
        a1 = tree->addItem(a, 11, {"a1", "2"});
        a2 = tree->addItem(a, 12, {"a2", "3"});
        b = tree->addItem(-1, 2, {"b", "4"});
    }
    // Gives the window y of a row's middle, 40 for row 0, as long as the tree is not scrolled.
    static int rowY(int row) { return 30 + row * 20 + 10; }

    int a = -1, a1 = -1, a2 = -1, b = -1;
};

// The clicks at x 150 fall in the second column and the one at 60 in the first: the column makes
// no difference. Three clicks give three commands, so the releases send nothing.
TEST_F(TreeRows, ClickOnARowSelectsItAndSendsItsId)
{
    click(150, rowY(1));
    EXPECT_EQ(tree->mSelected, a1);
    click(150, rowY(1));
    click(60, rowY(3), SDL_BUTTON_RIGHT);
    EXPECT_EQ(tree->mSelected, b);
    EXPECT_EQ(engine->commandIds(), (std::vector<int>{treelist_selected, treelist_selected, treelist_selected}));
    EXPECT_EQ(engine->commandParams(), (std::vector<gui_param>{11, 11, 2})) << "the selected row again, and any button";
    for (const GuiCommandPayload& c : engine->commands()) {
        EXPECT_EQ(c.source_id, kTreeId);
        EXPECT_EQ(c.source, tree);
    }
}

// The twisty covers x offsets 4 to 11 over the full height of the row; y 49 is the last pixel of
// row 0. Toggling leaves the selection alone, and offsets 3 and 12 count as the row. The last
// click relies on a being expanded again, since only then is b in row 3.
TEST_F(TreeRows, TwistyTogglesAcrossItsEightPixelsAndBesideItSelects)
{
    click(kLeft + 4, rowY(0)); // the twisty's left edge
    EXPECT_FALSE(tree->isExpanded(a));
    EXPECT_EQ(tree->mVisibleOrder, (std::vector<int>{a, b}));
    click(kLeft + 11, rowY(0) + 9); // its right edge, at the row's bottom
    EXPECT_TRUE(tree->isExpanded(a));
    EXPECT_EQ(tree->mSelected, -1);
    click(kLeft + 12, rowY(0));
    EXPECT_EQ(tree->mSelected, a);
    click(kLeft + 3, rowY(3));
    EXPECT_EQ(tree->mSelected, b) << "an item without children has no twisty";
    EXPECT_EQ(engine->commandIds(),
              (std::vector<int>{treelist_expanded, treelist_expanded, treelist_selected, treelist_selected}));
    EXPECT_EQ(engine->commandParams(), (std::vector<gui_param>{1, 1, 1, 2}));
}

// Each level indents by 16, so the twisty of a1 covers x 30 to 37. At x 14, where a root would
// have its twisty, the click only selects.
TEST_F(TreeRows, ChildTwistyIsIndentedByItsLevel)
{
    tree->addItem(a1, 111, {"a11"}); // a1 now has a twisty at x 10 + 16 + 4
    click(kLeft + 4, rowY(1));
    EXPECT_EQ(tree->mSelected, a1);
    EXPECT_TRUE(tree->isExpanded(a1));
    click(kLeft + 20, rowY(1));
    EXPECT_FALSE(tree->isExpanded(a1));
}

TEST_F(TreeRows, HorizontalScrollMovesTheTwisty)
{
    // Widening the columns to 500 gives room to scroll sideways; at their first width of 200 the
    // layout would clamp the 10 back to 0.
    tree->setColumnWidth(1, 400);
    tree->mScrollX = 10;
    tree->updateScrollbarsLayout();
    ASSERT_EQ(tree->mScrollX, 10);
    click(kLeft + 4, rowY(0));
    EXPECT_EQ(tree->mSelected, a) << "the twisty moved 10 pixels left";
    // Scrolled by 10, the twisty's offsets 4 to 11 become -6 to 1, so only its last two pixels are
    // still inside the control, and offset 1 is the very last.
    click(kLeft + 1, rowY(0));
    EXPECT_FALSE(tree->isExpanded(a));
}

// The four rows end at y 109, so row 4's middle at 120 is empty space. The direct hit tests pin
// the edges: rows start at y 30, just under the header, and x runs from 10 to 209 inclusive.
TEST_F(TreeRows, HeaderAndTheSpaceBelowTheRowsHitNothing)
{
    click(60, 15);
    click(60, rowY(4));
    click(60, kTop + 199);
    EXPECT_EQ(tree->mSelected, -1);
    EXPECT_TRUE(engine->commands().empty());
    EXPECT_EQ(tree->hitTestRow(60, 29), -1);
    EXPECT_EQ(tree->hitTestRow(60, 30), 0);
    EXPECT_EQ(tree->hitTestRow(9, 30), -1);
    EXPECT_EQ(tree->hitTestRow(209, 109), 3);
    EXPECT_EQ(tree->hitTestRow(210, 109), -1);
}

TEST_F(TreeRows, ScrolledRowsAreHitWhereTheyAreDrawn)
{
    for (int i = 0; i < 20; ++i)
        tree->addItem(-1, 100 + i, {"more"});
    // A row is (y - 30 + scroll) / 20, rounded down: y 30 gives 25 / 20 = 1, and y 45 gives 40 /
    // 20 = 2.
    tree->mScrollY = 25;
    tree->updateScrollbarsLayout();
    EXPECT_EQ(tree->hitTestRow(60, 30), 1) << "row 0 is gone, row 1 shows its last 15 pixels";
    EXPECT_EQ(tree->hitTestRow(60, 44), 1);
    EXPECT_EQ(tree->hitTestRow(60, 45), 2);
    EXPECT_EQ(tree->hitTestRow(200, 45), -1) << "the vertical bar is not a row";
    ASSERT_TRUE(tree->mHScroll.visible) << "200 pixels of columns beside the vertical bar";
    // The last pixel above the horizontal bar is y 195, where 190 / 20 gives row 9; the next pixel
    // belongs to the bar.
    EXPECT_EQ(tree->hitTestRow(60, kTop + 200 - 15), (200 - 15 - 20 + 25) / 20);
    EXPECT_EQ(tree->hitTestRow(60, kTop + 200 - 14), -1) << "the horizontal bar is not a row";
    // At 150 wide the columns fit into the 186 beside the vertical bar, so the horizontal bar goes
    // and the rows reach down to the control's last pixel, giving 204 / 20 = row 10.
    tree->setColumnWidth(1, 50);
    ASSERT_FALSE(tree->mHScroll.visible);
    EXPECT_EQ(tree->hitTestRow(60, kTop + 199), (199 - 20 + 25) / 20);
    EXPECT_EQ(tree->hitTestRow(60, kTop + 200), -1) << "below the control";
}

// The second tree lies to the right of the first one, which ends at x 209. The click is 5 pixels
// in, where a root has its twisty once there are columns; here it selects, and hitTestTwisty
// agrees that there is nothing to toggle.
TEST_F(TreeRows, WithoutColumnsATwistyClickSelects)
{
    GuiTreeListCtrl* plain = window->addChild(new GuiTreeListCtrl(nullptr, 6, 220, 10, 150, 200, kWhite, nullptr));
    const int root = plain->addItem(-1, 1, {"root"});
    plain->addItem(root, 2, {"child"});
    click(220 + 5, 10 + 5); // no header: the first row starts at the top
    EXPECT_EQ(plain->mSelected, root);
    EXPECT_TRUE(plain->isExpanded(root));
    EXPECT_FALSE(plain->hitTestTwisty(220 + 5, root));
}

TEST_F(TreeRows, KeysDoNothing)
{
    // The click gives the tree the focus, and the assertion confirms it; without focus the keys
    // would not arrive and the test would pass for the wrong reason. It also sends a command,
    // hence the count taken before the keys.
    click(150, rowY(1));
    ASSERT_EQ(window->mFocus, tree);
    const size_t before = engine->commands().size();
    for (SDL_Keycode k : {SDLK_DOWN, SDLK_UP, SDLK_RIGHT, SDLK_LEFT, SDLK_SPACE, SDLK_RETURN, SDLK_PAGEDOWN,
                          SDLK_END})
        send(*window, keyDown(0, k));
    EXPECT_EQ(tree->mSelected, a1);
    EXPECT_TRUE(tree->isExpanded(a));
    EXPECT_EQ(tree->mScrollY, 0);
    EXPECT_EQ(engine->commands().size(), before);
}

// ---- A random run ---------------------------------------------------------------------------

class TreeRandomInput : public TreeInput, public ::testing::WithParamInterface<unsigned> {};

// Runs unpaired presses, releases and motions mixed with wheel steps and expansion changes, and
// checks the invariants after every step, so a failure points at the step that caused it. The
// generator is seeded from the parameter, which makes a failing run repeatable.
TEST_P(TreeRandomInput, KeepsOffsetsInRangeAndTheOrderExact)
{
    std::mt19937 rng(GetParam());
    columns({120, static_cast<int>(rng() % 300)});
    for (int i = 0; i < 150; ++i) {
        // Yields -4 up to the last index. The four negative values make a root, the only outcome
        // possible for the first item. The cast comes before the subtraction because unsigned
        // arithmetic would wrap around.
        const int parent = static_cast<int>(rng() % (tree->mItems.size() + 4)) - 4;
        tree->addItem(parent, i, {"item " + std::to_string(i), "v"});
    }
    int pressed = 0;
    for (int step = 0; step < 2000; ++step) {
        // Both coordinates run from 5 to 219, so some events fall just outside the control, which
        // covers 10 to 209.
        const int x = kLeft - 5 + static_cast<int>(rng() % 215);
        const int y = kTop - 5 + static_cast<int>(rng() % 215);
        switch (rng() % 5) {
        case 0:
            send(*window, mouseDown(0, x, y));
            ++pressed;
            break;
        case 1:
            send(*window, mouseUp(0, x, y));
            break;
        case 2:
            send(*window, mouseMotion(0, x, y));
            break;
        case 3:
            wheel(static_cast<int>(rng() % 3) - 1, static_cast<int>(rng() % 7) - 3);
            break;
        default:
            if (!tree->mItems.empty())
                tree->setExpanded(static_cast<int>(rng() % tree->mItems.size()), rng() % 2 == 0, true);
            break;
        }
        // The view is worked out again from the fixed sizes: the header is one row high and each
        // visible bar takes 14. The limits then depend on the bars, as they do in the control, and
        // max keeps them at 0 when the content fits.
        const int headerH = tree->mRowHeight;
        const int viewW = 200 - (tree->mVScroll.visible ? 14 : 0);
        const int viewH = 200 - headerH - (tree->mHScroll.visible ? 14 : 0);
        const int contentH = static_cast<int>(tree->mVisibleOrder.size()) * tree->mRowHeight;
        ASSERT_GE(tree->mScrollY, 0);
        ASSERT_LE(tree->mScrollY, std::max(0, contentH - viewH));
        ASSERT_GE(tree->mScrollX, 0);
        ASSERT_LE(tree->mScrollX, std::max(0, tree->totalColumnsWidth() - viewW));
        ASSERT_EQ(tree->mVScroll.visible, contentH > viewH);
        ASSERT_TRUE(tree->mSelected == -1 || tree->getItem(tree->mSelected) != nullptr);
        // The stored row order is compared with one built afresh from the items and roots, so a
        // toggle that left rows behind or out of order is caught at once.
        std::vector<int> rebuilt;
        GuiTreeBuildVisibleOrder(tree->mItems, tree->mRoots, rebuilt);
        ASSERT_EQ(tree->mVisibleOrder, rebuilt);
    }
    // Confirms that the random choice really produced presses; a run without them would prove
    // little about clicks and drags.
    EXPECT_GT(pressed, 0);
}

INSTANTIATE_TEST_SUITE_P(Seeds, TreeRandomInput, ::testing::Values(3u, 11u, 2024u));

} // namespace
