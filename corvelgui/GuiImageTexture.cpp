/*
 * Turns image data into textures, manages the one texture a control owns, and computes where it is
 * drawn. A null texture goes with a size of 0 x 0, which GuiFitImage answers with an empty
 * rectangle.
 */
#include "GuiImageTexture.h"

#include <SDL_image.h>

#include <algorithm>

SDL_Texture* GuiLoadImageTexture(SDL_Renderer* renderer, SDL_RWops* rw, const char* type, int& w, int& h)
{
    w = h = 0;
    if (!rw)
        return nullptr;
    // The argument 1 makes SDL_image close rw, whether decoding succeeds or not.
    SDL_Surface* surface = type ? IMG_LoadTyped_RW(rw, 1, type) : IMG_Load_RW(rw, 1);
    if (!surface)
        return nullptr;
    SDL_Texture* texture = renderer ? SDL_CreateTextureFromSurface(renderer, surface) : nullptr;
    if (texture) {
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        w = surface->w;
        h = surface->h;
    }
    SDL_FreeSurface(surface);
    return texture;
}

SDL_Texture* GuiLoadImageTexture(SDL_Renderer* renderer, const std::string& path, int& w, int& h)
{
    return GuiLoadImageTexture(renderer, SDL_RWFromFile(path.c_str(), "rb"), nullptr, w, h);
}

GuiOwnedImage::~GuiOwnedImage()
{
    releaseImage();
}

void GuiOwnedImage::releaseImage()
{
    if (mImage)
        SDL_DestroyTexture(mImage);
    mImage = nullptr;
    mImageW = mImageH = 0;
    mImagePath.clear();
}

// Ownership passes to this object. The texture must not be the one already held, which is
// destroyed first.
void GuiOwnedImage::adoptImage(SDL_Texture* texture, int w, int h)
{
    releaseImage();
    mImage = texture;
    mImageW = texture ? w : 0;
    mImageH = texture ? h : 0;
}

bool GuiOwnedImage::replaceImage(SDL_Renderer* renderer, const std::string& path)
{
    // The path names the file last loaded, so a failed load leaves it as it was.
    if (mImage)
        SDL_DestroyTexture(mImage);
    // The loader zeroes both sizes before trying, so a failure leaves no stale size.
    mImage = GuiLoadImageTexture(renderer, path, mImageW, mImageH);
    if (!mImage)
        return false;
    mImagePath = path;
    return true;
}

SDL_Rect GuiFitImage(const SDL_Rect& area, int imageW, int imageH)
{
    if (imageW <= 0 || imageH <= 0 || area.w <= 0 || area.h <= 0)
        return SDL_Rect{area.x, area.y, 0, 0};
    // The smaller ratio wins: a 200 x 200 picture in a 100 x 50 area gets 0.25, so 50 x 50,
    // shifted right by 25.
    const double s = std::min(static_cast<double>(area.w) / imageW, static_cast<double>(area.h) / imageH);
    // Keeps very thin pictures visible: 1000 x 1 in 100 x 100 would otherwise get height 0.
    const int w = std::max(static_cast<int>(imageW * s), 1);
    const int h = std::max(static_cast<int>(imageH * s), 1);
    return SDL_Rect{area.x + (area.w - w) / 2, area.y + (area.h - h) / 2, w, h};
}
