#pragma once
// GuiKeptText: the text texture of a control's one line of text, kept from
// frame to frame and made again only when the text, the font, the colour, the
// room for it or the renderer changed, so an unchanged caption is copied rather
// than measured, shaped and rendered every frame.
#include "GuiTextTexture.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <memory>
#include <string>

class GuiKeptText
{
public:
    // The texture for this line (it tests false when there is nothing to draw).
    const GuiTextTexture& texture(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, SDL_Color color,
                                  int maxWidth);
    // Textures made so far.
    size_t rendered() const { return mRendered; }

private:
    std::unique_ptr<GuiTextTexture> mTexture;
    SDL_Renderer* mRenderer = nullptr;
    TTF_Font* mFont = nullptr;
    std::string mText;
    SDL_Color mColor{0, 0, 0, 0};
    int mMaxWidth = 0;
    size_t mRendered = 0;
};
