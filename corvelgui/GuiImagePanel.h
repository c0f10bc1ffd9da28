#pragma once
// GuiImagePanel: shows a PNG file scaled to fit and centred, over an optional
// background, and reports any mouse-button press with the `image_panel` command.
// Its look changes only by loadPNG() and clearImage(), which invalidate it.
#include "GuiImageTexture.h"
#include "GuiObject.h"

#include <string>

class GuiImagePanel : public GuiObject, public GuiOwnedImage
{
public:
    GuiImagePanel(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color);

    // Replaces the picture; false (and no picture) when the file cannot be shown.
    bool loadPNG(SDL_Renderer* renderer, const std::string& path);
    void clearImage();
    void setFocus(GuiObject*) {}

    void render(SDL_Renderer* renderer) override;
    bool lookChanged() const override;
    void handleEvent(GuiEvent& ev) override;
    const char* className() const override;
};
