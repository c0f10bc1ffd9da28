// GuiSaveFileDialog: the file chooser for saving. A new name is accepted when
// its directory exists; a typed directory is entered. Naming an existing file
// asks on the warning line whether to replace it, with the two buttons reading
// "Yes" and "No": Yes accepts that file, No withdraws the question and keeps
// the dialog open. A change of the file name or a press on the listing
// withdraws the question too, so only the Yes button replaces a file.
#pragma once

#include "GuiFileDialog.h"

class GuiSaveFileDialog : public GuiFileDialog
{
public:
    GuiSaveFileDialog(AppWindow* window, int id, int x, int y, int w, int h, SDL_Color bg,
                      const std::string& startDir, const std::vector<std::string>& filters);

    bool validateAndAccept(const std::string& path) override;
    void onCancel() override;
    // The window's close ends the dialog, an open question or not.
    bool onWindowClose() override;
    void handleEvent(GuiEvent& ev) override;
    const char* className() const override;

    bool overwriteQuestionOpen() const { return !mOverwritePath.empty(); }

    // The existing file the open question is about, empty when none.
    std::string mOverwritePath;

private:
    void askOverwrite(const std::string& path);
    void withdrawQuestion();
};
