/*
 * Guards an existing file with a two-step accept. The first accept stores the path in
 * mOverwritePath and relabels the buttons; a second accept of the same path passes
 * validateAndAccept and fills mSelectedPath. A non-empty mOverwritePath is what marks the question
 * as open, so withdrawQuestion clears it along with the warning and the labels.
 */
#include "GuiSaveFileDialog.h"

#include "GuiButton.h"
#include "GuiListCtrl.h"
#include "GuiTextCtrl.h"
#include "GuiTr.h"

namespace {
void relabel(GuiButton* button, const std::string& label)
{
    button->mLabel = label;
    button->invalidate();
}
} // namespace

GuiSaveFileDialog::GuiSaveFileDialog(AppWindow* window, int id, int x, int y, int w, int h, SDL_Color bg,
                                     const std::string& startDir, const std::vector<std::string>& filters)
    : GuiFileDialog(window, id, x, y, w, h, bg, startDir, filters, GuiTr("Save"))
{
    mFilenameField->mOnChange = [this] { withdrawQuestion(); };
}

bool GuiSaveFileDialog::validateAndAccept(const std::string& path)
{
    if (getFilenameText().empty()) {
        setWarning(GuiTr("Please enter a file name."));
        return false;
    }
    switch (GuiQueryPath(path)) {
    case GuiPathKind::Directory:
        navigateTo(path);
        return false;
    case GuiPathKind::File:
        // Consent holds for one path only: if the path differs from the one asked about, the
        // question is put again.
        if (path != mOverwritePath) {
            askOverwrite(path);
            return false;
        }
        break;
    case GuiPathKind::Missing: {
        const std::string parent = GuiParentPath(path);
        if (GuiQueryPath(parent) != GuiPathKind::Directory) {
            setWarning(std::string(GuiTr("Directory not found:")) + " " + parent);
            return false;
        }
        break;
    }
    }
    mSelectedPath = path;
    return true;
}

void GuiSaveFileDialog::onCancel()
{
    if (overwriteQuestionOpen()) {
        withdrawQuestion();
        return;
    }
    GuiFileDialog::onCancel();
}

bool GuiSaveFileDialog::onWindowClose()
{
    // One close does both steps that onCancel spreads over two calls while a question is open.
    withdrawQuestion();
    GuiFileDialog::onCancel();
    return true;
}

void GuiSaveFileDialog::handleEvent(GuiEvent& ev)
{
    HitInfo hit;
    if (ev.raw->type == SDL_MOUSEBUTTONDOWN && hitTestLocal(ev.raw->button.x, ev.raw->button.y, hit) &&
        hit.object == mFileList)
        withdrawQuestion();
    GuiFileDialog::handleEvent(ev);
}

const char* GuiSaveFileDialog::className() const
{
    return "GuiSaveFileDialog";
}

void GuiSaveFileDialog::askOverwrite(const std::string& path)
{
    mOverwritePath = path;
    setWarning(GuiTr("File already exists. Replace it?"));
    relabel(mOkButton, GuiTr("Yes"));
    relabel(mCancelButton, GuiTr("No"));
}

void GuiSaveFileDialog::withdrawQuestion()
{
    // This runs on each change of the file name, so without an open question it must leave other
    // warnings alone.
    if (!overwriteQuestionOpen())
        return;
    mOverwritePath.clear();
    setWarning("");
    relabel(mOkButton, GuiTr("Save"));
    relabel(mCancelButton, GuiTr("Cancel"));
}
