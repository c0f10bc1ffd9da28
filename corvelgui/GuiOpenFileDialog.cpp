/*
 * Decides whether a chosen path may end the dialog: an empty name or a missing file leaves a
 * warning, and only an existing file is stored in mSelectedPath and accepted.
 */
#include "GuiOpenFileDialog.h"

#include "GuiTr.h"

GuiOpenFileDialog::GuiOpenFileDialog(AppWindow* window, int id, int x, int y, int w, int h, SDL_Color bg,
                                     const std::string& startDir, const std::vector<std::string>& filters)
    : GuiFileDialog(window, id, x, y, w, h, bg, startDir, filters, GuiTr("Open"))
{
}

bool GuiOpenFileDialog::validateAndAccept(const std::string& path)
{
    if (getFilenameText().empty()) {
        setWarning(GuiTr("Please select a file."));
        return false;
    }
    switch (GuiQueryPath(path)) {
    case GuiPathKind::Missing:
        setWarning(GuiTr("File not found."));
        return false;
    case GuiPathKind::Directory:
        // Returning false after entering the directory keeps it from becoming the dialog's answer.
        navigateTo(path);
        return false;
    case GuiPathKind::File:
        break;
    }
    mSelectedPath = path;
    return true;
}

const char* GuiOpenFileDialog::className() const
{
    return "GuiOpenFileDialog";
}
