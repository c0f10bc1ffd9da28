// The file chooser in a real dialog window on the X server, driven by xdotool:
// a double click walks into a folder, a click picks a file, the accept button
// closes the dialog, and the owner receives `modal_closed` with the result.
#include "GuiButton.h"
#include "GuiListCtrl.h"
#include "GuiOpenFileDialog.h"
#include "GuiTr.h"
#include "dialog_owner.h"
#include "temp_dir.h"
#include "x11_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace guitest;

namespace {

// The fixture turns positions inside the dialog's widgets into screen positions and hands them to
// xdotool, so the clicks come in through the X server instead of as calls on the widgets. The test
// fills a temporary folder, opens the dialog modally and gives runScript pairs of a condition and
// an action, where the conditions read the dialog's own state. The helpers that compute points use
// dialogWindow and dialog, so both must be set before the script starts. The result arrives by the
// owner's callback.
class FileDialogOnX11 : public X11WindowTest
{
protected:
    void SetUp() override
    {
        GuiSetLanguage("C");
        openWindow("main", 360, 240);
    }

    // Screen position of a point of the dialog window.
    std::vector<std::string> dialogPoint(int x, int y) const
    {
        int wx = 0, wy = 0;
        SDL_GetWindowPosition(dialogWindow->window, &wx, &wy);
        return {std::to_string(wx + x), std::to_string(wy + y)};
    }
    // The point lies 40 pixels in from the list's left edge and half a row down: row 2 at a row
    // height of 20 gives 2 * 20 + 10 = 50 pixels below the list's top. The scroll position does
    // not enter the sum, so the row must be in view in an unscrolled list.
    std::vector<std::string> rowPoint(const std::string& text) const
    {
        const GuiListCtrl* list = dialog->mFileList;
        int row = 0;
        while (row < list->itemCount() && list->mItems[static_cast<size_t>(row)].text != text)
            ++row;
        EXPECT_LT(row, list->itemCount()) << "no row " << text;
        return dialogPoint(list->mX + 40, list->mY + row * list->mRowHeight + list->mRowHeight / 2);
    }
    bool clickOn(const std::vector<std::string>& point, int clicks)
    {
        std::vector<std::string> args{"mousemove", "--sync"};
        args.insert(args.end(), point.begin(), point.end());
        // Two presses 90 ms apart make the double click; with a count of 1 the delay separates
        // nothing.
        args.insert(args.end(), {"click", "--repeat", std::to_string(clicks), "--delay", "90", "1"});
        return xdotool.run(args);
    }

    testsupport::TempDir tmp;
    AppWindow* dialogWindow = nullptr;
    GuiOpenFileDialog* dialog = nullptr;
};

} // namespace

TEST_F(FileDialogOnX11, DoubleClickIntoAFolderThenPickAFileAndOpenIt)
{
    tmp.makeFile("top.gpx");
    tmp.makeFile("tracks/alpha.gpx");
    tmp.makeFile("tracks/pick me.gpx", "chosen");
    tmp.makeFile("tracks/zeta.gpx");
    // The paths the dialog reports are compared with this one as text, so symbolic links in the
    // temporary path are resolved first.
    const std::string root = std::filesystem::canonical(tmp.path()).string();

    DialogOwner owner(*engine);
    bool accepted = false;
    std::string picked;
    // The answers are copied out here while the dialog can still be read; by the time the script
    // ends its window is destroyed.
    owner.onClosed = [&](GuiEvent& ev) {
        if (auto* d = dynamic_cast<GuiFileDialog*>(ev.cmd.source)) {
            accepted = d->wasAccepted();
            picked = d->getSelectedPath();
        }
    };
    dialogWindow = engine->createAppDialogAs<GuiOpenFileDialog>(
        engine.get(), "Open GPX", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 560, 460, tmp.path(),
        std::vector<std::string>{".gpx"});
    ASSERT_NE(dialogWindow, nullptr);
    dialog = static_cast<GuiOpenFileDialog*>(dialogWindow->main_window);
    engine->openModal(dialog);
    const Uint32 dialogId = dialogWindow->id;
    // Asks by id because `dialog` dangles once the window is destroyed; the && in the conditions
    // then keeps them from reading it.
    const auto open = [&] { return engine->mWindows.count(dialogId) == 1; };

    const size_t steps = runScript({
        {[] { return true; }, [&] { EXPECT_TRUE(clickOn(rowPoint("[tracks]"), 2)); }},
        {[&] { return open() && dialog->mCurrentDir == root + "/tracks"; },
         [&] { EXPECT_TRUE(clickOn(rowPoint("pick me.gpx"), 1)); }},
        {[&] { return open() && dialog->getFilenameText() == "pick me.gpx"; },
         [&] {
             const GuiButton* ok = dialog->mOkButton;
             EXPECT_TRUE(clickOn(dialogPoint(ok->mX + ok->mW / 2, ok->mY + ok->mH / 2), 1));
         }},
        {[&] { return !owner.closed.empty(); }, [] {}},
    });

    ASSERT_EQ(steps, 4u) << "frames run: " << engine->frames;
    ASSERT_EQ(owner.closed.size(), 1u);
    EXPECT_EQ(owner.closed[0].result, static_cast<int>(ModalResult::Ok));
    EXPECT_EQ(owner.closed[0].windowId, dialogId);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(picked, root + "/tracks/pick me.gpx");
    EXPECT_EQ(testsupport::readWholeFile(picked), "chosen");
    EXPECT_EQ(engine->mModalWindow, nullptr);
    EXPECT_EQ(engine->mWindows.count(dialogId), 0u) << "the owner destroyed the dialog window";
}
