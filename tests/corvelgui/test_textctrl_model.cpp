// The text field's editing model driven by raw SDL events, as the window hands
// them over: typing, Backspace and Delete over multi-byte UTF-8, caret moves and
// selection by keys and by mouse, double clicks selecting a word, read-only and
// password fields, the clipboard, change notification and the caret's settling
// and blinking. The clock is stepped by hand.
#include "GuiTextCtrl.h"
#include "ft_face_support.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace guitest;

namespace {

// Sends key, text and mouse events into text fields and checks the text, the caret and the
// selection after them. Most tests use a field without a window whose focus flag is set by hand;
// the clipboard tests add SDL's video subsystem, and the active state tests an engine and a
// window, because there the focus itself is under test. Caret and selection count code points,
// while mText and the two selection byte offsets count bytes, so many texts mix characters of one
// to four bytes. Double clicks and blinking depend on elapsed time, which the tests pass in or
// advance themselves.
const SDL_Color kWhite{255, 255, 255, 255};
const int kX = 10;
const int kY = 20;

void sendTo(GuiTextCtrl& field, const SDL_Event& e)
{
    GuiEvent ev = rawEvent(e);
    field.handleEvent(ev);
}

// The modifier state belongs to SDL and outlives a test, so it is cleared after each one; a Ctrl
// left over would make the next test's field refuse typing.
class TextFieldTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_NE(face.get(), nullptr); }
    void TearDown() override { SDL_SetModState(KMOD_NONE); }

    std::unique_ptr<GuiTextCtrl> field(unsigned flags = GUI_TEXTCTRL_NONE, const std::string& text = "", int w = 300,
                                       int h = 30)
    {
        auto f = std::make_unique<GuiTextCtrl>(nullptr, 1, kX, kY, w, h, kWhite, face.get(), flags);
        f->setText(text);
        f->mFocused = true;
        return f;
    }
    void type(GuiTextCtrl& f, const char* text) { sendTo(f, textInput(0, text)); }
    void press(GuiTextCtrl& f, SDL_Keycode k, Uint16 mod = KMOD_NONE) { sendTo(f, keyDown(0, k, mod)); }
    // A left press and release at a window point, `gap` ms after the last one.
    void click(GuiTextCtrl& f, int x, int y, Uint32 gap = 1000)
    {
        clock.advance(gap);
        sendTo(f, mouseDown(0, x, y));
        sendTo(f, mouseUp(0, x, y));
    }
    // The window point in the middle of the character at `index`, on its line.
    SDL_Point pointAt(const GuiTextCtrl& f, int index) const
    {
        const CharMetrics& c = f.mChars.at(static_cast<size_t>(index));
        // A quarter of the width keeps the point in the character's left half, so the hit test
        // gives `index` and not `index` + 1: a width of 8 adds 2 pixels. Four pixels above the
        // baseline is inside the line. The scroll offset is not taken into account, so the field
        // has to be unscrolled.
        return {c.x + std::max(1, c.width) / 4, c.y - 4};
    }

    ScopedFace face;
    SteppedClock clock;
};

// ---- typing -----------------------------------------------------------------------

TEST_F(TextFieldTest, TypingInsertsAtTheCaret)
{
    auto f = field();
    type(*f, "hllo");
    EXPECT_EQ(f->mText, "hllo");
    EXPECT_EQ(f->getCursor(), 4);
    // Three steps back from 4 put the caret at 1, between "h" and the first "l"; the inserted "e"
    // moves it on to 2.
    for (int i = 0; i < 3; ++i)
        press(*f, SDLK_LEFT);
    type(*f, "e");
    EXPECT_EQ(f->mText, "hello");
    EXPECT_EQ(f->getCursor(), 2);
    // Five bytes but two code points, so the caret goes from 2 to 4 and the table grows from five
    // entries to seven.
    type(*f, "\xC3\xA4\xE2\x82\xAC");
    EXPECT_EQ(f->mText, "he\xC3\xA4\xE2\x82\xAC" "llo");
    EXPECT_EQ(f->getCursor(), 4) << "the caret counts code points, not bytes";
    EXPECT_EQ(f->mChars.size(), 7u);
}

TEST_F(TextFieldTest, TypingOverASelectionReplacesIt)
{
    auto f = field(GUI_TEXTCTRL_NONE, "one two");
    press(*f, SDLK_HOME);
    for (int i = 0; i < 3; ++i)
        press(*f, SDLK_RIGHT, KMOD_LSHIFT);
    type(*f, "1");
    EXPECT_EQ(f->mText, "1 two");
    EXPECT_EQ(f->getCursor(), 1);
    EXPECT_EQ(f->getSelection(), std::make_pair(-1, -1));
}

TEST_F(TextFieldTest, TypingIsRefusedWithCtrlHeldWithoutFocusAndWhenReadOnly)
{
    auto f = field(GUI_TEXTCTRL_NONE, "abc");
    // Typing checks SDL's global modifier state, not the event, so the state has to be set before
    // the text event is sent.
    SDL_SetModState(KMOD_LCTRL);
    type(*f, "x");
    SDL_SetModState(KMOD_NONE);
    EXPECT_EQ(f->mText, "abc");
    f->mFocused = false;
    type(*f, "x");
    EXPECT_EQ(f->mText, "abc");
    auto ro = field(GUI_TEXTCTRL_READONLY, "abc");
    type(*ro, "x");
    EXPECT_EQ(ro->mText, "abc");
}

// ---- Backspace and Delete over multi-byte text ------------------------------------------

struct EraseCase
{
    const char* name;
    // Caret places before and after the key, in code points: Backspace moves the caret back by
    // one, Delete leaves it where it is, and at either end of the text nothing changes.
    int cursor;
    SDL_Keycode key;
    std::string text;
    int cursorAfter;
};

class EraseTest : public TextFieldTest, public ::testing::WithParamInterface<EraseCase>
{
};

// a, a-umlaut (2 bytes), euro (3 bytes), grinning face (4 bytes), b
const std::string kMixed = "a\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80" "b";

TEST_P(EraseTest, ErasesWholeCodePoints)
{
    const EraseCase& c = GetParam();
    // The five characters take 1, 2, 3, 4 and 1 bytes and start at bytes 0, 1, 3, 6 and 10.
    // Backspace at caret 4 therefore has to remove bytes 6 to 9 in one go.
    auto f = field(GUI_TEXTCTRL_NONE, kMixed);
    press(*f, SDLK_HOME);
    for (int i = 0; i < c.cursor; ++i)
        press(*f, SDLK_RIGHT);
    ASSERT_EQ(f->getCursor(), c.cursor);
    press(*f, c.key);
    EXPECT_EQ(f->mText, c.text);
    EXPECT_EQ(f->getCursor(), c.cursorAfter);
    EXPECT_EQ(f->codepointCount(), static_cast<int>(f->mChars.size()));
}

// The lambda makes each case's name part of the test name, where gtest accepts only letters,
// digits and underscores and wants no name twice.
INSTANTIATE_TEST_SUITE_P(
    Table, EraseTest,
    ::testing::Values(
        EraseCase{"backspace_at_start", 0, SDLK_BACKSPACE, kMixed, 0},
        EraseCase{"backspace_ascii", 1, SDLK_BACKSPACE, "\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80" "b", 0},
        EraseCase{"backspace_two_bytes", 2, SDLK_BACKSPACE, "a\xE2\x82\xAC\xF0\x9F\x98\x80" "b", 1},
        EraseCase{"backspace_three_bytes", 3, SDLK_BACKSPACE, "a\xC3\xA4\xF0\x9F\x98\x80" "b", 2},
        EraseCase{"backspace_four_bytes", 4, SDLK_BACKSPACE, "a\xC3\xA4\xE2\x82\xAC" "b", 3},
        EraseCase{"delete_two_bytes", 1, SDLK_DELETE, "a\xE2\x82\xAC\xF0\x9F\x98\x80" "b", 1},
        EraseCase{"delete_four_bytes", 3, SDLK_DELETE, "a\xC3\xA4\xE2\x82\xAC" "b", 3},
        EraseCase{"delete_at_end", 5, SDLK_DELETE, kMixed, 5}),
    [](const ::testing::TestParamInfo<EraseCase>& info) { return std::string(info.param.name); });

TEST_F(TextFieldTest, BackspaceOverBrokenBytesTakesOneByteAtATime)
{
    // A euro sign with its last byte missing: each of the two stray bytes counts as an entry of
    // its own, which makes three with the "x".
    auto f = field(GUI_TEXTCTRL_NONE, std::string("x\xE2\x82", 3));
    EXPECT_EQ(f->codepointCount(), 3);
    press(*f, SDLK_END);
    press(*f, SDLK_BACKSPACE);
    EXPECT_EQ(f->mText, std::string("x\xE2", 2));
}

TEST_F(TextFieldTest, TypedBytesThatJoinTheirNeighboursLeaveTheCaretInsideTheText)
{
    // A lead byte and a continuation byte typed separately become one euro sign.
    auto f = field(GUI_TEXTCTRL_NONE, "\xE2\x82");
    press(*f, SDLK_END);
    ASSERT_EQ(f->getCursor(), 2);
    // Counting on from the old caret would give 2 + 1 = 3, but the three bytes are now one
    // character, so the only place after them is 1.
    type(*f, "\xAC");
    EXPECT_EQ(f->mText, "\xE2\x82\xAC");
    EXPECT_EQ(f->codepointCount(), 1);
    EXPECT_EQ(f->getCursor(), 1);
    // Inserted in front of continuation bytes, a lead byte takes them in: the caret goes past them.
    auto g = field(GUI_TEXTCTRL_NONE, "a\x82\xAC" "b");
    press(*g, SDLK_HOME);
    press(*g, SDLK_RIGHT);
    // The caret stands at 1, and the new lead byte joins the two bytes behind it. Place 2 is after
    // the whole euro sign and before the "b".
    type(*g, "\xE2");
    EXPECT_EQ(g->mText, "a\xE2\x82\xAC" "b");
    EXPECT_EQ(g->getCursor(), 2);
}

TEST_F(TextFieldTest, DeleteAtTheEndStillScrollsTheCaretIntoView)
{
    auto f = field(GUI_TEXTCTRL_NONE, std::string(80, 'w'), 120);
    press(*f, SDLK_END);
    const int scrolled = f->mScrollX;
    ASSERT_GT(scrolled, 0);
    // The view is moved away by hand. The Delete that follows has nothing to erase, so the
    // restored offset can only come from the field bringing its caret back into view.
    f->mScrollX = 0;
    press(*f, SDLK_DELETE);
    EXPECT_EQ(f->mText, std::string(80, 'w'));
    EXPECT_EQ(f->mScrollX, scrolled);
}

// ---- Tab and Return ---------------------------------------------------------------

TEST_F(TextFieldTest, TabInsertsATabEvenInASingleLineFieldReturnOnlyInAMultiLineOne)
{
    auto single = field(GUI_TEXTCTRL_NONE, "ab");
    press(*single, SDLK_END);
    // The Tab key inserts a character here and does not move the focus on.
    press(*single, SDLK_TAB);
    press(*single, SDLK_RETURN);
    EXPECT_EQ(single->mText, "ab\t");
    auto multi = field(GUI_TEXTCTRL_MULTILINE, "ab", 300, 100);
    press(*multi, SDLK_END);
    press(*multi, SDLK_RETURN);
    EXPECT_EQ(multi->mText, "ab\n");
    EXPECT_EQ(multi->getCursor(), 3);
    // Three code points, and a fourth entry for the line after the trailing newline.
    EXPECT_EQ(multi->mChars.size(), 4u) << "a place for the caret on the empty last line";
}

// ---- caret moves and selection by keys -------------------------------------------------

struct KeyMove
{
    SDL_Keycode key;
    Uint16 mod;
    int cursor;
    // The fixed end comes first and the moving end second, so the start may be larger than the
    // end; -1 for both means no selection.
    int selStart;
    int selEnd;
};

TEST_F(TextFieldTest, ArrowsHomeAndEndMoveAndShiftExtends)
{
    auto f = field(GUI_TEXTCTRL_NONE, "hello world");
    press(*f, SDLK_HOME);
    // The steps build on each other. Shift+Right from 1 fixes the anchor at 1, and it stays there
    // while End takes the other end to 11 and Home to 0, giving 1:0. The last two steps show that
    // going back to the anchor leaves an empty selection 11:11, not none, and that a plain Right
    // at the end of the text does not clear it.
    const KeyMove steps[] = {
        {SDLK_RIGHT, KMOD_NONE, 1, -1, -1},   {SDLK_RIGHT, KMOD_LSHIFT, 2, 1, 2},  {SDLK_RIGHT, KMOD_RSHIFT, 3, 1, 3},
        {SDLK_LEFT, KMOD_LSHIFT, 2, 1, 2},    {SDLK_END, KMOD_LSHIFT, 11, 1, 11}, {SDLK_HOME, KMOD_LSHIFT, 0, 1, 0},
        {SDLK_LEFT, KMOD_NONE, 0, -1, -1},    {SDLK_END, KMOD_NONE, 11, -1, -1},  {SDLK_LEFT, KMOD_LSHIFT, 10, 11, 10},
        {SDLK_RIGHT, KMOD_LSHIFT, 11, 11, 11}, {SDLK_RIGHT, KMOD_NONE, 11, 11, 11},
    };
    for (size_t i = 0; i < std::size(steps); ++i) {
        press(*f, steps[i].key, steps[i].mod);
        EXPECT_EQ(f->getCursor(), steps[i].cursor) << "step " << i;
        EXPECT_EQ(f->getSelection(), std::make_pair(steps[i].selStart, steps[i].selEnd)) << "step " << i;
    }
}

TEST_F(TextFieldTest, LeftAtTheStartClearsASelectionRightAtTheEndKeepsIt)
{
    auto f = field(GUI_TEXTCTRL_NONE, "abc");
    press(*f, SDLK_HOME);
    press(*f, SDLK_RIGHT, KMOD_LSHIFT);
    press(*f, SDLK_LEFT, KMOD_LSHIFT);
    // The two Shift moves left an empty selection 0:0; moving its start makes it cover something,
    // so that Left has a real selection to clear although the caret cannot move.
    f->mSelStart = 2;
    press(*f, SDLK_LEFT);
    EXPECT_EQ(f->getSelection(), std::make_pair(-1, -1));
    press(*f, SDLK_END);
    press(*f, SDLK_LEFT, KMOD_LSHIFT);
    press(*f, SDLK_RIGHT, KMOD_LSHIFT);
    press(*f, SDLK_a, KMOD_LCTRL);
    press(*f, SDLK_RIGHT);
    EXPECT_EQ(f->getSelection(), std::make_pair(0, 3));
}

TEST_F(TextFieldTest, SelectionByteOffsetsFollowTheIndices)
{
    auto f = field(GUI_TEXTCTRL_NONE, kMixed);
    press(*f, SDLK_HOME);
    press(*f, SDLK_RIGHT);
    press(*f, SDLK_RIGHT, KMOD_LSHIFT);
    press(*f, SDLK_RIGHT, KMOD_LSHIFT);
    // The selection covers characters 1 and 2: the first starts at byte 1, and 1 + 2 + 3 = 6 is
    // the byte after the second.
    EXPECT_EQ(f->mSelByteStart, 1);
    EXPECT_EQ(f->mSelByteEnd, 6);
    EXPECT_EQ(f->getSelectedText(), "\xC3\xA4\xE2\x82\xAC");
    press(*f, SDLK_a, KMOD_LCTRL);
    EXPECT_EQ(f->mSelByteEnd, static_cast<int>(kMixed.size()));
    EXPECT_EQ(f->getCursor(), 5);
}

TEST_F(TextFieldTest, UpAndDownGoToTheNearestCharacterOfTheNextLine)
{
    auto f = field(GUI_TEXTCTRL_MULTILINE, "abcdef\nxy\nlonger line", 300, 200);
    press(*f, SDLK_HOME);
    for (int i = 0; i < 5; ++i)
        press(*f, SDLK_RIGHT);
    press(*f, SDLK_DOWN);
    EXPECT_EQ(f->mChars[static_cast<size_t>(f->getCursor())].y, f->mChars[0].y + f->lineHeight());
    // Line one takes places 0 to 6 and line two 7 to 9. Column 5 lies to the right of all of line
    // two, so its last entry, the newline at 9, is the closest.
    EXPECT_EQ(f->getCursor(), 9) << "the newline after \"xy\" is nearest to column 5";
    press(*f, SDLK_DOWN, KMOD_LSHIFT);
    EXPECT_EQ(f->getSelection().first, 9);
    EXPECT_GE(f->getCursor(), 10);
    const int onLast = f->getCursor();
    // Without Shift and with no line below, the caret must not jump to the end of the text as Page
    // Down does.
    press(*f, SDLK_DOWN);
    EXPECT_EQ(f->getCursor(), onLast) << "no line below: the caret stays";
    press(*f, SDLK_UP);
    press(*f, SDLK_UP);
    EXPECT_EQ(f->mChars[static_cast<size_t>(f->getCursor())].y, f->mChars[0].y);
}

TEST_F(TextFieldTest, PageDownPastTheLastLineGoesToTheEnd)
{
    std::string text = repeatedLines(30, "line", true);
    text += "end";
    auto f = field(GUI_TEXTCTRL_MULTILINE, text, 300, 120);
    press(*f, SDLK_PAGEDOWN);
    // A page is the field's height less 40 pixels, in whole lines: with a line height of 14 it
    // would be 80 / 14 = 5.
    const int page = (120 - 40) / f->lineHeight();
    EXPECT_EQ(f->mChars[static_cast<size_t>(f->getCursor())].y, f->mChars[0].y + page * f->lineHeight());
    EXPECT_EQ(f->mScrollY % f->lineHeight(), 0);
    for (int i = 0; i < 10; ++i)
        press(*f, SDLK_PAGEDOWN);
    EXPECT_EQ(f->getCursor(), f->codepointCount());
    for (int i = 0; i < 10; ++i)
        press(*f, SDLK_PAGEUP, KMOD_LSHIFT);
    EXPECT_EQ(f->getCursor(), 0);
    // The anchor stays at the end where the first Shift+Page Up began, so the pair runs backwards
    // from the count to 0.
    EXPECT_EQ(f->getSelection(), std::make_pair(f->codepointCount(), 0));
    EXPECT_EQ(f->mScrollY, 0);
}

// ---- word bounds and double clicks ---------------------------------------------------

struct WordCase
{
    const char* text;
    int index;
    // The bounds are half open: `first` is the word's first character and `end` the place after
    // its last, both in code points. Equal values mean no word was found.
    int first;
    int end;
};

TEST_F(TextFieldTest, WordBounds)
{
    // A hyphen, full stop, question mark, bracket and blank end a word, while '/', '#' and '+'
    // belong to it, so "path/to#x+1" is one word of 11. On a separator the search goes back to the
    // word before it: index 1 in "a-b" gives 0 to 1. Letters outside ASCII count as part of a
    // word, and an index before the text gives an empty range.
    const WordCase cases[] = {
        {"hello world", 2, 0, 5},      {"hello world", 5, 0, 5} /* the space after a word */,
        {"hello world", 6, 6, 11},     {"hello world", 40, 6, 11} /* clamped to the last entry */,
        {"  ..hi", 1, 1, 1} /* separators up to the start */, {"a-b", 1, 0, 1},
        {"path/to#x+1", 3, 0, 11},     {"(x)", 2, 1, 2},
        {"gr\xC3\xBC\xC3\x9F" "e Welt", 1, 0, 5}, {"", 0, 0, 0},
        {"word", -1, 0, 0},            {"what? yes", 4, 0, 4},
    };
    for (const WordCase& c : cases) {
        auto f = field(GUI_TEXTCTRL_NONE, c.text);
        EXPECT_EQ(f->getWordBounds(c.index), std::make_pair(c.first, c.end)) << c.text << " at " << c.index;
    }
}

struct DoubleClickCase
{
    Uint32 gap;
    int dx;
    int dy;
    bool word;
};

TEST_F(TextFieldTest, DoubleClickWindowIs399MillisecondsAndThreePixels)
{
    // Each limit is tried on both sides: 399 ms still pairs and 400 does not, 3 pixels still pair
    // and 4 do not, with the offset measured separately in x and y and in both directions.
    const DoubleClickCase cases[] = {{399, 0, 0, true},  {400, 0, 0, false}, {100, 3, 0, true},
                                     {100, 4, 0, false}, {100, 0, -3, true}, {100, 0, 4, false}};
    for (const DoubleClickCase& c : cases) {
        auto f = field(GUI_TEXTCTRL_NONE, "alpha beta gamma");
        // Index 7 is the "e" of "beta", which takes places 6 to 9; a click inside the word has to
        // select from its start, so 6 to 10.
        const SDL_Point p = pointAt(*f, 7);
        click(*f, p.x, p.y);
        click(*f, p.x + c.dx, p.y + c.dy, c.gap);
        if (c.word) {
            EXPECT_EQ(f->getSelection(), std::make_pair(6, 10)) << c.gap << " ms, " << c.dx << "/" << c.dy;
            EXPECT_EQ(f->getSelectedText(), "beta");
            EXPECT_EQ(f->getCursor(), 10);
        } else {
            EXPECT_EQ(f->getSelectedText(), "") << c.gap << " ms, " << c.dx << "/" << c.dy;
        }
    }
}

TEST_F(TextFieldTest, DoubleClickOnTheSpaceAfterAWordSelectsThatWord)
{
    auto f = field(GUI_TEXTCTRL_NONE, "alpha beta");
    // Index 5 is the blank itself, so the word found is the one to its left.
    const SDL_Point p = pointAt(*f, 5);
    click(*f, p.x, p.y);
    click(*f, p.x, p.y, 50);
    EXPECT_EQ(f->getSelectedText(), "alpha");
    EXPECT_FALSE(f->mWordSelected) << "the release ends the gesture and keeps the word";
}

// ---- selection by mouse ------------------------------------------------------------------

TEST_F(TextFieldTest, DragFromRightToLeftLeavesTheCaretAtTheRightEnd)
{
    auto f = field(GUI_TEXTCTRL_NONE, "abcdefgh");
    const SDL_Point from = pointAt(*f, 6);
    const SDL_Point to = pointAt(*f, 2);
    sendTo(*f, mouseDown(0, from.x, from.y));
    SDL_Event motion = mouseMotion(0, to.x, to.y);
    motion.motion.state = SDL_BUTTON_LMASK;
    sendTo(*f, motion);
    // While the button is down the pair keeps the order of the drag, anchor first. The release
    // sorts it, and since the caret never left the anchor at 6 it ends up at the right end of 2 to
    // 6.
    EXPECT_EQ(f->getSelection(), std::make_pair(6, 2));
    EXPECT_EQ(f->getCursor(), 6) << "the caret does not follow the drag";
    sendTo(*f, mouseUp(0, to.x, to.y));
    EXPECT_EQ(f->getSelection(), std::make_pair(2, 6));
    EXPECT_EQ(f->getCursor(), 6);
    EXPECT_EQ(f->getSelectedText(), "cdef");
}

TEST_F(TextFieldTest, RightClickLeavesCaretAndSelectionAlone)
{
    auto f = field(GUI_TEXTCTRL_NONE, "abcdef");
    // Ctrl+A leaves the caret at 6 and everything selected, so a right press that was treated like
    // a left one would change both.
    press(*f, SDLK_a, KMOD_LCTRL);
    const SDL_Point p = pointAt(*f, 1);
    clock.advance(1000);
    sendTo(*f, mouseDown(0, p.x, p.y, SDL_BUTTON_RIGHT));
    sendTo(*f, mouseUp(0, p.x, p.y, SDL_BUTTON_RIGHT));
    EXPECT_EQ(f->getCursor(), 6);
    EXPECT_EQ(f->getSelection(), std::make_pair(0, 6));
}

TEST_F(TextFieldTest, AReleaseWithoutAPressInTheTextSelectsNothing)
{
    // A press on an empty part of the window leaves the field focused, and the
    // window hands it the release: that must not select from the old anchor.
    auto f = field(GUI_TEXTCTRL_NONE, "abcdef");
    const SDL_Point p = pointAt(*f, 2);
    // The complete click leaves an old anchor at 2. The motion and release after it come without a
    // new press, and selecting from 2 to 5 would be wrong.
    click(*f, p.x, p.y);
    ASSERT_EQ(f->getCursor(), 2);
    SDL_Event drag = mouseMotion(0, pointAt(*f, 5).x, p.y);
    drag.motion.state = SDL_BUTTON_LMASK;
    sendTo(*f, drag);
    sendTo(*f, mouseUp(0, pointAt(*f, 5).x, p.y));
    EXPECT_EQ(f->getCursor(), 2);
    EXPECT_EQ(f->getSelectedText(), "");
}

TEST_F(TextFieldTest, NormalizeSelection)
{
    struct
    {
        int start, end, wantStart, wantEnd;
    } cases[] = {{-1, -1, -1, -1}, {-1, 3, 0, 3}, {4, 1, 1, 4}, {2, -5, 0, 2}, {1, 5, 1, 5}};
    for (const auto& c : cases) {
        // The literal is split because a hex escape takes in every hex digit that follows, and "c"
        // is one.
        auto f = field(GUI_TEXTCTRL_NONE, "a\xC3\xA4" "cdef");
        f->mSelStart = c.start;
        f->mSelEnd = c.end;
        f->normalizeSelection();
        EXPECT_EQ(f->getSelection(), std::make_pair(c.wantStart, c.wantEnd)) << c.start << ":" << c.end;
        if (c.wantStart >= 0) {
            // The second character takes two bytes, so places after it lie one byte further on
            // than their index: place 3 is byte 4, while 0 and 1 are unchanged.
            EXPECT_EQ(f->mSelByteStart, c.wantStart <= 1 ? c.wantStart : c.wantStart + 1);
            EXPECT_EQ(f->mSelByteEnd, c.wantEnd <= 1 ? c.wantEnd : c.wantEnd + 1);
        }
    }
}

// ---- read-only and password -----------------------------------------------------------------

TEST_F(TextFieldTest, ReadOnlyRefusesEveryEditButSelectsAndCopies)
{
    auto f = field(GUI_TEXTCTRL_READONLY | GUI_TEXTCTRL_MULTILINE, "keep me", 300, 100);
    press(*f, SDLK_END);
    // Two steps from the end select "me". The selection gives Backspace, Delete and Ctrl+X
    // something to remove, and it has to survive all of them.
    press(*f, SDLK_LEFT, KMOD_LSHIFT);
    press(*f, SDLK_LEFT, KMOD_LSHIFT);
    for (SDL_Keycode k : {SDLK_BACKSPACE, SDLK_DELETE, SDLK_TAB, SDLK_RETURN})
        press(*f, k);
    press(*f, SDLK_x, KMOD_LCTRL);
    press(*f, SDLK_v, KMOD_LCTRL);
    type(*f, "!");
    EXPECT_EQ(f->mText, "keep me");
    EXPECT_EQ(f->getSelectedText(), "me");
}

TEST_F(TextFieldTest, PasswordFieldIsOneLineAndHidesItsSelection)
{
    // The password flag overrides the other two at construction, so the field does not come up
    // with several lines or wrapping.
    auto f = field(GUI_TEXTCTRL_PASSWORD | GUI_TEXTCTRL_MULTILINE | GUI_TEXTCTRL_WORDWRAP, "secret");
    EXPECT_FALSE(f->mMultiline);
    EXPECT_FALSE(f->mWordWrap);
    press(*f, SDLK_a, KMOD_LCTRL);
    EXPECT_EQ(f->getSelection(), std::make_pair(0, 6));
    EXPECT_EQ(f->getSelectedText(), "");
    // The selection exists as a pair of places but yields no text and cannot be deleted, so typing
    // falls back to a plain insert at the caret, which Ctrl+A put at 6.
    EXPECT_FALSE(f->deleteSelectionIfAny());
    // Typing over the selection inserts at the caret and deletes nothing.
    type(*f, "!");
    EXPECT_EQ(f->mText, "secret!");
}

// ---- change notification and setText ----------------------------------------------------------

TEST_F(TextFieldTest, OnChangeRunsOncePerChangingEventAndNotForTheSameText)
{
    auto f = field(GUI_TEXTCTRL_NONE, "abc");
    int calls = 0;
    // Attached after the field has its first text, so that setting it is not counted.
    f->mOnChange = [&] { ++calls; };
    f->setText("abc");
    EXPECT_EQ(calls, 0);
    f->setText("abcd");
    EXPECT_EQ(calls, 1);
    press(*f, SDLK_a, KMOD_LCTRL);
    type(*f, "x");
    EXPECT_EQ(calls, 2) << "deleting the selection and inserting is one change";
    press(*f, SDLK_LEFT);
    // After typing "x" and pressing Left the caret is at 0, where Backspace has nothing to erase
    // and must stay silent.
    press(*f, SDLK_BACKSPACE);
    EXPECT_EQ(calls, 2) << "nothing before the caret";
    f->appendText("");
    EXPECT_EQ(calls, 2);
    f->appendText("yz");
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(f->getCursor(), 3);
}

TEST_F(TextFieldTest, SetTextKeepsTheCaretInsideAndClearsTheSelection)
{
    auto f = field(GUI_TEXTCTRL_NONE, "abcdef");
    press(*f, SDLK_END);
    press(*f, SDLK_LEFT, KMOD_LSHIFT);
    // The caret stands at 5 with one character selected. The new text has only two, so the caret
    // is cut back to 2, and the byte offsets are reset along with the selection.
    f->setText("ab");
    EXPECT_EQ(f->getCursor(), 2);
    EXPECT_EQ(f->getSelection(), std::make_pair(-1, -1));
    EXPECT_EQ(f->mSelByteStart, -1);
    std::string value;
    EXPECT_TRUE(f->setValueText("xyz"));
    EXPECT_TRUE(f->getValueText(value));
    EXPECT_EQ(value, "xyz");
}

TEST_F(TextFieldTest, CtrlScrollKeysMoveOnlyTheView)
{
    const std::string text = repeatedLines(20, "row");
    auto f = field(GUI_TEXTCTRL_MULTILINE, text, 200, 100);
    const int lh = f->lineHeight();
    press(*f, SDLK_DOWN, KMOD_LCTRL);
    press(*f, SDLK_DOWN, KMOD_LCTRL);
    EXPECT_EQ(f->mScrollY, 2 * lh);
    press(*f, SDLK_UP, KMOD_LCTRL);
    EXPECT_EQ(f->mScrollY, lh);
    press(*f, SDLK_END, KMOD_LCTRL);
    // The view returns to the top while the caret is still at 0, so Ctrl+End does not take the
    // caret to the end of the text as a plain End does.
    EXPECT_EQ(f->mScrollY, 0);
    EXPECT_EQ(f->getCursor(), 0);
}

TEST_F(TextFieldTest, DebugStringShowsCaretSelectionAndCodePoint)
{
    auto f = field(GUI_TEXTCTRL_NONE, "a\xE2\x82\xAC");
    press(*f, SDLK_HOME);
    press(*f, SDLK_RIGHT, KMOD_LSHIFT);
    const char* const* lines = f->debugString();
    EXPECT_STREQ(lines[0], "CursorIndex 1   SelIndex 0:1   SelByte 0:1");
    // CP is the code point at the caret in decimal: place 1 is the euro sign, 0x20AC = 8364. After
    // End the caret is behind the last entry and there is none to show.
    EXPECT_STREQ(lines[1], "Scroll 0:0   CP 8364");
    press(*f, SDLK_END);
    EXPECT_STREQ(f->debugString()[1], "Scroll 0:0   CP invalid");
}

// ---- clipboard (SDL's own store under the dummy video driver) ----------------------------------------

class ClipboardTest : public TextFieldTest
{
protected:
    void SetUp() override
    {
        TextFieldTest::SetUp();
        // SDL chooses its video driver when the subsystem starts, so the choice has to be made
        // before SDL_InitSubSystem.
        useVideoDriver("dummy");
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
        // A known content lets a test show that a refused copy left the clipboard alone.
        SDL_SetClipboardText("before");
    }
    void TearDown() override
    {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        TextFieldTest::TearDown();
    }
    // SDL hands over an allocated string that the caller has to free, so it is copied first.
    std::string clipboard() const
    {
        char* text = SDL_GetClipboardText();
        std::string out = text ? text : "";
        SDL_free(text);
        return out;
    }
};

TEST_F(ClipboardTest, CopyCutAndPaste)
{
    auto f = field(GUI_TEXTCTRL_NONE, "copy this");
    press(*f, SDLK_END);
    for (int i = 0; i < 4; ++i)
        press(*f, SDLK_LEFT, KMOD_LSHIFT);
    // Copying keeps the selection, so the cut that follows works on the same four characters, 5 to
    // 9.
    press(*f, SDLK_c, KMOD_LCTRL);
    EXPECT_EQ(clipboard(), "this");
    EXPECT_EQ(f->mText, "copy this");
    press(*f, SDLK_x, KMOD_LCTRL);
    EXPECT_EQ(f->mText, "copy ");
    press(*f, SDLK_HOME);
    press(*f, SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(f->mText, "thiscopy ");
    EXPECT_EQ(f->getCursor(), 4);
}

TEST_F(ClipboardTest, PastingLinesIntoASingleLineFieldJoinsThemWithBlanks)
{
    // In a single-line field each line break character becomes one blank, so "\r\n" leaves two. A
    // multi-line field takes the bytes unchanged.
    SDL_SetClipboardText("two\nwords\r\n");
    auto single = field(GUI_TEXTCTRL_NONE, "");
    press(*single, SDLK_v, KMOD_LCTRL);
    EXPECT_EQ(single->mText, "two words  ");
    auto multi = field(GUI_TEXTCTRL_MULTILINE, "", 300, 100);
    press(*multi, SDLK_v, KMOD_RCTRL);
    EXPECT_EQ(multi->mText, "two\nwords\r\n");
}

TEST_F(ClipboardTest, PasswordFieldCopiesAndCutsNothing)
{
    auto f = field(GUI_TEXTCTRL_PASSWORD, "secret");
    press(*f, SDLK_a, KMOD_LCTRL);
    press(*f, SDLK_c, KMOD_LCTRL);
    press(*f, SDLK_x, KMOD_LCTRL);
    EXPECT_EQ(clipboard(), "before");
    EXPECT_EQ(f->mText, "secret");
}

// ---- settling of the active state and blinking --------------------------------------------------------

class ActiveStateTest : public TextFieldTest
{
protected:
    void SetUp() override
    {
        TextFieldTest::SetUp();
        prepareEngine("dummy");
        engine = std::make_unique<RecordingEngine>();
        // The window gets the address of `aw`, so the engine is entered there before the window is
        // built. TearDown goes the other way round and drops the window while the engine still
        // exists.
        aw.gui_engine = engine.get();
        window = std::make_unique<GuiWindow>(&aw, -1, 0, 0, 400, 300, kWhite);
        // The field is handed to the window; the test keeps only a plain pointer and never deletes
        // it, so `f` is not to be used once the window is gone.
        f = window->addChild(new GuiTextCtrl(window.get(), 3, kX, kY, 200, 30, kWhite, face.get(), 0));
    }
    void TearDown() override
    {
        window.reset();
        engine.reset();
        TextFieldTest::TearDown();
    }
    bool dirtyAfterUpdate(unsigned now)
    {
        // Cleared first, so the result speaks for this one update and not for an earlier change.
        f->mDirty = false;
        f->update(now);
        return f->mDirty;
    }

    std::unique_ptr<RecordingEngine> engine;
    AppWindow aw;
    std::unique_ptr<GuiWindow> window;
    GuiTextCtrl* f = nullptr;
};

TEST_F(ActiveStateTest, BecomesActiveAfterFiftyMillisecondsOfTextFocus)
{
    clock.set(1000);
    sendTo(*f, mouseDown(0, kX + 10, kY + 10));
    EXPECT_EQ(engine->mTextFocus, static_cast<IEditable*>(f));
    engine->mWindowFocused = true;
    // The first update after the change starts the wait: at 2049 it has lasted 49 ms, at 2050 the
    // 50 ms that are needed.
    f->update(2000);
    f->update(2049);
    EXPECT_FALSE(f->mActive);
    f->update(2050);
    EXPECT_TRUE(f->mActive);
    // 2050 - 1000 = 1050: the last activity is dated back one second, the time for which the caret
    // would otherwise stay steady.
    EXPECT_EQ(f->mLastActivity, 1050u) << "blinking may start at once";
    // The window loses the focus at 3000 and has it again at 3040, after only 40 ms, so the field
    // never gives up its active state.
    engine->mWindowFocused = false;
    f->update(3000);
    f->update(3020);
    engine->mWindowFocused = true;
    f->update(3040);
    f->update(3100);
    EXPECT_TRUE(f->mActive) << "a change that does not last 50 ms is not taken";
}

TEST_F(ActiveStateTest, BlinkAsksForADrawOnlyWhenAToggleIsDue)
{
    window->setFocus(f);
    engine->mWindowFocused = true;
    f->update(5000);
    f->update(5050);
    ASSERT_TRUE(f->mActive);
    // Both times are set by hand to give round distances. At 5500 only 450 ms have passed since
    // the activity; at 6050 the full second is over and a toggle is due.
    f->mLastActivity = 5050;
    f->mLastBlink = 5050;
    EXPECT_FALSE(dirtyAfterUpdate(5500)) << "steady during the first second";
    EXPECT_TRUE(dirtyAfterUpdate(6050));
    // With the steady second past, only the time since the last toggle counts: 400 ms is too
    // early, 500 ms is enough.
    f->mLastBlink = 6000;
    EXPECT_FALSE(dirtyAfterUpdate(6400));
    EXPECT_TRUE(dirtyAfterUpdate(6500));
    window->setFocus(nullptr);
    EXPECT_EQ(engine->mTextFocus, nullptr);
    // Going inactive takes the same 50 ms as becoming active.
    f->update(7000);
    f->update(7050);
    EXPECT_FALSE(f->mActive);
}

TEST_F(ActiveStateTest, LosingFocusLosesTheSelection)
{
    window->setFocus(f);
    f->setText("some text");
    sendTo(*f, keyDown(0, SDLK_a, KMOD_LCTRL));
    ASSERT_EQ(f->getSelection(), std::make_pair(0, 9));
    window->setFocus(nullptr);
    EXPECT_EQ(f->getSelection(), std::make_pair(-1, -1));
}

} // namespace
