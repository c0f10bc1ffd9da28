// GuiTextCtrl: construction, the text and selection model, word bounds, the
// active/blink state, and handleEvent: wheel, presses on the scroll bars and in
// the text (with double-click word selection), drags, releases, typed text, keys
// and the clipboard. Positions are window pixels from the raw SDL event.
//
// [SECTION] Model: construction, text, selection, word bounds, blink state
// [SECTION] Dispatch and change notification
// [SECTION] Mouse
// [SECTION] Typed text
// [SECTION] Keys without Ctrl
// [SECTION] Keys with Ctrl and the clipboard

#include "GuiTextCtrl.h"

#include "GuiEngine.h"
#include "GuiTicks.h"
#include "GuiUtf8.h"
#include "GuiWindow.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

// [SECTION] Model: construction, text, selection, word bounds, blink state

namespace {

// How long a change of focus must last before the field follows it, how long the caret stays
// steady after activity, and the blink period, all in milliseconds.
const unsigned kActivationSettleMs = 50;
const unsigned kSteadyCaretMs = 1000;
const unsigned kBlinkMs = 500;
const unsigned kDoubleClickMs = 399;
const int kDoubleClickSlop = 3;

// Everything below 0x23 separates words: control characters, the space, the exclamation mark and
// the double quote. The apostrophe and hyphen do as well, so "don't" counts as two words, while
// '/' and '_' belong to a word.
bool isSeparator(int cp)
{
    if (cp < 0x23)
        return true;
    switch (cp) {
    case 0x27: case 0x28: case 0x29: case 0x2C: case 0x2D: case 0x2E: case 0x3A: case 0x3B: case 0x3F:
        return true;
    default:
        return false;
    }
}

void printCharmaps(FT_Face face)
{
    if (!face)
        return;
    for (int i = 0; i < face->num_charmaps; ++i)
        std::printf("Charmap %d: platform_id = %d, encoding_id = %d\n", i, face->charmaps[i]->platform_id,
                    face->charmaps[i]->encoding_id);
}

} // namespace

GuiTextCtrl::GuiTextCtrl(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color, FT_Face face,
                         unsigned flags)
    : GuiScrollView(parent, id, x, y, w, h, color, SCROLLBAR_THICKNESS), mFace(face),
      mMultiline((flags & GUI_TEXTCTRL_MULTILINE) != 0), mReadOnly((flags & GUI_TEXTCTRL_READONLY) != 0),
      mPassword((flags & GUI_TEXTCTRL_PASSWORD) != 0), mWordWrap((flags & GUI_TEXTCTRL_WORDWRAP) != 0)
{
    // A password is one line, and wrapping needs several lines and visible text.
    if (mPassword)
        mMultiline = false;
    if (!mMultiline || mPassword)
        mWordWrap = false;
    mVScroll.minThumb = SCROLLBAR_MIN_THUMB;
    mHScroll.minThumb = SCROLLBAR_MIN_THUMB;
    printCharmaps(mFace);
    mLastActivity = mLastBlink = GuiGetTicks();
    mCaretVisible = true;
    updateCharPositions_FT(mFace, mText);
    if (mMultiline)
        updateScrollbarsLayout();
}

// ---- text ---------------------------------------------------------------------

void GuiTextCtrl::setText(const std::string& text)
{
    // Compared before mText is overwritten, so that setting the same text again does not call
    // mOnChange.
    const bool changed = text != mText;
    mText = text;
    clearSelection();
    invalidate();
    relayout();
    // The caret keeps its index unless the new text is shorter. The count is only up to date after
    // relayout, so this cannot move above it.
    mCursor = std::min(mCursor, mCodepointCount);
    // A shorter text must not stay scrolled to where the longer one went on.
    clampScrollToContent();
    onScrolled();
    if (changed && mOnChange)
        mOnChange();
}

void GuiTextCtrl::appendText(const std::string& text)
{
    if (text.empty())
        return;
    mText += text;
    // The caret goes to mCodepointCount, which still counts the old text until this has run.
    relayout();
    mCursor = mCodepointCount;
    clearSelection();
    ensureCursorVisible();
    invalidate();
    if (mOnChange)
        mOnChange();
}

bool GuiTextCtrl::getValueText(std::string& out) const
{
    out = mText;
    return true;
}

bool GuiTextCtrl::setValueText(const std::string& text)
{
    setText(text);
    return true;
}

void GuiTextCtrl::relayout()
{
    updateCharPositions_FT(mFace, mText);
}

// Caret and selection count code points while std::string counts bytes. In "aéb", index 2 is byte
// 3, because the é takes two bytes.
int GuiTextCtrl::byteOffset(int index) const
{
    return index <= 0 ? 0 : static_cast<int>(utf8_char_index_to_byte_offset(mText, static_cast<unsigned>(index)));
}

void GuiTextCtrl::insertAtCursor(const std::string& text)
{
    // Inserting "é" at index 1 of "ab" puts two bytes at byte 1; the caret is then counted from
    // byte 3 and becomes 2.
    const size_t at = static_cast<size_t>(byteOffset(mCursor));
    mText.insert(at, text);
    // Broken bytes may join their neighbours into one character: count the
    // caret from the bytes, not from the inserted code points alone.
    mCursor = static_cast<int>(utf8_byte_offset_to_char_index(mText, static_cast<unsigned>(at + text.size())));
    relayout();
}

// Both offsets are taken before the text changes. An empty or reversed range erases nothing but
// still lays out. The caret is left alone, so callers move it themselves.
void GuiTextCtrl::eraseRange(int from, int to)
{
    const int a = byteOffset(from);
    const int b = byteOffset(to);
    if (b > a)
        mText.erase(static_cast<size_t>(a), static_cast<size_t>(b - a));
    relayout();
}

// ---- selection ---------------------------------------------------------------

void GuiTextCtrl::setSelStart(int index)
{
    // The byte offset is worked out from the current text, and an edit makes it stale, so the
    // editing methods clear the selection afterwards. A negative index stores -1 as the byte
    // offset.
    mSelStart = index;
    mSelByteStart = index < 0 ? -1 : byteOffset(index);
}

void GuiTextCtrl::setSelEnd(int index)
{
    mSelEnd = index;
    mSelByteEnd = index < 0 ? -1 : byteOffset(index);
}

void GuiTextCtrl::clearSelection()
{
    mSelStart = mSelEnd = mSelByteStart = mSelByteEnd = -1;
}

bool GuiTextCtrl::hasSelection() const
{
    // Equal ends mean a bare caret position, as a plain click leaves it, and do not count as a
    // selection.
    return mSelStart != -1 && mSelEnd != -1 && mSelStart != mSelEnd;
}

bool GuiTextCtrl::isIndexSelected(int index) const
{
    if (!hasSelection())
        return false;
    // During a drag the end may lie before the start, so the bounds are ordered here. The upper
    // one is exclusive.
    return index >= std::min(mSelStart, mSelEnd) && index < std::max(mSelStart, mSelEnd);
}

// Orders the ends and fills in a missing one with 0: 7:3 becomes 3:7, and a start of 5 without an
// end becomes 0:5. With neither end set it does nothing.
void GuiTextCtrl::normalizeSelection()
{
    if (mSelStart == -1 && mSelEnd == -1)
        return;
    if (mSelStart == -1) {
        mSelStart = 0;
    } else {
        if (mSelEnd < 0)
            mSelEnd = 0;
        if (mSelEnd < mSelStart)
            std::swap(mSelStart, mSelEnd);
    }
    // The swap above moved only the indices, so both setters run again to bring the byte offsets
    // along.
    setSelStart(mSelStart);
    setSelEnd(mSelEnd);
    invalidate();
}

std::string GuiTextCtrl::getSelectedText()
{
    if (mPassword)
        return std::string();
    normalizeSelection();
    if (!hasSelection())
        return std::string();
    // The offsets are capped at the text's size, so substr never starts beyond the end.
    const int a = std::min(mSelByteStart, static_cast<int>(mText.size()));
    const int b = std::min(mSelByteEnd, static_cast<int>(mText.size()));
    return mText.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

bool GuiTextCtrl::deleteSelectionIfAny()
{
    if (getSelectedText().empty())
        return false;
    // getSelectedText has already ordered the ends, so this is the lower one, and the caret lands
    // where the erased text began.
    const int start = mSelStart;
    eraseRange(mSelStart, mSelEnd);
    mCursor = start;
    clearSelection();
    invalidate();
    return true;
}

void GuiTextCtrl::resetSelection()
{
    clearSelection();
    invalidate();
}

void GuiTextCtrl::loseFocus()
{
    resetSelection();
}

// From a separator it walks back to the word before it: in "ab, cd", index 3 is the space and
// gives [0, 2). An index past the end counts as the last character. If only separators lie before
// it, the range is empty at the clamped index.
std::pair<int, int> GuiTextCtrl::getWordBounds(int index)
{
    if (mChars.empty() || index < 0)
        return {0, 0};
    const int last = static_cast<int>(mChars.size()) - 1;
    const int clamped = std::min(index, last);
    int i = clamped;
    while (i > 0 && isSeparator(mChars[static_cast<size_t>(i)].codepoint))
        --i;
    if (isSeparator(mChars[static_cast<size_t>(i)].codepoint))
        return {clamped, clamped};
    int first = i;
    while (first > 0 && !isSeparator(mChars[static_cast<size_t>(first - 1)].codepoint))
        --first;
    int end = i + 1;
    while (end <= last && !isSeparator(mChars[static_cast<size_t>(end)].codepoint))
        ++end;
    return {first, end};
}

// Turns the last entry of a line into the caret index behind it. In "ab\ncd", entry 2 is the
// newline and stays 2, so the caret remains on its line, while entry 4 becomes 5. With word wrap,
// an entry before the last one also keeps its index, since the next index may belong to the
// following row.
int GuiTextCtrl::caretAtLineEnd(int index) const
{
    if (index < 0 || index >= static_cast<int>(mChars.size()))
        return index;
    if (mChars[static_cast<size_t>(index)].codepoint == '\n')
        return index;
    if (mWordWrap && index != static_cast<int>(mChars.size()) - 1)
        return index;
    return index + 1;
}

const char* const* GuiTextCtrl::debugString()
{
    // All fields share these buffers, so the next call on any field overwrites what an earlier
    // caller still points to.
    static char line1[160];
    static char line2[160];
    static const char* const lines[2] = {line1, line2};
    std::snprintf(line1, sizeof line1, "CursorIndex %ld   SelIndex %d:%d   SelByte %d:%d", static_cast<long>(mCursor),
                  mSelStart, mSelEnd, mSelByteStart, mSelByteEnd);
    if (mCursor >= 0 && mCursor < static_cast<int>(mChars.size()))
        std::snprintf(line2, sizeof line2, "Scroll %d:%d   CP %lu", mScrollX, mScrollY,
                      static_cast<unsigned long>(mChars[static_cast<size_t>(mCursor)].codepoint));
    else
        std::snprintf(line2, sizeof line2, "Scroll %d:%d   CP invalid", mScrollX, mScrollY);
    return lines;
}

// ---- active state and blink -----------------------------------------------------

void GuiTextCtrl::recordActivity()
{
    mLastActivity = GuiGetTicks();
    mCaretVisible = true;
}

void GuiTextCtrl::update(unsigned int now)
{
    if (!mWindow || !mWindow->mEngine)
        return;
    const GuiEngine* engine = mWindow->mEngine;
    // With two base classes, the IEditable part can have another address than the object itself,
    // so the cast names the base to compare.
    const bool wanted = engine->mTextFocus == static_cast<IEditable*>(this) && engine->mWindowFocused;
    // A focus change must last before mActive follows. First seen at tick 1000, it is pending
    // until 1050 and then taken over; if the focus returns in between, the pending change is
    // dropped.
    if (mActive == wanted) {
        mActivePending = 0;
    } else if (mActivePending == 0) {
        // Zero means that nothing is pending, so a change seen at tick 0 is recorded as 1.
        mActivePending = now != 0 ? now : 1;
        GuiEngine::wakeAt(mActivePending + kActivationSettleMs);
    } else if (now - mActivePending < kActivationSettleMs) {
        GuiEngine::wakeAt(mActivePending + kActivationSettleMs);
    } else {
        mActive = wanted;
        mActivePending = 0;
        invalidate();
        if (mActive) {
            mCaretVisible = true;
            mLastBlink = now;
            // Backdating the activity ends the steady phase at once, so the first blink is due
            // kBlinkMs from now. The unsigned subtraction may wrap, but the differences taken
            // later still come out right.
            mLastActivity = now - kSteadyCaretMs;
        }
    }
    // Only the focused field blinks; it wakes the loop for its next change.
    if (!mActive || mSelStart != mSelEnd)
        return;
    // Once the steady phase is over, a due blink only asks for a redraw; mCaretVisible and
    // mLastBlink are not changed here. Before a change is due, a wake-up is set for that moment.
    if (now - mLastActivity >= kSteadyCaretMs) {
        if (now - mLastBlink >= kBlinkMs)
            invalidate();
        else
            GuiEngine::wakeAt(mLastBlink + kBlinkMs);
    } else {
        if (!mCaretVisible)
            invalidate();
        GuiEngine::wakeAt(mLastActivity + kSteadyCaretMs);
    }
}

bool GuiTextCtrl::wantsMouseWheel() const
{
    return mMultiline;
}

bool GuiTextCtrl::wantsRenderCache() const
{
    return true;
}

const char* GuiTextCtrl::className() const
{
    return "GuiTextCtrl";
}

// [SECTION] Dispatch and change notification

void GuiTextCtrl::handleEvent(GuiEvent& ev)
{
    if (!ev.raw)
        return;
    // Only a set callback needs the copy, which costs as much as the text.
    const bool watch = static_cast<bool>(mOnChange);
    const std::string before = watch ? mText : std::string();
    const SDL_Event& e = *ev.raw;
    switch (e.type) {
    case SDL_MOUSEWHEEL:
        handleWheel(e.wheel);
        break;
    case SDL_MOUSEBUTTONDOWN:
        handleButtonDown(e.button);
        break;
    case SDL_MOUSEMOTION:
        handleMotion(e.motion);
        break;
    case SDL_MOUSEBUTTONUP:
        handleButtonUp(e.button);
        break;
    case SDL_TEXTINPUT:
        handleTextInput(e.text);
        break;
    case SDL_KEYDOWN:
        handleKey(e.key);
        break;
    default:
        break;
    }
    // The edit helpers do not notify, so one event reports at most once, and only if the text
    // differs at the end. Moving the caret or pasting "ab" over a selected "ab" reports nothing.
    if (watch && mOnChange && mText != before)
        mOnChange();
}

// [SECTION] Mouse

void GuiTextCtrl::handleWheel(const SDL_MouseWheelEvent& e)
{
    if (mMultiline)
        wheelBars(e, lineHeight());
}

bool GuiTextCtrl::pressOnScrollBar(int mx, int my)
{
    if (!mMultiline || !pressOnBars(mx, my, lineHeight()))
        return false;
    // Tells handleButtonUp that this press was on a bar, so the release leaves caret and selection
    // alone.
    mScrollBarAction = true;
    return true;
}

void GuiTextCtrl::handleButtonDown(const SDL_MouseButtonEvent& e)
{
    if (e.button != SDL_BUTTON_LEFT)
        return;
    if (mWindow && mWindow->mEngine)
        mWindow->mEngine->mTextFocus = this;
    mFocused = true;
    // A press on a bar still takes the focus, but returns before the click is recorded and so
    // cannot be the first half of a double click.
    if (pressOnScrollBar(e.x, e.y))
        return;
    const int index = getCharIndexAtMouse(e.x, e.y);
    const unsigned now = GuiGetTicks();
    // Both limits are inclusive: a press 399 ms later and 3 pixels away still counts. Since each
    // text press is recorded, a quick third one is a double click too.
    const bool doubleClick = now - mLastClickTime <= kDoubleClickMs && std::abs(e.x - mLastClickX) <= kDoubleClickSlop &&
                             std::abs(e.y - mLastClickY) <= kDoubleClickSlop;
    mLastClickTime = now;
    mLastClickX = e.x;
    mLastClickY = e.y;
    mMouseSelecting = true;
    if (doubleClick) {
        const auto [first, end] = getWordBounds(index);
        setSelStart(first);
        setSelEnd(end);
        mCursor = end;
        mWordSelected = true;
        recordActivity();
        normalizeSelection();
    } else {
        setSelStart(index);
        setSelEnd(index);
        mCursor = index;
        mWordSelected = false;
        recordActivity();
    }
    invalidate();
}

void GuiTextCtrl::handleMotion(const SDL_MouseMotionEvent& e)
{
    // A thumb drag takes the movement first, even when the pointer has left the bar, so it never
    // extends the selection.
    if (dragBars(e.x, e.y, mContentWidth, mContentHeight))
        return;
    if (mFocused && mMouseSelecting && (e.state & SDL_BUTTON_LMASK)) {
        // Scrolling comes before the hit test, so the selection's end is read with the new
        // offsets.
        autoScrollWhileSelecting(e.x, e.y);
        setSelEnd(getCharIndexAtMouse(e.x, e.y));
        recordActivity();
        invalidate();
    }
}

void GuiTextCtrl::handleButtonUp(const SDL_MouseButtonEvent& e)
{
    if (e.button != SDL_BUTTON_LEFT)
        return;
    endBarDrags();
    const bool selecting = mMouseSelecting;
    // Reset before the early returns below, so that no later movement goes on selecting.
    mMouseSelecting = false;
    if (mScrollBarAction) {
        mScrollBarAction = false;
        return;
    }
    // After a double click the word stays selected; taking the end from the release point would
    // cut it short.
    if (mWordSelected) {
        mWordSelected = false;
        return;
    }
    if (!selecting)
        return;
    setSelEnd(getCharIndexAtMouse(e.x, e.y));
    normalizeSelection();
    // Normalizing has put the larger index in mSelEnd, so the caret ends up there even after a
    // backward drag: from 7 to 3 gives 3:7 with the caret at 7.
    mCursor = mSelEnd;
    invalidate();
}

// [SECTION] Typed text

void GuiTextCtrl::handleTextInput(const SDL_TextInputEvent& e)
{
    if (mReadOnly || !mFocused || (SDL_GetModState() & KMOD_CTRL))
        return;
    // Deleting moves the caret to the selection's start, which is where the typed text then goes.
    deleteSelectionIfAny();
    insertAtCursor(e.text);
    ensureCursorVisible();
    clearSelection();
    invalidate();
}

// [SECTION] Keys without Ctrl

void GuiTextCtrl::placeCaret(int to, bool extend)
{
    // With no selection yet, the caret's old position becomes the fixed end, so it must be stored
    // before the caret moves. Shift+Right at 4 gives 4:5, and Shift+Left then gives 4:4. The ends
    // may be in reverse order here.
    if (extend) {
        if (mSelStart == -1 || mSelEnd == -1)
            setSelStart(mCursor);
        mCursor = to;
        setSelEnd(mCursor);
        return;
    }
    mCursor = to;
    clearSelection();
    invalidate();
}

void GuiTextCtrl::lineCaret(int& x, int& baseline) const
{
    // Reads the last entry, so the table must not be empty; the callers check that first.
    if (mCursor < static_cast<int>(mChars.size()) || mChars.back().codepoint != '\n') {
        caretPoint(x, baseline);
        return;
    }
    x = mX + 5;
    baseline = mChars.back().y + lineHeight();
}

void GuiTextCtrl::moveHome(bool extend)
{
    if (mChars.empty())
        return;
    int x = 0;
    int lineY = 0;
    lineCaret(x, lineY);
    const auto [first, end] = lineRange(lineY);
    // No entries share the caret's baseline on the empty line after a final newline, so the caret
    // stays where it is.
    if (first == end)
        return;
    placeCaret(static_cast<int>(first), extend);
    ensureCursorVisible();
}

void GuiTextCtrl::moveEnd(bool extend)
{
    if (mChars.empty())
        return;
    int x = 0;
    int lineY = 0;
    lineCaret(x, lineY);
    const auto [first, end] = lineRange(lineY);
    if (first == end)
        return;
    // The range excludes its end, so the line's last entry is end - 1. The result is capped at the
    // number of code points.
    placeCaret(std::min(caretAtLineEnd(static_cast<int>(end) - 1), mCodepointCount), extend);
    ensureCursorVisible();
}

void GuiTextCtrl::moveLine(bool down, bool extend)
{
    const int lh = lineHeight();
    // Without a line height every line shares one baseline: there is no line to go to.
    if (mChars.empty() || lh < 1)
        return;
    int x = 0;
    int lineY = 0;
    lineCaret(x, lineY);
    const int target = nearestOnLine(down ? lineY + lh : lineY - lh, x);
    if (target >= 0)
        placeCaret(target, extend);
    const CharMetrics& c = mCursor < static_cast<int>(mChars.size()) ? mChars[static_cast<size_t>(mCursor)]
                                                                      : mChars.back();
    // Top of the caret's line as it appears in the window. If its bottom comes within 19 pixels of
    // the field's lower edge, or its top that near the upper edge, the view follows by one line.
    const int t = c.y - ascent() - mScrollY;
    if (down && t + lh >= mY + mH - 19)
        mScrollY = std::min(mScrollY + lh, std::max(0, mContentBottom + 10 - (mY + mH)));
    else if (!down && t <= mY + 19)
        mScrollY = std::max(0, mScrollY - lh);
    mScrollY = floorToLines(mScrollY);
    ensureCursorVisible();
}

void GuiTextCtrl::movePage(bool down, bool extend)
{
    const int lh = lineHeight();
    if (mChars.empty() || lh < 1)
        return;
    // A page leaves out 40 pixels of the height: 200 pixels with lines of 18 gives 160 / 18 = 8
    // lines, a step of 144. A field of 40 pixels or less moves one line.
    const int lines = mH <= 40 ? 1 : std::max(1, (mH - 40) / lh);
    const int step = lines * lh;
    int x = 0;
    int lineY = 0;
    lineCaret(x, lineY);
    int target = nearestOnLine(down ? lineY + step : lineY - step, x);
    // With no line at that distance, the caret goes to the very end or start of the text.
    if (target < 0)
        target = down ? mCodepointCount : 0;
    placeCaret(target, extend);
    const int maxY = std::max(0, mContentBottom + 10 - (mY + mH));
    // The view moves by the same step as the caret, within the limits of the content.
    mScrollY = floorToLines(std::clamp(mScrollY + (down ? step : -step), 0, maxY));
    ensureCursorVisible();
}

void GuiTextCtrl::handleKey(const SDL_KeyboardEvent& e)
{
    if (!mFocused)
        return;
    invalidate();
    const Uint16 mod = e.keysym.mod;
    if (mod & KMOD_CTRL) {
        handleCtrlKey(e.keysym.sym);
        return;
    }
    const bool shift = (mod & KMOD_SHIFT) != 0;
    switch (e.keysym.sym) {
    case SDLK_BACKSPACE:
        if (mReadOnly)
            break;
        if (hasSelection()) {
            deleteSelectionIfAny();
        } else if (mCursor > 0) {
            // eraseRange leaves the caret alone, so it is stepped back afterwards: in "abc" with
            // the caret at 2, the "b" goes and the caret becomes 1. Delete erases behind the caret
            // and needs no such step.
            eraseRange(mCursor - 1, mCursor);
            --mCursor;
        }
        ensureCursorVisible();
        clearSelection();
        break;
    case SDLK_DELETE:
        if (mReadOnly)
            break;
        if (hasSelection())
            deleteSelectionIfAny();
        else if (mCursor < mCodepointCount)
            eraseRange(mCursor, mCursor + 1);
        clearSelection();
        ensureCursorVisible();
        break;
    case SDLK_TAB:
        if (mReadOnly)
            break;
        deleteSelectionIfAny();
        insertAtCursor("\t");
        clearSelection();
        ensureCursorVisible();
        break;
    case SDLK_RETURN:
        if (!mMultiline || mReadOnly)
            break;
        deleteSelectionIfAny();
        insertAtCursor("\n");
        clearSelection();
        ensureCursorVisible();
        break;
    case SDLK_LEFT:
        if (mCursor > 0) {
            placeCaret(mCursor - 1, shift);
            ensureCursorVisible();
        } else if (!shift) {
            // At the start of the text the caret cannot move, but a plain Left still clears the
            // selection.
            placeCaret(mCursor, false);
            ensureCursorVisible();
        }
        break;
    case SDLK_RIGHT:
        if (mCursor < mCodepointCount)
            placeCaret(mCursor + 1, shift);
        ensureCursorVisible();
        break;
    case SDLK_HOME:
        moveHome(shift);
        break;
    case SDLK_END:
        moveEnd(shift);
        break;
    case SDLK_UP:
    case SDLK_DOWN:
        moveLine(e.keysym.sym == SDLK_DOWN, shift);
        break;
    case SDLK_PAGEUP:
    case SDLK_PAGEDOWN:
        movePage(e.keysym.sym == SDLK_PAGEDOWN, shift);
        break;
    default:
        break;
    }
    recordActivity();
}

// [SECTION] Keys with Ctrl and the clipboard

void GuiTextCtrl::copySelection()
{
    const std::string text = getSelectedText();
    // An empty result, as a password field gives, leaves the clipboard as it was.
    if (!text.empty() && SDL_SetClipboardText(text.c_str()) != 0)
        SDL_Log("Zwischenablage nicht beschreibbar: %s", SDL_GetError());
}

void GuiTextCtrl::paste()
{
    if (mReadOnly)
        return;
    char* clip = SDL_GetClipboardText();
    if (!clip)
        return;
    // SDL hands over a buffer that the caller must free, so the text is copied out first.
    std::string text(clip);
    SDL_free(clip);
    if (text.empty())
        return;
    deleteSelectionIfAny();
    // Each line-break character becomes its own space in a single-line field, so "a\r\nb" turns
    // into "a  b" with two spaces.
    if (!mMultiline)
        std::replace_if(text.begin(), text.end(), [](char c) { return c == '\n' || c == '\r'; }, ' ');
    insertAtCursor(text);
    clearSelection();
    ensureCursorVisible();
}

void GuiTextCtrl::handleCtrlKey(SDL_Keycode key)
{
    const int lh = lineHeight();
    switch (key) {
    case SDLK_a:
        if (!mText.empty()) {
            setSelStart(0);
            setSelEnd(mCodepointCount);
            mCursor = mCodepointCount;
        }
        break;
    case SDLK_c:
        copySelection();
        break;
    case SDLK_x:
        if (mReadOnly)
            break;
        // Copying has to come first, because deleting clears the selection.
        copySelection();
        deleteSelectionIfAny();
        break;
    case SDLK_v:
        paste();
        break;
    case SDLK_HOME:
        ensureCursorVisible();
        break;
    case SDLK_END:
        mScrollX = mScrollY = 0;
        onScrolled();
        break;
    case SDLK_LEFT:
        // The Ctrl+arrow keys move only the view, sideways by one pixel and up or down by one
        // line; caret and selection stay.
        mScrollX = std::max(0, mScrollX - 1);
        onScrolled();
        break;
    case SDLK_RIGHT:
        mScrollX += 1;
        onScrolled();
        break;
    case SDLK_UP:
        mScrollY = floorToLines(std::max(0, mScrollY - lh));
        onScrolled();
        break;
    case SDLK_DOWN:
        // The limit lets the view run 10 pixels past the content: a bottom at 300 in a field from
        // 20 to 220 allows 90. Content that fits gives 0.
        mScrollY = floorToLines(std::min(mScrollY + lh, std::max(0, mContentBottom + 10 - (mY + mH))));
        onScrolled();
        break;
    default:
        break;
    }
}
