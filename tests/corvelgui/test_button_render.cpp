// What buttons and check boxes put on the screen, read back from SDL's software
// renderer: the outline with cut corners, the bevel, the flat face, the label
// moving down while pressed, and the check box cross.
#include "GuiButton.h"
#include "GuiCheckBox.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

namespace {

// Renders a control onto a small off-screen canvas and checks single pixels, or the bounding box
// of dark pixels where glyph shapes depend on the font. The backdrop differs from every colour the
// tests expect of a control, so an untouched pixel can be told from a drawn one. Controls have no
// window here and are placed in canvas coordinates. Whoever compares two drawings of a label has
// to call clear between them, because a button does not fill its face.
const SDL_Color kBackdrop{50, 100, 150, 255};
const SDL_Color kBlack{0, 0, 0, 255};
const SDL_Color kWhite{255, 255, 255, 255};
const SDL_Color kShadow{128, 128, 128, 255};
const SDL_Color kPressedBevel{192, 192, 192, 255};

struct Box
{
    // Starts inside out, so the first dark pixel sets all four sides; right stays -1 if there is
    // none, which is what empty tests.
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    bool empty() const { return right < 0; }
};

class ControlCanvas : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The tests use the renderer and the font without checking them again, so a failure ends
        // the test in the setup.
        ASSERT_NE(canvas.renderer, nullptr);
        ASSERT_NE(font.get(), nullptr);
        clear();
    }
    void clear()
    {
        SDL_SetRenderDrawColor(canvas.renderer, kBackdrop.r, kBackdrop.g, kBackdrop.b, 255);
        SDL_RenderClear(canvas.renderer);
    }
    // Bounding box of near-black pixels inside r.
    Box darkPixels(const SDL_Rect& r) const
    {
        Box b;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x) {
                const SDL_Color c = canvas.pixel(x, y);
                // All three channels must be below 60. The backdrop's red is 50, but its green 100
                // and blue 150 keep it out, and so do the greys of the bevel. Faint, smoothed
                // glyph edges are not counted either.
                if (c.r < 60 && c.g < 60 && c.b < 60) {
                    b.left = std::min(b.left, x);
                    b.top = std::min(b.top, y);
                    b.right = std::max(b.right, x);
                    b.bottom = std::max(b.bottom, y);
                }
            }
        return b;
    }

    guitest::SurfaceRenderer canvas{240, 120};
    guitest::ScopedFont font{14};
};

TEST_F(ControlCanvas, OutlineHasCutCornersAndReachesOnePixelOutside)
{
    GuiButton b(nullptr, 1, 20, 10, 80, 30, kWhite, "", font.get(), 0);
    b.render(canvas.renderer);
    const int x = 20, y = 10, w = 80, h = 30;
    struct Probe
    {
        int x, y;
        bool black;
    } probes[] = {
        {x + 1, y, true},         {x + w - 1, y, true},     {x, y, false},         {x + w, y, false},
        {x, y + 1, true},         {x + w, y + 1, true},     {x, y + h / 2, true},  {x + 1, y + h / 2, true},
        {x + w, y + h / 2, true}, {x + w - 1, y + h / 2, true}, {x, y + h - 1, true}, {x + w, y + h - 1, true},
        {x + 1, y + h, true},     {x + w - 1, y + h, true}, {x, y + h, false},     {x + w, y + h, false},
        {x + w + 1, y + h / 2, false}, {x + w / 2, y + h + 1, false},
    };
    for (const Probe& p : probes)
        EXPECT_EQ(canvas.pixelIs(p.x, p.y, kBlack), p.black) << "(" << p.x - x << ", " << p.y - y << ")";
}

TEST_F(ControlCanvas, RaisedBevelIsWhiteTopLeftAndGreyBottomRight)
{
    GuiButton b(nullptr, 1, 20, 10, 80, 30, kWhite, "", font.get(), 0);
    b.render(canvas.renderer);
    const int x = 20, y = 10, w = 80, h = 30;
    // The bevel is two pixels deep and starts inside the outline: offsets 2 and 3 at the top and
    // left, w - 2 and w - 3 or h - 2 and h - 3 at the far sides.
    EXPECT_TRUE(canvas.pixelIs(x + 2, y + 2, kWhite));
    EXPECT_TRUE(canvas.pixelIs(x + w / 2, y + 3, kWhite));
    EXPECT_TRUE(canvas.pixelIs(x + 3, y + h / 2, kWhite));
    EXPECT_TRUE(canvas.pixelIs(x + w / 2, y + h - 2, kShadow));
    EXPECT_TRUE(canvas.pixelIs(x + w / 2, y + h - 3, kShadow));
    EXPECT_TRUE(canvas.pixelIs(x + w - 2, y + h / 2, kShadow));
    EXPECT_TRUE(canvas.pixelIs(x + w - 3, y + h / 2, kShadow));
    EXPECT_TRUE(canvas.pixelIs(x + w / 2, y + h / 2, kBackdrop)) << "the face is not filled";
}

TEST_F(ControlCanvas, PressedBevelIsLightGreyAllRound)
{
    GuiButton b(nullptr, 1, 20, 10, 80, 30, kWhite, "", font.get(), 0);
    b.mPressed = true;
    b.render(canvas.renderer);
    const int x = 20, y = 10, w = 80, h = 30;
    for (SDL_Point p : {SDL_Point{x + 2, y + 2}, SDL_Point{x + 3, y + h / 2}, SDL_Point{x + w / 2, y + h - 2},
                        SDL_Point{x + w - 3, y + h / 2}})
        EXPECT_TRUE(canvas.pixelIs(p.x, p.y, kPressedBevel)) << p.x - x << ", " << p.y - y;
}

TEST_F(ControlCanvas, OpaqueBackgroundFillsTheFaceInsteadOfTheBevel)
{
    GuiButton b(nullptr, 1, 20, 10, 80, 30, kWhite, "", font.get(), 0);
    const SDL_Color face{200, 40, 40, 255};
    b.setBackgroundColor(face);
    b.render(canvas.renderer);
    // The flat face reaches from offset 2 to w - 2 and h - 2, the area the bevel would otherwise
    // border, and leaves the black outline at offset 1 visible.
    EXPECT_TRUE(canvas.pixelIs(22, 12, face));
    EXPECT_TRUE(canvas.pixelIs(20 + 80 - 2, 10 + 30 - 2, face));
    EXPECT_FALSE(canvas.pixelIs(20 + 80 - 1 + 1, 10 + 30 - 1 + 1, face));
    EXPECT_TRUE(canvas.pixelIs(21, 12, kBlack));
}

TEST_F(ControlCanvas, LabelIsCentredAndMovesOnePixelDownWhilePressed)
{
    // Four pixels in from each side, 80 - 8 by 30 - 8, which leaves out the outline and bevel so
    // that only the label can be dark.
    const SDL_Rect inner{24, 14, 72, 22};
    GuiButton b(nullptr, 1, 20, 10, 80, 30, kWhite, "Zoom", font.get(), 0);
    b.render(canvas.renderer);
    const Box up = darkPixels(inner);
    ASSERT_FALSE(up.empty()) << "the label is drawn";
    int tw = 0, th = 0;
    TTF_SizeUTF8(font.get(), "Zoom", &tw, &th);
    // The middle is 20 + 40 = 60. Three pixels of tolerance are needed because the ink of the
    // glyphs does not fill the measured text width evenly.
    EXPECT_NEAR((up.left + up.right) / 2.0, 20 + 40, 3.0);
    EXPECT_GE(up.left, 20 + (80 - tw) / 2);
    EXPECT_LT(up.right, 20 + (80 - tw) / 2 + tw);

    // Without clearing, the raised label would remain beneath the pressed one and stretch the
    // bounding box.
    clear();
    b.mPressed = true;
    b.render(canvas.renderer);
    const Box down = darkPixels(inner);
    EXPECT_EQ(down.top, up.top + 1);
    EXPECT_EQ(down.bottom, up.bottom + 1);
    EXPECT_EQ(down.left, up.left);
    EXPECT_EQ(down.right, up.right);
}

TEST_F(ControlCanvas, CaptionIsRenderedOnceAndAgainOnlyWhenItsTextOrRoomChanges)
{
    GuiButton button(nullptr, 1, 20, 10, 100, 30, kWhite, "Zoom", font.get(), 0);
    GuiCheckBox box(nullptr, 2, 20, 10, 150, 40, kWhite, "Zoom", font.get(), 0);
    // Where each one's caption goes: inside the button's face, right of the box.
    const struct
    {
        GuiButton* control;
        // The button's area is its face less 4 pixels per side, 100 - 8 = 92 wide. The check box
        // caption is searched from 20 + 22 = 42 on, with 150 - 22 = 128 pixels left.
        SDL_Rect caption;
    } cases[] = {{&button, {24, 14, 92, 22}}, {&box, {42, 10, 128, 40}}};
    for (const auto& c : cases) {
        GuiButton* b = c.control;
        const auto draw = [&] {
            clear();
            b->render(canvas.renderer);
            return darkPixels(c.caption);
        };
        const Box first = draw();
        ASSERT_FALSE(first.empty()) << b->className();
        for (int frame = 0; frame < 3; ++frame) {
            const Box again = draw();
            EXPECT_EQ(again.left, first.left);
            EXPECT_EQ(again.right, first.right);
        }
        // Four drawings have been made by now, but the text was rendered only for the first.
        EXPECT_EQ(b->mCaption.rendered(), 1u) << b->className() << ": an unchanged caption is copied";

        // Assigned to the field with no call to announce it, so render itself has to notice that
        // the text differs from the one it kept.
        b->mLabel = "Zoom out";
        const Box longer = draw();
        EXPECT_EQ(b->mCaption.rendered(), 2u) << b->className();
        EXPECT_GT(longer.right - longer.left, first.right - first.left) << b->className() << ": the new text shows";

        // The text is unchanged here; the smaller width alone must make the kept caption stale.
        b->mW -= 30;
        draw();
        EXPECT_EQ(b->mCaption.rendered(), 3u) << b->className() << ": less room, cut anew";
    }
}

TEST_F(ControlCanvas, ButtonWithoutFontOrLabelDrawsOnlyItsFrame)
{
    GuiButton noFont(nullptr, 1, 20, 10, 80, 30, kWhite, "Zoom", nullptr, 0);
    noFont.render(canvas.renderer);
    // The label is set but there is no font to draw it with; this must be skipped quietly, like
    // the empty label below.
    EXPECT_TRUE(darkPixels(SDL_Rect{24, 14, 72, 22}).empty());
    GuiButton noLabel(nullptr, 1, 120, 10, 80, 30, kWhite, "", font.get(), 0);
    noLabel.render(canvas.renderer);
    EXPECT_TRUE(darkPixels(SDL_Rect{124, 14, 72, 22}).empty());
}

TEST_F(ControlCanvas, CheckBoxDrawsWhiteBoxDoubleOutlineAndCrossWhenChecked)
{
    const int x = 30, y = 20;
    GuiCheckBox box(nullptr, 1, x, y, 150, 40, kWhite, "", font.get(), 0);
    box.render(canvas.renderer);
    EXPECT_TRUE(canvas.pixelIs(x, y, kBlack));
    EXPECT_TRUE(canvas.pixelIs(x + 15, y + 15, kBlack));
    EXPECT_TRUE(canvas.pixelIs(x + 1, y + 1, kBlack));
    EXPECT_TRUE(canvas.pixelIs(x + 14, y + 8, kBlack));
    // The box takes up offsets 0 to 15, so 16 is the first column outside although the control is
    // 40 high.
    EXPECT_TRUE(canvas.pixelIs(x + 16, y + 8, kBackdrop)) << "the box is 16 pixels whatever the height";
    EXPECT_TRUE(canvas.pixelIs(x + 7, y + 7, kWhite)) << "unchecked: no cross";
    EXPECT_TRUE(canvas.pixelIs(x + 2, y + 2, kWhite));
    EXPECT_TRUE(canvas.pixelIs(x + 8, y + 30, kBackdrop)) << "no background fill";

    box.mPressed = true;
    // Drawn over the unchecked picture without clearing, since the box fills its own area.
    box.render(canvas.renderer);
    // Both diagonals, three pixels thick.
    for (int k = 0; k < 3; ++k) {
        // One diagonal is centred on row 7 at column 7 and covers rows 6 to 8; the other is
        // centred on row 11 at column 4 and covers rows 10 to 12. Row 10 at column 7 therefore
        // stays white.
        EXPECT_TRUE(canvas.pixelIs(x + 7, y + 6 + k, kBlack)) << k;
        EXPECT_TRUE(canvas.pixelIs(x + 4, y + 12 - k, kBlack)) << k;
    }
    EXPECT_TRUE(canvas.pixelIs(x + 7, y + 10, kWhite));
    EXPECT_TRUE(canvas.pixelIs(x + 3, y + 8, kWhite));
}

TEST_F(ControlCanvas, CheckBoxLabelStartsRightOfTheBoxTopAligned)
{
    const int x = 30, y = 20;
    GuiCheckBox box(nullptr, 1, x, y, 150, 60, kWhite, "Height", font.get(), 0);
    box.render(canvas.renderer);
    // Searching starts at offset 17, past the box's outline, whose black pixels would otherwise
    // count as label.
    const Box label = darkPixels(SDL_Rect{x + 17, y, 150, 60});
    ASSERT_FALSE(label.empty());
    EXPECT_GE(label.left, x + 25);
    EXPECT_LE(label.left, x + 27);
    // The control is 60 pixels high, so a label centred in it would end lower than one font height
    // below the top.
    EXPECT_LT(label.bottom, y + TTF_FontHeight(font.get()));
}

} // namespace
