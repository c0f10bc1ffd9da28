// GuiQuestionDialog: a question, one label per line, answered with "Yes" or
// "No"; the answer ends the dialog as ModalResult::Yes or ModalResult::No.
// The buttons carry those results as their ids, so the owner's routing hands
// their commands to onCommand.
#pragma once

#include "GuiDialog.h"

#include <string>

class GuiButton;

class GuiQuestionDialog : public GuiDialog
{
public:
    GuiQuestionDialog(AppWindow* aw, int id, int x, int y, int w, int h, SDL_Color bg, const std::string& question);

    // Return answers Yes; Escape and the window's close keep the default Cancel.
    void onAccept() override;
    void onCommand(GuiEvent& ev) override;
    const char* className() const override;

    GuiButton* mYesButton;
    GuiButton* mNoButton;
};
