// GuiWindow drawing on SDL's software renderer over a surface: background,
// z-order, and the render cache staying off where it would not pay.
#include "GuiWindow.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

using namespace guitest;

namespace {
const SDL_Color kBackground{20, 30, 40, 255};
const SDL_Color kRed{200, 0, 0, 255};
const SDL_Color kGreen{0, 200, 0, 255};
} // namespace

TEST(WindowRender, BackgroundThenChildrenInOrderLaterOnTop)
{
    SurfaceRenderer target(200, 100);
    GuiWindow window(nullptr, -1, 0, 0, 200, 100, kBackground);
    auto* lower = window.addChild(new RecordingObject(1, 10, 10, 60, 40, kRed));
    auto* upper = window.addChild(new RecordingObject(2, 50, 20, 60, 40, kGreen));
    window.render(target.renderer);
    EXPECT_EQ(lower->renders, 1);
    EXPECT_EQ(upper->renders, 1);
    EXPECT_TRUE(target.pixelIs(150, 90, kBackground));
    EXPECT_TRUE(target.pixelIs(15, 15, kRed));
    EXPECT_TRUE(target.pixelIs(60, 30, kGreen)) << "the overlap shows the later child";
    EXPECT_TRUE(target.pixelIs(100, 55, kGreen));
}

TEST(WindowRender, SoftwareRendererDrawsEveryChildDirectlyEachFrame)
{
    SurfaceRenderer target(200, 100);
    GuiWindow window(nullptr, -1, 0, 0, 200, 100, kBackground);
    auto* cached = window.addChild(new RecordingObject(1, 10, 10, 60, 40, kRed));
    cached->wantsCache = true;
    for (int i = 0; i < 3; ++i)
        window.render(target.renderer);
    EXPECT_TRUE(window.mCacheChecked);
    EXPECT_FALSE(window.mCacheUsable);
    EXPECT_EQ(window.mCacheTarget, nullptr);
    EXPECT_EQ(cached->mCacheTexture, nullptr);
    EXPECT_EQ(cached->renders, 3);
    EXPECT_TRUE(target.pixelIs(15, 15, kRed));
}

TEST(WindowRender, ResizeSuspendsTheCacheForFifteenFrames)
{
    SurfaceRenderer target(200, 100);
    GuiWindow window(nullptr, -1, 0, 0, 200, 100, kBackground);
    window.resize(target.renderer, 180, 90);
    EXPECT_EQ(window.mW, 180);
    EXPECT_EQ(window.mH, 90);
    EXPECT_EQ(window.mCacheSuspend, 15);
    for (int i = 0; i < 15; ++i)
        window.render(target.renderer);
    EXPECT_EQ(window.mCacheSuspend, 0);
}
