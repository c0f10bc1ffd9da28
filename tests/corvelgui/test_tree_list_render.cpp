// What the tree list puts on the screen, read back from SDL's software renderer
// by pixel rules: header background, separators and bottom line, the selected
// row's band and white text, twisties with plus and minus, indentation, clipping
// of cells to their columns, partly scrolled rows and the scroll bars.
#include "GuiTreeListCtrl.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Renders a tree list control into an off-screen software surface and judges the result by reading
// pixels back. The fixture clears the canvas to a colour that the control should leave alone
// outside its rectangle, then each test fills the tree, calls render and checks single points or
// counts coloured pixels in a rectangle. Coordinates are canvas coordinates, so control offsets
// are added to kX and kY. Tests that set scroll or selection fields directly must do so before
// drawing, and scroll changes also need the scroll bar layout refreshed first.
const SDL_Color kBackdrop{50, 100, 150, 255};
const SDL_Color kBg{250, 250, 240, 255};
// Unlike kBg, which is passed to the control, this colour and those below repeat what the control
// paints by itself, so a change of its palette must be made here too.
const SDL_Color kSelBg{0, 120, 215, 255};
const SDL_Color kHeaderBg{225, 225, 225, 255};
const SDL_Color kGrid{210, 210, 210, 255};
const SDL_Color kTwisty{90, 90, 90, 255};
const SDL_Color kBarTrack{230, 230, 230, 255};
const SDL_Color kBarThumb{160, 160, 160, 255};

// The tree at (20, 10), 240 x 160, on a 300 x 200 canvas.
const int kX = 20;
const int kY = 10;

// Member order matters: the tree holds the font's pointer, and reverse destruction removes the
// tree first, then the font, then the canvas.
class TreeCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal assertion in SetUp keeps the test body from running, so no test draws with a
        // missing renderer or font.
        ASSERT_NE(canvas.renderer, nullptr);
        ASSERT_NE(font.get(), nullptr);
        SDL_SetRenderDrawColor(canvas.renderer, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
        SDL_RenderClear(canvas.renderer);
        SDL_SetRenderDrawBlendMode(canvas.renderer, SDL_BLENDMODE_BLEND);
        rowH = tree.mRowHeight;
    }
    void draw() { tree.render(canvas.renderer); }
    bool is(int x, int y, SDL_Color c) const { return canvas.pixelIs(x, y, c); }
    // Pixels in r that are neither the plain colour nor a grid line: text.
    int inkIn(const SDL_Rect& r, SDL_Color plain) const
    {
        // Grid pixels are left out so that a rectangle may cross a column separator and still
        // count as empty.
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                n += canvas.pixelIs(x, y, plain) || canvas.pixelIs(x, y, kGrid) ? 0 : 1;
        return n;
    }
    // Pixels in r close to white (selected text) or close to black (plain text).
    int nearly(const SDL_Rect& r, int level) const
    {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const SDL_Color c = canvas.pixel(x, y);
                // Sums the distance of the three channels: (20, 20, 19) is 59 from black and
                // counts, (20, 20, 20) is 60 and does not. For level 255 the rectangle must lie on
                // the blue band or the header, because kBg is only 5 + 5 + 15 = 25 from white and
                // would count as text.
                const int d = std::abs(c.r - level) + std::abs(c.g - level) + std::abs(c.b - level);
                n += d < 60 ? 1 : 0;
            }
        return n;
    }
    // Holds only for an unscrolled tree with a header, which is one row high. With rowH 20, row 1
    // starts at 10 + 20 + 20 = 50.
    int rowTop(int row) const { return kY + rowH + row * rowH; }

    guitest::SurfaceRenderer canvas{300, 200};
    guitest::ScopedFont font{14};
    GuiTreeListCtrl tree{nullptr, 1, kX, kY, 240, 160, kBg, font.get()};
    int rowH = 0;
};

TEST_F(TreeCanvas, HeaderHasItsBackgroundTitlesSeparatorsAndBottomLine)
{
    tree.addColumn("Parameter", 120);
    tree.addColumn("Value", 80);
    draw();
    EXPECT_TRUE(is(kX + 100, kY + 2, kHeaderBg));
    // Columns cover half-open ranges: the first is 0 to 119 and the second 120 to 199, so the
    // separators sit at 119 and 199.
    EXPECT_TRUE(is(kX + 119, kY + 2, kGrid)) << "separator at the column's last pixel";
    EXPECT_TRUE(is(kX + 199, kY + 2, kGrid));
    EXPECT_TRUE(is(kX + 200, kY + 2, kHeaderBg)) << "the header spans the whole view";
    EXPECT_TRUE(is(kX + 239, kY + rowH - 1, kGrid)) << "bottom line";
    EXPECT_TRUE(is(kX + 239, kY + rowH, kBg));
    EXPECT_GT(nearly(SDL_Rect{kX + 4, kY, 110, rowH - 1}, 0), 20) << "the title in black";
    EXPECT_GT(nearly(SDL_Rect{kX + 124, kY, 70, rowH - 1}, 0), 10);
    EXPECT_EQ(inkIn(SDL_Rect{kX + 200, kY, 40, rowH - 1}, kHeaderBg), 0);
    // No item was added, so this point is below the header in an empty body.
    EXPECT_TRUE(is(kX + 119, kY + rowH + 40, kGrid)) << "the separator runs on through the body";
    EXPECT_TRUE(is(kX - 1, kY + 2, kBackdrop)) << "nothing outside the control";
}

TEST_F(TreeCanvas, WithoutColumnsThereIsNoHeaderAndOneFullWidthCell)
{
    const int first = tree.addItem(-1, 1, {"first row"});
    tree.addItem(first, 2, {"child"});
    tree.setSelectedIndex(first, false);
    draw();
    // rowTop() does not apply here, since it adds a header row that this tree lacks.
    EXPECT_TRUE(is(kX + 230, kY, kSelBg)) << "the first row starts at the top";
    EXPECT_TRUE(is(kX + 230, kY + rowH - 1, kSelBg));
    EXPECT_TRUE(is(kX + 230, kY + rowH, kBg));
    EXPECT_GT(nearly(SDL_Rect{kX + 20, kY, 100, rowH}, 255), 20);
    EXPECT_TRUE(is(kX + 4, kY + (rowH - 8) / 2, kTwisty)) << "the twisty is drawn all the same";
    // The child's text starts at 16 for its level, plus 4 of margin and 16 for the twisty: 36.
    EXPECT_GT(inkIn(SDL_Rect{kX + 36, kY + rowH, 60, rowH}, kBg), 0) << "the child's text";
}

TEST_F(TreeCanvas, SelectedRowIsABlueBandWithWhiteTextAndOthersKeepTheBackground)
{
    tree.addColumn("Parameter", 120);
    tree.addColumn("Value", 100);
    tree.addItem(-1, 1, {"Name", "Ride"});
    tree.addItem(-1, 2, {"Number", "7"});
    tree.setSelectedIndex(1, false);
    draw();
    // Both rectangles start past the twisty space and end at 109, short of the separator at 119,
    // so they hold cell text and row background alone.
    const SDL_Rect unselected{kX + 20, rowTop(0), 90, rowH};
    const SDL_Rect selected{kX + 20, rowTop(1), 90, rowH};
    EXPECT_TRUE(is(kX + 1, rowTop(0) + 1, kBg));
    EXPECT_TRUE(is(kX + 1, rowTop(1), kSelBg));
    EXPECT_TRUE(is(kX + 230, rowTop(1) + rowH - 1, kSelBg)) << "the band spans the view";
    EXPECT_TRUE(is(kX + 1, rowTop(2), kBg));
    EXPECT_GT(nearly(selected, 255), 10) << "white text";
    // The band colour is 0 + 120 + 215 = 335 away from black, so the blue itself cannot add to
    // this count.
    EXPECT_EQ(nearly(selected, 0), 0) << "no black text on blue";
    EXPECT_GT(nearly(unselected, 0), 10) << "black text";
    EXPECT_TRUE(is(kX + 119, rowTop(1) + 2, kGrid)) << "the separator crosses the band";
    EXPECT_GT(nearly(SDL_Rect{kX + 124, rowTop(1), 90, rowH}, 255), 3) << "second column white too";
}

TEST_F(TreeCanvas, TwistyShowsPlusWhenCollapsedAndMinusWhenExpanded)
{
    tree.addColumn("Parameter", 200);
    // Empty texts keep glyphs away from the probed pixels. Neither root is expanded by a call, so
    // the minus expected for this one also shows that new items start expanded.
    const int a = tree.addItem(-1, 1, {""});
    tree.addItem(a, 2, {""});
    const int b = tree.addItem(-1, 3, {""});
    tree.addItem(b, 4, {""});
    tree.setExpanded(b, false, false);
    draw();
    const int bx = kX + 4;
    const int byA = rowTop(0) + (rowH - 8) / 2;
    // Row 2, because the first root and its child take rows 0 and 1. The collapsed root's own
    // child takes no row.
    const int byB = rowTop(2) + (rowH - 8) / 2;
    // Outline corners and the horizontal bar of both signs.
    for (int by : {byA, byB}) {
        EXPECT_TRUE(is(bx, by, kTwisty));
        EXPECT_TRUE(is(bx + 7, by + 7, kTwisty));
        EXPECT_TRUE(is(bx + 1, by + 1, kBg)) << "an outline, not a filled box";
        // The box is 8 pixels wide with its sign centred on offset 4. Both bars run from 2 to 6,
        // so the pixel at (4, 2) belongs to the vertical bar and tells plus from minus.
        EXPECT_TRUE(is(bx + 2, by + 4, kTwisty));
        EXPECT_TRUE(is(bx + 6, by + 4, kTwisty));
    }
    EXPECT_TRUE(is(bx + 4, byA + 2, kBg)) << "expanded: a minus";
    EXPECT_TRUE(is(bx + 4, byB + 2, kTwisty)) << "collapsed: a plus";
    EXPECT_TRUE(is(bx + 4, byB + 6, kTwisty));
    // One level moves everything 16 pixels right, so this is where the child's box corner would be
    // if it had one.
    const int childBx = bx + 16;
    EXPECT_TRUE(is(childBx, rowTop(1) + (rowH - 8) / 2, kBg)) << "a leaf has no twisty";
}

TEST_F(TreeCanvas, TextIsIndentedByLevelPastTheTwisty)
{
    tree.addColumn("Parameter", 200);
    const int a = tree.addItem(-1, 1, {"Wide"});
    tree.addItem(a, 2, {"Wide"});
    draw();
    // Level 0 text starts at x + 4 + 16, level 1 at x + 16 + 4 + 16.
    EXPECT_EQ(inkIn(SDL_Rect{kX + 13, rowTop(0), 6, rowH}, kBg), 0);
    EXPECT_GT(inkIn(SDL_Rect{kX + 20, rowTop(0), 10, rowH}, kBg), 0);
    // Covers offsets 1 to 35, the whole indent of a level 1 leaf up to its first text pixel at 36.
    EXPECT_EQ(inkIn(SDL_Rect{kX + 1, rowTop(1), 35, rowH}, kBg), 0);
    EXPECT_GT(inkIn(SDL_Rect{kX + 36, rowTop(1), 10, rowH}, kBg), 0);
}

TEST_F(TreeCanvas, LongCellsStayInsideTheirColumn)
{
    tree.addColumn("Parameter", 60);
    tree.addColumn("Value", 60);
    tree.addItem(-1, 1, {"A very long parameter name indeed", ""});
    tree.addItem(-1, 2, {"", "Another long value text that runs on"});
    draw();
    EXPECT_GT(inkIn(SDL_Rect{kX + 20, rowTop(0), 39, rowH}, kBg), 0);
    // The second cell of this row is empty, so ink here could only have run over from the first
    // column. The separator at 119 lies inside the rectangle but is not counted as ink.
    EXPECT_EQ(inkIn(SDL_Rect{kX + 60, rowTop(0), 180, rowH}, kBg), 0) << "nothing of column 0 in column 1";
    EXPECT_GT(inkIn(SDL_Rect{kX + 64, rowTop(1), 55, rowH}, kBg), 0);
    EXPECT_EQ(inkIn(SDL_Rect{kX + 120, rowTop(1), 120, rowH}, kBg), 0) << "nor past the last column";
}

TEST_F(TreeCanvas, HorizontallyScrolledTextStillShowsItsVisiblePart)
{
    tree.addColumn("Parameter", 600);
    tree.addItem(-1, 1, {std::string(80, 'W')});
    // The text begins at 20 - 300 = -280, far left of the view, so dropping a cell because its
    // start is hidden would leave the row blank.
    tree.mScrollX = 300;
    tree.updateScrollbarsLayout();
    // Guards the setup: if the layout had clamped the offset, the drawing below would test another
    // position.
    ASSERT_EQ(tree.mScrollX, 300);
    draw();
    EXPECT_GT(inkIn(SDL_Rect{kX, rowTop(0), 200, rowH}, kBg), 200);
}

TEST_F(TreeCanvas, PartlyScrolledFirstRowIsCutAtTheHeader)
{
    tree.addColumn("Parameter", 100);
    for (int i = 0; i < 30; ++i)
        tree.addItem(-1, i, {""});
    tree.mSelected = 1;
    // With rowH 20 the offset is 30: row 0 is gone and row 1 starts 10 pixels above the body.
    tree.mScrollY = rowH + rowH / 2;
    tree.updateScrollbarsLayout();
    ASSERT_EQ(tree.mScrollY, rowH + rowH / 2);
    draw();
    // Row 1 starts half a row above the body: its lower half is the first band.
    const int bodyTop = kY + rowH;
    EXPECT_TRUE(is(kX + 50, bodyTop, kSelBg));
    // The visible part is rowH - rowH / 2 and not rowH / 2, which differ for odd heights: 21
    // scrolls by 31 and leaves 11 pixels of row 1.
    EXPECT_TRUE(is(kX + 50, bodyTop + (rowH - rowH / 2) - 1, kSelBg));
    EXPECT_TRUE(is(kX + 50, bodyTop + (rowH - rowH / 2), kBg));
    EXPECT_TRUE(is(kX + 50, kY + rowH - 1, kGrid)) << "the header is not painted over";
}

TEST_F(TreeCanvas, ScrollBarsTrackThumbAndCorner)
{
    tree.addColumn("Parameter", 400);
    for (int i = 0; i < 30; ++i)
        tree.addItem(-1, i, {""});
    // The column is wider than the view and the rows are taller than it, so both bars are needed;
    // the geometry read below depends on that.
    ASSERT_TRUE(tree.mVScroll.visible);
    ASSERT_TRUE(tree.mHScroll.visible);
    draw();
    const SDL_Rect v = tree.mVScroll.track;
    const SDL_Rect vt = tree.mVScroll.thumb;
    const SDL_Rect h = tree.mHScroll.track;
    const SDL_Rect ht = tree.mHScroll.thumb;
    EXPECT_EQ(v.x, kX + 240 - 14);
    EXPECT_EQ(h.y, kY + 160 - 14);
    EXPECT_TRUE(is(vt.x + 5, vt.y + 2, kBarThumb));
    // Nothing is scrolled, so the thumb sits at the start of its track and the far end shows the
    // bare track.
    EXPECT_TRUE(is(v.x + 5, v.y + v.h - 2, kBarTrack));
    EXPECT_TRUE(is(ht.x + 2, ht.y + 5, kBarThumb));
    EXPECT_TRUE(is(h.x + h.w - 2, h.y + 5, kBarTrack));
    // The corner is the 14 by 14 square where the two bars would meet. It is probed at its first
    // and last pixel.
    EXPECT_TRUE(is(v.x, h.y, kBarTrack)) << "corner";
    EXPECT_TRUE(is(v.x + 13, h.y + 13, kBarTrack));
    EXPECT_TRUE(is(kX + 239, kY + 2, kBg)) << "the header stops at the vertical bar";
}

TEST_F(TreeCanvas, UnchangedTextIsCopiedAndChangedTextIsDrawnAnew)
{
    tree.addColumn("Parameter", 120);
    tree.addColumn("Value", 100);
    tree.addItem(-1, 1, {"Zoom", "12"});
    tree.addItem(-1, 2, {"Angle", "30"});
    const SDL_Rect value{kX + 124, rowTop(0), 90, rowH};
    // Packs red, green and blue of the first row's value cell into one number per pixel, so that
    // two drawings can be compared as vectors. Alpha is left out.
    const auto pixels = [&] {
        std::vector<Uint32> out;
        for (int y = value.y; y < value.y + value.h; ++y)
            for (int x = value.x; x < value.x + value.w; ++x) {
                const SDL_Color c = canvas.pixel(x, y);
                out.push_back(static_cast<Uint32>(c.r) << 16 | c.g << 8 | c.b);
            }
        return out;
    };
    draw();
    // rendered() is a running total, so later checks compare against this value instead of
    // starting from zero.
    const size_t lines = tree.mTextLines.rendered();
    EXPECT_EQ(lines, 6u) << "two titles and four cells";
    const std::vector<Uint32> twelve = pixels();
    EXPECT_GT(inkIn(value, kBg), 0);

    // The canvas is not cleared between draws, so equal pixels also need the control to repaint
    // its background before the text is copied.
    draw();
    EXPECT_EQ(tree.mTextLines.rendered(), lines) << "nothing changed, nothing is rendered again";
    EXPECT_EQ(pixels(), twelve) << "the copies show the same text";

    // The cell is written directly, with no call that announces the change, so drawing itself has
    // to notice the new text.
    tree.mItems[0].cells[1] = "4";
    draw();
    EXPECT_EQ(tree.mTextLines.rendered(), lines + 1) << "only the changed cell";
    EXPECT_NE(pixels(), twelve);
    EXPECT_GT(inkIn(value, kBg), 0);
    // Five unchanged texts plus the new one make six; keeping the replaced text would give seven.
    EXPECT_EQ(tree.mTextLines.size(), 6u) << "the old text is let go";

    tree.setSelectedIndex(1, false);
    draw();
    // One rendering came from the changed cell and two come from the newly selected row, in
    // another text colour.
    EXPECT_EQ(tree.mTextLines.rendered(), lines + 3) << "the selected row's two cells turn white";
    EXPECT_GT(nearly(SDL_Rect{kX + 124, rowTop(1), 90, rowH}, 255), 5);
}

TEST_F(TreeCanvas, WithoutAFontRowsAndTwistiesAreDrawnWithoutText)
{
    // A second control without a font is drawn in place of the fixture's tree. rowH belongs to the
    // other tree, so the positions below use 20, the row height expected here.
    GuiTreeListCtrl bare(nullptr, 2, kX, kY, 240, 160, kBg, nullptr);
    bare.addColumn("Parameter", 120);
    const int a = bare.addItem(-1, 1, {"text"});
    bare.addItem(a, 2, {"text"});
    bare.setSelectedIndex(1, false);
    bare.render(canvas.renderer);
    EXPECT_TRUE(is(kX + 100, kY + 2, kHeaderBg));
    // The header takes 20 pixels and the 8 pixel box is centred in its row: (20 - 8) / 2 = 6.
    EXPECT_TRUE(is(kX + 4, kY + 20 + 6, kTwisty));
    EXPECT_EQ(inkIn(SDL_Rect{kX + 20, kY + 20, 90, 20}, kBg), 0);
    EXPECT_EQ(inkIn(SDL_Rect{kX + 20, kY + 40, 90, 20}, kSelBg), 0);
    EXPECT_EQ(inkIn(SDL_Rect{kX + 4, kY + 1, 110, 18}, kHeaderBg), 0);
}

} // namespace
