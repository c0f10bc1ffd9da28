#pragma once
// GuiCairoPanel: a drawing panel. Its owner draws with cairo (mCairo) into a pixel
// buffer of the panel's size; render() uploads the buffer into a streaming texture
// (unless the buffer is the texture's own memory) and shows it. Uploads can be
// limited to a frame rate or to changed content.
#include "GuiObject.h"

#include <cairo.h>

class GuiCairoPanel : public GuiObject
{
public:
    GuiCairoPanel(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color, SDL_Renderer* renderer);
    ~GuiCairoPanel() override;

    // Re-creates buffer, surface, context and texture; owners must fetch mCairo
    // again afterwards. The new buffer is transparent black.
    void resize(SDL_Renderer* renderer, int w, int h) override;
    // Stretches with the window (mStretchWidth, mStretchHeight), keeping the
    // right and bottom margins it had before the window's first resize.
    void windowResized(SDL_Renderer* renderer, int oldW, int oldH, int w, int h) override;
    void render(SDL_Renderer* renderer) override;
    // Owners read the raw events themselves.
    void handleEvent(GuiEvent&) override {}
    bool wantsRenderCache() const override;
    // Changed by contentChanged() (or every frame without mUploadOnChangeOnly).
    bool lookChanged() const override;
    // Its texture is copied over the whole box without blending.
    bool coversBox() const override;
    const char* className() const override;

    // Uploads at most `fps` times per second; 0 or less uploads on every draw.
    void setTargetFPS(int fps);
    bool needsRedraw() const;
    // From now on cairo draws into the texture's own memory where the renderer
    // keeps it (a software one), so nothing is uploaded: there any frame shows
    // what is drawn, neither mUploadOnChangeOnly nor the frame interval holds
    // it back. For owners that draw whole pictures and then call
    // contentChanged(). Re-creates the buffer as resize() does.
    void drawIntoTexture(SDL_Renderer* renderer);
    // Marks the buffer as changed (for mUploadOnChangeOnly) and asks for a
    // frame, unless it is drawn into while the frames are drawn and before this
    // panel is: then the frame being drawn shows it.
    void contentChanged();

    unsigned char* mPixels = nullptr;
    cairo_surface_t* mSurface = nullptr;
    cairo_t* mCairo = nullptr;
    SDL_Texture* mTexture = nullptr;
    int mStride = 0;
    bool mDrawsIntoTexture = false;
    // mPixels is the texture's own memory (a software renderer's): what cairo
    // draws there is shown without an upload.
    bool mPixelsInTexture = false;
    Uint32 mFrameInterval = 0;
    Uint32 mLastUpload = 0;
    bool mUploadOnChangeOnly = false;
    bool mContentChanged = true;
    // The drawing pass that last rendered this panel.
    unsigned mRenderedPass = 0;
    bool mStretchWidth = true;
    bool mStretchHeight = true;
    // Distance to the window's right and bottom edges as designed; -1 until
    // the window first resizes.
    int mMarginRight = -1;
    int mMarginBottom = -1;

private:
    void releaseBuffers();
    bool uploadDue(Uint32 now) const;
};
