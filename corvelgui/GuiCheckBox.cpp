/*
 * Draws and toggles a labelled check box on top of the button's toggle state. A press goes through
 * the inherited press(), which flips mPressed and runs the callbacks; render() then shows the
 * state as a cross.
 */
#include "GuiCheckBox.h"
#include "GuiTicks.h"

#include "GuiBevel.h"

#include <utility>

namespace {

const SDL_Color kBlack{0, 0, 0, 255};
const SDL_Color kWhite{255, 255, 255, 255};
const int kLabelOffset = 25;

} // namespace

GuiCheckBox::GuiCheckBox(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color, std::string label,
                         TTF_Font* font, int flags)
    : GuiButton(parent, id, x, y, w, h, color, std::move(label), font, flags | GUI_BUTTON_TOGGLE)
{
}

bool GuiCheckBox::getValueText(std::string& out) const
{
    return getPressedValue(out);
}

bool GuiCheckBox::setValueText(const std::string& text)
{
    return setPressedValue(text);
}

const char* GuiCheckBox::className() const
{
    return "GuiCheckBox";
}

void GuiCheckBox::handleEvent(GuiEvent& ev)
{
    // Only the press counts. Its position is not tested here, so a press on the label toggles as
    // well.
    if (!ev.raw || ev.raw->type != SDL_MOUSEBUTTONDOWN)
        return;
    logPress();
    press(GuiGetTicks());
}

void GuiCheckBox::render(SDL_Renderer* renderer)
{
    if (!renderer)
        return;
    const int x = mX, y = mY;
    const SDL_Rect face{x + 2, y + 2, 12, 12};
    GuiSetDrawColor(renderer, kWhite);
    SDL_RenderFillRect(renderer, &face);
    const SDL_Rect outer{x, y, 16, 16};
    const SDL_Rect inner{x + 1, y + 1, 14, 14};
    GuiSetDrawColor(renderer, kBlack);
    SDL_RenderDrawRect(renderer, &outer);
    SDL_RenderDrawRect(renderer, &inner);
    if (mPressed) {
        // Three lines one pixel apart make each stroke of the cross thick; at y = 0 the falling
        // one starts at rows 0, 1 and 2.
        for (int k = 0; k < 3; ++k) {
            SDL_RenderDrawLine(renderer, x + 1, y + k, x + 14, y + 13 + k);
            SDL_RenderDrawLine(renderer, x + 1, y + 15 - k, x + 14, y + 2 - k);
        }
    }
    const GuiTextTexture& text = mCaption.texture(renderer, mFont, mLabel, kBlack, captionRoom());
    if (text)
        text.copyTo(x + kLabelOffset, y);
}

int GuiCheckBox::captionRoom() const
{
    // The label starts 25 pixels in, so a control 100 wide leaves it 75.
    return mW - kLabelOffset;
}
