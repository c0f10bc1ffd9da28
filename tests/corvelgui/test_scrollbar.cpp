// Scroll-bar geometry: thumb size and position, dragging and track clicks.
#include <gtest/gtest.h>

#include "GuiScrollBar.h"

namespace {

// Checks the arithmetic of GuiScrollBar without a window or input events. layout() turns track,
// content size, view size and position into a thumb rectangle; hit tests, dragging, page clicks
// and drawing then work from that stored geometry, so each test calls it first. beginDrag() stores
// the mouse and thumb starts that dragTo() measures from, so it has to come before it.
struct LayoutCase
{
    const char* what;
    int orientation;
    SDL_Rect track;
    // A maxPos of -1 makes the largest position content - view, 1000 - 250 = 750 in the first
    // rows; the 500 of the explicit row is used as given.
    int content, view, pos, maxPos;
    SDL_Rect thumb;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// LayoutCase.
void PrintTo(const LayoutCase& c, std::ostream* os)
{
    *os << c.what;
}

class ScrollBarLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(ScrollBarLayout, PlacesThumb)
{
    const LayoutCase& c = GetParam();
    GuiScrollBar bar(c.orientation);
    // The thumb length is track * view / content, rounded and at least 16; its offset is pos /
    // maximum of the room left. First row: 200 * 250 / 1000 = 50, and 375 / 750 of the remaining
    // 150 is 75, so y = 20 + 75 = 95.
    bar.layout(c.track.x, c.track.y, c.track.w, c.track.h, c.content, c.view, c.pos, c.maxPos);
    EXPECT_EQ(bar.track.x, c.track.x);
    EXPECT_EQ(bar.track.y, c.track.y);
    EXPECT_EQ(bar.track.w, c.track.w);
    EXPECT_EQ(bar.track.h, c.track.h);
    EXPECT_EQ(bar.thumb.x, c.thumb.x) << c.what;
    EXPECT_EQ(bar.thumb.y, c.thumb.y) << c.what;
    EXPECT_EQ(bar.thumb.w, c.thumb.w) << c.what;
    EXPECT_EQ(bar.thumb.h, c.thumb.h) << c.what;
}

// The minimum of 16 holds even on a track of 10, where the thumb sticks out and stays at the
// start. A view larger than the content is not cut either: 100 * 80 / 50 = 160. The last row
// rounds 50.5 up to 51.
INSTANTIATE_TEST_SUITE_P(Table, ScrollBarLayout, ::testing::Values(
    LayoutCase{"quarter view, halfway", 0, {10, 20, 14, 200}, 1000, 250, 375, -1, {10, 95, 14, 50}},
    LayoutCase{"quarter view, top", 0, {10, 20, 14, 200}, 1000, 250, 0, -1, {10, 20, 14, 50}},
    LayoutCase{"quarter view, bottom", 0, {10, 20, 14, 200}, 1000, 250, 750, -1, {10, 170, 14, 50}},
    LayoutCase{"explicit maximum", 0, {0, 0, 14, 200}, 1000, 250, 250, 500, {0, 75, 14, 50}},
    LayoutCase{"horizontal", 1, {5, 300, 400, 12}, 800, 400, 200, -1, {105, 300, 200, 12}},
    LayoutCase{"no content fills the track", 0, {0, 0, 14, 100}, 0, 50, 0, -1, {0, 0, 14, 100}},
    LayoutCase{"tiny ratio uses the minimum thumb", 0, {0, 0, 14, 100}, 100000, 3000, 0, -1, {0, 0, 14, 16}},
    LayoutCase{"minimum thumb at the end", 0, {0, 0, 14, 100}, 100000, 3000, 97000, -1, {0, 84, 14, 16}},
    LayoutCase{"track shorter than the minimum", 0, {0, 40, 14, 10}, 1000, 100, 500, -1, {0, 40, 14, 16}},
    LayoutCase{"view larger than content", 1, {0, 0, 100, 14}, 50, 80, 0, -1, {0, 0, 160, 14}},
    LayoutCase{"half rounds away from zero", 0, {0, 0, 14, 101}, 200, 100, 0, -1, {0, 0, 14, 51}}));

TEST(ScrollBar, HitTestsIncludeLeftTopAndExcludeRightBottom)
{
    GuiScrollBar bar(GuiScrollBar::Vertical);
    // The track covers x 10..23 and y 20..219, and the thumb, 50 long at position 0, covers y
    // 20..69.
    bar.layout(10, 20, 14, 200, 1000, 250, 0, -1);
    EXPECT_TRUE(bar.hitTestTrack(10, 20));
    EXPECT_TRUE(bar.hitTestTrack(23, 219));
    EXPECT_FALSE(bar.hitTestTrack(24, 100));
    EXPECT_FALSE(bar.hitTestTrack(15, 220));
    EXPECT_FALSE(bar.hitTestTrack(9, 100));
    EXPECT_TRUE(bar.hitTestThumb(10, 20));
    EXPECT_TRUE(bar.hitTestThumb(23, 69));
    EXPECT_FALSE(bar.hitTestThumb(15, 70));
}

struct DragCase
{
    const char* what;
    int mouseFrom, mouseTo;
    int expected;
};

void PrintTo(const DragCase& c, std::ostream* os)
{
    *os << c.what;
}

class ScrollBarDrag : public ::testing::TestWithParam<DragCase> {};

TEST_P(ScrollBarDrag, MapsThumbToPosition)
{
    const DragCase& c = GetParam();
    GuiScrollBar bar(GuiScrollBar::Vertical);
    // The thumb is 50 long and can travel 150 pixels for 750 units, so a pixel is 5 units: 185 -
    // 110 = 75 pixels give 375. Results are held within 0..750.
    bar.layout(0, 100, 14, 200, 1000, 250, 0, -1);
    bar.beginDrag(c.mouseFrom);
    EXPECT_TRUE(bar.dragging);
    EXPECT_EQ(bar.dragStartMouse, c.mouseFrom);
    EXPECT_EQ(bar.dragStartThumb, 100);
    EXPECT_EQ(bar.dragTo(c.mouseTo, 1000, 250, -1), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, ScrollBarDrag, ::testing::Values(
    DragCase{"no movement", 110, 110, 0},
    DragCase{"one pixel is five units", 110, 111, 5},
    DragCase{"halfway", 110, 185, 375},
    DragCase{"to the end", 110, 260, 750},
    DragCase{"beyond the end", 110, 900, 750},
    DragCase{"beyond the start", 110, -500, 0}));

TEST(ScrollBar, DragWithThumbFillingTheTrackStaysAtZero)
{
    GuiScrollBar bar(GuiScrollBar::Horizontal);
    bar.layout(0, 0, 100, 14, 50, 80, 0, -1);
    bar.beginDrag(10);
    EXPECT_EQ(bar.dragTo(60, 50, 80, -1), 0);
}

TEST(ScrollBar, PageClickAboveBelowAndOnTheThumb)
{
    GuiScrollBar bar(GuiScrollBar::Vertical);
    // Position 10 puts the thumb at 150 * 10 / 750 = 2, which leaves room above it to click.
    bar.layout(0, 0, 14, 200, 1000, 250, 10, -1);
    const int top = bar.thumb.y;
    EXPECT_EQ(bar.pageClick(top - 1, 10, 50), 0);
    EXPECT_EQ(bar.pageClick(top - 1, 80, 50), 30);
    EXPECT_EQ(bar.pageClick(top + bar.thumb.h + 1, 10, 50), 60);
    // pageClick() is not given the content size, so it stops at 0 but not at the maximum of 750.
    EXPECT_EQ(bar.pageClick(top + bar.thumb.h + 1, 740, 50), 790);
    EXPECT_EQ(bar.pageClick(top + 5, 10, 50), 10);
}

TEST(ScrollBar, RendersTrackThenThumb)
{
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 40, 60, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(surface, nullptr);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    ASSERT_NE(renderer, nullptr);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    GuiScrollBar bar(GuiScrollBar::Vertical);
    // The thumb is 40 * 50 / 100 = 20 long and at the end, so it covers y 30..49 and leaves the
    // track bare at 10..29.
    bar.layout(10, 10, 14, 40, 100, 50, 50, -1);
    bar.render(renderer, SDL_Color{200, 200, 200, 255}, SDL_Color{60, 90, 120, 255});
    SDL_RenderPresent(renderer);
    auto pixel = [surface](int x, int y) {
        return static_cast<const Uint32*>(surface->pixels)[y * surface->pitch / 4 + x];
    };
    EXPECT_EQ(pixel(12, 12), SDL_MapRGB(surface->format, 200, 200, 200));
    EXPECT_EQ(pixel(12, 45), SDL_MapRGB(surface->format, 60, 90, 120));
    EXPECT_EQ(pixel(5, 5), SDL_MapRGB(surface->format, 0, 0, 0));
    EXPECT_EQ(pixel(24, 45), SDL_MapRGB(surface->format, 0, 0, 0));
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
}

} // namespace
