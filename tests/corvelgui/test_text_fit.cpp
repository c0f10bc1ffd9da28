// Text never leaves the box of the control that draws it: the end cut with
// "…" (a table with 10 pixels per character) and every text-drawing control
// given a 3,000-character text, read back from SDL's software renderer.
#include "GuiButton.h"
#include "GuiCheckBox.h"
#include "GuiLabel.h"
#include "GuiTextTexture.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

const std::string kEllipsis = "\xE2\x80\xA6";

bool tenPerCharacter(const std::string& text, int& width)
{
    int characters = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80)
            ++characters;
    width = characters * 10;
    return true;
}

struct CutCase
{
    const char* what;
    std::string text;
    int width;
    std::string expected;
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.what;
}

class TextEndCut : public ::testing::TestWithParam<CutCase> {};

TEST_P(TextEndCut, KeepsTheLongestHeadThatFitsWithTheEllipsis)
{
    const CutCase& c = GetParam();
    EXPECT_EQ(GuiElideTextEnd(c.text, c.width, tenPerCharacter), c.expected) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, TextEndCut, ::testing::Values(
    CutCase{"fits exactly", "abcdef", 60, "abcdef"},
    CutCase{"one too many", "abcdefg", 60, "abcde" + kEllipsis},
    CutCase{"very long", std::string(5000, 'x'), 100, std::string(9, 'x') + kEllipsis},
    CutCase{"only the ellipsis fits", "abcdef", 15, kEllipsis},
    CutCase{"no room for the ellipsis", "abcdef", 9, ""},
    CutCase{"nothing at all", "abcdef", 0, ""},
    CutCase{"negative box", "abcdef", -5, ""},
    CutCase{"multi-byte characters stay whole", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6", 40,
            "\xC3\xA4\xC3\xB6\xC3\xBC" + kEllipsis}));

TEST(TextEndCutMeasure, TextThatCannotBeMeasuredIsCut)
{
    auto failsOnLong = [](const std::string& text, int& width) {
        if (text.size() > 8)
            return false;
        return tenPerCharacter(text, width);
    };
    EXPECT_EQ(GuiElideTextEnd("abcdefghijkl", 1000, failsOnLong), "abcde" + kEllipsis);
}

// ---- Controls on the screen ------------------------------------------------------

const SDL_Color kBackdrop{200, 210, 220, 255};
const SDL_Rect kBox{100, 10, 200, 30};

struct ControlCase
{
    const char* what;
    std::function<GuiObject*(TTF_Font*, const std::string&)> make;
    int outlineSlack;  // the button outline reaches one pixel right of and below its box
};

void PrintTo(const ControlCase& c, std::ostream* os)
{
    *os << c.what;
}

class LongTextStaysInside : public ::testing::TestWithParam<ControlCase>
{
protected:
    void SetUp() override
    {
        ASSERT_NE(canvas.renderer, nullptr);
        ASSERT_NE(font.get(), nullptr);
        SDL_SetRenderDrawColor(canvas.renderer, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
        SDL_RenderClear(canvas.renderer);
    }
    guitest::SurfaceRenderer canvas{500, 60};
    guitest::ScopedFont font{14};
};

TEST_P(LongTextStaysInside, DrawsTheTextCutToTheBox)
{
    const ControlCase& c = GetParam();
    std::unique_ptr<GuiObject> control(c.make(font.get(), "File not found: " + std::string(3000, 'W')));
    control->render(canvas.renderer);
    int inside = 0;
    int outside = 0;
    for (int y = 0; y < 60; ++y)
        for (int x = 0; x < 500; ++x) {
            if (canvas.pixelIs(x, y, kBackdrop))
                continue;
            const bool in = x >= kBox.x && x < kBox.x + kBox.w + c.outlineSlack && y >= kBox.y &&
                            y < kBox.y + kBox.h + c.outlineSlack;
            ++(in ? inside : outside);
        }
    EXPECT_EQ(outside, 0) << c.what;
    EXPECT_GT(inside, 200) << c.what << ": the text is drawn, not dropped";
}

const SDL_Color kGrey{200, 200, 200, 255};

INSTANTIATE_TEST_SUITE_P(Controls, LongTextStaysInside, ::testing::Values(
    ControlCase{"left label",
                [](TTF_Font* f, const std::string& t) -> GuiObject* {
                    return new GuiLabel(nullptr, -1, kBox.x, kBox.y, kBox.w, kBox.h, kGrey, t, f, GUI_LABEL_LEFT);
                },
                0},
    ControlCase{"centred label",
                [](TTF_Font* f, const std::string& t) -> GuiObject* {
                    return new GuiLabel(nullptr, -1, kBox.x, kBox.y, kBox.w, kBox.h, kGrey, t, f, 0);
                },
                0},
    ControlCase{"path label",
                [](TTF_Font* f, const std::string& t) -> GuiObject* {
                    return new GuiLabel(nullptr, -1, kBox.x, kBox.y, kBox.w, kBox.h, kGrey, t, f,
                                        GUI_LABEL_ELIDE_PATH);
                },
                0},
    ControlCase{"button",
                [](TTF_Font* f, const std::string& t) -> GuiObject* {
                    return new GuiButton(nullptr, -1, kBox.x, kBox.y, kBox.w, kBox.h, kGrey, t, f, 0);
                },
                1},
    ControlCase{"check box",
                [](TTF_Font* f, const std::string& t) -> GuiObject* {
                    return new GuiCheckBox(nullptr, -1, kBox.x, kBox.y, kBox.w, kBox.h, kGrey, t, f, 0);
                },
                0}));

TEST(TextTexture, NeverWiderThanItsBoxAndEmptyForNoRoom)
{
    guitest::SurfaceRenderer canvas(100, 40);
    guitest::ScopedFont font(14);
    const GuiTextTexture cut(canvas.renderer, font.get(), std::string(3000, 'W'), SDL_Color{0, 0, 0, 255}, 90);
    ASSERT_TRUE(cut);
    EXPECT_LE(cut.width(), 90);
    EXPECT_GT(cut.width(), 60);
    const GuiTextTexture none(canvas.renderer, font.get(), "Wide", SDL_Color{0, 0, 0, 255}, 2);
    EXPECT_FALSE(none);
}

} // namespace
