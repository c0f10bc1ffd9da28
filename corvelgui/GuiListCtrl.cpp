/*
 * Keeps a vector of rows and draws the part of it that lies inside a scrolled view. Row height
 * comes from the font and content width from the widest text; both feed layoutBars, which the view
 * size and hit testing depend on. addItem only marks the layout stale, so render, a mouse press
 * and ensureSelectionVisible bring it up to date before they use it. Scroll offsets, selection and
 * rows are shared by drawing and input, and changes to them end in invalidate.
 */
#include "GuiListCtrl.h"

#include "GuiDrawColor.h"
#include "GuiFontFallback.h"
#include "GuiTextFit.h"
#include "GuiTextTexture.h"

#include <algorithm>

namespace {

const int kTextInset = 4;

} // namespace

GuiListCtrl::GuiListCtrl(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color bg, TTF_Font* font)
    : GuiScrollView(parent, id, x, y, w, h, bg, kScrollBarThickness), mFont(font), mBgColor(bg)
{
    updateMetrics();
    updateScrollbarsLayout();
}

int GuiListCtrl::addItem(int id, const std::string& text)
{
    mItems.push_back(Item{id, text});
    mLayoutStale = true;
    mWidthStale = true;
    invalidate();
    // The returned index is the new row's position, which stays valid until clear since rows are
    // only appended.
    return static_cast<int>(mItems.size()) - 1;
}

void GuiListCtrl::clear()
{
    mItems.clear();
    // Set before the layout call below, which would otherwise reuse the width of the removed rows.
    mWidthStale = true;
    mSelected = -1;
    mScrollX = 0;
    mScrollY = 0;
    updateScrollbarsLayout();
    invalidate();
}

// The pointer leads into mItems, so a later addItem or clear can leave it dangling.
const GuiListCtrl::Item* GuiListCtrl::getItem(int index) const
{
    if (index < 0 || index >= itemCount())
        return nullptr;
    return &mItems[static_cast<size_t>(index)];
}

const GuiListCtrl::Item* GuiListCtrl::getSelectedItem() const
{
    return getItem(mSelected);
}

int GuiListCtrl::getSelectedId() const
{
    const Item* item = getSelectedItem();
    return item ? item->id : -1;
}

void GuiListCtrl::setSelectedIndex(int index)
{
    if (index < 0 || index >= itemCount()) {
        mSelected = -1;
        invalidate();
        return;
    }
    mSelected = index;
    ensureSelectionVisible();
    invalidate();
}

bool GuiListCtrl::getValueText(std::string& out) const
{
    const Item* item = getSelectedItem();
    out = item ? item->text : std::string();
    return true;
}

bool GuiListCtrl::setValueText(const std::string& text)
{
    if (text.empty()) {
        setSelectedIndex(-1);
        return true;
    }
    // The first row with exactly this text wins; when none matches, the selection stays as it was
    // and the result is false.
    for (size_t i = 0; i < mItems.size(); ++i)
        if (mItems[i].text == text) {
            setSelectedIndex(static_cast<int>(i));
            return true;
        }
    return false;
}

void GuiListCtrl::scrollToTop()
{
    mScrollY = 0;
    updateScrollbarsLayout();
    invalidate();
}

void GuiListCtrl::ensureSelectionVisible()
{
    if (!getSelectedItem())
        return;
    // The bars may not be laid out yet after a run of addItem.
    if (mLayoutStale)
        updateScrollbarsLayout();
    const int viewH = viewHeight();
    if (viewH <= 0)
        return;
    // Scrolls by the least amount that shows the whole row. With 20 pixel rows, a 100 pixel view
    // and mScrollY 0, row 7 spans 140 to 160, so mScrollY becomes 60; a row already in view leaves
    // it alone.
    const int top = mSelected * mRowHeight;
    if (top < mScrollY)
        mScrollY = top;
    else if (top + mRowHeight > mScrollY + viewH)
        mScrollY = top + mRowHeight - viewH;
    updateScrollbarsLayout();
    invalidate();
}

int GuiListCtrl::updateMetrics()
{
    if (mFont) {
        const int skip = TTF_FontLineSkip(mFont);
        const int height = TTF_FontHeight(mFont);
        // A line skip of 18 gives rows of 22. The font height stands in when the skip is not
        // positive, then 24; without a font the height keeps its earlier value.
        mRowHeight = skip > 0 ? skip + 4 : height > 0 ? height + 4 : 24;
    }
    return mRowHeight;
}

void GuiListCtrl::refreshLayout()
{
    updateScrollbarsLayout();
}

int GuiListCtrl::contentWidth()
{
    if (!mWidthStale)
        return mContentWidth;
    mWidthStale = false;
    mContentWidth = 0;
    if (!mFont)
        return 0;
    for (const Item& item : mItems) {
        int w = 0;
        // A text that cannot be measured adds nothing to the width.
        if (GuiSizeText(mFont, item.text, &w, nullptr))
            mContentWidth = std::max(mContentWidth, w);
    }
    return mContentWidth;
}

void GuiListCtrl::updateScrollbarsLayout()
{
    // Must come first: contentHeight multiplies the number of rows by mRowHeight.
    updateMetrics();
    layoutBars(SDL_Rect{mX, mY, mW, mH}, contentWidth(), contentHeight(), true);
    mLayoutStale = false;
}

void GuiListCtrl::onScrolled()
{
    updateScrollbarsLayout();
    invalidate();
}

int GuiListCtrl::hitTestItemIndex(int x, int y) const
{
    // Points over the scroll bars or outside the view are no row. This also keeps the division
    // below from a zero row height.
    if (x < mX || x >= mX + viewWidth() || y < mY || y >= mY + viewHeight() || mRowHeight <= 0)
        return -1;
    // With mY 10, mScrollY 30 and 20 pixel rows, y 25 gives 45 / 20, which is row 2. Below the
    // last row the result is -1.
    const int row = (y - mY + mScrollY) / mRowHeight;
    return row < itemCount() ? row : -1;
}

// ---- Drawing ----------------------------------------------------------------

void GuiListCtrl::render(SDL_Renderer* renderer)
{
    if (!renderer)
        return;
    const SDL_Rect box{mX, mY, mW, mH};
    GuiSetDrawColor(renderer, mBgColor);
    SDL_RenderFillRect(renderer, &box);
    if (mLayoutStale)
        updateScrollbarsLayout();
    renderItems(renderer);
    renderBars(renderer);
}

void GuiListCtrl::renderItems(SDL_Renderer* renderer)
{
    const int viewW = viewWidth();
    const int viewH = viewHeight();
    if (!mFont || mItems.empty() || mRowHeight <= 0 || viewW <= 0 || viewH <= 0)
        return;
    // The first and last rows may be only partly in view; the clip stops them from painting over
    // the bars or beyond the control.
    const SDL_Rect clip{mX, mY, viewW, viewH};
    SDL_RenderSetClipRect(renderer, &clip);
    // With mScrollY 50, 20 pixel rows and a 100 pixel view, rows 2 to 7 are drawn and row 2 starts
    // 10 pixels above the view. The last row is capped so that the index stays inside mItems.
    const int first = mScrollY / mRowHeight;
    const int last = std::min((mScrollY + viewH) / mRowHeight, itemCount() - 1);
    int top = mY - mScrollY % mRowHeight;
    for (int row = first; row <= last; ++row, top += mRowHeight)
        renderRow(renderer, row, top, viewW);
    SDL_RenderSetClipRect(renderer, nullptr);
}

void GuiListCtrl::renderRow(SDL_Renderer* renderer, int row, int top, int viewW)
{
    const bool selected = row == mSelected;
    const SDL_Rect band{mX, top, viewW, mRowHeight};
    GuiSetDrawColor(renderer, selected ? mSelBgColor : mBgColor);
    SDL_RenderFillRect(renderer, &band);
    // Only the characters inside the view are rendered: rows may be far wider.
    const std::string& text = mItems[static_cast<size_t>(row)].text;
    // The inset scrolls away with the text. At mScrollX 0 skip is -4 and the room is viewW - 4; at
    // mScrollX 10 skip is 6 and the full viewW is available.
    const int skip = mScrollX - kTextInset;
    const int room = viewW - std::max(0, kTextInset - mScrollX);
    const GuiTextRange span = GuiFitTextRange(mFont, text, skip, room);
    if (span.length == 0)
        return;
    GuiTextTexture texture(renderer, mFont, text.substr(span.begin, span.length),
                           selected ? mSelTextColor : mTextColor, room);
    if (texture)
        texture.copyTo(mX - mScrollX + kTextInset + span.offset, top + (mRowHeight - texture.height()) / 2);
}

// ---- Input ------------------------------------------------------------------

void GuiListCtrl::handleMouseButtonDown(const SDL_MouseButtonEvent& e)
{
    // Hit testing needs the view size, which rows added since the last draw may have changed.
    if (mLayoutStale)
        updateScrollbarsLayout();
    // The bars get the press first, and one they take does not change the selection.
    if (pressOnBars(e.x, e.y, mRowHeight))
        return;
    const int row = hitTestItemIndex(e.x, e.y);
    if (row >= 0)
        setSelectedIndex(row);
}

void GuiListCtrl::handleMouseMotion(const SDL_MouseMotionEvent& e)
{
    dragBars(e.x, e.y, contentWidth(), contentHeight());
}

void GuiListCtrl::handleMouseWheel(const SDL_MouseWheelEvent& e)
{
    wheelBars(e, mRowHeight);
}

const char* GuiListCtrl::className() const
{
    return "GuiListCtrl";
}
