// Tooltip timing (tick counts passed to update) and the drawn tooltip box on
// SDL's software renderer.
#include "GuiWindow.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

using namespace guitest;

namespace {
// Names no tooltip target even when it has a tooltip text, which separates having a text from
// offering one.
class NoTooltipHere : public RecordingObject
{
public:
    using RecordingObject::RecordingObject;
    GuiObject* tooltipTarget() override { return nullptr; }
};

// Fixture with two children that have tooltips, at x 0 to 99 and x 200 to 299, both 100 high, and
// empty space around them. Time is only the number passed to update(), so the tests run without
// waiting and can hit the delay to the millisecond.
class TooltipTimingTest : public ::testing::Test
{
protected:
    TooltipTimingTest() : window(nullptr, -1, 0, 0, 400, 300, SDL_Color{20, 20, 20, 255})
    {
        a = window.addChild(new RecordingObject(1, 0, 0, 100, 100));
        b = window.addChild(new RecordingObject(2, 200, 0, 100, 100));
        a->setTooltip("Open GPX");
        b->setTooltip("Open map");
    }
    GuiWindow window;
    RecordingObject* a;
    RecordingObject* b;
};
} // namespace

TEST_F(TooltipTimingTest, ShowsAfterFiveHundredMillisecondsOnTheSameTarget)
{
    send(window, mouseMotion(0, 10, 10));
    // The motion carries no time, so the delay starts at the first update that sees the target:
    // 1499 is 499 ms later and too early, 1500 is exactly enough.
    window.update(1000);
    EXPECT_EQ(window.mTooltipObject, a);
    window.update(1499);
    EXPECT_FALSE(window.mTooltipShown);
    send(window, mouseMotion(0, 50, 50)); // moving inside does not restart the delay
    window.update(1500);
    EXPECT_TRUE(window.mTooltipShown);
    // Nothing else changes when a tooltip comes up, so it has to ask for a frame itself in order
    // to be drawn.
    EXPECT_TRUE(GuiEngine::sFrameRequested);
}

TEST_F(TooltipTimingTest, ChangingTheTargetRestartsTheDelay)
{
    send(window, mouseMotion(0, 10, 10));
    window.update(1000);
    window.update(1600);
    ASSERT_TRUE(window.mTooltipShown);
    send(window, mouseMotion(0, 210, 10));
    // The first update that sees b hides the tooltip of a and starts a new delay at 1700, so b's
    // is due at 2200. The 700 ms already spent over a do not count.
    window.update(1700);
    EXPECT_FALSE(window.mTooltipShown);
    EXPECT_EQ(window.mTooltipObject, b);
    window.update(2199);
    EXPECT_FALSE(window.mTooltipShown);
    window.update(2200);
    EXPECT_TRUE(window.mTooltipShown);
    send(window, mouseMotion(0, 150, 250)); // over nothing
    window.update(2300);
    EXPECT_FALSE(window.mTooltipShown);
    EXPECT_EQ(window.mTooltipObject, nullptr);
}

TEST_F(TooltipTimingTest, PressHidesAndTheDelayStartsAgainAfterTheRelease)
{
    send(window, mouseMotion(0, 10, 10));
    window.update(1000);
    window.update(1500);
    ASSERT_TRUE(window.mTooltipShown);
    send(window, mouseDown(0, 10, 10));
    // Checked before any update: the press itself hides the tooltip.
    EXPECT_FALSE(window.mTooltipShown);
    window.update(1600); // captured: no tooltip
    EXPECT_FALSE(window.mTooltipShown);
    send(window, mouseUp(0, 10, 10));
    // The delay runs from the first update after the release, 1700, although the pointer has not
    // moved; the time during the press does not count.
    window.update(1700);
    window.update(2199);
    EXPECT_FALSE(window.mTooltipShown);
    window.update(2200);
    EXPECT_TRUE(window.mTooltipShown);
}

TEST_F(TooltipTimingTest, DelayIsMeasuredAcrossTheTickCounterWrap)
{
    send(window, mouseMotion(0, 10, 10));
    // 256 below the wrap at 2^32, so 499 ms later the counter reads 243 and 500 ms later 244.
    // Comparing the tick values directly would go wrong here, while the unsigned difference still
    // gives 499 and 500.
    window.update(0xFFFFFF00u);
    window.update(0xFFFFFF00u + 499u);
    EXPECT_FALSE(window.mTooltipShown);
    window.update(0xFFFFFF00u + 500u); // wrapped to a small number
    EXPECT_TRUE(window.mTooltipShown);
}

TEST_F(TooltipTimingTest, EmptyTooltipOrNoTargetNeverShows)
{
    a->setTooltip("");
    send(window, mouseMotion(0, 10, 10));
    window.update(1000);
    window.update(10000);
    EXPECT_FALSE(window.mTooltipShown);

    // Lies below a, at y 150 to 249, so that the motion to (10, 160) reaches it and nothing else.
    auto* silent = window.addChild(new NoTooltipHere(3, 0, 150, 100, 100));
    silent->setTooltip("never");
    send(window, mouseMotion(0, 10, 160));
    window.update(20000);
    window.update(30000);
    EXPECT_FALSE(window.mTooltipShown);
    EXPECT_EQ(window.mTooltipObject, nullptr);
}

TEST_F(TooltipTimingTest, UpdateReachesEveryChild)
{
    // No mouse event comes first: update() hands its tick count unchanged to each child, whether
    // the pointer is over it or not.
    window.update(4242);
    EXPECT_EQ(a->lastUpdate, 4242u);
    EXPECT_EQ(b->lastUpdate, 4242u);
}

namespace {
// kFill and kBlack are the colours expected for the tooltip's inside and outline; kChild is the
// one around it.
const SDL_Color kFill{255, 255, 225, 255};
const SDL_Color kBlack{0, 0, 0, 255};
const SDL_Color kChild{90, 120, 200, 255};

// Fixture whose only child fills the window, so every pointer position has a tooltip and every
// pixel outside the box should have the child's colour. A test rests the mouse with showAt(),
// compares the box it returns with the expected place, and passes it to expectBoxDrawn() to check
// the pixels.
class TooltipDrawTest : public ::testing::Test
{
protected:
    TooltipDrawTest() : window(nullptr, -1, 0, 0, 400, 300, SDL_Color{20, 20, 20, 255}), target(400, 300)
    {
        child = window.addChild(new RecordingObject(1, 0, 0, 400, 300, kChild));
        child->setTooltip("Zoom to the track");
    }

    // Rests the mouse at (x, y) until the tooltip shows, then draws the window.
    SDL_Rect showAt(int x, int y)
    {
        send(window, mouseMotion(0, x, y));
        // Starts the delay, and the update at 1500 ends it. The ticks are fixed, so this is meant
        // for one call per window.
        window.update(1000);
        window.update(1500);
        window.render(target.renderer);
        SDL_Rect box{0, 0, 0, 0};
        EXPECT_TRUE(window.tooltipRect(box));
        return box;
    }

    void expectBoxDrawn(const SDL_Rect& box)
    {
        EXPECT_TRUE(target.pixelIs(box.x, box.y + box.h / 2, kBlack)) << "left outline";
        // A box of width w ends at column x + w - 1; x + w is already outside.
        EXPECT_TRUE(target.pixelIs(box.x + box.w - 1, box.y + box.h / 2, kBlack)) << "right outline";
        EXPECT_TRUE(target.pixelIs(box.x + box.w / 2, box.y, kBlack)) << "top outline";
        EXPECT_TRUE(target.pixelIs(box.x + 2, box.y + 1, kFill)) << "inside";
        // A box at the window's left edge has no pixel to its left that could be read.
        if (box.x > 0) {
            EXPECT_TRUE(target.pixelIs(box.x - 1, box.y + 1, kChild)) << "left of the box";
        }
        int dark = 0;
        // Stays 3 pixels off the top and bottom and 6 off the sides, so the black outline is not
        // counted as text.
        for (int y = box.y + 3; y < box.y + box.h - 3; ++y)
            for (int x = box.x + 6; x < box.x + box.w - 6; ++x)
                dark += target.pixel(x, y).r < 128 ? 1 : 0;
        EXPECT_GT(dark, 20) << "the text is drawn inside the box";
    }

    // Declared before the window, so it is built first and destroyed last, and the window never
    // lives without it.
    ScopedDefaultFont font;
    GuiWindow window;
    SurfaceRenderer target;
    RecordingObject* child;
};
} // namespace

TEST_F(TooltipDrawTest, BoxSitsBelowRightOfThePointer)
{
    int tw = 0;
    int th = 0;
    // Measures the text with the same font, so the expected size holds for any font: the box is 12
    // wider and 6 higher than the text.
    ASSERT_EQ(TTF_SizeUTF8(font.get(), child->mTooltip.c_str(), &tw, &th), 0);
    SDL_Rect box = showAt(40, 30);
    // The box starts 14 to the right of the pointer and 18 below it: 40 + 14 = 54 and 30 + 18 =
    // 48.
    EXPECT_EQ(box.x, 54);
    EXPECT_EQ(box.y, 48);
    EXPECT_EQ(box.w, tw + 12);
    EXPECT_EQ(box.h, th + 6);
    expectBoxDrawn(box);
}

TEST_F(TooltipDrawTest, NearTheRightEdgeTheBoxEndsAtTheEdge)
{
    SDL_Rect box = showAt(390, 30);
    // Unshifted, the box would start at 390 + 14 = 404, outside the window. It is moved left until
    // it ends at 400, and its y stays at 30 + 18 = 48.
    EXPECT_EQ(box.x + box.w, 400);
    EXPECT_EQ(box.y, 48);
    expectBoxDrawn(box);
}

TEST_F(TooltipDrawTest, NearTheBottomEdgeTheBoxIsPushedUp)
{
    SDL_Rect box = showAt(40, 295);
    // 295 + 18 = 313 would be below the window, so the box moves up until it ends at 300.
    EXPECT_EQ(box.y + box.h, 300);
    EXPECT_LT(box.y, 295) << "it may cover the pointer";
    expectBoxDrawn(box);
}

TEST_F(TooltipDrawTest, TextWiderThanTheWindowIsCutToTheWindow)
{
    child->setTooltip(std::string(5000, 'W'));
    SDL_Rect box = showAt(200, 30);
    // The text must be cut as well as moved: moving an uncut text of this width to end at 400
    // would give a negative x.
    EXPECT_GE(box.x, 0);
    EXPECT_EQ(box.x + box.w, 400) << "pushed left to the window's edge";
    EXPECT_GT(box.w, 350) << "the cut text still fills the window";
    expectBoxDrawn(box);
}

TEST_F(TooltipDrawTest, NothingIsDrawnBeforeTheDelay)
{
    send(window, mouseMotion(0, 40, 30));
    window.update(1000);
    window.render(target.renderer);
    SDL_Rect box;
    EXPECT_FALSE(window.tooltipRect(box));
    // Inside the place the tooltip would take, which would start at (54, 48) for this pointer, so
    // a box drawn too early would show here.
    EXPECT_TRUE(target.pixelIs(60, 55, kChild));
}

// A shown tooltip leaves the children under it alone in frames that change
// nothing; hidden, its place shows them again as a whole frame would.
TEST_F(TooltipDrawTest, AShownTooltipDrawsNothingAgainAndHiddenLeavesNoTrace)
{
    // Without this the child would be drawn in every frame, and the count below could not stay the
    // same.
    child->wantsCache = true;
    window.render(target.renderer);
    const SDL_Rect box = showAt(40, 30);
    // Read after showAt() has drawn the tooltip once, so only the two following frames are
    // measured.
    const int renders = child->renders;
    window.render(target.renderer);
    window.render(target.renderer);
    EXPECT_EQ(child->renders, renders) << "nothing changed under the tooltip";
    expectBoxDrawn(box);

    send(window, mouseDown(0, 40, 30)); // a press hides it
    ASSERT_FALSE(window.mTooltipShown);
    window.render(target.renderer);
    EXPECT_TRUE(target.pixelIs(box.x + 2, box.y + 1, kChild)) << "the tooltip's place shows the child";
    // This pixel and the one before it were outline and fill while the tooltip was shown, so the
    // child must have been drawn again there.
    EXPECT_TRUE(target.pixelIs(box.x + box.w / 2, box.y, kChild));
}
