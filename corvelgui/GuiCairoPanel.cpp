#include "GuiCairoPanel.h"
#include "GuiTicks.h"

#include "GuiEngine.h"
#include "GuiWindow.h"

#include <algorithm>

namespace {

// Cairo's ARGB32 bytes, read with their alpha where the renderer's output
// keeps one. A window without alpha never shows it: there the same bytes
// read as XRGB are what a software window's surface holds, so the copy
// without blending is a plain copy instead of a conversion of every pixel.
Uint32 textureFormat(SDL_Renderer* renderer)
{
    SDL_Window* window = SDL_RenderGetWindow(renderer);
    return window && SDL_GetWindowPixelFormat(window) == SDL_PIXELFORMAT_RGB888 ? SDL_PIXELFORMAT_RGB888
                                                                               : SDL_PIXELFORMAT_ARGB8888;
}

} // namespace

GuiCairoPanel::GuiCairoPanel(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color,
                             SDL_Renderer* renderer)
    : GuiObject(parent, id, x, y, w, h, color)
{
    resize(renderer, w, h);
}

GuiCairoPanel::~GuiCairoPanel()
{
    releaseBuffers();
}

void GuiCairoPanel::releaseBuffers()
{
    if (mTexture)
        SDL_DestroyTexture(mTexture);
    mTexture = nullptr;
    if (mCairo)
        cairo_destroy(mCairo);
    mCairo = nullptr;
    if (mSurface)
        cairo_surface_destroy(mSurface);
    mSurface = nullptr;
    delete[] mPixels;
    mPixels = nullptr;
}

void GuiCairoPanel::resize(SDL_Renderer* renderer, int w, int h)
{
    w = std::max(w, 0);
    h = std::max(h, 0);
    mW = w;
    mH = h;
    releaseBuffers();
    mStride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
    // Zeroed: pixels the owner does not paint show as transparent black rather
    // than whatever the heap held before.
    mPixels = new unsigned char[static_cast<size_t>(mStride) * static_cast<size_t>(h)]();
    mSurface = cairo_image_surface_create_for_data(mPixels, CAIRO_FORMAT_ARGB32, w, h, mStride);
    mCairo = cairo_create(mSurface);
    if (renderer) {
        mTexture = SDL_CreateTexture(renderer, textureFormat(renderer), SDL_TEXTUREACCESS_STREAMING, w, h);
        if (mTexture)
            SDL_SetTextureBlendMode(mTexture, SDL_BLENDMODE_NONE);
    }
    mContentChanged = true;
}

void GuiCairoPanel::windowResized(SDL_Renderer* renderer, int oldW, int oldH, int w, int h)
{
    // Sizes clamped at 1 pixel forget how far they were pushed, so the new size
    // is taken from the margins rather than by adding the change.
    const int left = mWindow ? mX - mWindow->mX : mX;
    const int top = mWindow ? mY - mWindow->mY : mY;
    if (mMarginRight < 0) {
        mMarginRight = oldW - (left + mW);
        mMarginBottom = oldH - (top + mH);
    }
    const int pw = mStretchWidth ? std::max(1, w - mMarginRight - left) : mW;
    const int ph = mStretchHeight ? std::max(1, h - mMarginBottom - top) : mH;
    if (pw != mW || ph != mH)
        resize(renderer, pw, ph);
}

bool GuiCairoPanel::uploadDue(Uint32 now) const
{
    return mFrameInterval == 0 || now - mLastUpload >= mFrameInterval;
}

void GuiCairoPanel::render(SDL_Renderer* renderer)
{
    if (!renderer || !mTexture)
        return;
    const Uint32 now = GuiGetTicks();
    if (uploadDue(now) && (mContentChanged || !mUploadOnChangeOnly)) {
        cairo_surface_flush(mSurface);
        SDL_UpdateTexture(mTexture, nullptr, mPixels, mStride);
        mContentChanged = false;
        mLastUpload = now;
    }
    mRenderedPass = GuiEngine::sDrawingPass;
    // Not uploaded yet (too soon after the last upload): a later frame shows it.
    if (mContentChanged)
        GuiEngine::requestFrame();
    const SDL_Rect dst{mX, mY, mW, mH};
    SDL_RenderCopy(renderer, mTexture, nullptr, &dst);
}

bool GuiCairoPanel::wantsRenderCache() const
{
    return false;
}

bool GuiCairoPanel::lookChanged() const
{
    return mDirty || mContentChanged || !mUploadOnChangeOnly;
}

bool GuiCairoPanel::coversBox() const
{
    return mTexture != nullptr;
}

const char* GuiCairoPanel::className() const
{
    return "GuiCairoPanel";
}

void GuiCairoPanel::setTargetFPS(int fps)
{
    mFrameInterval = fps > 0 ? static_cast<Uint32>(1000 / fps) : 0;
}

bool GuiCairoPanel::needsRedraw() const
{
    return uploadDue(GuiGetTicks());
}

void GuiCairoPanel::contentChanged()
{
    mContentChanged = true;
    if (!GuiEngine::sDrawing || mRenderedPass == GuiEngine::sDrawingPass)
        GuiEngine::requestFrame();
}
