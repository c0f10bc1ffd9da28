/*
 * Turns presses on the bars, thumb drags and wheel notches into the two scroll offsets, and sizes
 * the bars from the content. layoutBars decides which bars show, clamps both offsets and stores
 * the tracks that presses and drags later measure against, so it has to run before them. The
 * press, drag and wheel methods change an offset and then call onScrolled, leaving it to the
 * control to lay out again.
 */
#include "GuiScrollView.h"

#include <algorithm>

namespace {

const SDL_Color kTrackColor{230, 230, 230, 255};
const SDL_Color kThumbColor{160, 160, 160, 255};

} // namespace

GuiScrollView::GuiScrollView(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color,
                             int barThickness)
    : GuiObject(parent, id, x, y, w, h, color), mBarThickness(barThickness)
{
}

void GuiScrollView::handleEvent(GuiEvent& ev)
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

int GuiScrollView::widthBesideBars() const
{
    return mW - (mVScroll.visible ? mBarThickness : 0);
}

int GuiScrollView::heightAboveBars() const
{
    return mH - (mHScroll.visible ? mBarThickness : 0);
}

// Each bar takes room from the other's direction. In a 100 x 100 area with 12 pixel bars, content
// 95 wide and 120 high needs both: the vertical bar leaves 88 pixels, too few for 95.
void GuiScrollView::layoutBars(const SDL_Rect& area, int contentW, int contentH, bool horizontal)
{
    const int t = mBarThickness;
    const bool tall = contentH > area.h;
    // A horizontal bar takes height: content that fitted may then need the vertical one.
    const bool needH = horizontal && contentW > (tall ? area.w - t : area.w);
    const bool needV = tall || (contentW > area.w && contentH > area.h - t);
    const int viewW = needV ? area.w - t : area.w;
    const int viewH = needH ? area.h - t : area.h;
    mVScroll.visible = needV;
    mHScroll.visible = needH;
    // A hidden bar that kept its drag would go on claiming mouse moves in dragBars.
    if (!needV)
        mVScroll.dragging = false;
    if (!needH)
        mHScroll.dragging = false;
    // The limit is snapped too, so the clamp cannot leave the offset at a position the control
    // would not keep.
    const int maxY = snapScrollY(std::max(0, contentH - viewH));
    mScrollX = horizontal ? std::clamp(mScrollX, 0, std::max(0, contentW - viewW)) : 0;
    mScrollY = std::clamp(mScrollY, 0, maxY);
    if (needV)
        mVScroll.layout(area.x + viewW, area.y, t, viewH, contentH, viewH, mScrollY, maxY);
    if (needH)
        mHScroll.layout(area.x, area.y + viewH, viewW, t, contentW, viewW, mScrollX, -1);
}

bool GuiScrollView::pressOnBars(int x, int y, int stepY)
{
    struct Press
    {
        GuiScrollBar& bar;
        int& scroll;
        int mouse;
        int page;
    };
    // Each entry refers to its bar and offset, so the loop writes straight into the members. A
    // track of 100 with a step of 16 pages by 84; a step larger than the track still pages by 1.
    const Press presses[] = {
        {mVScroll, mScrollY, y, std::max(1, mVScroll.track.h - stepY)},
        {mHScroll, mScrollX, x, std::max(1, mHScroll.track.w - kHorizontalStep)},
    };
    for (const Press& p : presses) {
        if (!p.bar.visible)
            continue;
        // The thumb is asked before the track, so a point that both accept starts a drag instead
        // of paging.
        if (p.bar.hitTestThumb(x, y)) {
            p.bar.beginDrag(p.mouse);
            return true;
        }
        if (p.bar.hitTestTrack(x, y)) {
            p.scroll = p.bar.pageClick(p.mouse, p.scroll, p.page);
            onScrolled();
            return true;
        }
    }
    return false;
}

bool GuiScrollView::dragBars(int x, int y, int contentW, int contentH)
{
    if (mVScroll.dragging) {
        // The track's height stands for the view height, because layoutBars gives both the same
        // value.
        const int maxY = snapScrollY(std::max(0, contentH - mVScroll.track.h));
        mScrollY = snapScrollY(mVScroll.dragTo(y, contentH, mVScroll.track.h, maxY));
    } else if (mHScroll.dragging) {
        mScrollX = mHScroll.dragTo(x, contentW, mHScroll.track.w, -1);
    } else {
        return false;
    }
    onScrolled();
    return true;
}

void GuiScrollView::endBarDrags()
{
    mVScroll.dragging = false;
    mHScroll.dragging = false;
}

void GuiScrollView::wheelBars(const SDL_MouseWheelEvent& e, int stepY)
{
    const int step = stepY > 0 ? stepY : kWheelStepWithoutRows;
    // A positive notch lowers the offset. With a step of 18, e.y = -1 adds 18; if Shift is held
    // and e.x is 0, it also adds 40 sideways.
    if (e.y != 0)
        mScrollY -= e.y * step;
    if (e.x != 0)
        mScrollX -= e.x * kHorizontalStep;
    else if (SDL_GetModState() & KMOD_SHIFT)
        mScrollX -= e.y * kHorizontalStep;
    onScrolled();
}

void GuiScrollView::renderBars(SDL_Renderer* renderer) const
{
    GuiRenderScrollBars(renderer, mVScroll, mHScroll, mBarThickness, kTrackColor, kThumbColor);
}
