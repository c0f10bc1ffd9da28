#pragma once
// GuiScrollBar: the geometry of one scroll bar that a scrolling control embeds
// (one per direction). It computes the thumb, hit-tests, turns drags and track
// clicks into scroll positions and paints itself; the owner places it and decides
// what the returned positions mean.
#include <SDL.h>

class GuiScrollBar
{
public:
    enum Orientation { Vertical = 0, Horizontal = 1 };

    explicit GuiScrollBar(int orientation);

    // Sets the track and computes the thumb; maxPos < 0 means content - view.
    void layout(int x, int y, int w, int h, int content, int view, int pos, int maxPos);
    void render(SDL_Renderer* renderer, SDL_Color trackColor, SDL_Color thumbColor) const;

    bool hitTestThumb(int x, int y) const;
    bool hitTestTrack(int x, int y) const;

    void beginDrag(int mouse);
    // The scroll position that puts the thumb under the dragged mouse.
    int dragTo(int mouse, int content, int view, int maxPos) const;
    // The scroll position after a click on the track at `mouse`; the caller clamps.
    int pageClick(int mouse, int pos, int page) const;

    bool visible = false;
    int orientation;
    int minThumb = 16;
    SDL_Rect track{0, 0, 0, 0};
    SDL_Rect thumb{0, 0, 0, 0};
    bool dragging = false;
    int dragStartMouse = 0;
    int dragStartThumb = 0;

private:
    int trackStart() const;
    int trackLength() const;
    int thumbStart() const;
    int thumbLength() const;
};

// Draws the visible bars of a control's pair and, when both show, fills the
// thickness-square where they meet with the track colour.
void GuiRenderScrollBars(SDL_Renderer* renderer, const GuiScrollBar& vertical, const GuiScrollBar& horizontal,
                         int thickness, SDL_Color trackColor, SDL_Color thumbColor);
