// The window's render cache on the accelerated OpenGL renderer (under Xvfb):
// children are redrawn only after invalidate, the copy shows what they drew,
// and the cache steps aside for children outside the window and after resizes.
#include "GuiEngine.h"
#include "GuiWindow.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <memory>

using namespace guitest;

namespace {
// Checks a window's render cache from two sides: how often the recording children were asked to
// draw, and which pixels the renderer then holds. The fixture opens one window on the OpenGL
// renderer; a test adds children, calls frame(), reads pixels and closes with endFrame(). Pixels
// have to be read between those two calls, because SDL does not promise the back buffer's contents
// after a present.
const SDL_Color kBackground{20, 30, 40, 255};
const SDL_Color kRed{200, 10, 10, 255};
const SDL_Color kGreen{10, 200, 10, 255};

// The engine is the only owner here; the window and renderer pointers come from it and must not be
// used once TearDown has reset it.
class RenderCacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
        prepareEngine("x11", "opengl");
        engine = std::make_unique<RecordingEngine>();
        aw = engine->createAppWindow(engine.get(), "cache", 40, 40, 320, 240, SDL_WINDOW_SHOWN, kBackground);
        ASSERT_NE(aw, nullptr);
        window = aw->main_window;
        renderer = aw->renderer;
    }
    void TearDown() override { engine.reset(); }

    RecordingObject* addCached(int x, int y, int w, int h, SDL_Color color)
    {
        auto* o = window->addChild(new RecordingObject(-1, x, y, w, h, color));
        o->wantsCache = true;
        return o;
    }

    // One frame as the application draws it; the frame end advances the retire ring.
    void frame()
    {
        window->render(renderer);
        SDL_RenderFlush(renderer);
    }
    void endFrame()
    {
        SDL_RenderPresent(renderer);
        GuiRetireFrameEnd(renderer);
    }

    SDL_Color pixel(int x, int y)
    {
        SDL_Rect r{x, y, 1, 1};
        Uint32 value = 0;
        SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_RGBA8888, &value, 4);
        // RGBA8888 packs red into the highest byte: 0xC80A0AFF splits into 200, 10, 10 and alpha
        // 255.
        return SDL_Color{static_cast<Uint8>(value >> 24), static_cast<Uint8>(value >> 16),
                         static_cast<Uint8>(value >> 8), static_cast<Uint8>(value)};
    }
    // Alpha is left out of the comparison.
    bool pixelIs(int x, int y, SDL_Color want)
    {
        SDL_Color c = pixel(x, y);
        return c.r == want.r && c.g == want.g && c.b == want.b;
    }

    std::unique_ptr<RecordingEngine> engine;
    AppWindow* aw = nullptr;
    GuiWindow* window = nullptr;
    SDL_Renderer* renderer = nullptr;
};
} // namespace

TEST_F(RenderCacheTest, ChildIsDrawnOnceAndThenCopiedUntilInvalidated)
{
    RecordingObject* cached = addCached(20, 20, 100, 50, kRed);
    RecordingObject* direct = window->addChild(new RecordingObject(-1, 150, 20, 50, 50, kGreen));
    for (int i = 0; i < 4; ++i) {
        frame();
        EXPECT_TRUE(pixelIs(25, 25, kRed)) << "frame " << i;
        // The child spans x 20 to 119 and y 20 to 69, so this is its last pixel and the next check
        // lies just beyond its right edge. A copy of the wrong size or offset would fail here.
        EXPECT_TRUE(pixelIs(119, 69, kRed)) << "frame " << i;
        EXPECT_TRUE(pixelIs(121, 25, kBackground)) << "frame " << i;
        EXPECT_TRUE(pixelIs(160, 30, kGreen)) << "frame " << i;
        endFrame();
    }
    EXPECT_TRUE(window->mCacheUsable);
    EXPECT_NE(window->mCacheTarget, nullptr);
    EXPECT_NE(cached->mCacheTexture, nullptr);
    EXPECT_EQ(cached->renders, 1);
    EXPECT_EQ(direct->renders, 4) << "a child that wants no cache draws every frame";
    EXPECT_FALSE(cached->mDirty);

    // Writing the colour directly marks nothing dirty, so the next frame still copies the old red.
    cached->mColor = kGreen;
    frame();
    EXPECT_TRUE(pixelIs(25, 25, kRed)) << "not invalidated: the cached look stays";
    endFrame();
    cached->invalidate();
    frame();
    EXPECT_TRUE(pixelIs(25, 25, kGreen));
    EXPECT_EQ(cached->renders, 2);
    endFrame();
}

TEST_F(RenderCacheTest, CachedChildDoesNotDependOnWhatLiesUnderIt)
{
    window->addChild(new RecordingObject(-1, 0, 0, 320, 240, kGreen));
    // With alpha 0 none of the red may show. The second frame, served without another draw, proves
    // that the copy keeps the transparency too.
    auto* half = addCached(40, 40, 80, 40, SDL_Color{200, 10, 10, 0}); // fully transparent
    frame();
    EXPECT_TRUE(pixelIs(50, 50, kGreen)) << "the transparent cached child lets the backdrop through";
    endFrame();
    frame();
    EXPECT_TRUE(pixelIs(50, 50, kGreen));
    EXPECT_EQ(half->renders, 1);
    endFrame();
}

TEST_F(RenderCacheTest, ChildPartlyOutsideTheWindowIsDrawnDirectly)
{
    // It reaches to x 380 and y 300 in a window of 320 by 240, so only its top left part is
    // visible.
    RecordingObject* outside = addCached(280, 200, 100, 100, kRed);
    for (int i = 0; i < 3; ++i) {
        frame();
        endFrame();
    }
    EXPECT_EQ(outside->renders, 3);
    frame();
    EXPECT_TRUE(pixelIs(300, 220, kRed));
    endFrame();
}

TEST_F(RenderCacheTest, ResizeDrawsWithoutCacheForFifteenFrames)
{
    RecordingObject* cached = addCached(20, 20, 100, 50, kRed);
    frame();
    endFrame();
    ASSERT_EQ(cached->renders, 1);
    SDL_Texture* oldTarget = window->mCacheTarget;

    window->resize(renderer, 300, 220);
    for (int i = 0; i < 15; ++i) {
        frame();
        endFrame();
    }
    // One draw from the frame before the resize plus fifteen while suspended.
    EXPECT_EQ(cached->renders, 16) << "drawn directly while suspended";
    EXPECT_EQ(window->mCacheSuspend, 0);
    frame();
    // This is the sixteenth frame after the resize; the unchanged count shows that the child was
    // copied, not drawn.
    EXPECT_EQ(cached->renders, 16) << "the cache is back";
    EXPECT_NE(window->mCacheTarget, oldTarget) << "the window-sized target follows the new size";
    EXPECT_TRUE(pixelIs(25, 25, kRed));
    endFrame();
}

TEST_F(RenderCacheTest, SizeChangeReplacesAndRetiresTheChildTexture)
{
    RecordingObject* cached = addCached(20, 20, 100, 50, kRed);
    frame();
    endFrame();
    // Kept only to compare addresses and ask about retirement; the resize below makes the child
    // take another texture.
    SDL_Texture* old = cached->mCacheTexture;
    cached->resize(renderer, 60, 30);
    frame();
    EXPECT_NE(cached->mCacheTexture, old);
    EXPECT_TRUE(GuiTextureIsRetired(renderer, old));
    EXPECT_EQ(cached->renders, 2) << "a new texture is drawn anew";
    EXPECT_TRUE(pixelIs(25, 25, kRed));
    // At the old width of 100 this point was inside the child; at 60 it ends at x 79, so the
    // background must show again.
    EXPECT_TRUE(pixelIs(85, 25, kBackground));
    endFrame();
}

TEST_F(RenderCacheTest, SwitchedOffTheCacheDrawsEveryFrame)
{
    // Switched off before the first frame, so neither the child's texture nor the window's target
    // is ever created.
    window->setRenderCacheEnabled(false);
    RecordingObject* cached = addCached(20, 20, 100, 50, kRed);
    for (int i = 0; i < 3; ++i) {
        frame();
        endFrame();
    }
    EXPECT_EQ(cached->renders, 3);
    EXPECT_EQ(cached->mCacheTexture, nullptr);
    EXPECT_EQ(window->mCacheTarget, nullptr);
}

TEST_F(RenderCacheTest, DeletedChildRetiresItsCacheTexture)
{
    RecordingObject* cached = addCached(20, 20, 100, 50, kRed);
    frame();
    endFrame();
    // Saved first, because the child must not be touched once the destroy queue has been
    // processed.
    SDL_Texture* tex = cached->mCacheTexture;
    ASSERT_NE(tex, nullptr);
    cached->requestDestroy();
    window->processDestroyQueue();
    EXPECT_TRUE(GuiTextureIsRetired(renderer, tex));
}
