// GuiListCtrl without an engine: row height, selection by click and by value
// text, the scroll-bar layout rules, wheel and Shift+wheel, track clicks and
// thumb drags, keeping the selection in view, and what a draw puts on screen.
#include "GuiListCtrl.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace guitest;

namespace {

// Drives GuiListCtrl as the child of a GuiWindow that is created with a null first argument. Mouse
// events are sent to the window, which passes them on to the list, while selection and layout are
// also called directly. The results are read from the list's own members: scroll offsets, bar
// visibility, tracks and thumbs. Lists without a font have rows of 20 pixels, so their offsets can
// be worked out by hand. Tests that depend on text width use the fixture's font and first check
// that it was loaded.
const SDL_Color kWhite{255, 255, 255, 255};
const SDL_Color kSelBlue{0, 120, 215, 255};

class ListTest : public ::testing::Test
{
protected:
    ListTest() : window(nullptr, -1, 0, 0, 400, 300, SDL_Color{20, 20, 20, 255}) {}

    // Row i gets the id 100 + i, so that an index cannot be mistaken for an id. The layout is run
    // here because addItem only marks it stale, and the tests read the bars without drawing.
    GuiListCtrl* addList(int w, int h, int rows, TTF_Font* f = nullptr, int x = 10, int y = 10)
    {
        auto* list = window.addChild(new GuiListCtrl(&window, 7, x, y, w, h, kWhite, f));
        for (int i = 0; i < rows; ++i)
            list->addItem(100 + i, "Row " + std::to_string(i));
        list->updateScrollbarsLayout();
        return list;
    }
    int textWidth(const std::string& text) const
    {
        int w = 0;
        TTF_SizeUTF8(font.get(), text.c_str(), &w, nullptr);
        return w;
    }

    // Declared before the window so that it is destroyed after it: the lists in the window are
    // given this font's pointer.
    ScopedFont font{14};
    GuiWindow window;
};

} // namespace

TEST_F(ListTest, RowHeightComesFromTheFontsLineSkip)
{
    ASSERT_NE(font.get(), nullptr);
    GuiListCtrl* withFont = addList(100, 100, 0, font.get());
    GuiListCtrl* without = addList(100, 100, 0, nullptr);
    EXPECT_EQ(withFont->mRowHeight, TTF_FontLineSkip(font.get()) + 4);
    EXPECT_EQ(without->mRowHeight, 20);
}

TEST_F(ListTest, PressSelectsTheRowUnderThePointAndBelowTheLastRowNothing)
{
    GuiListCtrl* list = addList(120, 200, 3); // rows of 20 from y 10
    // y is 55, which is 45 below the list's top, and 45 / 20 gives row 2.
    send(window, mouseDown(0, 20, 10 + 2 * 20 + 5));
    EXPECT_EQ(list->getSelectedIndex(), 2);
    EXPECT_EQ(list->getSelectedId(), 102);
    ASSERT_NE(list->getSelectedItem(), nullptr);
    EXPECT_EQ(list->getSelectedItem()->text, "Row 2");
    send(window, mouseUp(0, 20, 55));
    // y 75 would be row 3, which does not exist; the press keeps the old selection instead of
    // clearing it.
    send(window, mouseDown(0, 20, 10 + 3 * 20 + 5)); // below the last row
    EXPECT_EQ(list->getSelectedIndex(), 2);
    EXPECT_EQ(list->hitTestItemIndex(20, 9), -1);
    // The left and top edges belong to the list and the right edge does not: x runs from 10 to 129
    // for a width of 120.
    EXPECT_EQ(list->hitTestItemIndex(10, 10), 0);
    EXPECT_EQ(list->hitTestItemIndex(130, 10), -1);
}

TEST_F(ListTest, SelectionByIndexAndByValueText)
{
    GuiListCtrl* list = addList(120, 200, 3);
    list->setSelectedIndex(1);
    std::string value;
    EXPECT_TRUE(list->getValueText(value));
    EXPECT_EQ(value, "Row 1");
    // One past the last row. An index out of range clears the selection, and getValueText then
    // still succeeds with an empty text.
    list->setSelectedIndex(3);
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(list->getSelectedId(), -1);
    EXPECT_EQ(list->getSelectedItem(), nullptr);
    EXPECT_TRUE(list->getValueText(value));
    EXPECT_EQ(value, "");

    EXPECT_TRUE(list->setValueText("Row 2"));
    EXPECT_EQ(list->getSelectedIndex(), 2);
    // The comparison is case-sensitive, and a text that is not found leaves the selection alone.
    // An empty text, below, is a valid request to select nothing.
    EXPECT_FALSE(list->setValueText("row 2"));
    EXPECT_EQ(list->getSelectedIndex(), 2);
    EXPECT_TRUE(list->setValueText(""));
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(list->getItem(-1), nullptr);
    EXPECT_EQ(list->getItem(3), nullptr);
}

TEST_F(ListTest, HorizontalBarOnlyForATextWiderThanTheView)
{
    ASSERT_NE(font.get(), nullptr);
    const std::string wide = "A rather wide row text";
    const int w = textWidth(wide);
    // The view is exactly as wide as the text, which still fits; one pixel less, as in the second
    // list, brings in the bar.
    auto* exact = window.addChild(new GuiListCtrl(&window, 1, 0, 0, w, 100, kWhite, font.get()));
    exact->addItem(1, wide);
    exact->updateScrollbarsLayout();
    EXPECT_FALSE(exact->mHScroll.visible);
    EXPECT_FALSE(exact->mVScroll.visible);

    auto* narrow = window.addChild(new GuiListCtrl(&window, 2, 0, 0, w - 1, 100, kWhite, font.get()));
    narrow->addItem(1, wide);
    narrow->updateScrollbarsLayout();
    EXPECT_TRUE(narrow->mHScroll.visible);
    EXPECT_FALSE(narrow->mVScroll.visible);
    // A bar is 14 pixels thick and lies inside the list's height, at its bottom edge.
    EXPECT_EQ(narrow->mHScroll.track.y, 100 - 14);
}

TEST_F(ListTest, HorizontalBarCanBringInTheVerticalOne)
{
    ASSERT_NE(font.get(), nullptr);
    // Rows that fit the full height but not the height above a horizontal bar.
    auto* list = window.addChild(new GuiListCtrl(&window, 1, 0, 0, 60, 0, kWhite, font.get()));
    const int rowH = list->mRowHeight;
    // The height depends on the row height, which is known only once the list exists, so it is set
    // after construction.
    list->mH = 3 * rowH;
    list->addItem(1, "a row far wider than sixty pixels");
    list->addItem(2, "b");
    list->addItem(3, "c");
    list->updateScrollbarsLayout();
    EXPECT_TRUE(list->mHScroll.visible);
    EXPECT_TRUE(list->mVScroll.visible);
    EXPECT_EQ(list->mVScroll.track.x, 60 - 14);
    // Three rows fill the height exactly, but the horizontal bar takes 14 pixels of it, so the
    // rows no longer fit. The vertical track stops above the horizontal bar and leaves the corner
    // free.
    EXPECT_EQ(list->mVScroll.track.h, 3 * rowH - 14);
}

TEST_F(ListTest, WheelScrollsByRowsAndClampsAtBothEnds)
{
    GuiListCtrl* list = addList(120, 100, 20); // 400 px of rows, 100 visible
    ASSERT_TRUE(list->mVScroll.visible);
    // One wheel step is one row of 20 pixels, and a negative step scrolls down. The last step asks
    // for 1000 pixels and stops at 300, the rows' height less the view.
    send(window, mouseWheel(0, 30, 30, -2));
    EXPECT_EQ(list->mScrollY, 40);
    send(window, mouseWheel(0, 30, 30, 1));
    EXPECT_EQ(list->mScrollY, 20);
    send(window, mouseWheel(0, 30, 30, 5));
    EXPECT_EQ(list->mScrollY, 0);
    send(window, mouseWheel(0, 30, 30, -50));
    EXPECT_EQ(list->mScrollY, 400 - 100);
}

TEST_F(ListTest, ShiftWheelScrollsBothWays)
{
    ASSERT_NE(font.get(), nullptr);
    auto* list = window.addChild(new GuiListCtrl(&window, 1, 0, 0, 80, 60, kWhite, font.get()));
    for (int i = 0; i < 10; ++i)
        list->addItem(i, "a row that is much wider than eighty pixels");
    list->updateScrollbarsLayout();
    // The wheel event carries no modifier keys, so Shift is set in SDL's global state. It has to
    // be cleared again, or the second wheel event and later tests would see it too.
    SDL_SetModState(KMOD_LSHIFT);
    send(window, mouseWheel(0, 20, 20, -1));
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(list->mScrollY, list->mRowHeight);
    // With Shift a step moves 40 pixels sideways in addition to the row downwards.
    EXPECT_EQ(list->mScrollX, 40);
    send(window, mouseWheel(0, 20, 20, -1));
    EXPECT_EQ(list->mScrollX, 40);
    EXPECT_EQ(list->mScrollY, 2 * list->mRowHeight);
}

TEST_F(ListTest, TrackClickPagesAndThumbDragReachesTheEnds)
{
    GuiListCtrl* list = addList(120, 100, 20, nullptr, 0, 0);
    // A copy, since scrolling moves the list's own thumb. It is valid again further down, when the
    // list is back at the top.
    const SDL_Rect thumb = list->mVScroll.thumb;
    const int barX = list->mVScroll.track.x + 5;
    // Below the thumb: a page of track height minus one row.
    send(window, mouseDown(0, barX, 95));
    send(window, mouseUp(0, barX, 95));
    EXPECT_EQ(list->mScrollY, 100 - 20);
    // The thumb has moved down, so y 1 now lies above it and the click pages back by the same 80
    // pixels.
    send(window, mouseDown(0, barX, 1));
    send(window, mouseUp(0, barX, 1));
    EXPECT_EQ(list->mScrollY, 0);

    send(window, mouseDown(0, barX, thumb.y + 2));
    EXPECT_TRUE(list->mVScroll.dragging);
    // The pointer is far outside the list, yet the drag goes on and stops at the end of the range,
    // 400 - 100.
    send(window, mouseMotion(0, barX, 500));
    EXPECT_EQ(list->mScrollY, 300);
    send(window, mouseMotion(0, barX, -500));
    EXPECT_EQ(list->mScrollY, 0);
    send(window, mouseUp(0, barX, 0));
    EXPECT_FALSE(list->mVScroll.dragging);
    // After the release the same motion must no longer scroll.
    send(window, mouseMotion(0, barX, 500));
    EXPECT_EQ(list->mScrollY, 0);
    EXPECT_EQ(list->getSelectedIndex(), -1); // bar presses select nothing
}

TEST_F(ListTest, SelectingScrollsTheRowIntoViewFromBothSides)
{
    GuiListCtrl* list = addList(120, 100, 20);
    list->setSelectedIndex(19);
    // Row 19 ends at 400, so it is brought to the bottom edge of the 100-pixel view. Row 2 starts
    // at 40, above that view, and is brought to the top edge.
    EXPECT_EQ(list->mScrollY, 20 * 20 - 100);
    list->setSelectedIndex(2);
    EXPECT_EQ(list->mScrollY, 40);
    // Row 4 covers 80 to 100, inside the visible 40 to 140, so the offset stays.
    list->setSelectedIndex(4); // already in view
    EXPECT_EQ(list->mScrollY, 40);
    list->scrollToTop();
    EXPECT_EQ(list->mScrollY, 0);
}

TEST_F(ListTest, ClearEmptiesResetsAndHidesTheBars)
{
    GuiListCtrl* list = addList(120, 100, 20);
    list->setSelectedIndex(15);
    list->clear();
    EXPECT_EQ(list->itemCount(), 0);
    EXPECT_EQ(list->getSelectedIndex(), -1);
    EXPECT_EQ(list->mScrollY, 0);
    // No layout call is made here: clear has to update the bars itself.
    EXPECT_FALSE(list->mVScroll.visible);
}

TEST_F(ListTest, AddItemDefersTheLayoutToTheNextDraw)
{
    GuiListCtrl* list = addList(120, 100, 0);
    EXPECT_FALSE(list->mLayoutStale);
    EXPECT_EQ(list->addItem(5, "x"), 0);
    EXPECT_EQ(list->addItem(6, "y"), 1);
    EXPECT_TRUE(list->mLayoutStale);
    // The render call performs the pending layout and resets the flag.
    SurfaceRenderer canvas(200, 200);
    list->render(canvas.renderer);
    EXPECT_FALSE(list->mLayoutStale);
}

TEST_F(ListTest, TheWidestRowIsMeasuredAgainAfterRowsChange)
{
    ASSERT_NE(font.get(), nullptr);
    auto* list = window.addChild(new GuiListCtrl(&window, 1, 0, 0, 100, 200, kWhite, font.get()));
    list->addItem(1, "short");
    list->updateScrollbarsLayout();
    send(window, mouseWheel(0, 20, 20, -1)); // a re-layout from the cached width
    EXPECT_FALSE(list->mHScroll.visible);
    // The widest row's width is cached, so addItem has to invalidate it; otherwise the layout
    // would go on using the width of "short".
    list->addItem(2, "a row much wider than one hundred pixels");
    list->updateScrollbarsLayout();
    EXPECT_TRUE(list->mHScroll.visible);
    EXPECT_GT(list->mHScroll.thumb.w, 0);
    // The opposite direction: a width kept from the removed wide row would leave the bar visible.
    list->clear();
    list->addItem(3, "short");
    list->updateScrollbarsLayout();
    EXPECT_FALSE(list->mHScroll.visible);
}
