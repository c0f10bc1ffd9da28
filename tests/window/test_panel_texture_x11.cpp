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
#include <string>
#include <vector>

using namespace guitest;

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
        panel->contentChanged();
        aw->main_window->render(aw->renderer);
        SDL_RenderFlush(aw->renderer);
        const auto pixel = [&](int x, int y) {
            SDL_Rect r{x, y, 1, 1};
            Uint32 value = 0;
            SDL_RenderReadPixels(aw->renderer, &r, SDL_PIXELFORMAT_RGB888, &value, 4);
            return value & 0xffffff;
        };
        EXPECT_EQ(pixel(10 + 50, 20 + 30), 0xff0000u) << driver;
        // Half blue over red, opaque.
        const Uint32 mixed = pixel(10 + 5, 20 + 5);
        EXPECT_NEAR(int(mixed >> 16), 128, 1) << driver;
        EXPECT_NEAR(int(mixed & 0xff), 128, 1) << driver;
        engine.reset();
    }
}

// Frames drawn one over the other: on the software renderer cairo draws into
// the texture's own memory (nothing is uploaded), elsewhere into a buffer that
// is uploaded. Either way every frame shows, pixel for pixel, what the same
// drawing gives in a plain image, including what earlier frames left.
TEST(PanelTexture, FramesDrawnIntoTheTextureEqualFramesUploaded)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    const SDL_Color background{20, 30, 40, 255};
    const int px = 7, py = 9, pw = 101, ph = 53;
    const auto frame = [](cairo_t* cr, int n) {
        if (n == 0) {
            cairo_set_source_rgb(cr, 0.9, 0.2, 0.1);
            cairo_paint(cr);
        }
        cairo_set_source_rgb(cr, 0.1 * n, 0.7, 1.0 - 0.2 * n);
        cairo_arc(cr, 20.5 + 25 * n, 26.3, 9.0 + 3 * n, 0, 6.3);
        cairo_fill(cr);
    };
    for (const char* driver : {"software", "opengl"}) {
        prepareEngine("x11", driver);
        auto engine = std::make_unique<RecordingEngine>();
        AppWindow* aw = engine->createAppWindow(engine.get(), "panel", 40, 40, 320, 240, SDL_WINDOW_SHOWN, background);
        ASSERT_NE(aw, nullptr) << driver;
        auto* panel = aw->main_window->addChild(new GuiCairoPanel(aw->main_window, 1, px, py, pw, ph, background,
                                                                  aw->renderer));
        panel->drawIntoTexture(aw->renderer);
        void* locked = nullptr;
        int pitch = 0;
        ASSERT_EQ(SDL_LockTexture(panel->mTexture, nullptr, &locked, &pitch), 0) << driver;
        SDL_UnlockTexture(panel->mTexture);
        const bool software = std::string(driver) == "software";
        EXPECT_EQ(panel->mPixels == locked, software) << driver;
        EXPECT_EQ(panel->mPixelsInTexture, software) << driver;

        cairo_surface_t* expected = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
        cairo_t* plain = cairo_create(expected);
        for (int n = 0; n < 3; ++n) {
            frame(panel->mCairo, n);
            frame(plain, n);
            cairo_surface_flush(expected);
            panel->contentChanged();
            aw->main_window->render(aw->renderer);
            SDL_RenderFlush(aw->renderer);
            std::vector<Uint32> shown(static_cast<size_t>(pw) * ph);
            const SDL_Rect box{px, py, pw, ph};
            ASSERT_EQ(SDL_RenderReadPixels(aw->renderer, &box, SDL_PIXELFORMAT_RGB888, shown.data(), pw * 4), 0);
            const unsigned char* data = cairo_image_surface_get_data(expected);
            const int stride = cairo_image_surface_get_stride(expected);
            int differing = 0;
            for (int y = 0; y < ph; ++y)
                for (int x = 0; x < pw; ++x) {
                    const Uint32 want = reinterpret_cast<const Uint32*>(data + y * stride)[x] & 0xffffff;
                    differing += (shown[static_cast<size_t>(y) * pw + x] & 0xffffff) != want;
                }
            EXPECT_EQ(differing, 0) << driver << " frame " << n;
        }
        cairo_destroy(plain);
        cairo_surface_destroy(expected);
        engine.reset();
    }
}
