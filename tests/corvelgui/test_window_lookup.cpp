// GuiWindow children: positions, hit tests, lookup by name and part, locate,
// and the stretching of drawing panels on resize.
#include "GuiCairoPanel.h"
#include "GuiWindow.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <utility>
#include <vector>

using namespace guitest;

namespace {
// A child with one named part, "knob", in its top-left corner.
class KnobObject : public RecordingObject
{
public:
    using RecordingObject::RecordingObject;
    // Answers in the same coordinates as mX and mY, and leaves rect untouched for an unknown part.
    bool partRect(const std::string& part, SDL_Rect& rect) const override
    {
        if (part != "knob")
            return false;
        rect = SDL_Rect{mX, mY, 5, 5};
        return true;
    }
};

// A composite that answers hit tests with an inner object of its own.
class Composite : public RecordingObject
{
public:
    // The inner object is a member and is never added to the window. Its parent pointer is the one
    // link by which a hit on it can be traced back to the composite.
    Composite(int id, int x, int y, int w, int h) : RecordingObject(id, x, y, w, h), inner(-1, 0, 0, 1, 1)
    {
        inner.mParent = this;
    }
    GuiObject* objectAt(int, int) override { return &inner; }
    RecordingObject inner;
};
} // namespace

TEST(WindowChildren, AddChildShiftsByTheWindowPositionAndMoveFollowsTheBase)
{
    GuiWindow window(nullptr, -1, 100, 50, 300, 200, SDL_Color{0, 0, 0, 255});
    auto* o = window.addChild(new RecordingObject(1, 10, 20, 30, 40));
    EXPECT_EQ(o->mX, 110);
    EXPECT_EQ(o->mY, 70);
    EXPECT_EQ(o->mParent, &window);
    EXPECT_EQ(o->mWindow, &window);
    EXPECT_EQ(o->layouts, 1);
    // A coordinate of -1 keeps the current value, so y stays 50 while x moves. The child keeps its
    // offset of 10 and lands at 210.
    window.move(200, -1);
    EXPECT_EQ(window.mX, 200);
    EXPECT_EQ(window.mY, 50);
    EXPECT_EQ(o->mX, 210);
    EXPECT_EQ(o->mY, 70);
    // Null is passed through and not added. The cast gives the bare null a pointer type for the
    // call.
    EXPECT_EQ(window.addChild(static_cast<GuiObject*>(nullptr)), nullptr);
}

TEST(WindowChildren, HitTestsTheTopmostDirectChild)
{
    GuiWindow window(nullptr, -1, 0, 0, 300, 200, SDL_Color{0, 0, 0, 255});
    // The two children overlap from 50 to 99 on both axes, where the later one must win.
    auto* a = window.addChild(new RecordingObject(1, 0, 0, 100, 100));
    auto* b = window.addChild(new RecordingObject(2, 50, 50, 100, 100));
    struct Case
    {
        int x, y;
        GuiObject* object;
        int localX, localY;
    } cases[] = {
        {10, 10, a, 10, 10}, {60, 60, b, 10, 10}, {149, 149, b, 99, 99}, {150, 150, nullptr, 0, 0},
        {99, 20, a, 99, 20}, {250, 150, nullptr, 0, 0},
    };
    for (const Case& c : cases) {
        // A fresh HitInfo for each case keeps an earlier hit from showing up as the result of a
        // miss.
        HitInfo hit;
        EXPECT_EQ(window.hitTestLocal(c.x, c.y, hit), c.object != nullptr) << c.x << "," << c.y;
        EXPECT_EQ(hit.object, c.object) << c.x << "," << c.y;
        if (c.object) {
            EXPECT_EQ(hit.localX, c.localX);
            EXPECT_EQ(hit.localY, c.localY);
        }
    }
    EXPECT_EQ(window.objectAt(10, 10), a);
    // Where no child is hit the window answers with itself, but x = 300 is already outside its
    // width and gives null.
    EXPECT_EQ(window.objectAt(250, 150), &window);
    EXPECT_EQ(window.objectAt(300, 10), nullptr);
}

TEST(WindowChildren, FindsByNameAndByPart)
{
    GuiWindow window(nullptr, -1, 0, 0, 300, 200, SDL_Color{0, 0, 0, 255});
    window.mName = "root";
    auto* a = window.addChild(new RecordingObject(1, 0, 0, 10, 10));
    auto* k = window.addChild(new KnobObject(2, 40, 40, 20, 20));
    a->mName = "zoom";
    EXPECT_EQ(window.findByName("root"), &window);
    EXPECT_EQ(window.findByName("zoom"), a);
    // The second child was never given a name, yet an empty search string must not match it.
    EXPECT_EQ(window.findByName(""), nullptr);
    EXPECT_EQ(window.findByName("pan"), nullptr);

    GuiObject* obj = nullptr;
    SDL_Rect rect{};
    ASSERT_TRUE(window.findPart("knob", obj, rect));
    EXPECT_EQ(obj, k);
    EXPECT_EQ(rect.x, 40);
    EXPECT_FALSE(window.findPart("handle", obj, rect));

    // Placed away from the first knob, and both have the same part, so the search order alone
    // decides which one is found.
    auto* popupKnob = new KnobObject(3, 100, 100, 20, 20);
    window.openPopup(popupKnob);
    ASSERT_TRUE(window.findPart("knob", obj, rect));
    EXPECT_EQ(obj, popupKnob) << "popups are searched first";
}

TEST(WindowLocate, VisiblePartAndProbePoint)
{
    GuiWindow window(nullptr, -1, 0, 0, 300, 200, SDL_Color{0, 0, 0, 255});
    // Of its 100 by 100 pixels, 300 - 250 = 50 by 200 - 150 = 50 are inside the window. The centre
    // is taken from that visible part: 250 + 25 and 150 + 25.
    auto* a = window.addChild(new RecordingObject(1, 250, 150, 100, 100)); // sticks out
    auto* cover = window.addChild(new RecordingObject(2, 0, 0, 40, 40));
    auto* hidden = window.addChild(new RecordingObject(3, 10, 10, 20, 20));
    auto* comp = window.addChild(new Composite(4, 100, 0, 50, 50));
    (void)cover;

    GuiLocation loc;
    ASSERT_TRUE(window.locate(a, loc));
    EXPECT_EQ(loc.visible.x, 250);
    EXPECT_EQ(loc.visible.y, 150);
    EXPECT_EQ(loc.visible.w, 50);
    EXPECT_EQ(loc.visible.h, 50);
    EXPECT_EQ(loc.centerX, 275);
    EXPECT_EQ(loc.centerY, 175);
    EXPECT_EQ(loc.screen.x, 250) << "no SDL window: screen equals window coordinates";

    ASSERT_TRUE(window.locate(hidden, loc)) << "the later child is on top";
    ASSERT_TRUE(window.locate(comp, loc)) << "an inner object whose parent chain reaches it counts";

    // Has the window as its parent, so the failure can come only from its position beyond the
    // edges.
    RecordingObject outside(5, 400, 400, 10, 10);
    outside.mParent = &window;
    EXPECT_FALSE(window.locate(&outside, loc)) << "nothing of it is visible";
    // The reverse case: its rectangle is inside the window, but it has no parent chain leading
    // there.
    RecordingObject orphan(6, 10, 10, 10, 10);
    EXPECT_FALSE(window.locate(&orphan, loc)) << "not in this window";
    GuiWindow other(nullptr, -1, 0, 0, 300, 200, SDL_Color{0, 0, 0, 255});
    EXPECT_FALSE(other.locate(a, loc));
    // The rectangle asked for is exactly the area of the later child, so every point of it belongs
    // to that child and not to the object being located.
    EXPECT_FALSE(window.locate(cover, SDL_Rect{10, 10, 20, 20}, loc)) << "covered by a later child";
}

TEST(WindowResize, StretchingPanelsFollowTheWindowSize)
{
    // Declared before the window so that its renderer outlives the panels that were given it.
    SurfaceRenderer target(64, 64);
    GuiWindow window(nullptr, -1, 0, 0, 600, 400, SDL_Color{0, 0, 0, 255});
    auto* both = window.addChild(new GuiCairoPanel(nullptr, 1, 0, 0, 300, 200, SDL_Color{0, 0, 0, 255}, target.renderer));
    auto* fixedHeight =
        window.addChild(new GuiCairoPanel(nullptr, 2, 0, 250, 300, 50, SDL_Color{0, 0, 0, 255}, target.renderer));
    fixedHeight->mStretchHeight = false;
    auto* fixed = window.addChild(new GuiCairoPanel(nullptr, 3, 400, 0, 100, 100, SDL_Color{0, 0, 0, 255}, target.renderer));
    fixed->mStretchWidth = false;
    fixed->mStretchHeight = false;

    // The distance between panel and window size is kept: 600 - 300 = 300 gives 700 - 300 = 400,
    // and 400 - 200 = 200 gives 450 - 200 = 250.
    window.resize(target.renderer, 700, 450);
    EXPECT_EQ(both->mW, 400);
    EXPECT_EQ(both->mH, 250);
    EXPECT_EQ(fixedHeight->mW, 400);
    EXPECT_EQ(fixedHeight->mH, 50);
    EXPECT_EQ(fixed->mW, 100);
    EXPECT_EQ(fixed->mH, 100);
    EXPECT_NE(both->mCairo, nullptr);

    // The same margins would give 100 - 300 = -200 and 50 - 200 = -150, so both sides stop at one
    // pixel.
    window.resize(target.renderer, 100, 50);
    EXPECT_EQ(both->mW, 1);
    EXPECT_EQ(both->mH, 1);
    EXPECT_EQ(fixedHeight->mW, 1);
}

namespace {
// Sizes clamped at one pixel must not forget the margins they were designed
// with: every sequence of resizes that ends at the designed size gives the
// designed layout back.
struct ResizeSequence
{
    const char* what;
    std::vector<std::pair<int, int>> sizes;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ResizeSequence. Failures then show the description instead of raw bytes.
void PrintTo(const ResizeSequence& c, std::ostream* os)
{
    *os << c.what;
}

class WindowResizeSequence : public ::testing::TestWithParam<ResizeSequence> {};

// A fixed seed and unsigned arithmetic that wraps give the same 200 sizes on each run. The low 8
// bits are dropped because they repeat quickly in this kind of generator, and the remainder plus
// one lies between 1 and 2000.
std::vector<std::pair<int, int>> randomSizes()
{
    std::vector<std::pair<int, int>> sizes;
    unsigned state = 12345;
    for (int i = 0; i < 200; ++i) {
        state = state * 1103515245u + 12345u;
        const int w = 1 + static_cast<int>((state >> 8) % 2000);
        state = state * 1103515245u + 12345u;
        const int h = 1 + static_cast<int>((state >> 8) % 2000);
        sizes.emplace_back(w, h);
    }
    return sizes;
}
} // namespace

TEST_P(WindowResizeSequence, EndingAtTheDesignedSizeRestoresTheLayout)
{
    SurfaceRenderer target(64, 64);
    GuiWindow window(nullptr, -1, 0, 0, 660, 440, SDL_Color{0, 0, 0, 255});
    auto* drawing =
        window.addChild(new GuiCairoPanel(nullptr, 1, 10, 40, 640, 360, SDL_Color{0, 0, 0, 255}, target.renderer));
    auto* strip =
        window.addChild(new GuiCairoPanel(nullptr, 2, 10, 410, 640, 20, SDL_Color{0, 0, 0, 255}, target.renderer));
    strip->mStretchHeight = false;
    for (const auto& size : GetParam().sizes) {
        window.resize(target.renderer, size.first, size.second);
        // The margins are 660 - 640 = 20 and 440 - 360 = 80. At width 5 the panel is clamped to 1;
        // taking a new margin of 4 from that would give 656 instead of 640 on the way back, which
        // the checks after the loop would catch.
        EXPECT_EQ(drawing->mW, std::max(1, size.first - 20)) << size.first << "x" << size.second;
        EXPECT_EQ(drawing->mH, std::max(1, size.second - 80)) << size.first << "x" << size.second;
    }
    window.resize(target.renderer, 660, 440);
    EXPECT_EQ(drawing->mW, 640);
    EXPECT_EQ(drawing->mH, 360);
    EXPECT_EQ(strip->mW, 640);
    EXPECT_EQ(strip->mH, 20);
    EXPECT_EQ(drawing->mX, 10);
    EXPECT_EQ(drawing->mY, 40);
}

// In the sequence that clamps one side, 2000 x 10 gives 1980 x 1 and 10 x 2000 gives 1 x 1920, so
// each axis must keep its margin independently.
INSTANTIATE_TEST_SUITE_P(Table, WindowResizeSequence, ::testing::Values(
    ResizeSequence{"down to one pixel", {{1, 1}}},
    ResizeSequence{"one pixel in steps", {{300, 200}, {20, 50}, {1, 1}, {5, 5}}},
    ResizeSequence{"up to the largest and down", {{4096, 4096}, {1, 1}, {4096, 4096}}},
    ResizeSequence{"only one side clamped", {{2000, 10}, {10, 2000}}},
    ResizeSequence{"random walk", randomSizes()}));
