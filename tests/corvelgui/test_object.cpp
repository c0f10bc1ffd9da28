// GuiObject basics: value texts, hit test edges, names, commands table.
#include "GuiObject.h"
#include "GuiWindow.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

using guitest::RecordingObject;

// Fifteen digits hide the binary rounding of 0.1, which would show as 0.10000000000000001 with
// seventeen. 123456789012345 has exactly fifteen digits and stays plain, while 1e20 needs an
// exponent. The decimal mark is a point whatever the user's locale.
TEST(GuiObjectValue, FormatsWithFifteenSignificantDigitsInTheClassicLocale)
{
    struct Case
    {
        double value;
        const char* text;
    } cases[] = {
        {0.1, "0.1"}, {2.5, "2.5"}, {1e20, "1e+20"}, {1.0 / 3.0, "0.333333333333333"},
        {10, "10"},   {-0.5, "-0.5"}, {123456789012345.0, "123456789012345"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GuiObject::formatValue(c.value), c.text) << c.value;
}

TEST(GuiObjectValue, ParsesOneNumberWithNothingAfterIt)
{
    // Leading blanks are accepted but trailing ones are not, and a comma ends the number, so "1,5"
    // fails instead of giving 1.
    struct Case
    {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"1.5", true, 1.5}, {" 1.5", true, 1.5}, {"1e3", true, 1000}, {"-2", true, -2},
        {"1.5 ", false, 0}, {"", false, 0},      {"abc", false, 0},   {"1.5x", false, 0},
        {"1,5", false, 0},
    };
    for (const Case& c : cases) {
        // A value that no case parses to, so a failed parse that still wrote to out would show.
        double out = 42;
        EXPECT_EQ(GuiObject::parseValue(c.text, out), c.ok) << '"' << c.text << '"';
        EXPECT_EQ(out, c.ok ? c.value : 42) << '"' << c.text << '"';
    }
}

TEST(GuiObjectValue, FormattedNumbersParseBackToTheSameValue)
{
    for (double v : {0.1, 1.0 / 3.0, 1e-300, 6.02214076e23, -1234.5678, 0.0}) {
        // Starting from NaN makes EXPECT_NEAR fail if parseValue reports success without storing a
        // number.
        double back = std::numeric_limits<double>::quiet_NaN();
        ASSERT_TRUE(GuiObject::parseValue(GuiObject::formatValue(v), back)) << v;
        // Rounding to fifteen digits changes a value by at most 5e-15 of its size, so 1e-14 leaves
        // some room. For 0.0 the tolerance is 0 and the result has to be exact.
        EXPECT_NEAR(back, v, std::abs(v) * 1e-14) << v;
    }
}

TEST(GuiObjectValue, ParsesFlagsExactly)
{
    struct Case
    {
        const char* text;
        bool ok;
        bool value;
    } cases[] = {
        {"1", true, true},   {"true", true, true}, {"0", true, false},  {"false", true, false},
        {"True", false, 0},  {"TRUE", false, 0},   {" 1", false, 0},    {"", false, 0},
        {"yes", false, 0},
    };
    for (const Case& c : cases) {
        // A bool has no spare value to mark "untouched", so each text runs from both starting
        // values. Only then does a write of the value already present differ from no write.
        for (bool initial : {false, true}) {
            bool out = initial;
            EXPECT_EQ(GuiObject::parseValue(c.text, out), c.ok) << '"' << c.text << '"';
            EXPECT_EQ(out, c.ok ? c.value : initial) << '"' << c.text << '"';
        }
    }
}

TEST(GuiObjectGeometry, ObjectAtIncludesLeftAndTopEdgesOnly)
{
    // Position 10,20 with size 30 by 40 covers x 10 to 39 and y 20 to 59; x 40 and y 60 already
    // belong to a neighbour.
    RecordingObject o(7, 10, 20, 30, 40);
    struct Case
    {
        int x, y;
        bool inside;
    } cases[] = {
        {10, 20, true}, {39, 59, true}, {40, 20, false}, {10, 60, false}, {9, 30, false}, {20, 19, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(o.objectAt(c.x, c.y) == &o, c.inside) << c.x << "," << c.y;
}

TEST(GuiObjectDefaults, ConstructorAndBaseOperations)
{
    RecordingObject o(7, 10, 20, 30, 40, SDL_Color{1, 2, 3, 4});
    EXPECT_EQ(o.mBaseX, 10);
    EXPECT_EQ(o.mBaseY, 20);
    EXPECT_EQ(o.mParent, nullptr);
    EXPECT_EQ(o.mWindow, nullptr);
    EXPECT_TRUE(o.mDirty);
    EXPECT_FALSE(o.mFocused);
    EXPECT_EQ(o.tooltipTarget(), &o);
    EXPECT_EQ(o.wheelTargetAt(15, 25), nullptr);
    // Up to here the point lay inside the object and still found no wheel target; being hit is not
    // enough, the object also has to want the wheel.
    o.wantsWheel = true;
    EXPECT_EQ(o.wheelTargetAt(15, 25), &o);

    std::string text;
    SDL_Rect rect;
    // Starts as null so that the check after findPart shows a failed search leaves it alone.
    GuiObject* found = nullptr;
    EXPECT_FALSE(o.getValueText(text));
    EXPECT_FALSE(o.setValueText("1"));
    EXPECT_FALSE(o.findPart("thumb", found, rect));
    EXPECT_EQ(found, nullptr);

    // A new object is already dirty, so the flag has to be cleared before the effect of
    // invalidate() can be seen.
    o.mDirty = false;
    o.invalidate();
    EXPECT_TRUE(o.mDirty);
    EXPECT_TRUE(GuiEngine::sFrameRequested);
}

TEST(GuiObjectNames, EmptyNameNeverMatches)
{
    RecordingObject o(1, 0, 0, 5, 5);
    // The object's own name is still empty here, so a plain string comparison would match; an
    // empty search text has to be refused first.
    EXPECT_EQ(o.findByName(""), nullptr);
    o.mName = "angle";
    EXPECT_EQ(o.findByName("angle"), &o);
    EXPECT_EQ(o.findByName("Angle"), nullptr);
    EXPECT_EQ(o.findByName(""), nullptr);
}

TEST(GuiObjectLifecycle, RequestDestroyWithoutWindowDoesNothing)
{
    bool deleted = false;
    auto* o = new RecordingObject(1, 0, 0, 5, 5);
    o->deletedFlag = &deleted;
    // Without a window the call must leave the object alone, so the test still owns it and the
    // delete below is the single one.
    o->requestDestroy();
    EXPECT_FALSE(deleted);
    delete o;
    EXPECT_TRUE(deleted);
}

TEST(GuiCommands, TableListsEveryCommandOnceInOrder)
{
    const std::pair<const char*, int> expected[] = {
        {"button", 1000},         {"menu", 1001},          {"image_panel", 1002},
        {"combobox_changed", 1003}, {"slider_changed", 1004}, {"modal_closed", 9999},
        {"propertygrid_changed", 1015}, {"treelist_selected", 1016}, {"treelist_expanded", 1017},
    };
    // An ASSERT, because the loop below indexes both tables up to the length of expected.
    ASSERT_EQ(std::size(GUI_COMMANDS), std::size(expected));
    std::set<int> ids;
    for (size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_STREQ(GUI_COMMANDS[i].first, expected[i].first);
        EXPECT_EQ(GUI_COMMANDS[i].second, expected[i].second);
        ids.insert(GUI_COMMANDS[i].second);
    }
    // A set drops duplicates, so nine entries left from nine rows prove that no two commands share
    // an id.
    EXPECT_EQ(ids.size(), std::size(expected));
    EXPECT_EQ(button, 1000);
    EXPECT_EQ(modal_closed, 9999);
    EXPECT_EQ(sizeof(gui_param), sizeof(void*));
}
