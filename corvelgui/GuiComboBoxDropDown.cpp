/*
 * Turns keys and clicks on an open combo box's list into a selection in that box. Moving the
 * highlight does not commit; Return or a click that changes the row passes the index to commit,
 * which notifies through the owner, and then to close. Both go through mOwner, which may be null
 * once the popup is off the stack, so each tests it first.
 */
#include "GuiComboBoxDropDown.h"

#include "GuiComboBox.h"
#include "GuiWindow.h"

#include <algorithm>

void GuiComboBoxDropDown::handleEvent(GuiEvent& ev)
{
    if (!ev.raw)
        return;
    const SDL_Event& r = *ev.raw;
    if (r.type == SDL_KEYDOWN) {
        const SDL_Keycode key = r.key.keysym.sym;
        if (key == SDLK_RETURN || key == SDLK_KP_ENTER) {
            if (mSelected >= 0)
                commit(mSelected);
            close();
            return;
        }
        if (key == SDLK_ESCAPE) {
            close();
            return;
        }
        if (key == SDLK_UP || key == SDLK_DOWN) {
            moveHighlight(key == SDLK_UP ? -1 : 1);
            return;
        }
    }
    if (r.type == SDL_MOUSEBUTTONDOWN && r.button.button == SDL_BUTTON_LEFT) {
        // Kept to compare with the selection after the base class has handled the click: a click
        // that leaves the row unchanged neither commits nor closes here.
        const int before = mSelected;
        GuiListCtrl::handleEvent(ev);
        if (mSelected >= 0 && mSelected != before) {
            commit(mSelected);
            close();
        }
        return;
    }
    GuiListCtrl::handleEvent(ev);
}

void GuiComboBoxDropDown::commit(int index)
{
    if (mOwner)
        mOwner->setSelectedIndex(index, true);
}

void GuiComboBoxDropDown::moveHighlight(int by)
{
    const int count = static_cast<int>(mItems.size());
    if (count == 0)
        return;
    // Without a highlight, Down starts at -1 and reaches row 0, while Up starts at count: with 5
    // rows, 5 - 1 gives row 4. The clamp stops at both ends instead of wrapping.
    const int from = mSelected < 0 ? (by > 0 ? -1 : count) : mSelected;
    setSelectedIndex(std::clamp(from + by, 0, count - 1));
}

void GuiComboBoxDropDown::close()
{
    if (mOwner) {
        mOwner->closeDropDown(true);
        return;
    }
    // The box went away while this list was open: close it alone, and only
    // while it is still on the stack (the command just sent may have closed it).
    if (mWindow && !mWindow->mPopups.empty() && mWindow->mPopups.back() == this)
        mWindow->closeTopPopup(true);
}

void GuiComboBoxDropDown::onPopupClosed()
{
    GuiComboBox* owner = mOwner;
    // Cleared before the box is told, so nothing reached from that call can come back through
    // mOwner.
    mOwner = nullptr;
    if (owner)
        owner->onDropDownGone(this);
}

GuiObject* GuiComboBoxDropDown::popupOpener() const
{
    return mOwner;
}

const char* GuiComboBoxDropDown::className() const
{
    return "GuiComboBoxDropDown";
}
