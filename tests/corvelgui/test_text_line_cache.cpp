// The text lines a control keeps from one frame to the next: the same line is
// rendered once and then handed out again, a changed one is rendered anew, and
// lines a frame did not ask for are let go at its end.
#include "GuiTextLineCache.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

namespace {
const SDL_Color kBlack{0, 0, 0, 255};
const SDL_Color kWhite{255, 255, 255, 255};

class TextLineCache : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(canvas.renderer, nullptr);
        ASSERT_NE(font.get(), nullptr);
    }
    const GuiTextLineCache::Line* line(const std::string& text, SDL_Color color = kBlack, int x = 10)
    {
        return cache.line(canvas.renderer, font.get(), text, color, x, 0, 200);
    }

    guitest::SurfaceRenderer canvas{200, 60};
    guitest::ScopedFont font{14};
    GuiTextLineCache cache;
};
} // namespace

TEST_F(TextLineCache, SameLineIsRenderedOnceAcrossFrames)
{
    const GuiTextLineCache::Line* first = line("Zoom 12");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->x, 10);
    EXPECT_GT(first->texture->width(), 0);
    for (int frame = 0; frame < 3; ++frame) {
        cache.endFrame();
        EXPECT_EQ(line("Zoom 12"), first) << "frame " << frame;
    }
    EXPECT_EQ(cache.rendered(), 1u);
    EXPECT_EQ(cache.size(), 1u);
}

TEST_F(TextLineCache, AnyChangeOfTextColourOrPlaceRendersANewLine)
{
    const GuiTextLineCache::Line* plain = line("Zoom 12");
    cache.endFrame();
    EXPECT_NE(line("Zoom 13"), plain);
    EXPECT_NE(line("Zoom 12", kWhite), plain);
    const GuiTextLineCache::Line* moved = line("Zoom 12", kBlack, 30);
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->x, 30);
    EXPECT_EQ(cache.rendered(), 4u);
    cache.endFrame();
    EXPECT_EQ(cache.size(), 3u) << "the line no longer drawn is let go";
}

TEST_F(TextLineCache, NothingToDrawGivesNoLine)
{
    EXPECT_EQ(line(""), nullptr);
    EXPECT_EQ(cache.line(canvas.renderer, nullptr, "Zoom", kBlack, 0, 0, 200), nullptr);
    EXPECT_EQ(cache.line(nullptr, font.get(), "Zoom", kBlack, 0, 0, 200), nullptr);
    EXPECT_EQ(cache.line(canvas.renderer, font.get(), "Zoom", kBlack, 300, 0, 200), nullptr) << "wholly clipped";
    EXPECT_EQ(cache.line(canvas.renderer, font.get(), "Zoom", kBlack, 300, 0, 200), nullptr) << "asked again";
}

TEST_F(TextLineCache, AnotherRendererStartsAfresh)
{
    ASSERT_NE(line("Zoom 12"), nullptr);
    guitest::SurfaceRenderer other(200, 60);
    const GuiTextLineCache::Line* there = cache.line(other.renderer, font.get(), "Zoom 12", kBlack, 10, 0, 200);
    ASSERT_NE(there, nullptr);
    EXPECT_EQ(cache.size(), 1u);
    EXPECT_EQ(cache.rendered(), 2u);
    // Back on the first renderer: the other's textures are let go while it still exists.
    ASSERT_NE(line("Zoom 12"), nullptr);
    EXPECT_EQ(cache.size(), 1u);
}
