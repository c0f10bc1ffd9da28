#include "GuiListCtrl.h"

#include "GuiDrawColor.h"
#include "GuiFontFallback.h"
#include "GuiTextFit.h"
#include "GuiTextTexture.h"

#include <algorithm>

namespace {

const SDL_Color kTrackColor{230, 230, 230, 255};
const SDL_Color kThumbColor{160, 160, 160, 255};
const int kTextInset = 4;
const int kHorizontalStep = 40;
const int kFallbackWheelStep = 16;

int clampTo(int v, int lo, int hi)
{
    return std::max(lo, std::min(v, hi));
}

} // namespace

GuiListCtrl::GuiListCtrl(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color bg, TTF_Font* font)
    : GuiObject(parent, id, x, y, w, h, bg), mFont(font), mBgColor(bg)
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
    return static_cast<int>(mItems.size()) - 1;
}

void GuiListCtrl::clear()
{
    mItems.clear();
    mWidthStale = true;
    mSelected = -1;
    mScrollX = 0;
    mScrollY = 0;
    updateScrollbarsLayout();
    invalidate();
}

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
    const int viewH = mH - (mHScroll.visible ? kScrollBarThickness : 0);
    if (viewH <= 0)
        return;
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
        if (GuiSizeText(mFont, item.text, &w, nullptr))
            mContentWidth = std::max(mContentWidth, w);
    }
    return mContentWidth;
}

void GuiListCtrl::updateScrollbarsLayout()
{
    updateMetrics();
    const int contentH = contentHeight();
    const int contentW = contentWidth();
    int viewW = mW;
    int viewH = mH;
    bool needV = contentH > viewH;
    if (needV)
        viewW = mW - kScrollBarThickness;
    const bool needH = contentW > viewW;
    if (needH) {
        viewH = mH - kScrollBarThickness;
        if (!needV && contentH > viewH) {
            needV = true;
            viewW = mW - kScrollBarThickness;
        }
    }
    mVScroll.visible = needV;
    mHScroll.visible = needH;
    if (!needV)
        mVScroll.dragging = false;
    if (!needH)
        mHScroll.dragging = false;
    mScrollY = clampTo(mScrollY, 0, std::max(0, contentH - viewH));
    mScrollX = clampTo(mScrollX, 0, std::max(0, contentW - viewW));
    mVScroll.layout(mX + viewW, mY, kScrollBarThickness, viewH, contentH, viewH, mScrollY, -1);
    mHScroll.layout(mX, mY + viewH, viewW, kScrollBarThickness, contentW, viewW, mScrollX, -1);
    mLayoutStale = false;
}

int GuiListCtrl::hitTestItemIndex(int x, int y) const
{
    if (x < mX || x >= mX + viewWidth() || y < mY || y >= mY + viewHeight() || mRowHeight <= 0)
        return -1;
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
    renderScrollbars(renderer);
}

void GuiListCtrl::renderItems(SDL_Renderer* renderer)
{
    const int viewW = viewWidth();
    const int viewH = viewHeight();
    if (!mFont || mItems.empty() || mRowHeight <= 0 || viewW <= 0 || viewH <= 0)
        return;
    const SDL_Rect clip{mX, mY, viewW, viewH};
    SDL_RenderSetClipRect(renderer, &clip);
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

void GuiListCtrl::renderScrollbars(SDL_Renderer* renderer)
{
    GuiRenderScrollBars(renderer, mVScroll, mHScroll, kScrollBarThickness, kTrackColor, kThumbColor);
}

// ---- Input ------------------------------------------------------------------

void GuiListCtrl::handleEvent(GuiEvent& ev)
{
    if (!ev.raw)
        return;
    switch (ev.raw->type) {
    case SDL_MOUSEMOTION:
        handleMouseMotion(ev.raw->motion);
        break;
    case SDL_MOUSEBUTTONDOWN:
        handleMouseButtonDown(ev.raw->button);
        break;
    case SDL_MOUSEBUTTONUP:
        handleMouseButtonUp(ev.raw->button);
        break;
    case SDL_MOUSEWHEEL:
        handleMouseWheel(ev.raw->wheel);
        break;
    default:
        break;
    }
}

void GuiListCtrl::handleMouseButtonDown(const SDL_MouseButtonEvent& e)
{
    if (mLayoutStale)
        updateScrollbarsLayout();
    if (mVScroll.visible && mVScroll.hitTestThumb(e.x, e.y)) {
        mVScroll.beginDrag(e.y);
        return;
    }
    if (mVScroll.visible && mVScroll.hitTestTrack(e.x, e.y)) {
        mScrollY = mVScroll.pageClick(e.y, mScrollY, std::max(1, mVScroll.track.h - mRowHeight));
        updateScrollbarsLayout();
        invalidate();
        return;
    }
    if (mHScroll.visible && mHScroll.hitTestThumb(e.x, e.y)) {
        mHScroll.beginDrag(e.x);
        return;
    }
    if (mHScroll.visible && mHScroll.hitTestTrack(e.x, e.y)) {
        mScrollX = mHScroll.pageClick(e.x, mScrollX, std::max(1, mHScroll.track.w - kHorizontalStep));
        updateScrollbarsLayout();
        invalidate();
        return;
    }
    const int row = hitTestItemIndex(e.x, e.y);
    if (row >= 0)
        setSelectedIndex(row);
}

void GuiListCtrl::handleMouseMotion(const SDL_MouseMotionEvent& e)
{
    if (mVScroll.dragging) {
        mScrollY = mVScroll.dragTo(e.y, contentHeight(), mVScroll.track.h, -1);
    } else if (mHScroll.dragging) {
        mScrollX = mHScroll.dragTo(e.x, contentWidth(), mHScroll.track.w, -1);
    } else {
        return;
    }
    updateScrollbarsLayout();
    invalidate();
}

void GuiListCtrl::handleMouseButtonUp(const SDL_MouseButtonEvent&)
{
    mVScroll.dragging = false;
    mHScroll.dragging = false;
}

void GuiListCtrl::handleMouseWheel(const SDL_MouseWheelEvent& e)
{
    const int step = mRowHeight > 0 ? mRowHeight : kFallbackWheelStep;
    int dx = 0;
    int dy = 0;
    if (e.y != 0)
        dy = -e.y * step;
    if (e.x != 0)
        dx = -e.x * kHorizontalStep;
    else if (SDL_GetModState() & KMOD_SHIFT)
        dx = -e.y * kHorizontalStep;
    scrollBy(dx, dy);
}

void GuiListCtrl::scrollBy(int dx, int dy)
{
    mScrollX += dx;
    mScrollY += dy;
    updateScrollbarsLayout();
    invalidate();
}

bool GuiListCtrl::wantsMouseWheel() const
{
    return true;
}

bool GuiListCtrl::wantsRenderCache() const
{
    return true;
}

const char* GuiListCtrl::className() const
{
    return "GuiListCtrl";
}
