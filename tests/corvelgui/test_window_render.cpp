// GuiWindow drawing on SDL's software renderer over a surface: background,
// z-order, the render cache staying off where it would not pay, and a frame
// that draws again only what changed looking like one that draws everything.
#include "GuiWindow.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

using namespace guitest;

namespace {
// The colours are opaque and differ from each other, so a single pixel tells which object was
// drawn last at that place.
const SDL_Color kBackground{20, 30, 40, 255};
const SDL_Color kRed{200, 0, 0, 255};
const SDL_Color kGreen{0, 200, 0, 255};
const SDL_Color kBlue{0, 0, 200, 255};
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
    // The children cover x 10 to 69, y 10 to 49 and x 50 to 109, y 20 to 59. (150, 90) is outside
    // both, (15, 15) is in lower only, (60, 30) is in both and (100, 55) is in upper only.
    EXPECT_TRUE(target.pixelIs(150, 90, kBackground));
    EXPECT_TRUE(target.pixelIs(15, 15, kRed));
    EXPECT_TRUE(target.pixelIs(60, 30, kGreen)) << "the overlap shows the later child";
    EXPECT_TRUE(target.pixelIs(100, 55, kGreen));
}

TEST(WindowRender, SoftwareRendererDrawsAChangedChildDirectlyEachFrame)
{
    SurfaceRenderer target(200, 100);
    GuiWindow window(nullptr, -1, 0, 0, 200, 100, kBackground);
    auto* cached = window.addChild(new RecordingObject(1, 10, 10, 60, 40, kRed));
    cached->wantsCache = true;
    for (int i = 0; i < 3; ++i) {
        // Marks the child as changed before each frame; an unchanged child that wants the cache
        // would be drawn in the first frame only.
        cached->invalidate();
        window.render(target.renderer);
    }
    // The window has looked at the renderer and decided against caching, so neither the window nor
    // the child holds a texture, although the child asked for one.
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
    // Each frame takes one off the count, so 15 frames bring it from 15 to 0.
    for (int i = 0; i < 15; ++i)
        window.render(target.renderer);
    EXPECT_EQ(window.mCacheSuspend, 0);
}

namespace {

// Copies the pixels, so that the result can be compared after a later frame has overwritten the
// surface.
std::vector<Uint32> pixelsOf(const SurfaceRenderer& target)
{
    // SDL may hold draw commands back in a batch; without the flush the surface could still lack
    // the last of them.
    SDL_RenderFlush(target.renderer);
    const auto* first = static_cast<const Uint32*>(target.surface->pixels);
    // Reads the surface as one run of w * h 32-bit values, so it needs a 32-bit format and rows
    // without padding.
    return std::vector<Uint32>(first, first + target.surface->w * target.surface->h);
}

// Three children: `lower` and `upper` overlap (upper on top), `apart` touches
// neither. Each case changes something after a first frame.
struct ChangeCase
{
    const char* name;
    // Runs between the first and the second frame, and may change the children, the window or
    // both.
    std::function<void(GuiWindow&, RecordingObject& lower, RecordingObject& upper, RecordingObject& apart)> change;
    int lowerRenders, upperRenders, apartRenders; // in the second frame
};

} // namespace

TEST(WindowRender, SoftwareRendererDrawsAgainOnlyWhatChangedAndWhatLiesOverIt)
{
    // The numbers follow from the overlap. A changed child that does not cover its box needs what
    // lies under it drawn again, so a change to upper gives 1, 1. Once upper covers its box,
    // nothing shows through and lower stays at 0. Whatever lies over a changed area is drawn again
    // too, so lower never changes without upper.
    const std::vector<ChangeCase> cases = {
        {"nothing", [](GuiWindow&, RecordingObject&, RecordingObject&, RecordingObject&) {}, 0, 0, 0},
        {"the child apart", [](GuiWindow&, RecordingObject&, RecordingObject&, RecordingObject& apart) {
             apart.mColor = kBlue;
             apart.invalidate();
         }, 0, 0, 1},
        {"the lower child", [](GuiWindow&, RecordingObject& lower, RecordingObject&, RecordingObject&) {
             lower.mColor = kBlue;
             lower.invalidate();
         }, 1, 1, 0},
        {"the upper child", [](GuiWindow&, RecordingObject&, RecordingObject& upper, RecordingObject&) {
             upper.mColor = kBlue;
             upper.invalidate();
         }, 1, 1, 0},
        {"the lower child covering its box", [](GuiWindow&, RecordingObject& lower, RecordingObject&, RecordingObject&) {
             lower.covers = true;
             lower.mColor = kBlue;
             lower.invalidate();
         }, 1, 1, 0},
        {"the upper child covering its box", [](GuiWindow&, RecordingObject&, RecordingObject& upper, RecordingObject&) {
             upper.covers = true;
             upper.mColor = kBlue;
             upper.invalidate();
         }, 0, 1, 0},
        {"the child apart moved", [](GuiWindow&, RecordingObject&, RecordingObject&, RecordingObject& apart) {
             // No invalidate() here: the window has to notice the new position by itself. The box
             // moves to x 146 to 185, y 47 to 76 and still touches neither of the others.
             apart.mX += 6;
             apart.mY -= 3;
         }, 0, 0, 1},
        {"the upper child moved off the lower", [](GuiWindow&, RecordingObject&, RecordingObject& upper,
                                                   RecordingObject&) { upper.mX += 20; }, 1, 1, 0},
        {"pixels lost", [](GuiWindow& window, RecordingObject&, RecordingObject&, RecordingObject&) {
             window.redrawWhole();
         }, 1, 1, 1},
    };
    for (const ChangeCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A new surface and window for each case, so no change or kept pixel carries over to the
        // next.
        SurfaceRenderer target(200, 100);
        GuiWindow window(nullptr, -1, 0, 0, 200, 100, kBackground);
        auto* lower = window.addChild(new RecordingObject(1, 10, 10, 60, 40, kRed));
        auto* upper = window.addChild(new RecordingObject(2, 50, 20, 60, 40, kGreen));
        auto* apart = window.addChild(new RecordingObject(3, 140, 50, 40, 30, kGreen));
        for (RecordingObject* o : {lower, upper, apart})
            o->wantsCache = true;
        window.render(target.renderer);
        c.change(window, *lower, *upper, *apart);
        // Taken after the change and before the second frame, so the differences below count that
        // frame alone.
        const int before[3] = {lower->renders, upper->renders, apart->renders};
        window.render(target.renderer);
        // In the case that moves upper by 20, it then starts at x 70, just past lower's last
        // column 69. Lower is still drawn, because columns 50 to 69, where upper used to lie, must
        // show it again.
        EXPECT_EQ(lower->renders - before[0], c.lowerRenders);
        EXPECT_EQ(upper->renders - before[1], c.upperRenders);
        EXPECT_EQ(apart->renders - before[2], c.apartRenders);
        const std::vector<Uint32> changed = pixelsOf(target);
        // Draws the same state once more in full as the reference. This finds stale or missing
        // pixels, which the render counts alone would not show.
        window.redrawWhole();
        window.render(target.renderer);
        EXPECT_TRUE(changed == pixelsOf(target)) << "the frame differs from one drawn whole";
    }
}

TEST(WindowRender, SoftwareRendererDrawsAChildWithoutRenderCacheEveryFrame)
{
    SurfaceRenderer target(200, 100);
    GuiWindow window(nullptr, -1, 0, 0, 200, 100, kBackground);
    auto* plain = window.addChild(new RecordingObject(1, 10, 10, 60, 40, kRed));
    auto* cached = window.addChild(new RecordingObject(2, 100, 10, 60, 40, kGreen));
    cached->wantsCache = true;
    for (int i = 0; i < 3; ++i)
        window.render(target.renderer);
    // Without the cache wish a child is drawn in every frame, changed or not. It ends at x 69 and
    // cached begins at 100, so drawing it again does not force cached to be drawn.
    EXPECT_EQ(plain->renders, 3);
    EXPECT_EQ(cached->renders, 1);
    EXPECT_TRUE(target.pixelIs(15, 15, kRed));
    // Drawn in the first frame only, and still there after the third: frames keep the pixels they
    // do not draw again.
    EXPECT_TRUE(target.pixelIs(105, 15, kGreen));
}
