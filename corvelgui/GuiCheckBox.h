#pragma once
// GuiCheckBox: a 16-pixel square box, crossed while checked, with its label to
// the right. It toggles on the press and reports through the callbacks only.
#include "GuiButton.h"

class GuiCheckBox : public GuiButton
{
public:
    GuiCheckBox(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color, std::string label,
                TTF_Font* font, int flags);

    bool getValueText(std::string& out) const override;
    bool setValueText(const std::string& text) override;
    const char* className() const override;
    void render(SDL_Renderer* renderer) override;
    void handleEvent(GuiEvent& ev) override;
    int captionRoom() const override;
};
