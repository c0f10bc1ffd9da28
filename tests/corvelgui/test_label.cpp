// Labels with the real Vera font: path elision at the front, its reuse and
// recomputation, value texts, and where the text lands on the screen.
#include "GuiLabel.h"
#include "GuiWindow.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

namespace {

const std::string kEllipsis = "\xE2\x80\xA6";
const SDL_Color kBackdrop{50, 100, 150, 255};
const SDL_Color kBlue{0, 0, 255, 255};

// Measures with the font directly, as the yardstick for what the label claims to fit.
int textWidth(TTF_Font* font, const std::string& text)
{
    int w = 0, h = 0;
    TTF_SizeUTF8(font, text.c_str(), &w, &h);
    return w;
}

// Supplies Vera at size 14. The tests compare against widths measured at run time instead of fixed
// pixel numbers, so they don't depend on the exact glyph metrics.
class LabelTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(font.get(), nullptr); }
    guitest::ScopedFont font{14};
};

// One path and the label width it has to be shortened to.
struct PathCase
{
    const char* what;
    std::string path;
    int width;
};

void PrintTo(const PathCase& c, std::ostream* os)
{
    *os << c.what << " in " << c.width;
}

class LabelElision : public LabelTest, public ::testing::WithParamInterface<PathCase>
{
};

// The shown tail is the longest that fits, moved forward to its next separator:
// it fits, starts at a separator, and the tail from the separator before it
// would not have fitted.
TEST_P(LabelElision, ShowsEllipsisAndTheLongestTailFromASeparator)
{
    const PathCase& c = GetParam();
    // A path that already fits would be shown whole, without an ellipsis, and the checks below
    // would say nothing about shortening.
    ASSERT_GT(textWidth(font.get(), c.path), c.width) << "the case must need shortening";
    GuiLabel label(nullptr, 1, 0, 0, c.width, 20, kBlue, c.path, font.get(), GUI_LABEL_ELIDE_PATH);
    const std::string shown = label.displayText();
    ASSERT_EQ(shown.compare(0, kEllipsis.size(), kEllipsis), 0) << shown;
    const std::string tail = shown.substr(kEllipsis.size());
    ASSERT_FALSE(tail.empty()) << shown;
    // Asserted rather than expected, because the start computed below must be at least 1 for start
    // - 1 not to wrap around.
    ASSERT_LT(tail.size(), c.path.size());
    EXPECT_EQ(c.path.compare(c.path.size() - tail.size(), tail.size(), tail), 0) << tail << " is a tail of the path";
    EXPECT_LE(textWidth(font.get(), shown), c.width);
    EXPECT_TRUE(tail[0] == '/' || tail[0] == '\\') << tail;
    // Where the tail begins in the path, and the separator before that. For "/tmp/a.gpx" shown
    // from "/a.gpx", start is 10 - 6 = 4 and the search from 3 finds the separator at 0. Starting
    // there must be too wide, or the label has cut off more than it needed to. Without an earlier
    // separator there is no longer candidate to compare.
    const size_t start = c.path.size() - tail.size();
    const size_t previous = c.path.find_last_of("/\\", start - 1);
    if (previous != std::string::npos) {
        EXPECT_GT(textWidth(font.get(), kEllipsis + c.path.substr(previous)), c.width) << shown;
    }
}

// One path at three widths moves the cut to different places; the others cover backslashes and
// characters of two bytes. The umlaut literal is split before "berg" because its "b" would
// otherwise be read as part of the hex escape.
INSTANTIATE_TEST_SUITE_P(Vera, LabelElision, ::testing::Values(
    PathCase{"slashes", "/home/wanderer/tracks/2024/alpine-crossing/day-03.gpx", 200},
    PathCase{"slashes", "/home/wanderer/tracks/2024/alpine-crossing/day-03.gpx", 120},
    PathCase{"slashes", "/home/wanderer/tracks/2024/alpine-crossing/day-03.gpx", 300},
    PathCase{"backslashes", "C:\\Users\\Wanderer\\Documents\\Tracks\\Rundweg am See.gpx", 180},
    PathCase{"umlauts", "/srv/data/\xC3\x9C" "berg\xC3\xA4nge/H\xC3\xB6henweg/\xC3\xA4\xC3\xB6\xC3\xBC.gpx", 150}));

// The edges of the shortening: a text that fits stays as it is, an empty one gets no ellipsis, and
// a width too small for anything leaves the ellipsis alone, even though that is itself wider than
// 1 or 0 pixels.
TEST_F(LabelTest, ElisionTableForShortAndHopelessCases)
{
    struct Case
    {
        std::string text;
        int width;
        std::string expected;
    } cases[] = {
        {"/tmp/a.gpx", 400, "/tmp/a.gpx"},
        {"", 10, ""},
        {"/home/wanderer/tracks/day-03.gpx", 1, kEllipsis},
        {"/home/wanderer/tracks/day-03.gpx", 0, kEllipsis},
        {"no-separator-in-this-long-file-name.gpx", 1, kEllipsis},
    };
    for (const Case& c : cases) {
        GuiLabel label(nullptr, 1, 0, 0, c.width, 20, kBlue, c.text, font.get(), GUI_LABEL_ELIDE_PATH);
        EXPECT_EQ(label.displayText(), c.expected) << c.text << " in " << c.width;
    }
}

TEST_F(LabelTest, TailWithoutSeparatorIsCutAtACharacter)
{
    const std::string text = "a-very-long-file-name-without-any-separator.gpx";
    GuiLabel label(nullptr, 1, 0, 0, 150, 20, kBlue, text, font.get(), GUI_LABEL_ELIDE_PATH);
    const std::string shown = label.displayText();
    ASSERT_EQ(shown.compare(0, kEllipsis.size(), kEllipsis), 0);
    const std::string tail = shown.substr(kEllipsis.size());
    EXPECT_LE(textWidth(font.get(), shown), 150);
    // The cut is the longest possible: one character more must exceed the width. Going back one
    // byte is one character here because the text is plain ASCII.
    EXPECT_GT(textWidth(font.get(), kEllipsis + text.substr(text.size() - tail.size() - 1)), 150);
}

TEST_F(LabelTest, WithoutTheFlagOrFontTheTextStaysWhole)
{
    const std::string path = "/home/wanderer/tracks/2024/alpine-crossing/day-03.gpx";
    GuiLabel plain(nullptr, 1, 0, 0, 50, 20, kBlue, path, font.get(), GUI_LABEL_LEFT);
    EXPECT_EQ(plain.displayText(), path);
    // Without a font nothing can be measured, so the full path comes back despite the flag.
    GuiLabel noFont(nullptr, 1, 0, 0, 50, 20, kBlue, path, nullptr, GUI_LABEL_ELIDE_PATH);
    EXPECT_EQ(noFont.displayText(), path);
}

TEST_F(LabelTest, ShortenedTextFollowsWidthAndTextChanges)
{
    GuiLabel label(nullptr, 1, 0, 0, 150, 20, kBlue, "/home/wanderer/tracks/alpine-crossing/day-03.gpx", font.get(),
                   GUI_LABEL_ELIDE_PATH);
    const std::string narrow = label.displayText();
    // The width is written straight to the member, with no call to tell the label. It has to
    // notice the change the next time the text is asked for.
    label.mW = 400;
    EXPECT_EQ(label.displayText(), label.mText) << "a wider label recomputes and shows it all";
    // Going back to the first width must give the first result again, so shortening starts from
    // the full text and not from what was last shown.
    label.mW = 150;
    EXPECT_EQ(label.displayText(), narrow);
    ASSERT_TRUE(label.setValueText("/var/lib/rovanta/tracks/another-long-name-for-a-tour.gpx"));
    EXPECT_NE(label.displayText(), narrow) << "a new text recomputes";
    EXPECT_LE(textWidth(font.get(), label.displayText()), 150);
}

TEST_F(LabelTest, UnchangedTextAndWidthReuseTheShortenedText)
{
    GuiLabel label(nullptr, 1, 0, 0, 150, 20, kBlue, "/home/wanderer/tracks/alpine-crossing/day-03.gpx", font.get(),
                   GUI_LABEL_ELIDE_PATH);
    label.displayText();
    // The shortened text is kept along with the width and the source text it was made for; as long
    // as both match, it is returned as it stands.
    EXPECT_EQ(label.mElideWidth, 150);
    EXPECT_EQ(label.mElideSource, label.mText);
    // A planted text shows which path was taken: recomputing would overwrite it with a shortened
    // path.
    label.mDisplayText = "kept";
    EXPECT_EQ(label.displayText(), "kept") << "no re-measuring while nothing changed";
}

TEST_F(LabelTest, ValueTextIsTheFullText)
{
    GuiLabel label(nullptr, 1, 0, 0, 150, 20, kBlue, "Distance", font.get(), 0);
    std::string text;
    ASSERT_TRUE(label.getValueText(text));
    EXPECT_EQ(text, "Distance");
    ASSERT_TRUE(label.setValueText("Duration"));
    ASSERT_TRUE(label.getValueText(text));
    EXPECT_EQ(text, "Duration");
    EXPECT_STREQ(label.className(), "GuiLabel");
    EXPECT_FALSE(label.wantsRenderCache());
}

// The box around all pixels that differ from the backdrop. The starting values lie beyond any
// canvas used here, so the first pixel sets every edge, and a right of -1 means nothing was drawn.
struct Ink
{
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool coloured = false;
};

Ink inkOf(const guitest::SurfaceRenderer& canvas, int w, int h)
{
    Ink ink;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const SDL_Color c = canvas.pixel(x, y);
            if (c.r == kBackdrop.r && c.g == kBackdrop.g && c.b == kBackdrop.b)
                continue;
            // Reached for any pixel that is not exactly the backdrop, so faint antialiased edges
            // count as ink too.
            ink.left = std::min(ink.left, x);
            ink.top = std::min(ink.top, y);
            ink.right = std::max(ink.right, x);
            ink.bottom = std::max(ink.bottom, y);
            // Black blended over the backdrop stays between the two colours.
            if (c.b > kBackdrop.b || c.r > kBackdrop.r)
                ink.coloured = true;
        }
    return ink;
}

TEST_F(LabelTest, DrawsBlackTextCentredOrLeftAlignedAndVerticallyCentred)
{
    const std::string text = "Height";
    int tw = 0, th = 0;
    TTF_SizeUTF8(font.get(), text.c_str(), &tw, &th);
    for (int flags : {0, int(GUI_LABEL_LEFT)}) {
        // A fresh canvas for each alignment, so ink from the previous round can't widen the box.
        guitest::SurfaceRenderer canvas(260, 80);
        SDL_SetRenderDrawColor(canvas.renderer, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
        SDL_RenderClear(canvas.renderer);
        GuiLabel label(nullptr, 1, 20, 10, 200, 60, SDL_Color{255, 255, 0, 255}, text, font.get(), flags);
        label.render(canvas.renderer);
        const Ink ink = inkOf(canvas, 260, 80);
        ASSERT_GE(ink.right, 0) << flags;
        EXPECT_FALSE(ink.coloured) << "text is black whatever the label colour";
        // The expected corner of the text's box. With a text 50 wide and 16 high, for example,
        // centring gives x = 20 + 75 = 95 and y = 10 + 22 = 32; left alignment starts at the
        // label's own edge, 20.
        const int x0 = (flags & GUI_LABEL_LEFT) ? 20 : 20 + (200 - tw) / 2;
        const int y0 = 10 + (60 - th) / 2;
        EXPECT_GE(ink.left, x0) << flags;
        // A glyph may leave a little room before its first inked column, so up to 3 pixels are
        // allowed. The right and bottom limits are strict because x0 + tw and y0 + th are the
        // first positions past the text.
        EXPECT_LE(ink.left, x0 + 3) << flags;
        EXPECT_LT(ink.right, x0 + tw) << flags;
        EXPECT_GE(ink.top, y0) << flags;
        EXPECT_LT(ink.bottom, y0 + th) << flags;
        EXPECT_TRUE(canvas.pixelIs(21, 11, kBackdrop)) << "no background";
    }
}

TEST_F(LabelTest, TextIsRenderedOnceAndAgainOnlyWhenItChanges)
{
    guitest::SurfaceRenderer canvas(260, 80);
    GuiLabel label(nullptr, 1, 20, 10, 200, 60, kBlue, "Height", font.get(), GUI_LABEL_LEFT);
    // Clears the canvas before each drawing, so the returned box comes from this call alone and a
    // label that drew nothing would show as empty.
    const auto draw = [&] {
        SDL_SetRenderDrawColor(canvas.renderer, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
        SDL_RenderClear(canvas.renderer);
        label.render(canvas.renderer);
        return inkOf(canvas, 260, 80);
    };
    const Ink first = draw();
    ASSERT_GE(first.right, 0);
    const Ink again = draw();
    // Two drawings but one rendering of the text: the second reuses what the first made. The
    // matching edges show that it still reached the canvas.
    EXPECT_EQ(label.mCaption.rendered(), 1u) << "an unchanged label is copied";
    EXPECT_EQ(again.left, first.left);
    EXPECT_EQ(again.right, first.right);

    ASSERT_TRUE(label.setValueText("Height above sea level"));
    const Ink longer = draw();
    EXPECT_EQ(label.mCaption.rendered(), 2u);
    EXPECT_GT(longer.right, first.right) << "the new text is shown";
}

// The window draws a label again only when its look changed, which the
// label sees itself: its text may be set directly, without invalidate().
TEST_F(LabelTest, InAWindowATextSetDirectlyShowsInTheNextFrame)
{
    guitest::SurfaceRenderer canvas(260, 80);
    GuiWindow window(nullptr, -1, 0, 0, 260, 80, kBackdrop);
    // The label becomes the window's child and is reached through the returned pointer; drawing
    // goes through the window from here on.
    auto* label = window.addChild(new GuiLabel(nullptr, 1, 20, 10, 200, 60, kBlue, "Height", font.get(), GUI_LABEL_LEFT));
    window.render(canvas.renderer);
    const Ink first = inkOf(canvas, 260, 80);
    ASSERT_GE(first.right, 0);
    // A mark in the label's box, not drawn by the window: it stays while the
    // label is not drawn again.
    const SDL_Color kMark{255, 0, 0, 255};
    const SDL_Rect mark{22, 12, 2, 2};
    // Painted into the surface directly, behind the window's back. It sits near the corner of the
    // label's box, away from the vertically centred text, so it disappears only when the box is
    // repainted.
    SDL_FillRect(canvas.surface, &mark, SDL_MapRGBA(canvas.surface->format, kMark.r, kMark.g, kMark.b, 255));
    window.render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(22, 12, kMark)) << "an unchanged label is not drawn again";
    label->mText = "Height above sea level";
    window.render(canvas.renderer);
    // The mark is gone, so the label's place was filled with the window's background before the
    // new text was drawn.
    EXPECT_TRUE(canvas.pixelIs(22, 12, kBackdrop));
    EXPECT_GT(inkOf(canvas, 260, 80).right, first.right) << "the new text is shown";
    // Going shorter checks the opposite case: without that clearing, the end of the long text
    // would remain visible to the right of the "H".
    label->mText = "H";
    window.render(canvas.renderer);
    EXPECT_LT(inkOf(canvas, 260, 80).right, first.right) << "the longer text's place is cleared";
}

TEST_F(LabelTest, EmptyTextDrawsNothing)
{
    guitest::SurfaceRenderer canvas(100, 40);
    SDL_SetRenderDrawColor(canvas.renderer, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
    SDL_RenderClear(canvas.renderer);
    GuiLabel label(nullptr, 1, 0, 0, 100, 40, kBlue, "", font.get(), 0);
    label.render(canvas.renderer);
    // Right is still -1, so not a single pixel changed.
    EXPECT_LT(inkOf(canvas, 100, 40).right, 0);
}

} // namespace
