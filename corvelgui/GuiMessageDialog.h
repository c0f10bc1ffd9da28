// GuiMessageDialog: a message, one label per line, and an "OK" button that
// ends the dialog with ModalResult::Ok.
#pragma once

#include "GuiDialog.h"

#include <string>

class GuiButton;

class GuiMessageDialog : public GuiDialog
{
public:
    GuiMessageDialog(AppWindow* aw, int id, int x, int y, int w, int h, SDL_Color bg, const std::string& message);

    const char* className() const override;

    GuiButton* mOkButton;
};
