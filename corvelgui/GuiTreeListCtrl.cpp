// Index:
//   [SECTION] Columns and items
//   [SECTION] Selection, expansion, paths
//   [SECTION] Layout
//   [SECTION] Drawing
//   [SECTION] Input
#include "GuiTreeListCtrl.h"

#include "GuiDrawColor.h"
#include "GuiWindow.h"

#include <algorithm>
#include <utility>

namespace {

// A named empty string lets the ?: expressions below pick between two const strings by reference,
// so an existing cell is not copied just to offer a fallback.
const std::string kNoText;

} // namespace

GuiTreeListCtrl::GuiTreeListCtrl(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color bg,
                                 TTF_Font* font)
    : GuiScrollView(parent, id, x, y, w, h, bg, kScrollBarThickness), mFont(font), mBgColor(bg)
{
    updateMetrics();
    updateScrollbarsLayout();
}

// [SECTION] Columns and items

int GuiTreeListCtrl::addColumn(const std::string& title, int width)
{
    mColumns.push_back(Column{title, width});
    updateScrollbarsLayout();
    invalidate();
    return static_cast<int>(mColumns.size()) - 1;
}

void GuiTreeListCtrl::setColumnWidth(int index, int width)
{
    if (index < 0 || index >= static_cast<int>(mColumns.size()))
        return;
    mColumns[index].width = width;
    updateScrollbarsLayout();
    invalidate();
}

const GuiTreeListCtrl::Column* GuiTreeListCtrl::getColumn(int index) const
{
    if (index < 0 || index >= static_cast<int>(mColumns.size()))
        return nullptr;
    return &mColumns[index];
}

int GuiTreeListCtrl::totalColumnsWidth() const
{
    int total = 0;
    for (const Column& c : mColumns)
        total += c.width;
    return total;
}

int GuiTreeListCtrl::addItem(int parentIndex, int id, const std::vector<std::string>& cells)
{
    Item item;
    item.id = id;
    item.cells = cells;
    // Methods here only append items or clear them all, so this position remains the item's index
    // in parent, children, mRoots, mVisibleOrder and mSelected.
    const int index = static_cast<int>(mItems.size());
    // Checked before the push, so an item given its own future index as parent becomes a root. A
    // parent therefore has a smaller index than its children, and walks up the tree end.
    if (validIndex(parentIndex)) {
        item.parent = parentIndex;
        item.level = mItems[parentIndex].level + 1;
        mItems[parentIndex].children.push_back(index);
    } else {
        mRoots.push_back(index);
    }
    mItems.push_back(std::move(item));
    // Needs the item and its link to the parent or the roots in place, since it is told only the
    // new index. The layout follows because the content height comes from mVisibleOrder.
    GuiTreeUpdateOrderAfterAppend(mItems, mRoots, index, mVisibleOrder);
    updateScrollbarsLayout();
    invalidate();
    return index;
}

const GuiTreeListCtrl::Item* GuiTreeListCtrl::getItem(int index) const
{
    return validIndex(index) ? &mItems[index] : nullptr;
}

const GuiTreeListCtrl::Item* GuiTreeListCtrl::getSelectedItem() const
{
    return getItem(mSelected);
}

// Gives -1 without a selection, which a caller cannot tell from a selected item whose own id is
// -1.
int GuiTreeListCtrl::getSelectedId() const
{
    const Item* item = getSelectedItem();
    return item ? item->id : -1;
}

// Rows count from the top of the scrolled content, not from the first row on screen, and skip
// items under a collapsed parent.
int GuiTreeListCtrl::getItemIndexAtRow(int row) const
{
    if (row < 0 || row >= static_cast<int>(mVisibleOrder.size()))
        return -1;
    return mVisibleOrder[row];
}

void GuiTreeListCtrl::clear()
{
    mItems.clear();
    mRoots.clear();
    mVisibleOrder.clear();
    // Reset together with the list it points into. No command is sent, so a receiver does not hear
    // that the selection is gone.
    mSelected = -1;
    mScrollX = 0;
    mScrollY = 0;
    updateScrollbarsLayout();
    invalidate();
}

void GuiTreeListCtrl::rebuildVisibleOrder()
{
    GuiTreeBuildVisibleOrder(mItems, mRoots, mVisibleOrder);
}

// [SECTION] Selection, expansion, paths

void GuiTreeListCtrl::sendCommand(int cmdId, int index)
{
    // The index is used unchecked: callers validate it first. The receiver gets the item's id, not
    // its index.
    if (mWindow)
        mWindow->dispatchCommand(cmdId, mId, mItems[index].id, this);
}

void GuiTreeListCtrl::setSelectedIndex(int index, bool notify)
{
    // An invalid index clears the selection silently, even with notify set. Selecting the current
    // item again, by contrast, does send the command again.
    if (!validIndex(index)) {
        mSelected = -1;
        invalidate();
        return;
    }
    mSelected = index;
    ensureSelectionVisible();
    invalidate();
    // Last: the receiver runs synchronously and may refill this tree.
    if (notify)
        sendCommand(treelist_selected, index);
}

void GuiTreeListCtrl::setExpanded(int index, bool expanded, bool notify)
{
    // An unchanged state returns before any command, so expanding an already open ancestor stays
    // quiet.
    if (!validIndex(index) || mItems[index].expanded == expanded)
        return;
    mItems[index].expanded = expanded;
    // Must precede the layout, which takes the content height from the number of shown rows. A
    // selected item hidden by a collapse stays selected.
    rebuildVisibleOrder();
    updateScrollbarsLayout();
    invalidate();
    if (notify)
        sendCommand(treelist_expanded, index);
}

bool GuiTreeListCtrl::isExpanded(int index) const
{
    return validIndex(index) && mItems[index].expanded;
}

void GuiTreeListCtrl::ensureSelectionVisible()
{
    if (!validIndex(mSelected))
        return;
    const auto found = std::find(mVisibleOrder.begin(), mVisibleOrder.end(), mSelected);
    // An item under a collapsed ancestor has no row; the scroll position is then left alone.
    if (found == mVisibleOrder.end())
        return;
    const int row = static_cast<int>(found - mVisibleOrder.begin());
    const int viewH = viewHeight();
    if (viewH <= 0)
        return;
    // Scrolls by the least amount that shows the whole row. With rows of 20 and a view of 100, row
    // 7 ends at 160 and moves the scroll from 0 to 60; going back to row 1 then sets it to 20.
    if (row * mRowHeight < mScrollY)
        mScrollY = row * mRowHeight;
    else if ((row + 1) * mRowHeight > mScrollY + viewH)
        mScrollY = (row + 1) * mRowHeight - viewH;
    updateScrollbarsLayout();
    invalidate();
}

void GuiTreeListCtrl::scrollToTop()
{
    mScrollY = 0;
    updateScrollbarsLayout();
    invalidate();
}

std::string GuiTreeListCtrl::itemPath(int index) const
{
    if (!validIndex(index))
        return std::string();
    std::vector<std::string> segments;
    for (int i = index; i >= 0; i = mItems[i].parent) {
        const std::vector<std::string>& cells = mItems[i].cells;
        std::string escaped;
        // Escaping keeps the separator unambiguous: a single cell "a/b" becomes "a\/b", while an
        // item "b" under "a" gives "a/b". Segments are gathered leaf first, hence the reversed
        // join below.
        for (char c : cells.empty() ? kNoText : cells[0]) {
            if (c == '/' || c == '\\')
                escaped += '\\';
            escaped += c;
        }
        segments.push_back(std::move(escaped));
    }
    std::string path;
    for (auto s = segments.rbegin(); s != segments.rend(); ++s) {
        if (s != segments.rbegin())
            path += '/';
        path += *s;
    }
    return path;
}

bool GuiTreeListCtrl::getValueText(std::string& out) const
{
    // Without a selection the path is empty and the call still succeeds; setValueText takes an
    // empty path back as "select nothing".
    out = itemPath(mSelected);
    return true;
}

bool GuiTreeListCtrl::setValueText(const std::string& path)
{
    if (path.empty()) {
        mSelected = -1;
        invalidate();
        return true;
    }
    int match = -1;
    // Compares escaped paths in index order, so among items with equal paths the one added first
    // wins. Every candidate's path is built anew, which makes this linear in the items times their
    // depth.
    for (int i = 0; i < static_cast<int>(mItems.size()) && match < 0; ++i)
        if (itemPath(i) == path)
            match = i;
    if (match < 0)
        return false;
    // Collected before the first command goes out, while the parent links are still those the
    // match was found with.
    std::vector<int> ancestors;
    for (int p = mItems[match].parent; p >= 0; p = mItems[p].parent)
        ancestors.push_back(p);
    // Root first; every call re-checks its index, since a receiver may refill the tree.
    for (auto a = ancestors.rbegin(); a != ancestors.rend(); ++a)
        setExpanded(*a, true, true);
    setSelectedIndex(match, true);
    return true;
}

// [SECTION] Layout

int GuiTreeListCtrl::updateMetrics()
{
    // Without a font the row height keeps its previous value, at first the default of 20, so the
    // layout still works; only the return value is 0.
    if (!mFont)
        return 0;
    const int skip = TTF_FontLineSkip(mFont);
    const int height = TTF_FontHeight(mFont);
    // Prefers the line skip, then the font height, each plus 4 pixels of air: a skip of 16 gives
    // rows of 20. If neither is positive, 24 is used.
    mRowHeight = skip > 0 ? skip + 4 : height > 0 ? height + 4 : 24;
    return mRowHeight;
}

void GuiTreeListCtrl::refreshLayout()
{
    updateScrollbarsLayout();
}

int GuiTreeListCtrl::headerHeight() const
{
    return mColumns.empty() ? 0 : mRowHeight;
}

int GuiTreeListCtrl::viewWidth() const
{
    return widthBesideBars();
}

int GuiTreeListCtrl::viewHeight() const
{
    // Can be zero or negative when the control is lower than its header; ensureSelectionVisible
    // and renderRows test for that.
    return heightAboveBars() - headerHeight();
}

int GuiTreeListCtrl::contentHeight() const
{
    return static_cast<int>(mVisibleOrder.size()) * mRowHeight;
}

void GuiTreeListCtrl::updateScrollbarsLayout()
{
    // Comes first because the header height and the content height are both multiples of
    // mRowHeight. The bars get the area below the header, so the header does not scroll
    // vertically.
    updateMetrics();
    const int headerH = headerHeight();
    layoutBars(SDL_Rect{mX, mY + headerH, mW, mH - headerH}, totalColumnsWidth(), contentHeight(), true);
}

void GuiTreeListCtrl::onScrolled()
{
    updateScrollbarsLayout();
    invalidate();
}

// [SECTION] Drawing

void GuiTreeListCtrl::render(SDL_Renderer* renderer)
{
    if (!renderer)
        return;
    const SDL_Rect whole{mX, mY, mW, mH};
    GuiSetDrawColor(renderer, mBgColor);
    SDL_RenderFillRect(renderer, &whole);
    renderHeader(renderer);
    renderRows(renderer);
    renderBars(renderer);
    // Stays after the header and the rows, as both draw their text through this cache.
    mTextLines.endFrame();
}

void GuiTreeListCtrl::renderText(SDL_Renderer* renderer, const std::string& text, int x, int top,
                                 const SDL_Rect& clip, SDL_Color color)
{
    const GuiTextLineCache::Line* line = mTextLines.line(renderer, mFont, text, color, x, clip.x, clip.x + clip.w);
    // Draws at line->x, which the cache supplies and which need not equal x. Vertically the text
    // is centred: a 16 pixel texture in a 24 pixel row starts 4 pixels down.
    if (line)
        line->texture->copyTo(line->x, top + (mRowHeight - line->texture->height()) / 2);
}

void GuiTreeListCtrl::renderHeader(SDL_Renderer* renderer)
{
    const SDL_Rect header{mX, mY, viewWidth(), mRowHeight};
    if (mColumns.empty() || header.w <= 0 || header.h <= 0)
        return;
    SDL_RenderSetClipRect(renderer, &header);
    GuiSetDrawColor(renderer, mHeaderBgColor);
    SDL_RenderFillRect(renderer, &header);
    // Shifted by the same horizontal scroll as the cells in renderRow, which keeps the titles
    // above their columns.
    int left = mX - mScrollX;
    for (const Column& column : mColumns) {
        renderText(renderer, column.title, left + kTextInset, mY, header, mHeaderTextColor);
        left += column.width;
        GuiSetDrawColor(renderer, mGridColor);
        SDL_RenderDrawLine(renderer, left - 1, mY, left - 1, mY + mRowHeight - 1);
    }
    GuiSetDrawColor(renderer, mGridColor);
    SDL_RenderDrawLine(renderer, mX, mY + mRowHeight - 1, mX + header.w, mY + mRowHeight - 1);
    SDL_RenderSetClipRect(renderer, nullptr);
}

void GuiTreeListCtrl::renderTwisty(SDL_Renderer* renderer, int bx, int top, bool expanded)
{
    const int by = top + (mRowHeight - kTwistySize) / 2;
    const SDL_Rect box{bx, by, kTwistySize, kTwistySize};
    GuiSetDrawColor(renderer, mTwistyColor);
    SDL_RenderDrawRect(renderer, &box);
    // The horizontal stroke makes the minus; a collapsed item gets the vertical one as well,
    // making a plus. The offsets are fixed for a box of 8 pixels and do not follow kTwistySize.
    SDL_RenderDrawLine(renderer, bx + 2, by + 4, bx + 6, by + 4);
    if (!expanded)
        SDL_RenderDrawLine(renderer, bx + 4, by + 2, bx + 4, by + 6);
}

void GuiTreeListCtrl::renderRow(SDL_Renderer* renderer, int row, int top, const SDL_Rect& body)
{
    const int index = mVisibleOrder[row];
    const Item& item = mItems[index];
    const bool selected = index == mSelected;
    const SDL_Rect band{mX, top, body.w, mRowHeight};
    GuiSetDrawColor(renderer, selected ? mSelBgColor : mBgColor);
    SDL_RenderFillRect(renderer, &band);
    const SDL_Color textColor = selected ? mSelTextColor : mTextColor;
    // Without columns one cell as wide as the body is drawn, so the first texts still appear as a
    // plain tree.
    const int cells = std::max(1, static_cast<int>(mColumns.size()));
    int left = mX - mScrollX;
    for (int c = 0; c < cells; ++c) {
        const int width = mColumns.empty() ? body.w : mColumns[c].width;
        const SDL_Rect cell{left, top, width, mRowHeight};
        SDL_Rect clip;
        if (SDL_IntersectRect(&cell, &body, &clip)) {
            SDL_RenderSetClipRect(renderer, &clip);
            int textX = left + kTextInset;
            if (c == 0) {
                // With kIndent 16 and kTextInset 4, level 2 puts the twisty at left + 36 and the
                // text at left + 52. Childless items keep the gap, so siblings line up.
                const int bx = left + item.level * kIndent + kTextInset;
                if (!item.children.empty())
                    renderTwisty(renderer, bx, top, item.expanded);
                textX = bx + kIndent;
            }
            renderText(renderer, c < static_cast<int>(item.cells.size()) ? item.cells[c] : kNoText, textX, top,
                       clip, textColor);
            // Back to the body's clip, otherwise the next row's background would be cut to this
            // cell.
            SDL_RenderSetClipRect(renderer, &body);
        }
        left += width;
    }
}

void GuiTreeListCtrl::renderRows(SDL_Renderer* renderer)
{
    const int headerH = headerHeight();
    const SDL_Rect body{mX, mY + headerH, viewWidth(), viewHeight()};
    if (body.w <= 0 || body.h <= 0 || mRowHeight <= 0)
        return;
    SDL_RenderSetClipRect(renderer, &body);
    const int count = static_cast<int>(mVisibleOrder.size());
    if (count > 0) {
        // Only the rows on screen are visited: the order is precomputed.
        const int first = mScrollY / mRowHeight;
        const int last = std::min((body.h + mScrollY) / mRowHeight, count - 1);
        // The first row may start above the body. With a body of 100, rows of 20 and a scroll of
        // 30, rows 1 to 6 are drawn and the first starts 10 pixels higher, cut by the clip.
        int top = body.y - mScrollY % mRowHeight;
        for (int row = first; row <= last; ++row, top += mRowHeight)
            renderRow(renderer, row, top, body);
    }
    GuiSetDrawColor(renderer, mGridColor);
    // Drawn after the rows, whose backgrounds would cover the lines, and down the full body even
    // where the rows end earlier.
    int right = mX - mScrollX;
    for (const Column& column : mColumns) {
        right += column.width;
        SDL_RenderDrawLine(renderer, right - 1, body.y, right - 1, body.y + body.h - 1);
    }
    SDL_RenderSetClipRect(renderer, nullptr);
}

// [SECTION] Input

void GuiTreeListCtrl::handleMouseButtonDown(const SDL_MouseButtonEvent& e)
{
    // The bars come first, so a press they take neither selects nor toggles a row.
    if (pressOnBars(e.x, e.y, mRowHeight))
        return;
    const int row = hitTestRow(e.x, e.y);
    if (row < 0)
        return;
    const int index = mVisibleOrder[row];
    // A press on the twisty only toggles; the selection stays where it is.
    if (hitTestTwisty(e.x, index))
        setExpanded(index, !mItems[index].expanded, true);
    else
        setSelectedIndex(index, true);
}

void GuiTreeListCtrl::handleMouseMotion(const SDL_MouseMotionEvent& e)
{
    dragBars(e.x, e.y, totalColumnsWidth(), contentHeight());
}

void GuiTreeListCtrl::handleMouseWheel(const SDL_MouseWheelEvent& e)
{
    wheelBars(e, mRowHeight);
}

int GuiTreeListCtrl::hitTestRow(int x, int y) const
{
    const int top = mY + headerHeight();
    // heightAboveBars includes the header, so it is added to mY and not to top.
    const int bottom = mY + heightAboveBars();
    if (mRowHeight <= 0 || x < mX || x >= mX + viewWidth() || y < top || y >= bottom)
        return -1;
    // Undoes the scrolling: 35 pixels below the header with a scroll of 30 and rows of 20 is 65 /
    // 20, row 3. Space below the last row gives -1.
    const int row = (y - top + mScrollY) / mRowHeight;
    return row < static_cast<int>(mVisibleOrder.size()) ? row : -1;
}

bool GuiTreeListCtrl::hitTestTwisty(int x, int itemIndex) const
{
    if (!validIndex(itemIndex) || mItems[itemIndex].children.empty() || mColumns.empty())
        return false;
    // Repeats the twisty position from renderRow, so the two must change together. Only x is
    // tested, which makes the row's full height clickable; at level 1, unscrolled, that is mX + 20
    // to mX + 27.
    const int bx = mX + mItems[itemIndex].level * kIndent - mScrollX + kTextInset;
    return bx <= x && x <= bx + kTwistySize - 1;
}

const char* GuiTreeListCtrl::className() const
{
    return "GuiTreeListCtrl";
}
