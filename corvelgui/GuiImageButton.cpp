/*
 * Draws the button frame and over it the current picture, fitted into an inset area; without a
 * picture only the frame appears.
 */
#include "GuiImageButton.h"

#include "GuiImageTexture.h"

namespace {

const int kImageInset = 4;

} // namespace

GuiImageButton::GuiImageButton(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color,
                               SDL_Renderer* renderer, int flags)
    : GuiButton(parent, id, x, y, w, h, color, std::string(), nullptr, flags)
{
    // The loader closes the stream and sets the size members. mImagePath stays empty, since no
    // file was involved.
    mImage = GuiLoadImageTexture(renderer, SDL_RWFromConstMem(default_button_png, default_button_png_size), "PNG",
                                 mImageW, mImageH);
}

bool GuiImageButton::loadPNG(SDL_Renderer* renderer, const std::string& path)
{
    // Marked before loading, because a failed load changes the look as well: the old picture is
    // gone.
    invalidate();
    return replaceImage(renderer, path);
}

void GuiImageButton::clearImage()
{
    releaseImage();
    invalidate();
}

bool GuiImageButton::wantsRenderCache() const
{
    return false;
}

bool GuiImageButton::lookChanged() const
{
    return mDirty;
}

const char* GuiImageButton::className() const
{
    return "GuiImageButton";
}

void GuiImageButton::render(SDL_Renderer* renderer)
{
    if (!renderer)
        return;
    renderFrame(renderer);
    if (!mImage)
        return;
    // A 60 x 40 button at (0, 0) leaves 52 x 32 at (4, 4); pressed, the picture drops to y 5.
    const SDL_Rect inner{mX + kImageInset, mY + kImageInset + (mPressed ? 1 : 0), mW - 2 * kImageInset,
                         mH - 2 * kImageInset};
    const SDL_Rect dst = GuiFitImage(inner, mImageW, mImageH);
    SDL_RenderCopy(renderer, mImage, nullptr, &dst);
}
