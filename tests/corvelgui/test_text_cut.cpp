// Text never leaves the box of the control that draws it: the end cut with
// "…" measured with the Vera font, and every text-drawing control given a
// 3,000-character text, read back from SDL's software renderer.
#include "GuiButton.h"
#include "fixed_measure.h"
#include "GuiCheckBox.h"
#include "GuiLabel.h"
#include "GuiTextFit.h"
#include "GuiTextTexture.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

// GuiElideTextEnd is tested in two ways: with a real font, where the right cut is worked out by
// measuring again, and with a fixed measure, where a table spells out the result. After that each
// control draws itself on a canvas cleared to kBackdrop, and pixels of another colour are counted
// inside and outside kBox. GuiTextTexture is tested on its own at the end. kEllipsis is one
// character but three bytes in UTF-8, so code that strips it goes by its size().
const std::string kEllipsis = "\xE2\x80\xA6";

// The -1 keeps a failed measurement apart from the 0 of an empty text.
int widthOf(TTF_Font* font, const std::string& text)
{
    int w = 0;
    return TTF_SizeUTF8(font, text.c_str(), &w, nullptr) == 0 ? w : -1;
}

struct CutCase
{
    const char* what;
    std::string text;
    int width;
};

void PrintTo(const CutCase& c, std::ostream* os)
{
    *os << c.what << " in " << c.width;
}

class TextEndCut : public ::testing::TestWithParam<CutCase>
{
protected:
    // Checked here because a fatal failure in SetUp() keeps the test body from running without a
    // font.
    void SetUp() override { ASSERT_NE(font.get(), nullptr); }
    guitest::ScopedFont font{14};
};

// The result fits, is a head of the text followed by "…" (or the whole text
// when that fits), and is the longest such head: one character more would not fit.
TEST_P(TextEndCut, KeepsTheLongestHeadThatFitsWithTheEllipsis)
{
    const CutCase& c = GetParam();
    const std::string cut = GuiElideTextEnd(font.get(), c.text, c.width);
    // A text that fits must come back unchanged, without an ellipsis; the checks below are only
    // for a cut.
    if (widthOf(font.get(), c.text) <= c.width) {
        EXPECT_EQ(cut, c.text);
        return;
    }
    ASSERT_FALSE(cut.empty());
    EXPECT_LE(widthOf(font.get(), cut), c.width);
    // Without this check size() - 3 could wrap around in the substr() below.
    ASSERT_GE(cut.size(), kEllipsis.size());
    ASSERT_EQ(cut.substr(cut.size() - kEllipsis.size()), kEllipsis);
    const std::string head = cut.substr(0, cut.size() - kEllipsis.size());
    EXPECT_EQ(c.text.compare(0, head.size(), head), 0) << "a head of the text";
    // Finds the end of the first character cut off. Continuation bytes look like 10xxxxxx, so for
    // E2 82 AC next starts at 82, skips it and AC, and stops after three bytes; otherwise part of
    // a character would be measured.
    size_t next = head.size() + 1;
    while (next < c.text.size() && (static_cast<unsigned char>(c.text[next]) & 0xC0) == 0x80)
        ++next;
    EXPECT_GT(widthOf(font.get(), c.text.substr(0, next) + kEllipsis), c.width) << "the longest head";
}

INSTANTIATE_TEST_SUITE_P(Vera, TextEndCut, ::testing::Values(
    CutCase{"short text fits", "Track 1", 200},
    CutCase{"status line of 5,000 letters", "File not found: " + std::string(5000, 'a'), 600},
    CutCase{"narrow box", std::string(300, 'W'), 40},
    CutCase{"three-byte characters", [] {
                // Each round adds a three-byte character and a one-byte space, so the cut can fall
                // next to either size.
                std::string s;
                for (int i = 0; i < 300; ++i)
                    s += "\xE2\x82\xAC ";
                return s;
            }(), 100},
    CutCase{"two-byte characters", [] {
                std::string s;
                for (int i = 0; i < 500; ++i)
                    s += "\xC3\xA4";
                return s;
            }(), 150}));

using testsupport::tenPixelsPerCharacter;

struct TableCase
{
    const char* what;
    std::string text;
    int width;
    std::string expected;
};

void PrintTo(const TableCase& c, std::ostream* os)
{
    *os << c.what;
}

class TextEndCutTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(TextEndCutTable, TenPixelsPerCharacter)
{
    const TableCase& c = GetParam();
    EXPECT_EQ(GuiElideTextEnd(c.text, c.width, tenPixelsPerCharacter), c.expected) << c.what;
}

// Seven letters need 70, so 60 holds five and the ellipsis. Width 15 has room for the ellipsis
// alone, width 9 not even for one letter. The last row has five characters in ten bytes: 50 is
// over 40, so three and the ellipsis stay.
INSTANTIATE_TEST_SUITE_P(Table, TextEndCutTable, ::testing::Values(
    TableCase{"fits exactly", "abcdef", 60, "abcdef"},
    TableCase{"one too many", "abcdefg", 60, "abcde" + kEllipsis},
    TableCase{"very long", std::string(5000, 'x'), 100, std::string(9, 'x') + kEllipsis},
    TableCase{"only the ellipsis fits", "abcdef", 15, kEllipsis},
    TableCase{"no room for the ellipsis", "abcdef", 9, ""},
    TableCase{"nothing at all", "abcdef", 0, ""},
    TableCase{"multi-byte characters stay whole", "\xC3\xA4\xC3\xB6\xC3\xBC\xC3\xA4\xC3\xB6", 40,
              "\xC3\xA4\xC3\xB6\xC3\xBC" + kEllipsis}));

TEST(TextEndCutEdges, NoRoomNoFontAndBrokenBytes)
{
    guitest::ScopedFont font(14);
    ASSERT_NE(font.get(), nullptr);
    const int ellipsis = widthOf(font.get(), kEllipsis);
    EXPECT_EQ(GuiElideTextEnd(font.get(), "abcdef", 0), "");
    EXPECT_EQ(GuiElideTextEnd(font.get(), "abcdef", -5), "");
    EXPECT_EQ(GuiElideTextEnd(nullptr, "abcdef", 100), "");
    EXPECT_EQ(GuiElideTextEnd(font.get(), "WWWW", ellipsis), kEllipsis) << "only the ellipsis fits";
    // One pixel short of the ellipsis, the result may still hold letters narrow enough to fit.
    const std::string head = GuiElideTextEnd(font.get(), "iiiiiiii", ellipsis - 1);
    EXPECT_EQ(head.find(kEllipsis), std::string::npos) << "no room for it: a bare head";
    EXPECT_LE(widthOf(font.get(), head), ellipsis - 1);
    // Bytes that are no UTF-8 still give a text that fits.
    std::string broken;
    // 0xFF never occurs in UTF-8, and 0x80 is a continuation byte that here has no start byte;
    // only the width of the result is checked.
    for (int i = 0; i < 3000; ++i)
        broken += (i % 3 == 0) ? '\xFF' : (i % 3 == 1 ? '\x80' : 'W');
    EXPECT_LE(widthOf(font.get(), GuiElideTextEnd(font.get(), broken, 300)), 300);
}

// ---- Controls on the screen ------------------------------------------------------

const SDL_Color kBackdrop{200, 210, 220, 255};
// Covers x 100..299 and y 10..39 of the 500x60 canvas, leaving a margin on every side where stray
// pixels show up.
const SDL_Rect kBox{100, 10, 200, 30};

struct ControlCase
{
    const char* what;
    // Returns a new object that the caller owns.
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
            // With a slack of 1 the button may also touch column 300 and row 40.
            const bool in = x >= kBox.x && x < kBox.x + kBox.w + c.outlineSlack && y >= kBox.y &&
                            y < kBox.y + kBox.h + c.outlineSlack;
            ++(in ? inside : outside);
        }
    EXPECT_EQ(outside, 0) << c.what;
    // A control that draws nothing would pass the check above, so a minimum of drawn pixels is
    // asked for as well.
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
    // Declared before the textures so that it is destroyed after them; a texture must not outlive
    // its renderer.
    guitest::SurfaceRenderer canvas(100, 40);
    guitest::ScopedFont font(14);
    const GuiTextTexture cut(canvas.renderer, font.get(), std::string(3000, 'W'), SDL_Color{0, 0, 0, 255}, 90);
    ASSERT_TRUE(cut);
    EXPECT_LE(cut.width(), 90);
    // The lower bound catches a cut that wastes the room.
    EXPECT_GT(cut.width(), 60);
    const GuiTextTexture none(canvas.renderer, font.get(), "Wide", SDL_Color{0, 0, 0, 255}, 2);
    EXPECT_FALSE(none);
}

} // namespace
