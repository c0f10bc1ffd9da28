// What a menu bar and an open menu draw on SDL's software renderer: the white
// bar with its bottom line, the open title in dark blue with light text, the
// mnemonic underline under its character, and the highlighted menu item.
#include "GuiMenu.h"
#include "GuiMenuBar.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>


using namespace guitest;

namespace {

const SDL_Color kWhite{255, 255, 255, 255};
const SDL_Color kBlack{0, 0, 0, 255};
const SDL_Color kOpenBlue{0, 0, 150, 255};
const SDL_Color kOpenOutline{160, 160, 200, 255};

class MenuCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(aw, nullptr);
        bar = window->addChild(new GuiMenuBar(window, 5, kWhite, "", GuiDefaultFont));
        file = new GuiMenu(window, -1, 0, 0, 80, 10, kWhite, GuiDefaultFont);
        file->addItem(1, "Open");
        file->addItem(2, "Quit");
        bar->addTopMenu("&File", file);
        bar->addTopMenu("&View", nullptr);
        SDL_SetRenderDrawColor(canvas.renderer, 40, 90, 40, 255);
        SDL_RenderClear(canvas.renderer);
    }
    int count(const SDL_Rect& r, bool dark) const { return canvas.count(r, dark ? isDark : isLight); }
    // The first row from the top of r whose pixels are all black across [x0, x1].
    int blackRow(int x0, int x1, int top, int bottom) const
    {
        for (int y = top; y < bottom; ++y) {
            bool all = true;
            for (int x = x0; x <= x1 && all; ++x)
                all = canvas.pixelIs(x, y, kBlack);
            if (all)
                return y;
        }
        return -1;
    }

    SurfaceRenderer canvas{300, 200};
    HeadlessWindow app{"menus", 300, 200, kWhite};
    RecordingEngine* engine = app.engine.get();
    AppWindow* aw = app.aw;
    GuiWindow* window = app.window;
    GuiMenuBar* bar = nullptr;
    GuiMenu* file = nullptr;
};

} // namespace

TEST_F(MenuCanvas, ClosedBarIsWhiteWithABottomLineAndUnderlinedMnemonics)
{
    bar->render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(250, 3, kWhite));
    EXPECT_TRUE(canvas.pixelIs(0, 24, kBlack));
    EXPECT_TRUE(canvas.pixelIs(299, 24, kBlack));
    EXPECT_FALSE(canvas.pixelIs(299, 25, kBlack)); // the bar ends at 25
    int fw = 0;
    TTF_SizeUTF8(GuiDefaultFont, "F", &fw, nullptr);
    // A black line under the F only: from x 12 for the width of "F".
    const int line = blackRow(12, 12 + fw - 1, 2, 23);
    ASSERT_GE(line, 0);
    EXPECT_FALSE(canvas.pixelIs(12 + fw + 2, line, kBlack));
    EXPECT_GT(count(SDL_Rect{12, 2, 30, 20}, true), 20); // the title text
}

TEST_F(MenuCanvas, OpenTitleIsDarkBlueWithLightTextAndTheMenuShowsItsHighlight)
{
    ASSERT_TRUE(bar->openTopMenuIndex(0));
    const int w = bar->mMenus[0].w;
    bar->render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(0, 0, kOpenOutline));
    EXPECT_TRUE(canvas.pixelIs(w - 2, 3, kOpenBlue));
    EXPECT_TRUE(canvas.pixelIs(w + 3, 3, kWhite)); // the next title stays plain
    EXPECT_GT(count(SDL_Rect{12, 2, w - 14, 20}, false), 10); // white text on blue

    send(*window, mouseMotion(aw->id, file->mX + 20, file->mY + 2 + file->rowHeight() + 3));
    ASSERT_EQ(file->mHighlighted, 1);
    file->render(canvas.renderer);
    const int rowH = file->rowHeight();
    EXPECT_TRUE(canvas.pixelIs(file->mX, file->mY + 5, kBlack)); // outline
    EXPECT_TRUE(canvas.pixelIs(file->mX + file->mW - 4, file->mY + 2 + rowH + 1, kOpenBlue));
    EXPECT_TRUE(canvas.pixelIs(file->mX + file->mW - 4, file->mY + 2 + 1, kWhite));
    EXPECT_GT(count(SDL_Rect{file->mX + 12, file->mY + 2, 30, rowH}, true), 10);
    EXPECT_GT(count(SDL_Rect{file->mX + 12, file->mY + 2 + rowH, 30, rowH}, false), 10);
}
