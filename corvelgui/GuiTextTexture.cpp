/*
 * Turns a string into a texture once, in the constructor, and afterwards only copies it. Each step
 * there can stop early and leave the texture null, in which case both copyTo overloads do nothing,
 * so a caller may draw without testing first. The destructor hands the texture to the renderer's
 * retire bins.
 */
#include "GuiTextTexture.h"

#include "GuiFontFallback.h"
#include "GuiTextFit.h"
#include "GuiTextureRetire.h"

GuiTextTexture::GuiTextTexture(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, SDL_Color color,
                               int maxWidth)
    : mRenderer(renderer)
{
    if (!renderer || !font || text.empty())
        return;
    const std::string shown = GuiElideTextEnd(font, text, maxWidth);
    if (shown.empty())
        return;
    SDL_Surface* surface = GuiRenderTextBlended(font, shown, color);
    if (!surface) {
        SDL_Log("Text konnte nicht gezeichnet werden: %s", TTF_GetError());
        return;
    }
    mTexture = SDL_CreateTextureFromSurface(renderer, surface);
    if (mTexture) {
        mW = surface->w;
        mH = surface->h;
    } else {
        SDL_Log("Textur für Text konnte nicht erzeugt werden: %s", SDL_GetError());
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

void GuiTextTexture::copyTo(int x, int y, int width) const
{
    if (!mTexture || width <= 0)
        return;
    // Clamping keeps source and target the same size, so nothing is stretched: width 80 on a 50
    // pixel wide text copies 50.
    const int w = width < mW ? width : mW;
    const SDL_Rect src{0, 0, w, mH};
    const SDL_Rect dst{x, y, w, mH};
    SDL_RenderCopy(mRenderer, mTexture, &src, &dst);
}
