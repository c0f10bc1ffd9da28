// Image buttons and image panels on SDL's software renderer: the built-in
// picture, scaling and centring, the pressed offset, failed loads, and the
// image panel's command.
#include "GuiImageButton.h"
#include "GuiImagePanel.h"
#include "gui_test_support.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>

#include <unistd.h>

namespace {

const SDL_Color kBackdrop{50, 100, 150, 255};
const SDL_Color kRed{220, 30, 30, 255};
const SDL_Color kWhite{255, 255, 255, 255};

// A solid red PNG of the given size in the temporary directory, named for this
// process: ctest runs the cases of a table side by side.
std::string writeSolidPng(int w, int h)
{
    // Size and process id make up the name, so calls for the same size within one process write
    // the same file again.
    const std::string path = ::testing::TempDir() + "solid-" + std::to_string(w) + "x" + std::to_string(h) + "-" +
                             std::to_string(getpid()) + ".png";
    // RGBA32 fixes the byte order as red, green, blue, alpha on any machine; SDL_MapRGBA then
    // packs the colour to suit the surface.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, kRed.r, kRed.g, kRed.b, 255));
    IMG_SavePNG(s, path.c_str());
    SDL_FreeSurface(s);
    return path;
}

// Every test starts on a canvas filled with the backdrop colour, draws one widget and reads pixels
// back. A pixel still in the backdrop colour therefore counts as not drawn on.
class ImageCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(canvas.renderer, nullptr);
        SDL_SetRenderDrawColor(canvas.renderer, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
        SDL_RenderClear(canvas.renderer);
    }
    // The red area inside r as (left, top, width, height); width 0 when none.
    SDL_Rect redArea(const SDL_Rect& r) const
    {
        // The bounds start inside out, so the first red pixel sets all four. Right stays -1 when
        // there is none, which is the test for an empty result.
        int left = r.x + r.w, top = r.y + r.h, right = -1, bottom = -1;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                if (canvas.pixelIs(x, y, kRed)) {
                    left = std::min(left, x);
                    top = std::min(top, y);
                    right = std::max(right, x);
                    bottom = std::max(bottom, y);
                }
        if (right < 0)
            return SDL_Rect{0, 0, 0, 0};
        // Both edges are inclusive, hence the +1: columns 24 to 47 are 24 wide.
        return SDL_Rect{left, top, right - left + 1, bottom - top + 1};
    }

    guitest::SurfaceRenderer canvas{300, 160};
};

struct FitCase
{
    const char* what;
    int w, h;
    bool pressed;
    SDL_Rect expected; // relative to the button's corner
};

void PrintTo(const FitCase& c, std::ostream* os)
{
    *os << c.what;
}

// The canvas fixture already derives from Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class ImageButtonFit : public ImageCanvas, public ::testing::WithParamInterface<FitCase>
{
};

TEST_P(ImageButtonFit, ScalesAndCentresInsideTheFrame)
{
    const FitCase& c = GetParam();
    const std::string png = writeSolidPng(48, 48);
    GuiImageButton b(nullptr, 1, 20, 30, c.w, c.h, kWhite, canvas.renderer, 0);
    ASSERT_TRUE(b.loadPNG(canvas.renderer, png));
    // Sets the pressed state directly, so the drawing is tested without any mouse events.
    b.mPressed = c.pressed;
    b.render(canvas.renderer);
    // Searches the whole canvas rather than the button's rectangle, so a picture spilling over the
    // frame would show up in the size.
    const SDL_Rect got = redArea(SDL_Rect{0, 0, 300, 160});
    EXPECT_EQ(got.x - 20, c.expected.x) << c.what;
    EXPECT_EQ(got.y - 30, c.expected.y) << c.what;
    EXPECT_EQ(got.w, c.expected.w) << c.what;
    EXPECT_EQ(got.h, c.expected.h) << c.what;
}

// The square picture gets the shorter side less 4 pixels at each edge and is centred along the
// longer one. For 40x32 that is 32 - 8 = 24, with left (40 - 24) / 2 = 8 and top 4. For 120x64 the
// 48 pixel picture is enlarged to 56, with left (120 - 56) / 2 = 32. Pressing moves it down by one
// pixel and leaves the size alone.
INSTANTIATE_TEST_SUITE_P(Table, ImageButtonFit, ::testing::Values(
    FitCase{"square", 32, 32, false, {4, 4, 24, 24}},
    FitCase{"square, pressed", 32, 32, true, {4, 5, 24, 24}},
    FitCase{"wide", 40, 32, false, {8, 4, 24, 24}},
    FitCase{"tall", 32, 60, false, {4, 18, 24, 24}},
    FitCase{"larger than the image", 120, 64, false, {32, 4, 56, 56}}));

TEST_F(ImageCanvas, BuiltInPictureIs48SquareAndShows)
{
    GuiImageButton b(nullptr, 1, 20, 30, 56, 56, kWhite, canvas.renderer, 0);
    EXPECT_NE(b.mImage, nullptr);
    EXPECT_EQ(b.mImageW, 48);
    EXPECT_EQ(b.mImageH, 48);
    EXPECT_TRUE(b.mImagePath.empty());
    EXPECT_FALSE(b.wantsRenderCache());
    EXPECT_STREQ(b.className(), "GuiImageButton");
    b.render(canvas.renderer);
    EXPECT_FALSE(canvas.pixelIs(20 + 28, 30 + 28, kBackdrop)) << "the picture covers the centre";
    // The button covers rows 30 to 85, so row 88 lies just below it.
    EXPECT_TRUE(canvas.pixelIs(20 + 28, 30 + 28 + 30, kBackdrop)) << "nothing below the button";
}

// A good load comes first, so the test shows that a failed one drops the old picture instead of
// keeping it on show. The path is treated differently and stays.
TEST_F(ImageCanvas, FailedLoadLeavesTheButtonWithoutPicture)
{
    const std::string png = writeSolidPng(48, 48);
    GuiImageButton b(nullptr, 1, 20, 30, 56, 56, kWhite, canvas.renderer, 0);
    ASSERT_TRUE(b.loadPNG(canvas.renderer, png));
    EXPECT_FALSE(b.loadPNG(canvas.renderer, ::testing::TempDir() + "missing.png"));
    EXPECT_EQ(b.mImage, nullptr);
    EXPECT_EQ(b.mImageW, 0);
    EXPECT_EQ(b.mImageH, 0);
    EXPECT_EQ(b.mImagePath, png) << "the path names the file last loaded";
    b.render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(20 + 28, 30 + 28, kBackdrop));
}

TEST_F(ImageCanvas, NotAPngIsRejected)
{
    const std::string path = ::testing::TempDir() + "not-a-png-" + std::to_string(getpid()) + ".png";
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    // The text begins with the full PNG signature but has no valid chunks after it, so checking
    // the signature alone would accept it; decoding has to fail. Binary mode keeps the line ends
    // in the signature as written.
    std::fputs("\x89PNG\r\n\x1a\n truncated", f);
    std::fclose(f);
    GuiImagePanel panel(nullptr, 1, 0, 0, 100, 100, kWhite);
    EXPECT_FALSE(panel.loadPNG(canvas.renderer, path));
    EXPECT_EQ(panel.mImage, nullptr);
    // No load has succeeded on this panel, so there is no earlier path to keep.
    EXPECT_TRUE(panel.mImagePath.empty());
}

// Unlike a failed load, clearing also empties the path, and the button does not go back to the
// built-in picture's size or the old red one: nothing red is drawn.
TEST_F(ImageCanvas, ClearImageForgetsPictureAndPath)
{
    const std::string png = writeSolidPng(48, 48);
    GuiImageButton b(nullptr, 1, 20, 30, 32, 32, kWhite, canvas.renderer, 0);
    ASSERT_TRUE(b.loadPNG(canvas.renderer, png));
    EXPECT_EQ(b.mImagePath, png);
    b.clearImage();
    EXPECT_EQ(b.mImage, nullptr);
    EXPECT_TRUE(b.mImagePath.empty());
    b.render(canvas.renderer);
    EXPECT_EQ(redArea(SDL_Rect{0, 0, 300, 160}).w, 0);
}

// The panel keeps the picture's proportions and has no inset. 200x100 into 190x47 is limited by
// the height: the factor 0.47 gives 94x47, and (190 - 94) / 2 = 48 is left free on each side.
TEST_F(ImageCanvas, ImagePanelFitsWithoutBackground)
{
    const std::string png = writeSolidPng(200, 100);
    GuiImagePanel panel(nullptr, 1, 30, 40, 190, 47, kWhite);
    // The white passed to the constructor does not become an opaque background; a caller has to
    // set the colour's alpha for that.
    EXPECT_EQ(panel.mColor.a, 0);
    ASSERT_TRUE(panel.loadPNG(canvas.renderer, png));
    EXPECT_EQ(panel.mImageW, 200);
    EXPECT_EQ(panel.mImageH, 100);
    panel.render(canvas.renderer);
    const SDL_Rect got = redArea(SDL_Rect{0, 0, 300, 160});
    EXPECT_EQ(got.x, 30 + 48);
    EXPECT_EQ(got.y, 40);
    EXPECT_EQ(got.w, 94);
    EXPECT_EQ(got.h, 47);
    EXPECT_TRUE(canvas.pixelIs(31, 41, kBackdrop)) << "no background while its alpha is 0";
}

TEST_F(ImageCanvas, ImagePanelWithOpaqueColourFillsFirst)
{
    GuiImagePanel panel(nullptr, 1, 30, 40, 60, 30, kWhite);
    panel.mColor = SDL_Color{0, 200, 0, 255};
    panel.render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(31, 41, panel.mColor));
    // The panel spans columns 30 to 89 and rows 40 to 69, so (89, 69) is its last pixel and (90,
    // 70) the first one diagonally outside.
    EXPECT_TRUE(canvas.pixelIs(89, 69, panel.mColor));
    EXPECT_TRUE(canvas.pixelIs(90, 70, kBackdrop));
}

// The picture loads normally; with a width of 0 there is simply no room to draw it, and rendering
// has to cope with that.
TEST_F(ImageCanvas, ZeroSizedPanelShowsNothing)
{
    const std::string png = writeSolidPng(48, 48);
    GuiImagePanel panel(nullptr, 1, 30, 40, 0, 40, kWhite);
    ASSERT_TRUE(panel.loadPNG(canvas.renderer, png));
    panel.render(canvas.renderer);
    EXPECT_EQ(redArea(SDL_Rect{0, 0, 300, 160}).w, 0);
}

TEST(ImagePanelInput, AnyPressSendsOneCommandAndTheReleaseNothing)
{
    guitest::prepareEngine("dummy");
    guitest::RecordingEngine engine;
    AppWindow* aw = engine.createAppWindow(&engine, "panel", 0, 0, 200, 100, SDL_WINDOW_HIDDEN, kWhite);
    ASSERT_NE(aw, nullptr);
    GuiWindow* window = aw->main_window;
    // The panel is a child of the window here, because its commands are checked after real event
    // delivery. It covers 10 to 59 in both directions, so the clicks at (20, 20) hit it.
    auto* panel = window->addChild(new GuiImagePanel(window, 77, 10, 10, 50, 50, kWhite));
    for (Uint8 b : {Uint8(SDL_BUTTON_LEFT), Uint8(SDL_BUTTON_RIGHT), Uint8(SDL_BUTTON_MIDDLE)}) {
        guitest::send(*window, guitest::mouseDown(aw->id, 20, 20, b));
        guitest::send(*window, guitest::mouseUp(aw->id, 20, 20, b));
    }
    const std::vector<GuiCommandPayload> cmds = engine.commands();
    // Six events go in, a press and a release for each of three buttons. A command on release as
    // well would make this 6.
    ASSERT_EQ(cmds.size(), 3u);
    for (const GuiCommandPayload& c : cmds) {
        EXPECT_EQ(c.cmd_id, image_panel);
        EXPECT_EQ(c.source_id, 77);
        EXPECT_EQ(c.param, gui_param{0});
        EXPECT_EQ(c.source, panel);
    }
}

} // namespace
