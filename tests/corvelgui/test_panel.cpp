// Cairo drawing panels on SDL's software renderer: buffer layout, a fresh
// buffer that is transparent black, upload on draw, upload limits, and
// stretching with the window.
#include "GuiCairoPanel.h"
#include "GuiEngine.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

namespace {

const SDL_Color kBackdrop{50, 100, 150, 255};
const SDL_Color kRed{255, 0, 0, 255};
const SDL_Color kGreen{0, 255, 0, 255};

// Reads the panel's memory directly, so drawing done through cairo has to be flushed first or it
// may not show yet. Both factors are widened before multiplying, which keeps a large panel from
// overflowing int. An empty panel counts as all zero.
bool allZero(const GuiCairoPanel& p)
{
    const size_t n = static_cast<size_t>(p.mStride) * static_cast<size_t>(p.mH);
    for (size_t i = 0; i < n; ++i)
        if (p.mPixels[i] != 0)
            return false;
    return true;
}

// Fills the whole buffer with an opaque colour. It goes straight to cairo and does not tell the
// panel, so tests decide themselves whether contentChanged() follows.
void paint(GuiCairoPanel& p, double r, double g, double b)
{
    cairo_set_source_rgb(p.mCairo, r, g, b);
    cairo_paint(p.mCairo);
}

class PanelCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes gtest skip the test body, so no test runs without a
        // renderer.
        ASSERT_NE(canvas.renderer, nullptr);
        // An opaque colour unlike black, red or green lets a pixel tell whether the panel drew
        // there at all.
        SDL_SetRenderDrawColor(canvas.renderer, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
        SDL_RenderClear(canvas.renderer);
    }
    guitest::SurfaceRenderer canvas{200, 120};
};

TEST_F(PanelCanvas, StrideIsFourBytesPerPixel)
{
    // An odd width such as 101 would show row padding: its stride has to be 404, not a rounded-up
    // 408 or 416.
    for (int w : {1, 101, 520}) {
        GuiCairoPanel panel(nullptr, 1, 0, 0, w, 3, kBackdrop, canvas.renderer);
        EXPECT_EQ(panel.mStride, w * 4) << w;
        EXPECT_EQ(cairo_image_surface_get_stride(panel.mSurface), panel.mStride);
        EXPECT_EQ(cairo_image_surface_get_width(panel.mSurface), w);
        EXPECT_EQ(cairo_image_surface_get_height(panel.mSurface), 3);
    }
}

TEST_F(PanelCanvas, NewBufferIsTransparentBlackAfterEveryResize)
{
    GuiCairoPanel panel(nullptr, 1, 10, 10, 101, 60, kBackdrop, canvas.renderer);
    EXPECT_TRUE(allZero(panel));
    paint(panel, 1, 1, 1);
    // Cairo may hold back drawing until a flush, and allZero reads the bytes behind its back.
    cairo_surface_flush(panel.mSurface);
    ASSERT_FALSE(allZero(panel));
    // The same size again: the allocator likely hands back the painted block.
    panel.resize(canvas.renderer, 101, 60);
    EXPECT_TRUE(allZero(panel)) << "no stale bytes from an earlier buffer";
    panel.resize(canvas.renderer, 80, 40);
    EXPECT_TRUE(allZero(panel));
    panel.render(canvas.renderer);
    // Lies inside the panel, which now covers x 10 to 89 and y 10 to 49. Blending a transparent
    // texture would leave the backdrop here, so zeros show that the texture is copied, alpha
    // included.
    const SDL_Color c = canvas.pixel(20, 20);
    EXPECT_EQ(c.r, 0);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    EXPECT_EQ(c.a, 0) << "the texture replaces what lies under the panel";
}

TEST_F(PanelCanvas, WhatTheOwnerDrawsShowsInTheSameFrame)
{
    GuiCairoPanel panel(nullptr, 1, 20, 30, 100, 50, kBackdrop, canvas.renderer);
    paint(panel, 0, 0, 0);
    cairo_set_source_rgb(panel.mCairo, 1, 0, 0);
    // In the window the rectangle covers x 30 to 49 and y 35 to 44, the panel's origin 20,30
    // added. The checks below take its first and last pixel and the one diagonally after it, then
    // the pixels just outside two opposite corners of the panel.
    cairo_rectangle(panel.mCairo, 10, 5, 20, 10);
    cairo_fill(panel.mCairo);
    panel.render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(20 + 10, 30 + 5, kRed));
    EXPECT_TRUE(canvas.pixelIs(20 + 29, 30 + 14, kRed));
    EXPECT_TRUE(canvas.pixelIs(20 + 30, 30 + 15, SDL_Color{0, 0, 0, 255}));
    EXPECT_TRUE(canvas.pixelIs(19, 29, kBackdrop)) << "nothing outside the panel";
    EXPECT_TRUE(canvas.pixelIs(120, 80, kBackdrop));
    // render() clears the flag once it has uploaded.
    EXPECT_FALSE(panel.mContentChanged);
}

TEST_F(PanelCanvas, UploadOnChangeOnlyKeepsTheLastPictureUntilContentChanged)
{
    GuiCairoPanel panel(nullptr, 1, 0, 0, 50, 50, kBackdrop, canvas.renderer);
    panel.mUploadOnChangeOnly = true;
    paint(panel, 1, 0, 0);
    panel.render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(25, 25, kRed)) << "a new panel counts as changed";
    // Paints without calling contentChanged(), so the next render has no reason to upload and red
    // stays on screen although the buffer is green.
    paint(panel, 0, 1, 0);
    panel.render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(25, 25, kRed));
    panel.contentChanged();
    panel.render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(25, 25, kGreen));
}

TEST_F(PanelCanvas, FrameIntervalHoldsBackUploads)
{
    GuiCairoPanel panel(nullptr, 1, 0, 0, 50, 50, kBackdrop, canvas.renderer);
    paint(panel, 1, 0, 0);
    panel.render(canvas.renderer);
    // An interval no test run reaches, counted from an upload just now.
    panel.mFrameInterval = 1000000;
    // Restarts the wait at the present time, so the million milliseconds, over sixteen minutes,
    // have barely begun when the checks run.
    panel.mLastUpload = SDL_GetTicks();
    EXPECT_FALSE(panel.needsRedraw());
    paint(panel, 0, 1, 0);
    panel.render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(25, 25, kRed)) << "not due yet: the old picture stays";
    // A target of 0 sets the interval to 0, which lifts the limit, and the green waiting in the
    // buffer is due at once.
    panel.setTargetFPS(0);
    EXPECT_TRUE(panel.needsRedraw());
    panel.render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(25, 25, kGreen));
}

// One pass of the loop's drawing, as DrawingScope marks it.
class DrawingPass
{
public:
    DrawingPass()
    {
        // The request flags are static and may still be set by earlier work. The checks need them
        // clear here, so that a set sFrameRequestedNext comes from this pass alone.
        GuiEngine::finishFrame();
        GuiEngine::finishFrame();
        GuiEngine::sDrawing = true;
        // A new number sets this pass apart from the one before, which matters to a panel that was
        // last rendered in an earlier pass.
        ++GuiEngine::sDrawingPass;
    }
    // Runs at the end of the block, also when an ASSERT returns early, so no later test starts
    // with the drawing flag set.
    ~DrawingPass() { GuiEngine::sDrawing = false; }
    // The end of a copy would clear sDrawing while the original pass is still running.
    DrawingPass(const DrawingPass&) = delete;
    DrawingPass& operator=(const DrawingPass&) = delete;
};

TEST_F(PanelCanvas, DrawnIntoBeforeItsFrameIsRenderedAsksForNoFurtherFrame)
{
    GuiCairoPanel panel(nullptr, 1, 0, 0, 50, 50, kBackdrop, canvas.renderer);
    panel.mUploadOnChangeOnly = true;
    {
        const DrawingPass pass;
        paint(panel, 1, 0, 0);
        // Comes before render() in the same pass, so the picture is shown by this frame and no
        // other is needed.
        panel.contentChanged();
        panel.render(canvas.renderer);
        EXPECT_TRUE(canvas.pixelIs(25, 25, kRed)) << "this frame shows it";
        EXPECT_FALSE(GuiEngine::sFrameRequestedNext) << "so a second frame would show nothing new";
    }
    {
        const DrawingPass pass;
        // Rendering first and painting afterwards reverses the order of the block above: the green
        // misses this frame and needs another one.
        panel.render(canvas.renderer);
        paint(panel, 0, 1, 0);
        panel.contentChanged();
        EXPECT_TRUE(GuiEngine::sFrameRequestedNext) << "drawn into after its frame was rendered";
    }
    {
        const DrawingPass pass;
        panel.render(canvas.renderer);
        EXPECT_TRUE(canvas.pixelIs(25, 25, kGreen));
        EXPECT_FALSE(GuiEngine::sFrameRequestedNext);
    }
    panel.mFrameInterval = 1000000;
    panel.mLastUpload = SDL_GetTicks();
    {
        const DrawingPass pass;
        paint(panel, 1, 0, 0);
        panel.contentChanged();
        panel.render(canvas.renderer);
        EXPECT_TRUE(canvas.pixelIs(25, 25, kGreen)) << "not due yet";
        // The change was made in time but the interval held the upload back. Without this request
        // the red would wait until something else caused a frame.
        EXPECT_TRUE(GuiEngine::sFrameRequestedNext) << "a later frame shows what waits";
    }
    GuiEngine::finishFrame();
    GuiEngine::finishFrame();
    paint(panel, 0, 0, 1);
    panel.contentChanged();
    EXPECT_TRUE(GuiEngine::sFrameRequested) << "drawn into outside the drawing: asks for a frame";
    GuiEngine::finishFrame();
}

// The interval is 1000 / fps in whole milliseconds: 30 gives 33, 60 gives 16 and 2000 gives 0.
// Zero and negative rates also mean 0, no limit, and must never reach the division.
TEST(CairoPanel, TargetFpsGivesWholeMillisecondIntervals)
{
    struct Case
    {
        int fps;
        Uint32 interval;
    } cases[] = {{30, 33}, {60, 16}, {1, 1000}, {1000, 1}, {2000, 0}, {0, 0}, {-5, 0}};
    GuiCairoPanel panel(nullptr, 1, 0, 0, 4, 4, kBackdrop, nullptr);
    for (const Case& c : cases) {
        panel.setTargetFPS(c.fps);
        EXPECT_EQ(panel.mFrameInterval, c.interval) << c.fps;
    }
}

TEST_F(PanelCanvas, ResizeReplacesContextAndTexture)
{
    GuiCairoPanel panel(nullptr, 1, 0, 0, 50, 50, kBackdrop, canvas.renderer);
    // A new panel already counts as changed, so the flag is cleared first to show that resize()
    // sets it again.
    panel.mContentChanged = false;
    panel.resize(canvas.renderer, 70, 30);
    EXPECT_EQ(panel.mW, 70);
    EXPECT_EQ(panel.mH, 30);
    EXPECT_TRUE(panel.mContentChanged);
    // Asks the context for its target instead of looking at mSurface, since a context kept from
    // before would still draw into the old 50 by 50 buffer.
    EXPECT_EQ(cairo_image_surface_get_width(cairo_get_target(panel.mCairo)), 70);
    int tw = 0, th = 0;
    ASSERT_EQ(SDL_QueryTexture(panel.mTexture, nullptr, nullptr, &tw, &th), 0);
    EXPECT_EQ(tw, 70);
    EXPECT_EQ(th, 30);
    EXPECT_FALSE(panel.wantsRenderCache());
    EXPECT_STREQ(panel.className(), "GuiCairoPanel");
}

TEST_F(PanelCanvas, NegativeSizeMakesAnEmptyPanel)
{
    GuiCairoPanel panel(nullptr, 1, 0, 0, -20, -5, kBackdrop, canvas.renderer);
    EXPECT_EQ(panel.mW, 0);
    EXPECT_EQ(panel.mH, 0);
    // Cairo contexts keep their first error and ignore drawing from then on, so the empty surface
    // has to be a valid one.
    EXPECT_EQ(cairo_status(panel.mCairo), CAIRO_STATUS_SUCCESS);
    paint(panel, 1, 0, 0);
    panel.render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(0, 0, kBackdrop));
}

TEST(CairoPanelInWindow, StretchesWithTheWindowAndKeepsAtLeastOnePixel)
{
    guitest::prepareEngine("dummy");
    guitest::RecordingEngine engine;
    AppWindow* aw = engine.createAppWindow(&engine, "panel", 0, 0, 300, 200, SDL_WINDOW_HIDDEN, kBackdrop);
    ASSERT_NE(aw, nullptr);
    GuiWindow* window = aw->main_window;
    auto* both = window->addChild(new GuiCairoPanel(window, 1, 0, 0, 120, 80, kBackdrop, aw->renderer));
    auto* wide = window->addChild(new GuiCairoPanel(window, 2, 0, 100, 120, 40, kBackdrop, aw->renderer));
    // Fixes the height while the width still follows the window.
    wide->mStretchHeight = false;

    window->resize(aw->renderer, 400, 250);
    // The window grew by 100 by 50, and the panel gains the same: 120 + 100 and 80 + 50.
    EXPECT_EQ(both->mW, 220);
    EXPECT_EQ(both->mH, 130);
    EXPECT_EQ(wide->mW, 220);
    EXPECT_EQ(wide->mH, 40);
    EXPECT_TRUE(allZero(*both));

    window->resize(aw->renderer, 100, 50);
    // The window is now 200 narrower and 150 lower than at the start, which would give 120 - 200 =
    // -80 and 80 - 150 = -70; both are raised to 1.
    EXPECT_EQ(both->mW, 1);
    EXPECT_EQ(both->mH, 1);
    EXPECT_EQ(cairo_image_surface_get_width(both->mSurface), 1);
}

} // namespace
