/*
 * Turns a button command or an accept into the dialog's modal result; the buttons use ModalResult
 * values as ids, which onCommand compares with the command's source_id.
 */
#include "GuiQuestionDialog.h"

#include "GuiTr.h"

GuiQuestionDialog::GuiQuestionDialog(AppWindow* aw, int id, int x, int y, int w, int h, SDL_Color bg,
                                     const std::string& question)
    : GuiDialog(aw, id, x, y, w, h, bg)
{
    addTextLines(question, 20);
    mYesButton = addDialogButton(static_cast<int>(ModalResult::Yes), w - 218, h - 35, GuiTr("Yes"), "yes");
    mNoButton = addDialogButton(static_cast<int>(ModalResult::No), w - 110, h - 35, GuiTr("No"), "no");
}

void GuiQuestionDialog::onAccept()
{
    endModal(ModalResult::Yes);
}

void GuiQuestionDialog::onCommand(GuiEvent& ev)
{
    // Other commands may carry a source_id with the same number, so only button commands are
    // compared.
    if (ev.cmd.cmd_id != button)
        return;
    if (ev.cmd.source_id == static_cast<int>(ModalResult::Yes))
        endModal(ModalResult::Yes);
    else if (ev.cmd.source_id == static_cast<int>(ModalResult::No))
        endModal(ModalResult::No);
}

const char* GuiQuestionDialog::className() const
{
    return "GuiQuestionDialog";
}
