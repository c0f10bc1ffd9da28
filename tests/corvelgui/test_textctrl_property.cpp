// Random runs of input over text fields of every flag combination, with and
// without a face, checking after each event what must always hold: the caret and
// the selection stay inside the text, byte offsets match their indices, the
// layout has one entry per code point (plus the caret place after a final
// newline), scroll offsets are never negative, and read-only fields never change.
// Run under the sanitizers as well.
#include "GuiTextCtrl.h"
#include "GuiUtf8.h"
#include "ft_face_support.h"
#include "gui_test_support.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

using namespace guitest;

namespace {

const SDL_Color kWhite{255, 255, 255, 255};
const int kX = 15;
const int kY = 25;
const int kW = 160;
const int kH = 90;

// Besides whole characters of one to four bytes, the set holds a three-byte sequence without its
// last byte and a lone continuation byte, so the invariants are also tried with malformed UTF-8.
const char* const kPieces[] = {"a", "word ", "\xC3\xA4", "\xE2\x82\xAC", "\xF0\x9F\x98\x80", "\t", "\n", " ",
                               "\xE2\x82", "\x80", "longerwordwithoutblanks", "x\ny"};
const SDL_Keycode kKeys[] = {SDLK_LEFT, SDLK_RIGHT, SDLK_UP,     SDLK_DOWN,   SDLK_HOME,      SDLK_END,
                             SDLK_PAGEUP, SDLK_PAGEDOWN, SDLK_BACKSPACE, SDLK_DELETE, SDLK_TAB, SDLK_RETURN,
                             SDLK_a,    SDLK_x,     SDLK_v};

void sendTo(GuiTextCtrl& field, const SDL_Event& e)
{
    GuiEvent ev = rawEvent(e);
    field.handleEvent(ev);
}

SDL_Event randomEvent(std::mt19937& rng)
{
    // Points reach ten pixels past the field on each side: x runs from 5 to 184, while the field
    // spans 15 to 174.
    const int x = kX - 10 + static_cast<int>(rng() % (kW + 20));
    const int y = kY - 10 + static_cast<int>(rng() % (kH + 20));
    switch (rng() % 7) {
    case 0:
        return textInput(0, kPieces[rng() % std::size(kPieces)]);
    case 1: {
        Uint16 mod = KMOD_NONE;
        if (rng() % 3 == 0)
            mod |= KMOD_LSHIFT;
        if (rng() % 4 == 0)
            mod |= KMOD_LCTRL;
        return keyDown(0, kKeys[rng() % std::size(kKeys)], mod);
    }
    case 2:
        return mouseDown(0, x, y, rng() % 5 == 0 ? SDL_BUTTON_RIGHT : SDL_BUTTON_LEFT);
    case 3:
        return mouseUp(0, x, y);
    case 4: {
        SDL_Event m = mouseMotion(0, x, y);
        // The held button is drawn at random with no link to earlier presses, so a drag can arrive
        // without a press before it.
        m.motion.state = rng() % 2 ? SDL_BUTTON_LMASK : 0;
        return m;
    }
    case 5:
        return mouseWheel(0, x, y, static_cast<int>(rng() % 5) - 2);
    default:
        return keyDown(0, kKeys[rng() % std::size(kKeys)]);
    }
}

// The ASSERT macros need a void function and leave only this one, so the first broken rule ends
// the checks of that step and the caller's loop carries on.
void checkInvariants(const GuiTextCtrl& t, const std::string& context)
{
    const unsigned count = countCodepoints(t.mText.data(), static_cast<unsigned>(t.mText.size()));
    const int n = static_cast<int>(count);
    ASSERT_EQ(t.codepointCount(), n) << context;
    // For "a\n" the layout has three entries for two code points, but a password field keeps two.
    const bool caretPlace = !t.mPassword && !t.mText.empty() && t.mText.back() == '\n';
    ASSERT_EQ(t.mChars.size(), count + (caretPlace ? 1u : 0u)) << context;
    ASSERT_GE(t.getCursor(), 0) << context;
    ASSERT_LE(t.getCursor(), n) << context;
    // An index of -1 means that end of the selection is unset, and its byte offset must then be -1
    // as well. The two ends may come in either order, since a backward selection is not ruled out
    // here.
    for (const auto& [index, bytes] : {std::pair{t.mSelStart, t.mSelByteStart}, std::pair{t.mSelEnd, t.mSelByteEnd}}) {
        ASSERT_GE(index, -1) << context;
        ASSERT_LE(index, n) << context;
        const int expected =
            index < 0 ? -1 : static_cast<int>(utf8_char_index_to_byte_offset(t.mText, static_cast<unsigned>(index)));
        ASSERT_EQ(bytes, expected) << context;
    }
    ASSERT_GE(t.mScrollX, 0) << context;
    ASSERT_GE(t.mScrollY, 0) << context;
    if (t.mWordWrap) {
        ASSERT_EQ(t.mScrollX, 0) << context;
    }
}

class TextFieldRandomRuns : public ::testing::TestWithParam<unsigned>
{
protected:
    ScopedFace face;
    SteppedClock clock;
};

TEST_P(TextFieldRandomRuns, InvariantsHoldAfterEveryEvent)
{
    const unsigned flags = GetParam();
    for (const bool withFace : {true, false}) {
        // Each pairing of flags and face has its own fixed seed, for example 1007 for flags 3 with
        // a face and 1006 without, so a failing step comes up again on the next run.
        std::mt19937 rng(1000 + flags * 2 + (withFace ? 1 : 0));
        GuiTextCtrl t(nullptr, 1, kX, kY, kW, kH, kWhite, withFace ? face.get() : nullptr, flags);
        t.mFocused = true;
        t.setText("start text\nsecond line");
        // Read back from the field rather than taken from the literal, so the read-only check
        // compares with whatever setText stored.
        const std::string initial = t.mText;
        SurfaceRenderer canvas(200, 140);
        for (int step = 0; step < 600; ++step) {
            clock.advance(rng() % 500);
            const SDL_Event e = randomEvent(rng);
            sendTo(t, e);
            checkInvariants(t, "flags " + std::to_string(flags) + (withFace ? "" : " without face") + ", step " +
                                   std::to_string(step) + ", event " + std::to_string(e.type));
            // Drawing happens at steps 0, 50 and so on up to 550. The draw for mActive comes from
            // the same generator as the events, so changing this interval changes every later
            // event of the run.
            if (step % 50 == 0) {
                t.mActive = rng() % 2 == 0;
                t.render(canvas.renderer);
            }
            if (t.mReadOnly) {
                ASSERT_EQ(t.mText, initial);
            }
        }
    }
}

// The end of the range is exclusive: the values 0 to 15 cover each combination of four flag bits.
INSTANTIATE_TEST_SUITE_P(EveryFlagCombination, TextFieldRandomRuns, ::testing::Range(0u, 16u));

} // namespace
