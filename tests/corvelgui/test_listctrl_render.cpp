// What a list draws on SDL's software renderer: the selected row's band and
// light text, dark text elsewhere, no rows without a font, scroll bars with
// their corner, and rows far wider than the view drawn only where they show.
#include "GuiListCtrl.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <string>

using namespace guitest;

namespace {

const SDL_Color kWhite{255, 255, 255, 255};
const SDL_Color kSelBlue{0, 120, 215, 255};
const SDL_Color kTrack{230, 230, 230, 255};
const SDL_Color kThumb{160, 160, 160, 255};

class ListCanvas : public ::testing::Test
{
protected:
    ListCanvas() : window(nullptr, -1, 0, 0, 300, 200, SDL_Color{20, 20, 20, 255}) {}

    GuiListCtrl* addList(int w, int h, TTF_Font* f)
    {
        return window.addChild(new GuiListCtrl(&window, 1, 10, 10, w, h, kWhite, f));
    }
    int count(const SDL_Rect& r, bool dark) const { return canvas.count(r, dark ? isDark : isLight); }

    SurfaceRenderer canvas{300, 200};
    ScopedFont font{14};
    GuiWindow window;
};

} // namespace

TEST_F(ListCanvas, SelectedRowIsABlueBandWithLightText)
{
    ASSERT_NE(font.get(), nullptr);
    GuiListCtrl* list = addList(150, 120, font.get());
    list->addItem(1, "First");
    list->addItem(2, "Second");
    list->addItem(3, "Third");
    list->setSelectedIndex(1);
    list->render(canvas.renderer);
    const int rowH = list->mRowHeight;
    const SDL_Rect row0{10, 10, 150, rowH};
    const SDL_Rect row1{10, 10 + rowH, 150, rowH};
    EXPECT_TRUE(canvas.pixelIs(150, 10 + rowH + 1, kSelBlue));
    EXPECT_TRUE(canvas.pixelIs(150, 10 + 1, kWhite));
    EXPECT_GT(count(row0, true), 10);  // dark text on white
    EXPECT_EQ(count(row1, true), 0);   // no dark pixel in the blue band
    EXPECT_GT(count(SDL_Rect{10, 10 + rowH, 60, rowH}, false), 10); // white text in it
    EXPECT_TRUE(canvas.pixelIs(150, 10 + 3 * rowH + 2, kWhite)); // background under the rows
}

TEST_F(ListCanvas, WithoutAFontNoRowIsDrawnEvenWhenSelected)
{
    GuiListCtrl* list = addList(150, 120, nullptr);
    list->addItem(1, "First");
    list->setSelectedIndex(0);
    list->render(canvas.renderer);
    for (int y = 10; y < 130; y += 7)
        for (int x = 10; x < 160; x += 7)
            ASSERT_TRUE(canvas.pixelIs(x, y, kWhite)) << x << "," << y;
}

TEST_F(ListCanvas, BothBarsAndTheCornerAreDrawn)
{
    ASSERT_NE(font.get(), nullptr);
    GuiListCtrl* list = addList(100, 80, font.get());
    for (int i = 0; i < 12; ++i)
        list->addItem(i, "a row much wider than one hundred pixels " + std::to_string(i));
    list->render(canvas.renderer);
    ASSERT_TRUE(list->mVScroll.visible);
    ASSERT_TRUE(list->mHScroll.visible);
    const SDL_Rect& vt = list->mVScroll.thumb;
    const SDL_Rect& ht = list->mHScroll.thumb;
    EXPECT_TRUE(canvas.pixelIs(vt.x + 3, vt.y + 3, kThumb));
    EXPECT_TRUE(canvas.pixelIs(ht.x + 3, ht.y + 3, kThumb));
    EXPECT_TRUE(canvas.pixelIs(10 + 100 - 7, 10 + 80 - 14 - 3, kTrack)); // vertical track below its thumb
    EXPECT_TRUE(canvas.pixelIs(10 + 100 - 7, 10 + 80 - 7, kTrack));      // the corner
    // Text stays out of the bars.
    EXPECT_EQ(count(SDL_Rect{10 + 100 - 14, 10, 14, 80}, true), 0);
    EXPECT_EQ(count(SDL_Rect{10, 10 + 80 - 14, 100, 14}, true), 0);
}

TEST_F(ListCanvas, ALongRowScrolledFarRightStillShowsItsVisiblePart)
{
    ASSERT_NE(font.get(), nullptr);
    GuiListCtrl* list = addList(120, 60, font.get());
    std::string longText;
    for (int i = 0; i < 300; ++i)
        longText += "word ";
    longText += "END";
    list->addItem(1, longText);
    list->updateScrollbarsLayout();
    list->mScrollX = 100000; // clamped to the end by the layout
    list->updateScrollbarsLayout();
    list->render(canvas.renderer);
    int w = 0;
    TTF_SizeUTF8(font.get(), longText.c_str(), &w, nullptr);
    EXPECT_EQ(list->mScrollX, w - 120);
    const SDL_Rect row{10, 10, 120, list->mRowHeight};
    EXPECT_GT(count(row, true), 10);
}
