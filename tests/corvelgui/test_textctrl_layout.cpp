// The text field's layout table and scrolling: tabs, newlines, kerning, word wrap
// points, password masking, the mouse hit test, keeping the caret in view, the
// scroll bars, and a field without a face or with lines below one pixel.
#include "GuiTextCtrl.h"
#include "ft_face_support.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

using namespace guitest;

namespace {

// Builds text fields straight on a font face, without a window, and compares their entry table in
// mChars with positions worked out from the face's own advances, bearings and kerning. A test
// makes a field through the fixture, which sets the text and then the focus flag, and sends raw
// SDL events to handleEvent or sets scroll members directly. Expected values start from two
// anchors, the left text edge and the first baseline, and step on by advances and whole line
// heights. The tests with a zero line height reuse the same fixture and run one shared series of
// keys, mouse events and draws.
const SDL_Color kWhite{255, 255, 255, 255};
const int kX = 30;
const int kY = 40;

// Holds one face for all fields of a test. The fields get the raw face pointer, so the face has to
// outlive them; it does, because the tests keep their fields in local variables and the face is a
// fixture member.
class TextLayoutTest : public ::testing::Test
{
protected:
    // A fatal failure here makes gtest skip the test body, so no test goes on to read metrics
    // through a null face.
    void SetUp() override { ASSERT_NE(face.get(), nullptr); }

    // The caller owns the field. Passing a null `f` means the fixture's face, so a field with no
    // face at all needs the separate `useFace` = false.
    std::unique_ptr<GuiTextCtrl> field(unsigned flags, const std::string& text, int w = 300, int h = 30,
                                       FT_Face f = nullptr, bool useFace = true)
    {
        auto t = std::make_unique<GuiTextCtrl>(nullptr, 1, kX, kY, w, h, kWhite, useFace ? (f ? f : face.get()) : nullptr,
                                               flags);
        t->setText(text);
        // There is no window to hand out the focus, so the flag is set by hand; without it the
        // field refuses typed text.
        t->mFocused = true;
        return t;
    }
    // Text starts 5 pixels inside the field's left edge: 30 + 5 = 35. This is the pen position;
    // the x of an entry also contains the bearing of its glyph.
    int left() const { return kX + 5; }
    // The first baseline lies the ascent plus 5 pixels below the top edge, so an ascent of 11
    // would give 40 + 11 + 5 = 56.
    int firstBaseline(const GuiTextCtrl& t) const { return kY + t.ascent() + 5; }
    // bitmap_left of a character: its entry's x when it starts a line.
    int bearing(unsigned long cp)
    {
        auto t = field(GUI_TEXTCTRL_NONE, std::string(1, static_cast<char>(cp)));
        return t->mChars[0].x - left();
    }
    // The entries of the line with baseline y, as text (code points below 128).
    static std::string lineText(const GuiTextCtrl& t, int y)
    {
        std::string out;
        for (const CharMetrics& c : t.mChars)
            if (c.y == y)
                out += static_cast<char>(c.codepoint);
        return out;
    }
    void send(GuiTextCtrl& t, const SDL_Event& e)
    {
        GuiEvent ev = rawEvent(e);
        t.handleEvent(ev);
    }

    ScopedFace face;
};

TEST_F(TextLayoutTest, FaceMetricsAreWholePixels)
{
    auto t = field(GUI_TEXTCTRL_NONE, "");
    const FT_Size_Metrics& m = face.get()->size->metrics;
    // FreeType gives these metrics in 26.6 fixed point, 64 units to a pixel, and the shift rounds
    // down.
    EXPECT_EQ(t->ascent(), m.ascender >> 6);
    // The shift comes before the sign change because the descender is negative: -200 >> 6 is -4,
    // which gives 4, whereas 200 >> 6 would give 3.
    EXPECT_EQ(t->descent(), -(m.descender >> 6));
    EXPECT_EQ(t->lineHeight(), m.height >> 6);
    EXPECT_GT(t->lineHeight(), 10);
}

TEST_F(TextLayoutTest, EmptyTextHasNoEntriesAndEveryClickGivesZero)
{
    // With no entries there is nothing to measure against, so points inside the field and far
    // outside it all have to give the caret place 0.
    auto t = field(GUI_TEXTCTRL_MULTILINE, "", 200, 100);
    EXPECT_TRUE(t->mChars.empty());
    for (const SDL_Point p : {SDL_Point{kX, kY}, SDL_Point{kX + 150, kY + 90}, SDL_Point{0, 0}})
        EXPECT_EQ(t->getCharIndexAtMouse(p.x, p.y), 0);
}

TEST_F(TextLayoutTest, CharactersFollowTheirAdvancesOnTheFirstBaseline)
{
    auto t = field(GUI_TEXTCTRL_NONE, "Hxo");
    ASSERT_EQ(t->mChars.size(), 3u);
    // Each x is the text edge plus the advances of the characters before it plus the character's
    // own bearing. Bearings do not add up along the line.
    EXPECT_EQ(t->mChars[0].x, left() + bearing('H'));
    EXPECT_EQ(t->mChars[1].x, left() + face.advance('H') + bearing('x'));
    EXPECT_EQ(t->mChars[2].x, left() + face.advance('H') + face.advance('x') + bearing('o'));
    for (const CharMetrics& c : t->mChars)
        EXPECT_EQ(c.y, firstBaseline(*t));
    EXPECT_EQ(t->mChars[1].codepoint, 'x');
    EXPECT_GE(t->mChars[0].width, face.advance('H'));
}

TEST_F(TextLayoutTest, ATabIsFortyPixelsWhereverItStands)
{
    // The prefixes end at different pen positions, so a layout that jumped to tab stops would fail
    // for at least one of them.
    for (const std::string prefix : {"", "i", "WW", "a b"}) {
        auto t = field(GUI_TEXTCTRL_NONE, prefix + "\tb");
        const size_t tab = prefix.size();
        EXPECT_EQ(t->mChars[tab].codepoint, 9);
        EXPECT_EQ(t->mChars[tab].width, 40);
        // The tab entry's x is the bare pen position, so the next character stands 40 pixels on
        // plus its own bearing.
        EXPECT_EQ(t->mChars[tab + 1].x - t->mChars[tab].x, 40 + bearing('b')) << "after \"" << prefix << "\"";
    }
}

TEST_F(TextLayoutTest, KerningAppliesBetweenLettersButNotAcrossBlanks)
{
    FT_Face f = face.get();
    ASSERT_TRUE(FT_HAS_KERNING(f));
    // The first pair of capitals (or a capital and a full stop) that Vera kerns at this size.
    std::string pair;
    // The pair is searched for at run time because kerning depends on the face and its size. All
    // 100 ordered pairs are asked for, and the first whose kerning is not zero in whole pixels is
    // kept.
    int kern = 0;
    const std::string letters = "ATVWYLPF.,";
    for (char a : letters)
        for (char b : letters) {
            FT_Vector k{0, 0};
            FT_Get_Kerning(f, FT_Get_Char_Index(f, static_cast<FT_ULong>(a)), FT_Get_Char_Index(f, static_cast<FT_ULong>(b)),
                           FT_KERNING_DEFAULT, &k);
            if (pair.empty() && (k.x >> 6) != 0) {
                pair = {a, b};
                kern = static_cast<int>(k.x >> 6);
            }
        }
    ASSERT_FALSE(pair.empty());
    auto kerned = field(GUI_TEXTCTRL_NONE, pair);
    EXPECT_EQ(kerned->mChars[1].x, left() + face.advance(static_cast<unsigned char>(pair[0])) + kern +
                                       bearing(static_cast<unsigned char>(pair[1])))
        << pair;
    // With a blank between the same two characters only the plain advances count, so neither the
    // blank nor the character after it is shifted.
    auto spaced = field(GUI_TEXTCTRL_NONE, std::string{pair[0], ' ', pair[1]});
    EXPECT_EQ(spaced->mChars[2].x, left() + face.advance(static_cast<unsigned char>(pair[0])) + face.advance(' ') +
                                       bearing(static_cast<unsigned char>(pair[1])));
}

TEST_F(TextLayoutTest, NewlinesStartLinesAndATrailingOneAddsACaretPlace)
{
    auto t = field(GUI_TEXTCTRL_MULTILINE, "ab\ncd\n", 300, 100);
    const int lh = t->lineHeight();
    // The text ends in a newline, so the layout adds a seventh entry, a blank on the third line,
    // where the caret can stand. codepointCount() leaves it out and stays at 6, so the two counts
    // differ here.
    ASSERT_EQ(t->mChars.size(), 7u) << "six code points and the empty last line";
    EXPECT_EQ(t->mChars[2].codepoint, 10);
    EXPECT_EQ(t->mChars[2].width, 0);
    EXPECT_EQ(t->mChars[3].y, firstBaseline(*t) + lh);
    EXPECT_EQ(t->mChars[3].x, left() + bearing('c'));
    EXPECT_EQ(t->mChars[6].codepoint, 32);
    // The added entry sits exactly at the text edge, with no bearing.
    EXPECT_EQ(t->mChars[6].x, left());
    EXPECT_EQ(t->mChars[6].y, firstBaseline(*t) + 2 * lh);
    EXPECT_EQ(t->codepointCount(), 6);
}

// ---- word wrap ------------------------------------------------------------------------

TEST_F(TextLayoutTest, WrapMovesTheCrossingWordWithItsPlacedLetters)
{
    // The wrap limit lies at left + (w - 22): wide enough for "aaaa bb" but not for "aaaa bbbb".
    const int limit = face.advance('a') * 4 + face.advance(' ') + face.advance('b') * 2 + 1;
    // Adding 22 to the width puts the wrap limit `limit` pixels after the text edge. "aaaa bb"
    // fits with one pixel to spare and the third b crosses, so the two letters already placed have
    // to move down with it. The blank before the word stays on the upper line.
    auto t = field(GUI_TEXTCTRL_MULTILINE | GUI_TEXTCTRL_WORDWRAP, "aaaa bbbb cccc", limit + 22, 200);
    const int y0 = firstBaseline(*t);
    const int lh = t->lineHeight();
    EXPECT_EQ(lineText(*t, y0), "aaaa ");
    EXPECT_EQ(lineText(*t, y0 + lh), "bbbb ");
    EXPECT_EQ(lineText(*t, y0 + 2 * lh), "cccc");
    EXPECT_EQ(t->mChars[5].x, left() + bearing('b')) << "the word starts the new line";
    EXPECT_EQ(t->mScrollX, 0);
}

TEST_F(TextLayoutTest, AWordLongerThanTheLineBreaksBetweenCharacters)
{
    const int perLine = 5;
    // The width holds exactly five letters: a character that ends right on the limit still fits.
    // Twelve letters therefore give lines of 5, 5 and 2.
    auto t = field(GUI_TEXTCTRL_MULTILINE | GUI_TEXTCTRL_WORDWRAP, std::string(12, 'm'),
                   face.advance('m') * perLine + 22, 200);
    const int y0 = firstBaseline(*t);
    const int lh = t->lineHeight();
    EXPECT_EQ(lineText(*t, y0), std::string(perLine, 'm'));
    EXPECT_EQ(lineText(*t, y0 + lh), std::string(perLine, 'm'));
    EXPECT_EQ(lineText(*t, y0 + 2 * lh), "mm");
}

TEST_F(TextLayoutTest, BlanksNeverWrapAndTheWrappedFieldHasNoHorizontalBar)
{
    // Sixty blanks and two 40 pixel tabs run far past the 80 pixel field, yet blanks do not start
    // a new line. The content is then wider than the field, and still no horizontal bar may
    // appear.
    auto t = field(GUI_TEXTCTRL_MULTILINE | GUI_TEXTCTRL_WORDWRAP, "ab" + std::string(60, ' ') + "\t\t", 80, 100);
    for (const CharMetrics& c : t->mChars)
        EXPECT_EQ(c.y, firstBaseline(*t));
    EXPECT_GT(t->contentWidth(), 80);
    EXPECT_FALSE(t->mHScroll.visible);
    // An offset forced in from outside has to be taken back to 0, since a wrapped field offers no
    // bar to scroll back with.
    t->mScrollX = 50;
    t->ensureCursorVisible();
    EXPECT_EQ(t->mScrollX, 0);
}

TEST_F(TextLayoutTest, WithoutWrapFlagOrInAPasswordFieldNothingWraps)
{
    // Wrapping needs both the multi-line and the word wrap flag, and the password flag switches it
    // off even when both are set. The explicit unsigned gives the list the single element type its
    // deduction needs.
    for (unsigned flags : {unsigned{GUI_TEXTCTRL_MULTILINE}, unsigned{GUI_TEXTCTRL_WORDWRAP},
                           unsigned{GUI_TEXTCTRL_MULTILINE | GUI_TEXTCTRL_WORDWRAP | GUI_TEXTCTRL_PASSWORD}}) {
        auto t = field(flags, "aaaa bbbb cccc dddd", 60, 100);
        for (const CharMetrics& c : t->mChars)
            EXPECT_EQ(c.y, firstBaseline(*t)) << "flags " << flags;
    }
}

// Random texts of words, blanks and newlines laid out at random widths: no
// character that is not first on its line ends past the wrap limit, baselines
// step down by whole lines, and a click on a character's left edge finds it.
TEST_F(TextLayoutTest, WrappedLayoutPropertiesOverRandomTexts)
{
    // The fixed seed repeats the same texts on every run. The C++ standard fixes the numbers
    // mt19937 yields, and taking them modulo a range avoids the distribution classes, whose
    // results differ between libraries.
    std::mt19937 rng(4711);
    const std::string alphabet = "aeiourstlmnWVAj.,-'";
    for (int round = 0; round < 150; ++round) {
        std::string text;
        const int words = 1 + static_cast<int>(rng() % 30);
        for (int w = 0; w < words; ++w) {
            const int letters = 1 + static_cast<int>(rng() % 14);
            for (int l = 0; l < letters; ++l)
                text += alphabet[rng() % alphabet.size()];
            text += rng() % 9 == 0 ? "\n" : (rng() % 5 == 0 ? "  " : " ");
        }
        // Widths run from 40 to 239, which leaves 18 to 217 pixels for text. A line that narrow
        // may not even hold one wide letter, hence the exception below for the first character of
        // a line.
        const int width = 40 + static_cast<int>(rng() % 200);
        auto t = field(GUI_TEXTCTRL_MULTILINE | GUI_TEXTCTRL_WORDWRAP, text, width, 400);
        const int limit = left() + std::max(1, width - 22);
        const int y0 = firstBaseline(*t);
        const int lh = t->lineHeight();
        for (size_t i = 0; i < t->mChars.size(); ++i) {
            const CharMetrics& c = t->mChars[i];
            // Every baseline lies a whole number of line heights below the first one.
            ASSERT_EQ((c.y - y0) % lh, 0) << text;
            if (i > 0) {
                ASSERT_GE(c.y, t->mChars[i - 1].y) << text;
            }
            const bool firstOnLine = i == 0 || t->mChars[i - 1].y != c.y;
            const bool blank = c.codepoint == ' ' || c.codepoint == '\n';
            if (!firstOnLine && !blank) {
                // Taking the bearing off x gives the pen position, and the advance leads to where
                // the pen stops. That end, not the glyph's drawn edge, is what the wrap limit
                // holds for.
                const int penEnd = c.x - face.bearing(static_cast<unsigned long>(c.codepoint)) +
                                   face.advance(static_cast<unsigned long>(c.codepoint));
                EXPECT_LE(penEnd, limit) << "'" << static_cast<char>(c.codepoint) << "' at " << i << " in \"" << text
                                         << "\" width " << width;
            }
            const bool nextOnLine = i + 1 < t->mChars.size() && t->mChars[i + 1].y == c.y;
            // The span reaches to the next entry on the line, or over the entry's own width when
            // it is the last. The hit test splits it in half, so with a span of 1 the midpoint
            // falls on the left edge itself and the click already belongs to the next index.
            const int span = nextOnLine ? t->mChars[i + 1].x - c.x : c.width;
            // Kerning or a negative bearing can put a character at or left of the one before it;
            // its left edge then does not clearly belong to it.
            const bool clearOfPrevious = firstOnLine || t->mChars[i - 1].x < c.x;
            if (c.codepoint != '\n' && span >= 2 && clearOfPrevious) {
                EXPECT_EQ(t->getCharIndexAtMouse(c.x, c.y - 2), static_cast<int>(i)) << "\"" << text << "\"";
            }
        }
    }
}

// ---- password masking -------------------------------------------------------------------

TEST_F(TextLayoutTest, PasswordMasksEveryCodePointAndIgnoresNewlines)
{
    // Nine bytes make seven code points: the euro sign takes three bytes and one entry. The tab is
    // masked like the rest and loses its 40 pixels, and the newlines start no line.
    auto t = field(GUI_TEXTCTRL_PASSWORD, "a\tb\nc\xE2\x82\xAC\n");
    ASSERT_NE(FT_Get_Char_Index(face.get(), 0x2022), 0u);
    ASSERT_EQ(t->mChars.size(), 7u) << "no extra entry after a masked newline";
    const int step = face.advance(0x2022);
    for (size_t i = 0; i < t->mChars.size(); ++i) {
        EXPECT_EQ(t->mChars[i].codepoint, 0x2022);
        EXPECT_EQ(t->mChars[i].y, firstBaseline(*t));
        if (i > 0) {
            EXPECT_EQ(t->mChars[i].x - t->mChars[i - 1].x, step) << i;
        }
    }
}

TEST_F(TextLayoutTest, PasswordWithoutABulletInTheFaceUsesAnAsterisk)
{
    // Without a face there is no bullet glyph to find, which forces the fallback character.
    auto t = field(GUI_TEXTCTRL_PASSWORD, "ab", 300, 30, nullptr, false);
    ASSERT_EQ(t->mChars.size(), 2u);
    EXPECT_EQ(t->mChars[0].codepoint, '*');
    EXPECT_EQ(t->mChars[1].codepoint, '*');
}

// ---- hit test -------------------------------------------------------------------------

TEST_F(TextLayoutTest, HitTestPicksTheCharacterByItsMidpoint)
{
    auto t = field(GUI_TEXTCTRL_NONE, "abc");
    const int y = firstBaseline(*t) - 2;
    const CharMetrics* c = t->mChars.data();
    // The midpoint is taken between the left edges of two neighbours. A point left of it gives the
    // left character's index, the midpoint itself already the next one.
    const int mid0 = c[0].x + (c[1].x - c[0].x) / 2;
    EXPECT_EQ(t->getCharIndexAtMouse(kX, y), 0);
    EXPECT_EQ(t->getCharIndexAtMouse(mid0 - 1, y), 0);
    EXPECT_EQ(t->getCharIndexAtMouse(mid0, y), 1);
    EXPECT_EQ(t->getCharIndexAtMouse(c[2].x + c[2].width / 2, y), 3) << "right half of the last character";
    EXPECT_EQ(t->getCharIndexAtMouse(kX + 290, y), 3);
}

TEST_F(TextLayoutTest, HitTestRightOfAWrappedLineStopsBeforeItsLastCharacter)
{
    const int limit = face.advance('a') * 4 + face.advance(' ') + face.advance('b') * 2 + 1;
    auto t = field(GUI_TEXTCTRL_MULTILINE | GUI_TEXTCTRL_WORDWRAP, "aaaa bbbb cccc", limit + 22, 200);
    const int y0 = firstBaseline(*t) - 2;
    const int lh = t->lineHeight();
    // The first line holds entries 0 to 4. Index 5 would put the caret in front of "bbbb" on the
    // next line, so a click to the right stops at 4. The second line holds 5 to 9 and gives 9;
    // only the last line has a place after its end.
    EXPECT_EQ(t->getCharIndexAtMouse(kX + limit + 10, y0), 4) << "before the blank that ends the wrapped line";
    EXPECT_EQ(t->getCharIndexAtMouse(kX + limit + 10, y0 + lh), 9);
    EXPECT_EQ(t->getCharIndexAtMouse(kX + limit + 10, y0 + 2 * lh), 14) << "the last line: after its end";
    auto plain = field(GUI_TEXTCTRL_MULTILINE, "ab\ncd", 300, 200);
    EXPECT_EQ(plain->getCharIndexAtMouse(kX + 200, y0), 2) << "before the newline";
    EXPECT_EQ(plain->getCharIndexAtMouse(kX + 200, y0 + lh), 5);
}

TEST_F(TextLayoutTest, HitTestAboveTheFirstOrBelowTheLastLineGivesTheEnd)
{
    auto t = field(GUI_TEXTCTRL_MULTILINE, "one\ntwo", 300, 200);
    // A line's box begins its ascent and 3 more pixels above the baseline, which is 2 pixels below
    // the field's top edge for the first line. One pixel higher misses all lines and gives the end
    // of the text, 7, not 0.
    const int top = t->mChars[0].y - t->ascent() - 3;
    const int lh = t->lineHeight();
    EXPECT_EQ(t->getCharIndexAtMouse(kX + 6, top - 1), 7);
    EXPECT_EQ(t->getCharIndexAtMouse(kX + 6, top), 0);
    EXPECT_EQ(t->getCharIndexAtMouse(kX + 6, top + 2 * lh + 1), 7);
}

TEST_F(TextLayoutTest, HitTestCountsTheScrollOffsets)
{
    const std::string text = repeatedLines(10, "line");
    auto t = field(GUI_TEXTCTRL_MULTILINE, text, 300, 60);
    const int lh = t->lineHeight();
    const int y = firstBaseline(*t) - 2;
    // Three lines are scrolled away, each with four letters and a newline, so the same screen
    // point that showed entry 0 now shows entry 3 * 5 = 15.
    t->mScrollY = 3 * lh;
    EXPECT_EQ(t->getCharIndexAtMouse(kX + 6, y), 15) << "the fourth line's first character";
}

// ---- scrolling ---------------------------------------------------------------------------

TEST_F(TextLayoutTest, CaretAtTheEndOfManyLinesScrollsByWholeLinesAndStaysInside)
{
    const std::string text = repeatedLines(40, "line", true);
    auto t = field(GUI_TEXTCTRL_MULTILINE, text, 200, 150);
    t->appendText("end");
    const int lh = t->lineHeight();
    EXPECT_GT(t->mScrollY, 0);
    EXPECT_EQ(t->mScrollY % lh, 0);
    const CharMetrics& last = t->mChars.back();
    // Layout positions do not contain the scroll offset, so it is taken off to get the line's top
    // on the screen.
    const int top = last.y - t->ascent() - 3 - t->mScrollY;
    EXPECT_GE(top, kY);
    EXPECT_LE(top + lh, kY + 150);
    EXPECT_TRUE(t->mVScroll.visible);
    EXPECT_LE(t->mScrollY, t->snappedMaxScrollY(t->contentHeight(), 150));
}

TEST_F(TextLayoutTest, CaretBeyondTheRightEdgeScrollsHorizontallyAndBack)
{
    auto t = field(GUI_TEXTCTRL_NONE, std::string(60, 'x'), 150, 30);
    send(*t, keyDown(0, SDLK_END));
    const CharMetrics& last = t->mChars.back();
    const int caretX = last.x + last.width;
    // The caret is kept 20 pixels from the right edge, which lies at 30 + 150 - 20 = 160: a caret
    // at 400 asks for an offset of 240. The offset may not pass the content's end, so the smaller
    // value counts.
    EXPECT_EQ(t->mScrollX, std::min(caretX - (kX + 150 - 20), t->contentWidth() - 150));
    send(*t, keyDown(0, SDLK_HOME));
    EXPECT_EQ(t->mScrollX, 0);
}

// A field scrolled along a long text and then given a short one (the viewer
// puts the angle in force back after a long entry) shows the short text, not
// the empty stretch where the long one went on.
TEST_F(TextLayoutTest, AShorterTextReplacingAScrolledOneShowsFromItsStart)
{
    // The empty text is a case of its own, since it leaves no entry to bring the caret back to.
    for (const char* shorter : {"0", ""}) {
        auto t = field(GUI_TEXTCTRL_NONE, std::string(60, 'x'), 150, 30);
        send(*t, keyDown(0, SDLK_END));
        ASSERT_GT(t->mScrollX, 0);
        t->setText(shorter);
        EXPECT_EQ(t->mScrollX, 0) << '"' << shorter << '"';
    }
    auto lines = field(GUI_TEXTCTRL_MULTILINE, repeatedLines(30, "w"), 200, 100);
    send(*lines, mouseWheel(0, kX + 10, kY + 10, -5));
    ASSERT_GT(lines->mScrollY, 0);
    lines->setText("w");
    EXPECT_EQ(lines->mScrollY, 0);
    EXPECT_FALSE(lines->mVScroll.visible);
}

TEST_F(TextLayoutTest, ScrollBarsAppearWithTheContent)
{
    auto t = field(GUI_TEXTCTRL_MULTILINE, "short", 200, 100);
    EXPECT_FALSE(t->mVScroll.visible);
    EXPECT_FALSE(t->mHScroll.visible);
    t->setText(std::string(80, 'w'));
    EXPECT_TRUE(t->mHScroll.visible);
    EXPECT_FALSE(t->mVScroll.visible);
    // With only the horizontal bar showing, its track takes the full width; once both show, the
    // vertical track ends above it.
    EXPECT_EQ(t->mHScroll.track.y, kY + 100 - SCROLLBAR_THICKNESS);
    EXPECT_EQ(t->mHScroll.track.w, 200);
    const std::string lines = repeatedLines(20, std::string(80, 'w'));
    t->setText(lines);
    ASSERT_TRUE(t->mVScroll.visible);
    ASSERT_TRUE(t->mHScroll.visible);
    EXPECT_EQ(t->mVScroll.track.x, kX + 200 - SCROLLBAR_THICKNESS);
    EXPECT_EQ(t->mVScroll.track.h, 100 - SCROLLBAR_THICKNESS);
    EXPECT_GE(t->mVScroll.thumb.h, SCROLLBAR_MIN_THUMB);
    // An offset far past the end is pulled back by the bar layout. The horizontal bar takes part
    // of the height, so the largest offset is worked out from what is left.
    t->mScrollY = 100000;
    t->updateScrollbarsLayout();
    EXPECT_EQ(t->mScrollY, t->snappedMaxScrollY(t->contentHeight(), 100 - SCROLLBAR_THICKNESS));
}

TEST_F(TextLayoutTest, WheelScrollsByLinesAndShiftWheelSideways)
{
    const std::string lines = repeatedLines(30, std::string(60, 'w'));
    auto t = field(GUI_TEXTCTRL_MULTILINE, lines, 200, 100);
    send(*t, mouseWheel(0, kX + 10, kY + 10, -2));
    EXPECT_EQ(t->mScrollY, 2 * t->lineHeight());
    // The shift state is read from SDL's global modifier state, so it is set around the event and
    // cleared again before the next field is tested.
    SDL_SetModState(KMOD_LSHIFT);
    send(*t, mouseWheel(0, kX + 10, kY + 10, -1));
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(t->mScrollX, 40);
    auto single = field(GUI_TEXTCTRL_NONE, std::string(60, 'w'), 100, 30);
    send(*single, mouseWheel(0, kX + 10, kY + 10, -2));
    EXPECT_EQ(single->mScrollY, 0) << "single-line fields ignore the wheel";
    EXPECT_FALSE(single->wantsMouseWheel());
}

TEST_F(TextLayoutTest, DraggingTheThumbScrollsByWholeLines)
{
    const std::string lines = repeatedLines(60, "row", true);
    auto t = field(GUI_TEXTCTRL_MULTILINE, lines, 200, 120);
    // Copied, because the thumb moves while it is dragged and the later points are measured from
    // where it was pressed.
    const SDL_Rect thumb = t->mVScroll.thumb;
    send(*t, mouseDown(0, thumb.x + 4, thumb.y + 4));
    EXPECT_TRUE(t->mVScroll.dragging);
    SDL_Event motion = mouseMotion(0, thumb.x + 4, thumb.y + 37);
    // The motion has to report the left button as held to count as a drag.
    motion.motion.state = SDL_BUTTON_LMASK;
    send(*t, motion);
    EXPECT_GT(t->mScrollY, 0);
    EXPECT_EQ(t->mScrollY % t->lineHeight(), 0);
    send(*t, mouseUp(0, thumb.x + 4, thumb.y + 37));
    EXPECT_FALSE(t->mVScroll.dragging);
    EXPECT_EQ(t->getSelection(), std::make_pair(-1, -1)) << "a press on the bar selects nothing";
    const int before = t->mScrollY;
    // This point is 3 pixels above the field's bottom edge, on the track under the thumb.
    send(*t, mouseDown(0, thumb.x + 4, kY + 120 - 3));
    send(*t, mouseUp(0, thumb.x + 4, kY + 120 - 3));
    EXPECT_GT(t->mScrollY, before) << "a click on the track below the thumb pages down";
}

TEST_F(TextLayoutTest, SelectingDragNearTheBottomScrollsDown)
{
    const std::string lines = repeatedLines(40, "row", true);
    auto t = field(GUI_TEXTCTRL_MULTILINE, lines, 200, 120);
    const int lh = t->lineHeight();
    send(*t, mouseDown(0, kX + 10, kY + 10));
    // Scrolling happens once for each motion event. Being 22 pixels into the zone at 118 below the
    // top means the zone starts at 96, the last 24 pixels of the field.
    SDL_Event motion = mouseMotion(0, kX + 10, kY + 120 - 2);
    motion.motion.state = SDL_BUTTON_LMASK;
    send(*t, motion);
    EXPECT_EQ(t->mScrollY, 2 * lh) << "22 pixels into the zone: two lines";
    // Sixty pixels below the field would ask for more than four lines; the limit adds 4 to the 2
    // already scrolled.
    motion.motion.y = kY + 120 + 60;
    send(*t, motion);
    EXPECT_EQ(t->mScrollY, 6 * lh) << "at most four lines per motion";
    motion.motion.y = kY + 60;
    send(*t, motion);
    EXPECT_EQ(t->mScrollY, 6 * lh) << "in between it stays";
    EXPECT_GT(t->getSelection().second, 0);
}

// ---- no face and lines below one pixel -------------------------------------------------------

class DegenerateFaceTest : public TextLayoutTest
{
protected:
    // Every path that steps by lines or divides by the line height.
    void exercise(GuiTextCtrl& t)
    {
        SurfaceRenderer canvas(400, 300);
        // Set by hand, since the field is never updated here and would not become active by
        // itself.
        t.mActive = true;
        t.setText("first line\nsecond\n\nthird line that is long enough to scroll");
        for (SDL_Keycode k : {SDLK_DOWN, SDLK_UP, SDLK_PAGEDOWN, SDLK_PAGEUP, SDLK_END, SDLK_HOME, SDLK_RIGHT})
            send(t, keyDown(0, k));
        // Ctrl+A comes last, so the text typed next replaces everything and the mouse steps after
        // it run on the short word "typed".
        for (SDL_Keycode k : {SDLK_DOWN, SDLK_UP, SDLK_a})
            send(t, keyDown(0, k, KMOD_LCTRL));
        send(t, textInput(0, "typed"));
        send(t, mouseWheel(0, kX + 5, kY + 5, -3));
        send(t, mouseDown(0, kX + 20, kY + 5));
        SDL_Event motion = mouseMotion(0, kX + 300, kY + 200);
        motion.motion.state = SDL_BUTTON_LMASK;
        send(t, motion);
        send(t, mouseUp(0, kX + 300, kY + 200));
        t.ensureCursorVisible();
        t.autoScrollWhileSelecting(kX, kY);
        t.render(canvas.renderer);
        // An empty selection at 0 is a different state from none at all, so the drawing runs once
        // more with it.
        t.mSelStart = t.mSelEnd = 0;
        t.render(canvas.renderer);
        EXPECT_TRUE(canvas.pixelIs(kX + 100, kY + 50, kWhite)) << "the background is still drawn";
    }
};

TEST_F(DegenerateFaceTest, NoFaceLaysOutEditsAndDrawsWithoutLines)
{
    auto t = field(GUI_TEXTCTRL_MULTILINE | GUI_TEXTCTRL_WORDWRAP, "", 200, 100, nullptr, false);
    EXPECT_EQ(t->lineHeight(), 0);
    exercise(*t);
    EXPECT_NE(t->mText.find("typed"), std::string::npos);
    // The counts agree here because the text left by the series does not end in a newline.
    EXPECT_EQ(t->codepointCount(), static_cast<int>(t->mChars.size()));
}

TEST_F(DegenerateFaceTest, LineHeightBelowOnePixelNeverDividesByIt)
{
    FT_Face f = face.get();
    // The height is changed in the face itself, so the old metrics are kept and put back once the
    // field is done with.
    FT_Size_Metrics saved = f->size->metrics;
    f->size->metrics.height = 40; // 0.625 pixels
    auto t = field(GUI_TEXTCTRL_MULTILINE, "", 200, 100);
    EXPECT_EQ(t->lineHeight(), 0);
    exercise(*t);
    const int caret = t->getCursor();
    send(*t, keyDown(0, SDLK_UP));
    EXPECT_EQ(t->getCursor(), caret) << "lines cannot be told apart: Up stays";
    f->size->metrics = saved;
}

} // namespace
