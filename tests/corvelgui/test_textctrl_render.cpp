// What the text field puts on the screen, read back from SDL's software renderer
// and judged by pixel rules: the white box, black glyphs, the caret and its
// blinking, the blue selection with white text, masked text, lines cut by the
// view, and the scroll bars.
#include "GuiTextCtrl.h"
#include "ft_face_support.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace guitest;

namespace {

// Chosen to be neither dark, blue nor white by the rules of census(). It is also the colour handed
// to the fields, so a box painted in it would differ from the expected white.
const SDL_Color kBackdrop{50, 100, 150, 255};
const SDL_Color kWhite{255, 255, 255, 255};
const SDL_Color kBlack{0, 0, 0, 255};
const SDL_Color kBlue{0, 0, 255, 255};
const SDL_Color kTrack{230, 230, 230, 255};
const SDL_Color kThumb{160, 160, 160, 255};
const int kX = 20;
const int kY = 10;

// With no ink found, top stays at 1 << 30 and bottom at -1. A lower bound on top then passes by
// itself, so tests pair it with a check that some ink was counted.
struct Census
{
    int dark = 0;  // near black
    int blue = 0;  // selection blue
    int other = 0; // anything else that is not white
    int top = 1 << 30;
    int bottom = -1;
};

class TextRenderTest : public ::testing::Test
{
protected:
    // A failed ASSERT here keeps the test body from running, so the tests can use the face and
    // renderer without checking them again. The clear gives the pixels around a field a known
    // colour.
    void SetUp() override
    {
        ASSERT_NE(face.get(), nullptr);
        ASSERT_NE(canvas.renderer, nullptr);
        SDL_SetRenderDrawColor(canvas.renderer, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
        SDL_RenderClear(canvas.renderer);
    }
    // Focus is set directly, without any event. Tests that look at the caret set mActive
    // themselves.
    std::unique_ptr<GuiTextCtrl> field(unsigned flags, const std::string& text, int w = 200, int h = 30)
    {
        auto t = std::make_unique<GuiTextCtrl>(nullptr, 1, kX, kY, w, h, kBackdrop, face.get(), flags);
        t->setText(text);
        t->mFocused = true;
        return t;
    }
    // Sorts each pixel of the rectangle into one class, with right and bottom edges exclusive. The
    // thresholds leave room for smoothed glyph edges: a grey of 60 is still dark, while a grey of
    // 160 counts as other. The rows in top and bottom are canvas coordinates, not relative to the
    // rectangle.
    Census census(const SDL_Rect& r) const
    {
        Census c;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const SDL_Color p = canvas.pixel(x, y);
                const bool dark = p.r < 80 && p.g < 80 && p.b < 80;
                const bool blue = p.r < 40 && p.g < 40 && p.b > 200;
                if (dark)
                    ++c.dark;
                else if (blue)
                    ++c.blue;
                else if (!(p.r == 255 && p.g == 255 && p.b == 255))
                    ++c.other;
                if (dark || blue) {
                    c.top = std::min(c.top, y);
                    c.bottom = std::max(c.bottom, y);
                }
            }
        return c;
    }
    // The box of one line of a field: its line top and one line height.
    SDL_Rect lineBox(const GuiTextCtrl& t, int line, int w) const
    {
        return {kX, kY + 2 + line * t.lineHeight() - t.mScrollY, w, t.lineHeight()};
    }

    ScopedFace face;
    SteppedClock clock;
    SurfaceRenderer canvas{320, 240};
};

TEST_F(TextRenderTest, BoxIsWhiteWhateverTheColourAndTextIsBlack)
{
    auto t = field(GUI_TEXTCTRL_NONE, "Hello");
    t->render(canvas.renderer);
    // The first and last pixels of the 200 by 30 box must be white, and the pixels one column
    // outside must still show the backdrop, which pins down the exact width.
    EXPECT_TRUE(canvas.pixelIs(kX, kY, kWhite));
    EXPECT_TRUE(canvas.pixelIs(kX + 199, kY + 29, kWhite));
    EXPECT_TRUE(canvas.pixelIs(kX - 1, kY, kBackdrop));
    EXPECT_TRUE(canvas.pixelIs(kX + 200, kY + 29, kBackdrop));
    const Census c = census(lineBox(*t, 0, 200));
    EXPECT_GT(c.dark, 20);
    EXPECT_EQ(c.blue, 0);
    // The y of a character is taken as its baseline, so subtracting the ascent gives the top of
    // the line; three pixels of slack are allowed.
    const CharMetrics& h = t->mChars[0];
    EXPECT_GE(c.top, h.y - t->ascent() - 3) << "glyphs lie inside their line";
}

TEST_F(TextRenderTest, CaretIsTwoBlackColumnsOneLineTallAndBlinks)
{
    auto t = field(GUI_TEXTCTRL_NONE, "");
    t->mActive = true;
    // Starts the steady period now, so the readings below fall 999, 1500, 1600 and 2000 ms after
    // the last activity: shown, hidden, still hidden, shown.
    t->mLastActivity = clock.get();
    t->render(canvas.renderer);
    const int lh = t->lineHeight();
    for (int dy : {0, lh / 2, lh - 1}) {
        EXPECT_TRUE(canvas.pixelIs(kX + 5, kY + 2 + dy, kBlack)) << dy;
        EXPECT_TRUE(canvas.pixelIs(kX + 6, kY + 2 + dy, kBlack)) << dy;
    }
    // The columns on both sides and the row just below must be white, which holds the caret to
    // columns 5 and 6 and to one line height.
    EXPECT_TRUE(canvas.pixelIs(kX + 7, kY + 4, kWhite));
    EXPECT_TRUE(canvas.pixelIs(kX + 4, kY + 4, kWhite));
    EXPECT_TRUE(canvas.pixelIs(kX + 5, kY + 2 + lh, kWhite));

    clock.advance(999);
    t->render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(kX + 5, kY + 4, kBlack)) << "steady during the first second";
    clock.advance(501);
    t->render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(kX + 5, kY + 4, kWhite)) << "the first toggle hides it";
    clock.advance(100);
    t->render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(kX + 5, kY + 4, kWhite));
    clock.advance(400);
    t->render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(kX + 5, kY + 4, kBlack));
}

TEST_F(TextRenderTest, CaretFollowsTheTextAndHidesWhenInactiveOrSelecting)
{
    auto t = field(GUI_TEXTCTRL_NONE, "abc");
    GuiEvent ev;
    const SDL_Event end = keyDown(0, SDLK_END);
    ev = rawEvent(end);
    t->handleEvent(ev);
    t->mActive = true;
    t->render(canvas.renderer);
    const CharMetrics& c = t->mChars.back();
    // After End the caret stands behind the last character, at its left edge plus its width.
    const int caretX = c.x + c.width;
    EXPECT_TRUE(canvas.pixelIs(caretX, kY + 4, kBlack));
    t->mActive = false;
    t->render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(caretX, kY + 4, kWhite));
    t->mActive = true;
    t->mSelStart = 0;
    t->mSelEnd = 3;
    t->render(canvas.renderer);
    // Asks only that the column is not black, so a white box and a blue band both pass.
    EXPECT_FALSE(canvas.pixelIs(caretX, kY + 4, kBlack));
}

TEST_F(TextRenderTest, SelectionIsBlueWithWhiteTextOnlyWhileFocused)
{
    auto t = field(GUI_TEXTCTRL_NONE, "selected words");
    const SDL_Event all = keyDown(0, SDLK_a, KMOD_LCTRL);
    GuiEvent ev = rawEvent(all);
    t->handleEvent(ev);
    t->render(canvas.renderer);
    const CharMetrics& first = t->mChars.front();
    const CharMetrics& last = t->mChars.back();
    // Runs from the left edge of the first character to the right edge of the last, so blank space
    // after the text does not dilute the count.
    const SDL_Rect band{first.x, kY + 2, last.x + last.width - first.x, t->lineHeight()};
    const Census c = census(band);
    EXPECT_GT(c.blue, band.w * band.h / 2) << "the band is mostly blue";
    // Smoothed edges of white glyphs on blue keep a full blue channel, so they cannot count as
    // dark; a dark pixel would mean black text.
    EXPECT_EQ(c.dark, 0) << "selected glyphs are white";
    EXPECT_TRUE(canvas.pixelIs(band.x - 2, kY + 5, kWhite)) << "the selection starts at the first character";
    t->mFocused = false;
    t->render(canvas.renderer);
    EXPECT_EQ(census(band).blue, 0) << "no highlight without focus";
}

TEST_F(TextRenderTest, PartOfASelectionCoversOnlyItsCharacters)
{
    auto t = field(GUI_TEXTCTRL_NONE, "abcdef");
    // The end index is exclusive: 2 to 4 covers the characters at 2 and 3. The last blue column is
    // therefore the one just before character 4.
    t->mSelStart = 2;
    t->mSelEnd = 4;
    t->render(canvas.renderer);
    const CharMetrics* ch = t->mChars.data();
    const int top = kY + 2;
    const int lh = t->lineHeight();
    EXPECT_TRUE(canvas.pixelIs(ch[2].x, top, kBlue));
    EXPECT_TRUE(canvas.pixelIs(ch[4].x - 1, top, kBlue));
    EXPECT_TRUE(canvas.pixelIs(ch[4].x, top, kWhite));
    EXPECT_TRUE(canvas.pixelIs(ch[2].x - 1, top, kWhite));
    // The characters before the selection must keep their black ink and get no blue.
    const Census unselected = census({ch[0].x, top, ch[2].x - ch[0].x, lh});
    EXPECT_GT(unselected.dark, 5);
    EXPECT_EQ(unselected.blue, 0);
}

TEST_F(TextRenderTest, MaskedTextShowsSmallBulletsInsteadOfLetters)
{
    auto plain = field(GUI_TEXTCTRL_NONE, "lllll");
    plain->render(canvas.renderer);
    // Both fields occupy the same place on the canvas, so the letters must be counted before the
    // masked field is drawn over them.
    const Census letters = census(lineBox(*plain, 0, 200));
    auto masked = field(GUI_TEXTCTRL_PASSWORD, "lllll");
    masked->render(canvas.renderer);
    const Census bullets = census(lineBox(*masked, 0, 200));
    ASSERT_GT(bullets.dark, 0);
    EXPECT_GT(bullets.top, letters.top + 3) << "a bullet is far shorter than an l";
    EXPECT_LT(bullets.bottom, letters.bottom);
    // Five equal marks: each character box holds the same amount of ink.
    int ink = -1;
    for (size_t i = 0; i < masked->mChars.size(); ++i) {
        const CharMetrics& c = masked->mChars[i];
        // A box reaches to the start of the next character, and the last one uses its own width,
        // so no ink is counted twice.
        const int w = i + 1 < masked->mChars.size() ? masked->mChars[i + 1].x - c.x : c.width;
        const int here = census({c.x, kY + 2, w, masked->lineHeight()}).dark;
        // The first bullet sets the amount that the others must match exactly.
        if (ink < 0)
            ink = here;
        EXPECT_EQ(here, ink) << "bullet " << i;
    }
}

TEST_F(TextRenderTest, OnlyLinesWhollyInsideTheViewAreDrawn)
{
    const std::string text = repeatedLines(12, "Wgj line");
    auto t = field(GUI_TEXTCTRL_MULTILINE, text, 200, 70);
    const int lh = t->lineHeight();
    t->mScrollY = lh + lh / 2; // a half line cut at the top
    t->render(canvas.renderer);
    // Lines 1 (cut at the top) and the one cut at the bottom show no ink.
    const SDL_Rect topBand{kX, kY, 150, lh / 2};
    EXPECT_EQ(census(topBand).dark, 0);
    EXPECT_GT(census(lineBox(*t, 2, 150)).dark, 20) << "the first whole line is drawn";
    const int bottomLine = (t->mScrollY + 70 - 2) / lh; // partly visible
    SDL_Rect cut = lineBox(*t, bottomLine, 150);
    cut.h = kY + 70 - cut.y;
    // The height is zero if a line ends exactly at the lower edge. Nothing would be cut then, and
    // the count below would pass without testing anything.
    ASSERT_GT(cut.h, 0);
    EXPECT_EQ(census(cut).dark, 0);
}

TEST_F(TextRenderTest, ScrollBarsAndTheirCorner)
{
    // Twenty lines of forty wide letters overflow the box both ways, so both bars are needed.
    const std::string text = repeatedLines(20, std::string(40, 'w'));
    auto t = field(GUI_TEXTCTRL_MULTILINE, text, 200, 100);
    ASSERT_TRUE(t->mVScroll.visible);
    ASSERT_TRUE(t->mHScroll.visible);
    t->render(canvas.renderer);
    const SDL_Rect& vt = t->mVScroll.thumb;
    const SDL_Rect& ht = t->mHScroll.thumb;
    EXPECT_TRUE(canvas.pixelIs(vt.x + 5, vt.y + 2, kThumb));
    // This point lies 14 pixels above the lower edge, just clear of the 12 pixel corner. It shows
    // track only while the thumb is near the top, as it is with no scrolling.
    EXPECT_TRUE(canvas.pixelIs(vt.x + 5, kY + 100 - 14, kTrack));
    EXPECT_TRUE(canvas.pixelIs(ht.x + 2, ht.y + 5, kThumb));
    EXPECT_TRUE(canvas.pixelIs(kX + 200 - 6, kY + 100 - 6, kTrack)) << "the corner";
    // Covers the vertical bar down to the corner. The greys of thumb and track count as other, so
    // any dark pixel here would come from glyphs.
    EXPECT_EQ(census({kX + 200 - 12, kY, 12, 88}).dark, 0) << "no text under the bar";
}

} // namespace
