/*
 * Ends modal dialogs and routes their commands. Escape, Return, the window's close button and the
 * commands of buttons 0 and 1 all lead to onCancel or onAccept, whose default versions call
 * endModal with the matching result. endModal works on the engine's modal state that openModal set
 * up, and the owner learns of the end from the command it dispatches.
 */
#include "GuiDialog.h"

#include "GuiButton.h"
#include "GuiEngine.h"
#include "GuiFonts.h"
#include "GuiLabel.h"

#include <sstream>

namespace {
const SDL_Color kButtonColor{192, 192, 192, 255};
const SDL_Color kTextColor{0, 0, 0, 255};
const int kLineHeight = 22;
} // namespace

GuiDialog::GuiDialog(AppWindow* aw, int id, int x, int y, int w, int h, SDL_Color color)
    : GuiWindow(aw, id, x, y, w, h, color)
{
}

void GuiDialog::onAccept()
{
    endModal(ModalResult::Ok);
}

void GuiDialog::onCancel()
{
    endModal(ModalResult::Cancel);
}

void GuiDialog::onCommand(GuiEvent&) {}

void GuiDialog::handleEvent(GuiEvent& ev)
{
    if (ev.raw && ev.raw->type == SDL_KEYDOWN && mPopups.empty()) {
        switch (ev.raw->key.keysym.sym) {
        case SDLK_ESCAPE:
            onCancel();
            return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            onAccept();
            return;
        default:
            break;
        }
    }
    GuiWindow::handleEvent(ev);
}

bool GuiDialog::onWindowClose()
{
    onCancel();
    return true;
}

const char* GuiDialog::className() const
{
    return "GuiDialog";
}

GuiObject* GuiDialog::initialFocus()
{
    return nullptr;
}

GuiButton* GuiDialog::addDialogButton(int id, int x, int y, const std::string& label, const std::string& name)
{
    auto* b = addChild(new GuiButton(nullptr, id, x, y, 100, 25, kButtonColor, label, GuiDefaultFont, 0));
    b->mName = name;
    return b;
}

int GuiDialog::addTextLines(const std::string& text, int top)
{
    std::istringstream lines(text);
    std::string line;
    int y = top;
    while (std::getline(lines, line)) {
        // The width leaves 15 pixels free on both sides. Three lines from top 20 sit at 20, 42 and
        // 64, and 86 is returned; a blank line between others still takes a row, and empty text
        // adds nothing and returns top.
        addChild(new GuiLabel(nullptr, -1, 15, y, mW - 30, kLineHeight, kTextColor, line, GuiDefaultFont, 0));
        y += kLineHeight;
    }
    return y;
}

void GuiDialog::endModal(ModalResult result)
{
    // A second call finds that this dialog is no longer the modal window and returns, so one
    // opening sends modal_closed once.
    if (!mEngine || mEngine->mModalWindow != this)
        return;
    // Cleared before the dispatch, so the handler of modal_closed already finds the modal state
    // ended.
    mEngine->mModalWindow = nullptr;
    GuiEngine::requestFrame();
    dispatchCommand(modal_closed, static_cast<int>(result), 0, this);
    mEngine->mTextFocus = mEngine->mSavedTextFocus;
}

bool GuiRouteModalCommand(GuiEngine& engine, AppWindow* aw, GuiEvent& ev)
{
    if (ev.type != GE_Command || !aw || !aw->main_window || aw->main_window != engine.mModalWindow)
        return false;
    auto* dialog = dynamic_cast<GuiDialog*>(aw->main_window);
    // A modal window that is not a GuiDialog still counts as the command's target: it is reported
    // as handled though nothing receives it.
    if (!dialog)
        return true;
    if (ev.cmd.cmd_id == button && ev.cmd.source_id == 1)
        dialog->onAccept();
    else if (ev.cmd.cmd_id == button && ev.cmd.source_id == 0)
        dialog->onCancel();
    else
        dialog->onCommand(ev);
    return true;
}
