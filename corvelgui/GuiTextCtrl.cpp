// GuiTextCtrl: construction, the text and selection model, word bounds and the
// active/blink state.
#include "GuiTextCtrl.h"

#include "GuiEngine.h"
#include "GuiTicks.h"
#include "GuiUtf8.h"
#include "GuiWindow.h"

#include <algorithm>
#include <cstdio>

namespace {

const unsigned kActivationSettleMs = 50;
const unsigned kSteadyCaretMs = 1000;
const unsigned kBlinkMs = 500;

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
    : GuiObject(parent, id, x, y, w, h, color), mFace(face), mMultiline((flags & GUI_TEXTCTRL_MULTILINE) != 0),
      mReadOnly((flags & GUI_TEXTCTRL_READONLY) != 0), mPassword((flags & GUI_TEXTCTRL_PASSWORD) != 0),
      mWordWrap((flags & GUI_TEXTCTRL_WORDWRAP) != 0)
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
    const bool changed = text != mText;
    mText = text;
    clearSelection();
    invalidate();
    relayout();
    mCursor = std::min(mCursor, mCodepointCount);
    if (changed && mOnChange)
        mOnChange();
}

void GuiTextCtrl::appendText(const std::string& text)
{
    if (text.empty())
        return;
    mText += text;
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

int GuiTextCtrl::byteOffset(int index) const
{
    return index <= 0 ? 0 : static_cast<int>(utf8_char_index_to_byte_offset(mText, static_cast<unsigned>(index)));
}

void GuiTextCtrl::insertAtCursor(const std::string& text)
{
    mText.insert(static_cast<size_t>(byteOffset(mCursor)), text);
    mCursor += static_cast<int>(countCodepoints(text.data(), static_cast<unsigned>(text.size())));
    relayout();
}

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
    return mSelStart != -1 && mSelEnd != -1 && mSelStart != mSelEnd;
}

bool GuiTextCtrl::isIndexSelected(int index) const
{
    if (!hasSelection())
        return false;
    return index >= std::min(mSelStart, mSelEnd) && index < std::max(mSelStart, mSelEnd);
}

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
    const int a = std::min(mSelByteStart, static_cast<int>(mText.size()));
    const int b = std::min(mSelByteEnd, static_cast<int>(mText.size()));
    return mText.substr(static_cast<size_t>(a), static_cast<size_t>(b - a));
}

bool GuiTextCtrl::deleteSelectionIfAny()
{
    if (getSelectedText().empty())
        return false;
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
    const bool wanted = engine->mTextFocus == static_cast<IEditable*>(this) && engine->mWindowFocused;
    if (mActive == wanted) {
        mActivePending = 0;
    } else if (mActivePending == 0) {
        mActivePending = now != 0 ? now : 1;
    } else if (now - mActivePending >= kActivationSettleMs) {
        mActive = wanted;
        mActivePending = 0;
        invalidate();
        if (mActive) {
            mCaretVisible = true;
            mLastBlink = now;
            mLastActivity = now - kSteadyCaretMs;
        }
    }
    if (!mActive || mSelStart != mSelEnd)
        return;
    if (now - mLastActivity >= kSteadyCaretMs) {
        if (now - mLastBlink >= kBlinkMs)
            invalidate();
    } else if (!mCaretVisible) {
        invalidate();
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
