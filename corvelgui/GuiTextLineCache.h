#pragma once
// GuiTextLineCache: the text lines a control drew in its last frame, kept for
// the next one. A line with the same text, font, colour, position and clip is
// copied from its texture instead of being measured, shaped and rendered
// again; lines a frame did not draw are let go at its end (endFrame), so the
// cache holds no more than one screen of lines and a changed text is always
// drawn anew.
#include "GuiTextTexture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>
#include <unordered_map>

class GuiTextLineCache
{
public:
    struct Line
    {
        int x = 0; // where the (possibly cut) text starts
        std::unique_ptr<GuiTextTexture> texture;
    };

    // The line for this text drawn from x into [clipLeft, clipRight); made by
    // cutting and rendering the text on a miss. Null when there is nothing to
    // draw (no font, empty text, nothing fits, or measuring failed).
    const Line* line(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, SDL_Color color, int x,
                     int clipLeft, int clipRight);
    // Lets go of the lines not asked for since the last call.
    void endFrame();

    size_t size() const { return mLines.size(); }
    // Lines rendered so far (misses); copies of cached lines do not count.
    size_t rendered() const { return mRendered; }

private:
    struct Entry
    {
        Line line;
        bool drawable = false;
        bool used = true;
    };
    std::unordered_map<std::string, Entry> mLines;
    SDL_Renderer* mRenderer = nullptr;
    size_t mRendered = 0;
};
