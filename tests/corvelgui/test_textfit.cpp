// Cutting a line to whole UTF-8 characters before rendering (GuiTextFit), and
// the per-renderer hooks that OnRendererDestroyed runs.
#include "GuiTextureRetire.h"
#include "GuiTextFit.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace guitest;

namespace {

struct BytesCase
{
    const char* what;
    const char* text;
    size_t from;
    int count;
    size_t bytes;
};

void PrintTo(const BytesCase& c, std::ostream* os)
{
    *os << c.what;
}

class Utf8Bytes : public ::testing::TestWithParam<BytesCase>
{
};

TEST_P(Utf8Bytes, CountsWholeCharacters)
{
    const BytesCase& c = GetParam();
    EXPECT_EQ(GuiUtf8Bytes(c.text, c.from, c.count), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, Utf8Bytes,
    ::testing::Values(BytesCase{"Ascii", "abcdef", 0, 3, 3}, BytesCase{"FromTheMiddle", "abcdef", 2, 2, 2},
                      BytesCase{"TwoByte", "\xC3\xA4\xC3\xB6x", 0, 2, 4},
                      BytesCase{"ThreeByte", "\xE2\x80\xA6z", 0, 1, 3},
                      BytesCase{"FourByte", "\xF0\x9F\x98\x80z", 0, 1, 4},
                      BytesCase{"PastTheEnd", "ab", 0, 9, 2}, BytesCase{"Zero", "ab", 0, 0, 0},
                      BytesCase{"StrayContinuationsStandAlone", "\x80\x80\x80", 0, 2, 2},
                      BytesCase{"CutSequenceEndsAtTheNextLead", "\xE2\x80" "ab", 0, 2, 3},
                      BytesCase{"LeadTakesNoMoreThanItsLength", "\xC3\xA4\x80", 0, 1, 2}),
    [](const ::testing::TestParamInfo<BytesCase>& info) { return info.param.what; });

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
    GuiTextSpan whole = GuiFitTextSpan(font.get(), text, 0, all);
    EXPECT_EQ(whole.begin, 0u);
    EXPECT_EQ(whole.length, text.size());
    EXPECT_EQ(whole.offset, 0);

    // Room for "Grü" and a part of "ß": the cut falls before the "ß", on a character boundary.
    const int upToU = widthOf(font.get(), "Gr\xC3\xBC");
    GuiTextSpan head = GuiFitTextSpan(font.get(), text, 0, upToU + 2);
    EXPECT_EQ(head.length, 4u);

    // Skipping past "Grüße " starts the span at "aus".
    const int skip = widthOf(font.get(), "Gr\xC3\xBC\xC3\x9F" "e ") + 1;
    GuiTextSpan tail = GuiFitTextSpan(font.get(), text, skip, all);
    EXPECT_EQ(text.substr(tail.begin, tail.length), "aus K\xC3\xB6ln");
    EXPECT_LE(tail.offset, skip);
    EXPECT_GT(tail.offset, 0);

    EXPECT_EQ(GuiFitTextSpan(nullptr, text, 0, 500).length, 0u);
    // Bytes that are no UTF-8 at all still give a span no wider than asked for.
    const std::string broken = "\xFF\x80\x80name\xC3\n\xE2\x82with bytes";
    for (int w : {5, 20, 40, 80}) {
        const GuiTextSpan cut = GuiFitTextSpan(font.get(), broken, 0, w);
        EXPECT_LE(widthOf(font.get(), broken.substr(cut.begin, cut.length)), w) << w;
    }
    EXPECT_EQ(GuiFitTextSpan(font.get(), text, 0, 0).length, 0u);
    EXPECT_EQ(GuiFitTextSpan(font.get(), text, all + 10, 100).length, 0u);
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
