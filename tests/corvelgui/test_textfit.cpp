// Cutting a scrolled line to whole UTF-8 characters before rendering (GuiFitTextRange), and
// the per-renderer hooks that OnRendererDestroyed runs.
#include "GuiTextureRetire.h"
#include "GuiTextFit.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace guitest;

namespace {

int widthOf(TTF_Font* font, const std::string& text)
{
    int w = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, nullptr);
    return w;
}

std::vector<SDL_Renderer*> gHookCalls;

void recordHook(SDL_Renderer* renderer)
{
    gHookCalls.push_back(renderer);
}

} // namespace

TEST(TextFit, KeepsTheWholeCharactersThatFitAndSkipsThoseLeftOfTheOffset)
{
    ScopedFont font(14);
    ASSERT_NE(font.get(), nullptr);
    const std::string text = "Gr\xC3\xBC\xC3\x9F" "e aus K\xC3\xB6ln";
    const int all = widthOf(font.get(), text);
    GuiTextRange whole = GuiFitTextRange(font.get(), text, 0, all);
    EXPECT_EQ(whole.begin, 0u);
    EXPECT_EQ(whole.length, text.size());
    EXPECT_EQ(whole.offset, 0);

    // Room for "Grü" and a part of "ß": the cut falls before the "ß", on a character boundary.
    const int upToU = widthOf(font.get(), "Gr\xC3\xBC");
    GuiTextRange head = GuiFitTextRange(font.get(), text, 0, upToU + 2);
    EXPECT_EQ(head.length, 4u);

    // Skipping past "Grüße " starts the span at "aus".
    const int skip = widthOf(font.get(), "Gr\xC3\xBC\xC3\x9F" "e ") + 1;
    GuiTextRange tail = GuiFitTextRange(font.get(), text, skip, all);
    EXPECT_EQ(text.substr(tail.begin, tail.length), "aus K\xC3\xB6ln");
    EXPECT_LE(tail.offset, skip);
    EXPECT_GT(tail.offset, 0);

    EXPECT_EQ(GuiFitTextRange(nullptr, text, 0, 500).length, 0u);
    // Bytes that are no UTF-8 at all still give a span no wider than asked for.
    const std::string broken = "\xFF\x80\x80name\xC3\n\xE2\x82with bytes";
    for (int w : {5, 20, 40, 80}) {
        const GuiTextRange cut = GuiFitTextRange(font.get(), broken, 0, w);
        EXPECT_LE(widthOf(font.get(), broken.substr(cut.begin, cut.length)), w) << w;
    }
    EXPECT_EQ(GuiFitTextRange(font.get(), text, 0, 0).length, 0u);
    EXPECT_EQ(GuiFitTextRange(font.get(), text, all + 10, 100).length, 0u);
}

TEST(RendererHooks, RunOnceEachWhenTheRendererGoes)
{
    gHookCalls.clear();
    GuiOnRendererDestroyed(&recordHook);
    GuiOnRendererDestroyed(&recordHook); // a second registration changes nothing
    GuiOnRendererDestroyed(nullptr);
    SDL_Renderer* gone = nullptr;
    {
        SurfaceRenderer canvas(8, 8);
        ASSERT_NE(canvas.renderer, nullptr);
        gone = canvas.renderer;
    }
    ASSERT_EQ(gHookCalls.size(), 1u);
    EXPECT_EQ(gHookCalls[0], gone);
}
