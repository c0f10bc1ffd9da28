/*
 * Paints an optional background and the fitted picture, and turns mouse presses into a command
 * sent through the owning window.
 */
#include "GuiImagePanel.h"

#include "GuiDrawColor.h"
#include "GuiImageTexture.h"
#include "GuiWindow.h"

GuiImagePanel::GuiImagePanel(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color)
    : GuiObject(parent, id, x, y, w, h, color)
{
    // Alpha 0 overrides the alpha passed in, so render skips the background until mColor.a is set
    // to something else.
    mColor.a = 0;
}

bool GuiImagePanel::loadPNG(SDL_Renderer* renderer, const std::string& path)
{
    // Needed even if loading fails, since the previous picture is destroyed either way.
    invalidate();
    return replaceImage(renderer, path);
}

void GuiImagePanel::clearImage()
{
    releaseImage();
    invalidate();
}

void GuiImagePanel::render(SDL_Renderer* renderer)
{
    if (!renderer)
        return;
    const SDL_Rect area{mX, mY, mW, mH};
    if (mColor.a != 0) {
        GuiSetDrawColor(renderer, mColor);
        SDL_RenderFillRect(renderer, &area);
    }
    if (!mImage)
        return;
    const SDL_Rect dst = GuiFitImage(area, mImageW, mImageH);
    SDL_RenderCopy(renderer, mImage, nullptr, &dst);
}

void GuiImagePanel::handleEvent(GuiEvent& ev)
{
    // Events without a raw SDL event, and panels without a window, are ignored.
    if (ev.raw && ev.raw->type == SDL_MOUSEBUTTONDOWN && mWindow)
        mWindow->dispatchCommand(image_panel, mId, 0, this);
}

bool GuiImagePanel::lookChanged() const
{
    return mDirty;
}

const char* GuiImagePanel::className() const
{
    return "GuiImagePanel";
}
