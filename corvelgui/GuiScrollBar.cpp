/*
 * Converts between scroll positions and pixels for one bar, with the start and length helpers
 * hiding the orientation. layout has to run first, because drawing, hit tests, dragging and paging
 * read the track and thumb it stores. beginDrag records where a drag starts; dragTo and pageClick
 * then only return a position, and the thumb moves at the next layout.
 */
#include "GuiScrollBar.h"

#include "GuiDrawColor.h"

#include <algorithm>
#include <cmath>

namespace {

bool inside(const SDL_Rect& r, int x, int y)
{
    return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
}

// Positions are computed in single precision and rounded half away from zero,
// so thumbs land on the same pixels whatever the caller's platform.
int roundHalfAway(float v)
{
    return static_cast<int>(std::lround(v));
}

} // namespace

GuiScrollBar::GuiScrollBar(int orientation_) : orientation(orientation_) {}

int GuiScrollBar::trackStart() const { return orientation == Horizontal ? track.x : track.y; }
int GuiScrollBar::trackLength() const { return orientation == Horizontal ? track.w : track.h; }
int GuiScrollBar::thumbStart() const { return orientation == Horizontal ? thumb.x : thumb.y; }
int GuiScrollBar::thumbLength() const { return orientation == Horizontal ? thumb.w : thumb.h; }

void GuiScrollBar::layout(int x, int y, int w, int h, int content, int view, int pos, int maxPos)
{
    track = SDL_Rect{x, y, w, h};
    const int length = trackLength();
    const float ratio = content > 0 ? static_cast<float>(view) / static_cast<float>(content) : 1.0f;
    // Content 400, view 100 and a track of 200 give a thumb of 50. minThumb is the lower limit for
    // long content, and empty content gives a thumb at least as long as the track.
    const int t = std::max(roundHalfAway(ratio * static_cast<float>(length)), minThumb);
    if (maxPos < 0)
        maxPos = content - view;
    int offset = 0;
    // A thumb that fills the track stays at its start. Otherwise pos 150 of maxPos 300, with 150
    // pixels left over, gives an offset of 75.
    if (t < length) {
        const float m = maxPos > 0 ? static_cast<float>(maxPos) : 1.0f;
        offset = roundHalfAway(static_cast<float>(pos) / m * static_cast<float>(length - t));
    }
    if (orientation == Horizontal)
        thumb = SDL_Rect{x + offset, y, t, h};
    else
        thumb = SDL_Rect{x, y + offset, w, t};
}

void GuiScrollBar::render(SDL_Renderer* renderer, SDL_Color trackColor, SDL_Color thumbColor) const
{
    GuiSetDrawColor(renderer, trackColor);
    SDL_RenderFillRect(renderer, &track);
    GuiSetDrawColor(renderer, thumbColor);
    SDL_RenderFillRect(renderer, &thumb);
}

bool GuiScrollBar::hitTestThumb(int x, int y) const { return inside(thumb, x, y); }
bool GuiScrollBar::hitTestTrack(int x, int y) const { return inside(track, x, y); }

void GuiScrollBar::beginDrag(int mouse)
{
    dragging = true;
    dragStartMouse = mouse;
    dragStartThumb = thumbStart();
}

int GuiScrollBar::dragTo(int mouse, int content, int view, int maxPos) const
{
    const int start = trackStart();
    const int length = trackLength();
    const int t = thumbLength();
    // Adding the mouse's travel to the thumb's old start keeps the thumb from jumping to the
    // pointer.
    int p = mouse - dragStartMouse + dragStartThumb;
    p = std::min(p, start + length - t);
    // The start is applied last, so it wins when the thumb is longer than the track.
    p = std::max(p, start);
    if (maxPos < 0)
        maxPos = std::max(content - view, 0);
    // The reverse of layout: 75 pixels along a span of 150 with maxPos 300 gives 150. A span of at
    // least 1 avoids dividing by zero.
    const int span = length - t > 0 ? length - t : 1;
    return roundHalfAway(static_cast<float>(p - start) / static_cast<float>(span) * static_cast<float>(maxPos));
}

int GuiScrollBar::pageClick(int mouse, int pos, int page) const
{
    const int a = thumbStart();
    if (mouse < a)
        return std::max(pos - page, 0);
    // The maximum is not known here, so the caller has to limit the result at the far end.
    if (mouse > a + thumbLength())
        return pos + page;
    return pos;
}

void GuiRenderScrollBars(SDL_Renderer* renderer, const GuiScrollBar& vertical, const GuiScrollBar& horizontal,
                         int thickness, SDL_Color trackColor, SDL_Color thumbColor)
{
    if (vertical.visible)
        vertical.render(renderer, trackColor, thumbColor);
    if (horizontal.visible)
        horizontal.render(renderer, trackColor, thumbColor);
    if (vertical.visible && horizontal.visible) {
        const SDL_Rect corner{vertical.track.x, horizontal.track.y, thickness, thickness};
        GuiSetDrawColor(renderer, trackColor);
        SDL_RenderFillRect(renderer, &corner);
    }
}
