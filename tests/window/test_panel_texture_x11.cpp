// A drawing panel on a window: where the window's pixels have no alpha, the
// panel's texture has none either (a plain copy onto a software window),
// and what the owner draws still shows as drawn.
#include "GuiCairoPanel.h"
#include "GuiEngine.h"
#include "GuiWindow.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

using namespace guitest;

// Runs the same check once with SDL's software renderer and once with its OpenGL renderer. Each
// round opens a window, adds a Cairo panel, compares the format of the panel's texture with the
// window's, then draws through the panel's Cairo context and reads the result back from the
// renderer. The readback shows that translucent drawing is blended inside the panel, although its
// texture keeps no alpha.
TEST(PanelTexture, AWindowWithoutAlphaGetsATextureWithoutAlpha)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    const SDL_Color background{20, 30, 40, 255};
    for (const char* driver : {"software", "opengl"}) {
        prepareEngine("x11", driver);
        auto engine = std::make_unique<RecordingEngine>();
        AppWindow* aw = engine->createAppWindow(engine.get(), "panel", 40, 40, 320, 240, SDL_WINDOW_SHOWN, background);
        ASSERT_NE(aw, nullptr) << driver;
        ASSERT_EQ(SDL_GetWindowPixelFormat(aw->window), SDL_PIXELFORMAT_RGB888) << "Xvfb's 24-bit screen";
        auto* panel = aw->main_window->addChild(new GuiCairoPanel(aw->main_window, 1, 10, 20, 100, 50, background,
                                                                  aw->renderer));
        Uint32 format = 0;
        ASSERT_EQ(SDL_QueryTexture(panel->mTexture, &format, nullptr, nullptr, nullptr), 0) << driver;
        EXPECT_EQ(format, SDL_PIXELFORMAT_RGB888) << driver;
        cairo_set_source_rgb(panel->mCairo, 1, 0, 0);
        cairo_paint(panel->mCairo);
        cairo_set_source_rgba(panel->mCairo, 0, 0, 1, 0.5);
        cairo_rectangle(panel->mCairo, 0, 0, 10, 10);
        cairo_fill(panel->mCairo);
        // The drawing above went straight to the Cairo context, so the panel is told of it before
        // the window renders.
        panel->contentChanged();
        aw->main_window->render(aw->renderer);
        SDL_RenderFlush(aw->renderer);
        const auto pixel = [&](int x, int y) {
            SDL_Rect r{x, y, 1, 1};
            Uint32 value = 0;
            SDL_RenderReadPixels(aw->renderer, &r, SDL_PIXELFORMAT_RGB888, &value, 4);
            // RGB888 leaves the top byte unused; masking it off makes the comparison depend on
            // colour alone.
            return value & 0xffffff;
        };
        // Window coordinates: the panel's origin (10, 20) plus a point outside the 10 by 10 blue
        // square, so plain red.
        EXPECT_EQ(pixel(10 + 50, 20 + 30), 0xff0000u) << driver;
        // Half blue over red, opaque.
        const Uint32 mixed = pixel(10 + 5, 20 + 5);
        // Half of 255 is 127.5, so the tolerance accepts rounding either way.
        EXPECT_NEAR(int(mixed >> 16), 128, 1) << driver;
        EXPECT_NEAR(int(mixed & 0xff), 128, 1) << driver;
        engine.reset();
    }
}
