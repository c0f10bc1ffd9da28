#include "GuiTextTexture.h"

#include "GuiTextureRetire.h"

GuiTextTexture::GuiTextTexture(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, SDL_Color color)
    : mRenderer(renderer)
{
    if (!renderer || !font || text.empty())
        return;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), color);
    if (!surface)
        return;
    mTexture = SDL_CreateTextureFromSurface(renderer, surface);
    if (mTexture) {
        mW = surface->w;
        mH = surface->h;
    }
    SDL_FreeSurface(surface);
}

GuiTextTexture::~GuiTextTexture()
{
    if (mTexture)
        retireTexture(mRenderer, mTexture);
}

void GuiTextTexture::copyTo(int x, int y) const
{
    if (!mTexture)
        return;
    const SDL_Rect dst{x, y, mW, mH};
    SDL_RenderCopy(mRenderer, mTexture, nullptr, &dst);
}
