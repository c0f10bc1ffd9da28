// GuiOpenFileDialog: the file chooser for opening; it accepts any existing
// file (the extension filter only limits the listing) and enters a directory
// that is typed and accepted.
#pragma once

#include "GuiFileDialog.h"

class GuiOpenFileDialog : public GuiFileDialog
{
public:
    GuiOpenFileDialog(AppWindow* window, int id, int x, int y, int w, int h, SDL_Color bg,
                      const std::string& startDir, const std::vector<std::string>& filters);

    bool validateAndAccept(const std::string& path) override;
    const char* className() const override;
};
