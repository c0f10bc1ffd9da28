// GuiFileDialog: the file chooser. A drive box, the current directory, the
// listing (directories in brackets before files, ".." first below the root),
// a file name field, a warning line and accept / cancel buttons. A single
// click on a file puts its name into the field; a second click on the same
// row enters a directory or accepts the file. Subclasses decide in
// validateAndAccept which path may end the dialog. The drive box shows the
// place that holds the current directory; Return accepts as the accept
// button does, Escape cancels.
#pragma once

#include "GuiDialog.h"
#include "GuiDirListing.h"

#include <string>
#include <vector>

class GuiButton;
class GuiComboBox;
class GuiLabel;
class GuiListCtrl;
class GuiTextCtrl;

class GuiFileDialog : public GuiDialog
{
public:
    using DirEntry = GuiDirEntry;

    GuiFileDialog(AppWindow* window, int id, int x, int y, int w, int h, SDL_Color bg, const std::string& startDir,
                  const std::vector<std::string>& filters, const std::string& acceptLabel);

    void onAccept() override;
    void onCancel() override;
    void onCommand(GuiEvent& ev) override;
    virtual bool validateAndAccept(const std::string& path) = 0;
    void handleEvent(GuiEvent& ev) override;
    const char* className() const override;
    // The name field: a name typed at once is what Return opens.
    GuiObject* initialFocus() override;

    void navigateTo(const std::string& dir);
    void refreshDirectoryListing();
    void populateDriveCombo();
    std::string joinPath(const std::string& dir, const std::string& name) const;

    const std::string& getFilenameText() const;
    const std::string& getWarningText() const;
    void setWarning(const std::string& text);

    bool wasAccepted() const { return mAccepted; }
    const std::string& getSelectedPath() const { return mSelectedPath; }

    std::string mCurrentDir;
    std::vector<std::string> mFilters;
    std::vector<DirEntry> mEntries;
    GuiComboBox* mDriveCombo = nullptr;
    GuiLabel* mPathLabel = nullptr;
    GuiListCtrl* mFileList = nullptr;
    GuiTextCtrl* mFilenameField = nullptr;
    GuiLabel* mWarningLabel = nullptr;
    GuiButton* mOkButton = nullptr;
    GuiButton* mCancelButton = nullptr;
    bool mAccepted = false;
    std::string mSelectedPath;
    int mLastClickedIndex = -1;

private:
    // The drive box shows the place that holds the current directory.
    void showDriveOfCurrentDir();
    void onListPress(const SDL_MouseButtonEvent& press);
};
