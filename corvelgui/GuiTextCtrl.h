#pragma once
// GuiTextCtrl: a single- or multi-line field of UTF-8 text with a caret, mouse and
// keyboard selection, clipboard, read-only and password modes, word wrap and, when
// multi-line, scroll bars and the wheel. Every character is laid out and drawn
// with FreeType into a table of CharMetrics in window pixels; caret, selection,
// hit tests and line movement all work on that table.
//
// Index of the sources:
//   GuiTextCtrl.cpp     construction, text and selection model, word bounds, blink
//                       state; handleEvent: mouse, wheel, scroll bars, typed text,
//                       keys, clipboard
//   GuiTextLayout.cpp   layout, word wrap, content extents, scroll bars, hit test,
//                       keeping the caret visible, scrolling while selecting; drawing
//                       of background, selection, glyphs, caret and scroll bars
//   GuiCharLayout.h     the layout of the characters over a glyph measure
//   GuiScrollView.cpp   the offsets, the two bars, bar presses, drags and the wheel
//   GuiGlyphCache.cpp   the rendered glyphs of the face, kept per glyph index
//   GuiUtf8.cpp         UTF-8 walking
#include "GuiCharLayout.h"
#include "GuiGlyphCache.h"
#include "GuiScrollView.h"
#include "IEditable.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <functional>
#include <string>
#include <utility>
#include <vector>

enum GuiTextCtrlFlags : unsigned
{
    GUI_TEXTCTRL_NONE = 0,
    GUI_TEXTCTRL_MULTILINE = 1,
    GUI_TEXTCTRL_READONLY = 2,
    GUI_TEXTCTRL_PASSWORD = 4,
    GUI_TEXTCTRL_WORDWRAP = 8
};

constexpr int SCROLLBAR_THICKNESS = 12;
constexpr int SCROLLBAR_MIN_THUMB = 20;

class GuiTextCtrl : public GuiScrollView, public IEditable
{
public:
    GuiTextCtrl(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color, FT_Face face,
                unsigned flags);

    // ---- text and selection model (GuiTextCtrl.cpp)
    void setText(const std::string& text);
    void appendText(const std::string& text);
    bool getValueText(std::string& out) const override;
    bool setValueText(const std::string& text) override;
    // Empty in password mode and without a selection.
    std::string getSelectedText();
    bool deleteSelectionIfAny();
    // Afterwards mSelStart <= mSelEnd.
    void normalizeSelection();
    void resetSelection();
    void loseFocus() override;
    int getCursor() const { return mCursor; }
    std::pair<int, int> getSelection() const { return {mSelStart, mSelEnd}; }
    bool isIndexSelected(int index) const;
    bool hasSelection() const;
    // The word under a double click at `index`: [first, after last).
    std::pair<int, int> getWordBounds(int index);
    int caretAtLineEnd(int index) const;
    // Two lines for a debug overlay, in static buffers.
    const char* const* debugString();
    // Code points of the text as last laid out.
    int codepointCount() const { return mCodepointCount; }

    void update(unsigned int nowMs) override;
    bool wantsMouseWheel() const override;
    bool wantsRenderCache() const override;
    const char* className() const override;

    // ---- input (GuiTextCtrl.cpp)
    void handleEvent(GuiEvent& ev) override;

    // ---- layout and scrolling (GuiTextLayout.cpp)
    void refreshLayout() override;
    void updateCharPositions_FT(FT_Face face, const std::string& text);
    void updateScrollbarsLayout();
    int snappedMaxScrollY(int content, int view) const;
    int getCharIndexAtMouse(int mx, int my) const;
    void ensureCursorVisible();
    // The scroll offsets pulled back within the laid-out content.
    void clampScrollToContent();
    void autoScrollWhileSelecting(int mx, int my);
    // Face metrics in whole pixels (0 without a face).
    int ascent() const;
    int descent() const;
    int lineHeight() const;
    // Extents of the laid-out text (see the layout file).
    int contentWidth() const { return mContentWidth; }
    int contentHeight() const { return mContentHeight; }
    int contentBottom() const { return mContentBottom; }

    // ---- drawing (GuiTextLayout.cpp)
    void render(SDL_Renderer* renderer) override;
    void renderSelection(SDL_Renderer* renderer);

    std::string mText;
    std::vector<CharMetrics> mChars;
    int mCursor = 0;
    int mSelStart = -1;
    int mSelEnd = -1;
    int mSelByteStart = -1;
    int mSelByteEnd = -1;
    FT_Face mFace;
    bool mMultiline;
    bool mReadOnly;
    bool mPassword;
    bool mWordWrap;
    bool mActive = false;
    unsigned int mActivePending = 0;
    bool mCaretVisible = true;
    unsigned int mLastActivity = 0;
    unsigned int mLastBlink = 0;
    unsigned int mLastClickTime = 0;
    int mLastClickX = -1;
    int mLastClickY = -1;
    bool mWordSelected = false;
    bool mScrollBarAction = false;
    // A left press in the text started a selection that its release ends; a
    // release or drag after a press elsewhere (routed here as the focus) does not.
    bool mMouseSelecting = false;
    std::function<void()> mOnChange;

protected:
    // Invalidates and, when multi-line, lays out the scroll bars (which clamps).
    void onScrolled() override;
    int snapScrollY(int y) const override { return floorToLines(y); }

private:
    // ---- model helpers (GuiTextCtrl.cpp)
    void setSelStart(int index);
    void setSelEnd(int index);
    void clearSelection();
    void recordActivity();
    int byteOffset(int index) const;
    // Inserts UTF-8 at the caret and moves the caret past it.
    void insertAtCursor(const std::string& text);
    // Erases the code points [from, to).
    void eraseRange(int from, int to);
    void relayout();

    // ---- input helpers (GuiTextCtrl.cpp)
    void handleWheel(const SDL_MouseWheelEvent& e);
    void handleButtonDown(const SDL_MouseButtonEvent& e);
    bool pressOnScrollBar(int mx, int my);
    void handleMotion(const SDL_MouseMotionEvent& e);
    void handleButtonUp(const SDL_MouseButtonEvent& e);
    void handleTextInput(const SDL_TextInputEvent& e);
    void handleKey(const SDL_KeyboardEvent& e);
    void handleCtrlKey(SDL_Keycode key);
    // Moves the caret, extending the selection or clearing it; the caller then
    // brings the caret into view.
    void placeCaret(int to, bool extend);
    // The caret's x and line for moves by line: past the end of a text ending
    // in a newline, the start of the next line.
    void lineCaret(int& x, int& baseline) const;
    void moveHome(bool extend);
    void moveEnd(bool extend);
    void moveLine(bool down, bool extend);
    void movePage(bool down, bool extend);
    void paste();
    void copySelection();

    // ---- layout helpers (GuiTextLayout.cpp)
    // Whole lines below v (v itself when lines have no height).
    int floorToLines(int v) const;
    int viewWidth() const;
    int viewHeight() const;
    int lineTop(const CharMetrics& c) const;
    // The caret's position: x and baseline of the entry at mCursor, or past it.
    void caretPoint(int& x, int& baseline) const;
    // Entries [first, end) whose baseline lies within one pixel of lineY.
    std::pair<size_t, size_t> lineRange(int lineY) const;
    // Index of the entry on the line with baseline `lineY` nearest to x, or -1.
    int nearestOnLine(int lineY, int x) const;
    // First entry whose line reaches down to `top` or further.
    size_t firstEntryReaching(int top) const;
    // Left edge of the next entry on the same line, else x + max(1, width).
    int rightEdge(size_t i) const;
    void computeExtents();
    unsigned maskCodepoint() const;

    // ---- drawing helpers (GuiTextLayout.cpp)
    void renderGlyphs(SDL_Renderer* renderer, int firstTop, int lastTop);
    void renderCaret(SDL_Renderer* renderer, int firstTop, int lastTop);

    int mCodepointCount = 0;
    int mContentWidth = 0;
    int mContentHeight = 0;
    int mContentBottom = 0;
    GuiGlyphCache mGlyphs;
};
