// GuiDialog: the main window of a modal dialog's own operating-system window.
// The engine makes it modal (openModal); the dialog ends the modal state itself
// and announces the end with `modal_closed`, carrying its ModalResult as the
// command's source id. The owner routes the dialog's commands to it
// (GuiRouteModalCommand does that the usual way) and destroys its window when
// `modal_closed` arrives. Escape, Return and the window manager's close end
// the dialog as its buttons do.
#pragma once

#include "GuiWindow.h"

#include <string>

class GuiButton;

enum class ModalResult : int
{
    None = 0,
    Ok = 1,
    Cancel = 2,
    Yes = 3,
    No = 4
};

class GuiDialog : public GuiWindow
{
public:
    GuiDialog(AppWindow* aw, int id, int x, int y, int w, int h, SDL_Color color);

    virtual void onAccept();
    virtual void onCancel();
    virtual void onCommand(GuiEvent& ev);

    // Escape cancels and Return accepts, unless a popup (a drop-down) is open
    // and takes the key itself.
    void handleEvent(GuiEvent& ev) override;
    // The window manager's close button acts as the dialog's Cancel.
    bool onWindowClose() override;
    const char* className() const override;
    // The control that takes the keyboard as soon as the dialog opens, so
    // typing needs no click first; none by default.
    virtual GuiObject* initialFocus();

protected:
    // A 100 x 25 dialog button in the toolkit's grey with the default font.
    GuiButton* addDialogButton(int id, int x, int y, const std::string& label, const std::string& name);
    // One centred label per line of `text`, from `top` down, 22 pixels apart;
    // returns the y below the last line.
    int addTextLines(const std::string& text, int top);
    // When this dialog is the modal window: leaves the modal state, asks for a
    // frame, sends `modal_closed` with `result` and gives the text focus back.
    void endModal(ModalResult result);
};

// The routing an owner gives the modal dialog: a command from the modal
// window's dialog goes to it (button 1 accepts, button 0 cancels, everything
// else to onCommand). True when the command belonged to the modal window.
bool GuiRouteModalCommand(GuiEngine& engine, AppWindow* aw, GuiEvent& ev);
