/*
 * Lets the user pick or type a file name within one current folder, with a combo box to jump to
 * other places. Folder changes after construction pass through navigateTo, which resolves the path
 * before the listing is rebuilt. Entries and list rows are rebuilt together, so a row number is
 * also an index into the entries. A repeated press on a file and the accept action both end in
 * onAccept, where validateAndAccept decides whether the dialog may close.
 */
#include "GuiFileDialog.h"

#include "GuiButton.h"
#include "GuiComboBox.h"
#include "GuiFonts.h"
#include "GuiLabel.h"
#include "GuiListCtrl.h"
#include "GuiPlatform.h"
#include "GuiTextCtrl.h"
#include "GuiTr.h"

namespace {
const SDL_Color kBlack{0, 0, 0, 255};
const SDL_Color kWhite{255, 255, 255, 255};
const SDL_Color kDriveBoxColor{240, 240, 240, 255};
const SDL_Color kWarningColor{200, 0, 0, 255};
const int kDropDownHeight = 150;

template <class T>
T* named(T* obj, const char* name)
{
    obj->mName = name;
    return obj;
}
} // namespace

GuiFileDialog::GuiFileDialog(AppWindow* window, int id, int x, int y, int w, int h, SDL_Color bg,
                             const std::string& startDir, const std::vector<std::string>& filters,
                             const std::string& acceptLabel)
    : GuiDialog(window, id, x, y, w, h, bg), mCurrentDir(startDir.empty() ? "." : startDir), mFilters(filters)
{
    GuiCanonicalPath(mCurrentDir, mCurrentDir);

    mDriveCombo = named(addChild(new GuiComboBox(nullptr, -1, 10, 10, 140, 22, kDriveBoxColor, kBlack,
                                                 GuiDefaultFont, kDropDownHeight)),
                        "drive");
    populateDriveCombo();
    mPathLabel = addChild(new GuiLabel(nullptr, -1, 158, 10, w - 168, 22, kBlack, mCurrentDir, GuiDefaultFont,
                                       GUI_LABEL_LEFT | GUI_LABEL_ELIDE_PATH));
    // The height leaves room for the rows below: with h = 400 the list spans 40 to 327, the name
    // field starts at 335 and the buttons at 365.
    mFileList = named(addChild(new GuiListCtrl(nullptr, -1, 10, 40, w - 20, h - 113, kWhite, GuiDefaultFont)),
                      "files");
    mFilenameField =
        named(addChild(new GuiTextCtrl(nullptr, -1, 10, h - 65, w - 20, 22, kWhite, GuiDefaultFace, 0)), "filename");
    mWarningLabel = addChild(new GuiLabel(nullptr, -1, 10, h - 35, w - 236, 25, kWarningColor, "", GuiDefaultFont, 0));
    mOkButton = addDialogButton(1, w - 218, h - 35, acceptLabel, "ok");
    mCancelButton = addDialogButton(0, w - 110, h - 35, GuiTr("Cancel"), "cancel");

    // Must come last: it writes to the list, path label, combo box and warning label created
    // above.
    refreshDirectoryListing();
}

const char* GuiFileDialog::className() const
{
    return "GuiFileDialog";
}

GuiObject* GuiFileDialog::initialFocus()
{
    return mFilenameField;
}

void GuiFileDialog::populateDriveCombo()
{
    for (const GuiDriveChoice& choice : GuiDriveChoices())
        mDriveCombo->addItem(choice.id, choice.label);
}

void GuiFileDialog::refreshDirectoryListing()
{
    // Forgets the row of the old folder. Otherwise a third quick press after opening a folder
    // would act on whatever entry now sits in that row.
    mLastClickedIndex = -1;
    mEntries.clear();
    mFileList->clear();
    // On failure the list stays empty and the path label keeps its former text; the warning names
    // the folder that could not be read.
    if (!GuiListDirectory(mCurrentDir, mFilters, mEntries)) {
        setWarning(std::string(GuiTr("Cannot read directory:")) + " " + mCurrentDir);
        return;
    }
    for (size_t i = 0; i < mEntries.size(); ++i) {
        const DirEntry& e = mEntries[i];
        // The brackets are for display only; paths are built from the entry's plain name.
        mFileList->addItem(static_cast<int>(i), e.isDir ? "[" + e.name + "]" : e.name);
    }
    mPathLabel->mText = mCurrentDir;
    mPathLabel->setTooltip(mCurrentDir);
    showDriveOfCurrentDir();
    setWarning("");
}

void GuiFileDialog::showDriveOfCurrentDir()
{
    std::vector<std::string> places;
    // Item labels double as folder paths: they are matched against the current folder here and
    // passed to navigateTo when the user picks one.
    for (const GuiComboBox::Item& item : mDriveCombo->mItems)
        places.push_back(item.label);
    const int holding = GuiIndexOfHoldingFolder(places, mCurrentDir);
    if (holding >= 0 && holding != mDriveCombo->getSelectedIndex())
        mDriveCombo->setSelectedIndex(holding, false);
}

void GuiFileDialog::navigateTo(const std::string& dir)
{
    // Resolved into a local, so a failure leaves the current folder, its listing and the typed
    // name as they were and changes only the warning.
    std::string canonical;
    if (!GuiCanonicalPath(dir, canonical)) {
        setWarning(std::string(GuiTr("Directory not found:")) + " " + dir);
        return;
    }
    mCurrentDir = canonical;
    mFilenameField->setText("");
    refreshDirectoryListing();
}

std::string GuiFileDialog::joinPath(const std::string& dir, const std::string& name) const
{
    return GuiJoinPath(dir, name);
}

const std::string& GuiFileDialog::getFilenameText() const
{
    return mFilenameField->mText;
}

const std::string& GuiFileDialog::getWarningText() const
{
    return mWarningLabel->mText;
}

void GuiFileDialog::setWarning(const std::string& text)
{
    if (!mWarningLabel)
        return;
    mWarningLabel->mText = text;
    mWarningLabel->invalidate();
}

void GuiFileDialog::handleEvent(GuiEvent& ev)
{
    GuiDialog::handleEvent(ev);
    if (ev.raw->type == SDL_MOUSEBUTTONDOWN && ev.mEventObject == mFileList)
        onListPress(ev.raw->button);
}

void GuiFileDialog::onListPress(const SDL_MouseButtonEvent& press)
{
    const int row = mFileList->hitTestItemIndex(press.x, press.y);
    if (row < 0 || row >= static_cast<int>(mEntries.size())) {
        mLastClickedIndex = -1;
        return;
    }
    const DirEntry& entry = mEntries[static_cast<size_t>(row)];
    // A double click needs both a click count above one and the same row as before. Quick presses
    // on rows 2 and 3 may count as two clicks, yet row 3 is then only selected. A single press on
    // a folder leaves the name field alone.
    if (press.clicks <= 1 || row != mLastClickedIndex) {
        mLastClickedIndex = row;
        if (!entry.isDir)
            mFilenameField->setText(entry.name);
        return;
    }
    if (entry.isDir) {
        // Refreshing the listing clears mEntries, so `entry` must not be used after this call.
        navigateTo(joinPath(mCurrentDir, entry.name));
        return;
    }
    mFilenameField->setText(entry.name);
    onAccept();
}

void GuiFileDialog::onCommand(GuiEvent& ev)
{
    if (ev.cmd.cmd_id == combobox_changed && ev.cmd.source == mDriveCombo)
        navigateTo(mDriveCombo->getSelectedLabel());
}

void GuiFileDialog::onAccept()
{
    // A refusal leaves the dialog open with the typed name still in its field.
    if (!validateAndAccept(GuiResolveTypedName(mCurrentDir, getFilenameText())))
        return;
    mAccepted = true;
    endModal(ModalResult::Ok);
}

void GuiFileDialog::onCancel()
{
    mAccepted = false;
    GuiDialog::onCancel();
}
