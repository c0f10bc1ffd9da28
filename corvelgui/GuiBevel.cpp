/*
 * Draws the frame of button-like controls as sets of straight lines, one colour to a set. The
 * outline and the bevel are separate tables of lines placed relative to the rectangle, and both go
 * through GuiDrawLines, which sets the colour once before drawing the set.
 */
#include "GuiBevel.h"

namespace {

const SDL_Color kBevelLight{255, 255, 255, 255};
const SDL_Color kBevelShadow{128, 128, 128, 255};
const SDL_Color kBevelPressed{192, 192, 192, 255};

} // namespace

void GuiDrawLines(SDL_Renderer* renderer, const GuiLine* lines, int count, SDL_Color color)
{
    GuiSetDrawColor(renderer, color);
    for (int i = 0; i < count; ++i)
        SDL_RenderDrawLine(renderer, lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
}

void GuiDrawRoundedOutline(SDL_Renderer* renderer, const SDL_Rect& r, SDL_Color color)
{
    const int x = r.x, y = r.y, w = r.w, h = r.h;
    // Each side is two pixels thick and only the corner pixels stay empty: for r = {0, 0, 20, 10}
    // the top rows run from 1 to 19 and from 0 to 20.
    const GuiLine lines[] = {
        {x + 1, y, x + w - 1, y},
        {x, y + 1, x + w, y + 1},
        {x, y + h - 1, x + w, y + h - 1},
        {x + 1, y + h, x + w - 1, y + h},
        {x, y + 1, x, y + h - 1},
        {x + 1, y + 1, x + 1, y + h - 1},
        {x + w, y + 1, x + w, y + h - 1},
        {x + w - 1, y + 1, x + w - 1, y + h - 1},
    };
    GuiDrawLines(renderer, lines, 8, color);
}

void GuiDrawBevel(SDL_Renderer* renderer, const SDL_Rect& r, bool pressed)
{
    const int x = r.x, y = r.y, w = r.w, h = r.h;
    const GuiLine light[] = {
        {x + 2, y + 2, x + w - 3, y + 2},
        {x + 2, y + 3, x + w - 4, y + 3},
        {x + 2, y + 2, x + 2, y + h - 3},
        {x + 3, y + 2, x + 3, y + h - 4},
    };
    // The line ends are stepped so that light and shadow meet on a diagonal without sharing a
    // pixel.
    const GuiLine shadow[] = {
        {x + 2, y + h - 2, x + w - 3, y + h - 2},
        {x + 3, y + h - 3, x + w - 3, y + h - 3},
        {x + w - 2, y + 2, x + w - 2, y + h - 2},
        {x + w - 3, y + 3, x + w - 3, y + h - 2},
    };
    GuiDrawLines(renderer, light, 4, pressed ? kBevelPressed : kBevelLight);
    GuiDrawLines(renderer, shadow, 4, pressed ? kBevelPressed : kBevelShadow);
}
