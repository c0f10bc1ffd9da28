/*
 * Keeps a set of buttons exclusive by adding a callback to each member that releases the others.
 */
#include "GuiButtonGroup.h"

#include "GuiButton.h"

void GuiButtonGroup::add(GuiButton* b)
{
    if (!b)
        return;
    mButtons.push_back(b);
    b->mCallbacks.push_back([this](GuiButton* pressedButton, bool pressed) { onButtonToggled(pressedButton, pressed); });
}

GuiButton* GuiButtonGroup::getSelected()
{
    for (GuiButton* b : mButtons)
        if (b->mPressed)
            return b;
    return nullptr;
}

void GuiButtonGroup::onButtonToggled(GuiButton* b, bool)
{
    for (GuiButton* other : mButtons) {
        if (other == b)
            continue;
        // Set directly, not through setPressedValue(): its callbacks would come back here and
        // release b.
        other->mPressed = false;
        other->invalidate();
    }
}
