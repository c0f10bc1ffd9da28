// The main window's layout arithmetic at the design size, wider, and at the
// minimum size.
#include "NavigationLogic.h"

#include <gtest/gtest.h>

namespace {

// Compares NavigationLogic's computed boxes with literal pixel values, then with the relations
// that must hold between them at many heights.
TEST(MainLayout, DesignSizeGivesTheCreationTable)
{
    const MainLayout l = NavigationLogic::mainLayout(kWindowWidth, kWindowHeight);
    EXPECT_EQ(l.canvas, (LayoutBox{340, 42, 520, 522}));
    EXPECT_EQ(l.statistics, (LayoutBox{340, 564, 520, 130}));
    EXPECT_EQ(l.statusY, 698);
    EXPECT_EQ(l.statusWidth, 1084);
    EXPECT_EQ(l.treeHeight, 592);
    EXPECT_EQ(NavigationLogic::responsiveX(870, kWindowWidth, kWindowWidth), 870);
}

TEST(MainLayout, SizesFollowTheWindow)
{
    // The canvas is w - 580 wide and h - 198 high: 1300x720 gives 720x522. The graph starts at h -
    // 156, and a right-hand x of 870 moves by the width gained over 1100, here to 1070.
    struct Case {
        int w, h;
        LayoutBox canvas;
        int statisticsY, rightColumnX;
    };
    const Case cases[] = {
        {1300, 720, {340, 42, 720, 522}, 564, 1070},
        {850, 650, {340, 42, 270, 452}, 494, 620},
        {1920, 1080, {340, 42, 1340, 882}, 924, 1690},
        // Below the minimum the view keeps at least one pixel.
        {100, 100, {340, 42, 1, 1}, -56, -130},
    };
    for (const Case& c : cases) {
        const MainLayout l = NavigationLogic::mainLayout(c.w, c.h);
        EXPECT_EQ(l.canvas, c.canvas) << c.w << "x" << c.h;
        EXPECT_EQ(l.statistics, (LayoutBox{340, c.statisticsY, c.canvas.w, 130})) << c.w << "x" << c.h;
        EXPECT_EQ(l.statusY, c.h - 22);
        EXPECT_EQ(l.statusWidth, c.w - 16);
        EXPECT_EQ(NavigationLogic::responsiveX(870, c.w, kWindowWidth), c.rightColumnX);
    }
}

TEST(MainLayout, ViewGraphAndStatusStackWithoutGapsOrOverlaps)
{
    // Starts at the minimum height because the one-pixel clamp breaks the stack below it: at
    // height 100 the canvas ends at 43 but the graph starts at -56. The odd stride covers odd and
    // even heights.
    for (int h = kMinWindowHeight; h <= 2000; h += 37) {
        const MainLayout l = NavigationLogic::mainLayout(1100, h);
        EXPECT_EQ(l.canvas.y + l.canvas.h, l.statistics.y);
        EXPECT_EQ(l.statistics.y + l.statistics.h, h - kStatusHeight);
        EXPECT_GE(l.statusY, h - kStatusHeight);
    }
}

} // namespace
