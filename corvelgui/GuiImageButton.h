#pragma once
// GuiImageButton: a push button that shows a picture scaled to fit inside its
// frame instead of a label. It starts with the built-in 48 x 48 picture until a
// PNG file is loaded. Not render-cached (copying its picture costs no more
// than copying a cache), but its look changes only with invalidate().
#include "GuiButton.h"
#include "GuiImageTexture.h"

#include <string>

// The built-in picture, generated at build time.
extern const unsigned char default_button_png[];
extern const unsigned default_button_png_size;

class GuiImageButton : public GuiButton, public GuiOwnedImage
{
public:
    GuiImageButton(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color, SDL_Renderer* renderer,
                   int flags);

    // Replaces the picture; false (and no picture) when the file cannot be shown.
    bool loadPNG(SDL_Renderer* renderer, const std::string& path);
    void clearImage();
    void setFocus(GuiObject*) {}

    bool wantsRenderCache() const override;
    bool lookChanged() const override;
    const char* className() const override;
    void render(SDL_Renderer* renderer) override;
};
