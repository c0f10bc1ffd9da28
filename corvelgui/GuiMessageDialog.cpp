/*
 * Fills the base dialog with the message and one button, whose id is the ModalResult it stands
 * for, placed from the bottom right corner.
 */
#include "GuiMessageDialog.h"

#include "GuiTr.h"

GuiMessageDialog::GuiMessageDialog(AppWindow* aw, int id, int x, int y, int w, int h, SDL_Color bg,
                                   const std::string& message)
    : GuiDialog(aw, id, x, y, w, h, bg)
{
    addTextLines(message, 20);
    mOkButton = addDialogButton(static_cast<int>(ModalResult::Ok), w - 110, h - 35, GuiTr("OK"), "ok");
}

const char* GuiMessageDialog::className() const
{
    return "GuiMessageDialog";
}
