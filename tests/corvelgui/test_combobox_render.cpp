// What a combo box draws on SDL's software renderer: background, border, the
// darkened arrow area with its black triangle, the label cut before the arrow,
// no arrow in a box too small for it, the open drop-down with its selected row,
// and the arrow texture released when the renderer goes.
#include "GuiComboBox.h"
#include "GuiComboBoxDropDown.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace guitest;

namespace {

const SDL_Color kFace{220, 220, 210, 255};
const SDL_Color kArrowArea{205, 205, 195, 255};
const SDL_Color kBorder{80, 80, 80, 255};
const SDL_Color kBlack{0, 0, 0, 255};
const SDL_Color kSelBlue{0, 120, 215, 255};

class ComboCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(aw, nullptr);
        ASSERT_NE(canvas.renderer, nullptr);
        SDL_SetRenderDrawColor(canvas.renderer, 40, 90, 40, 255);
        SDL_RenderClear(canvas.renderer);
    }
    GuiComboBox* addBox(int x, int y, int w, int h)
    {
        return window->addChild(new GuiComboBox(window, 3, x, y, w, h, kFace, kBlack, GuiDefaultFont, 120));
    }
    int dark(const SDL_Rect& r) const { return canvas.count(r, isDark); }

    SurfaceRenderer canvas{300, 250};
    HeadlessWindow app{"combo", 300, 250, kFace};
    RecordingEngine* engine = app.engine.get();
    AppWindow* aw = app.aw;
    GuiWindow* window = app.window;
};

} // namespace

TEST_F(ComboCanvas, ClosedBoxShowsFaceBorderArrowAreaAndTheLabel)
{
    GuiComboBox* box = addBox(20, 20, 160, 26);
    box->addItem(1, "Track");
    box->render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(20, 20, kBorder));
    EXPECT_TRUE(canvas.pixelIs(100, 45, kBorder));
    // The arrow area is filled over the outline up to the box's right edge.
    EXPECT_TRUE(canvas.pixelIs(179, 45, kArrowArea));
    EXPECT_FALSE(canvas.pixelIs(180, 30, kArrowArea));
    EXPECT_TRUE(canvas.pixelIs(120, 22, kFace));
    const int arrowX = 20 + 160 - 18;
    EXPECT_TRUE(canvas.pixelIs(arrowX, 30, kBorder)); // separator
    EXPECT_TRUE(canvas.pixelIs(arrowX + 2, 23, kArrowArea));
    // The 9 x 9 arrow image centred in the 18 x 26 area: its top row empty, then
    // a 9 pixel wide black row, narrowing downwards.
    const int ax = arrowX + 9 - 4;
    const int ay = 20 + 13 - 4;
    EXPECT_TRUE(canvas.pixelIs(ax + 4, ay, kArrowArea));
    for (int x = ax; x < ax + 9; ++x)
        EXPECT_TRUE(canvas.pixelIs(x, ay + 1, kBlack)) << x;
    EXPECT_TRUE(canvas.pixelIs(ax + 4, ay + 5, kBlack));
    EXPECT_TRUE(canvas.pixelIs(ax + 3, ay + 5, kArrowArea));
    EXPECT_TRUE(canvas.pixelIs(ax + 4, ay + 6, kArrowArea));
    EXPECT_GT(dark(SDL_Rect{23, 21, 60, 24}), 20); // label text
}

TEST_F(ComboCanvas, WithoutASelectionNoLabelIsDrawn)
{
    GuiComboBox* box = addBox(20, 20, 160, 26);
    box->render(canvas.renderer);
    EXPECT_EQ(dark(SDL_Rect{21, 21, 160 - 18 - 2, 24}), 0);
}

TEST_F(ComboCanvas, ALongLabelIsCutBeforeTheArrow)
{
    GuiComboBox* box = addBox(10, 10, 120, 24);
    box->addItem(1, "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWWW");
    box->render(canvas.renderer);
    const int cut = 10 + 3 + (120 - 18 - 6);
    EXPECT_GT(dark(SDL_Rect{cut - 20, 11, 20, 22}), 10);
    EXPECT_EQ(dark(SDL_Rect{cut, 11, 10 + 120 - 18 - cut, 22}), 0);
}

TEST_F(ComboCanvas, ABoxTooLowForTheArrowDrawsNone)
{
    GuiComboBox* box = addBox(10, 10, 100, 4);
    box->render(canvas.renderer);
    EXPECT_EQ(dark(SDL_Rect{10 + 100 - 17, 10, 17, 4}), 0);
}

TEST_F(ComboCanvas, OpenBoxShowsTheDropDownWithTheSelectedRow)
{
    GuiComboBox* box = addBox(20, 20, 160, 26);
    box->addItem(1, "One");
    box->addItem(2, "Two");
    box->addItem(3, "Three");
    box->setSelectedIndex(1, false);
    box->openDropDown();
    GuiComboBoxDropDown* d = box->getDropDown();
    ASSERT_NE(d, nullptr);
    box->render(canvas.renderer);
    d->render(canvas.renderer);
    const int rowH = d->mRowHeight;
    EXPECT_TRUE(canvas.pixelIs(150, 46 + rowH + 2, kSelBlue));
    EXPECT_TRUE(canvas.pixelIs(150, 46 + 2, kFace));
    EXPECT_TRUE(canvas.pixelIs(150, 46 + 3 * rowH + 4, kFace)); // list background below the rows
    EXPECT_TRUE(canvas.pixelIs(150, 46 + 119, kFace));
    EXPECT_FALSE(canvas.pixelIs(150, 46 + 121, kFace)); // 120 high, not the choices' height
    EXPECT_GT(dark(SDL_Rect{22, 46, 60, rowH}), 10);    // "One" in dark text
    EXPECT_EQ(dark(SDL_Rect{22, 46 + rowH, 60, rowH}), 0);
}

TEST_F(ComboCanvas, TheArrowTextureIsSharedAndReleasedWithItsRenderer)
{
    GuiComboBox* a = addBox(10, 10, 100, 24);
    GuiComboBox* b = addBox(10, 50, 100, 24);
    auto* other = new SurfaceRenderer(100, 100);
    a->render(canvas.renderer);
    b->render(canvas.renderer);
    a->render(other->renderer);
    auto& cache = ComboArrowCache();
    ASSERT_EQ(cache.count(canvas.renderer), 1u);
    ASSERT_EQ(cache.count(other->renderer), 1u);
    EXPECT_NE(cache[canvas.renderer].texture, nullptr);
    EXPECT_EQ(cache[canvas.renderer].width, 9);
    SDL_Renderer* gone = other->renderer;
    delete other; // runs the renderer hooks before destroying it
    EXPECT_EQ(cache.count(gone), 0u);
    EXPECT_EQ(cache.count(canvas.renderer), 1u);
    GuiComboBox::ReleaseArrowTexture(canvas.renderer);
    EXPECT_EQ(cache.count(canvas.renderer), 0u);
    GuiComboBox::ReleaseArrowTexture(canvas.renderer); // none left: nothing happens
}
