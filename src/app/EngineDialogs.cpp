// The file chooser for tracks and maps, and the end of a modal dialog.
#include "RovantaEngine.h"

#include "Locale.h"

#include "GuiWindow.h"

#if __has_include("GuiFileDialog.h")
#include "GuiDialog.h"
#include "GuiFileDialog.h"
#define ROVANTA_HAVE_FILE_DIALOG 1
#endif

#include <filesystem>
#include <system_error>

namespace {

#ifdef ROVANTA_HAVE_FILE_DIALOG
const int kDialogWidth = 560;
const int kDialogHeight = 460;
#endif

std::string workingDirectory()
{
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::string(".") : here.u8string();
}

} // namespace

void RovantaEngine::openFileDialog()
{
    mOpeningMap = false;
#ifdef ROVANTA_HAVE_FILE_DIALOG
    AppWindow* aw = createAppDialogAs<GuiOpenFileDialog>(this, _("Open GPX"), SDL_WINDOWPOS_CENTERED,
                                                         SDL_WINDOWPOS_CENTERED, kDialogWidth, kDialogHeight,
                                                         workingDirectory(), std::vector<std::string>{".gpx"});
    if (aw)
        openModal(aw->main_window);
#endif
}

void RovantaEngine::openMapDialog()
{
    mOpeningMap = true;
    std::string folder = workingDirectory();
    if (mGpx && !mPath.empty())
        folder = std::filesystem::u8path(mPath).parent_path().u8string();
#ifdef ROVANTA_HAVE_FILE_DIALOG
    AppWindow* aw = createAppDialogAs<GuiOpenFileDialog>(this, _("Open OSM map"), SDL_WINDOWPOS_CENTERED,
                                                         SDL_WINDOWPOS_CENTERED, kDialogWidth, kDialogHeight, folder,
                                                         std::vector<std::string>{".osm", ".xml"});
    if (aw)
        openModal(aw->main_window);
#else
    (void)folder;
#endif
}

bool RovantaEngine::routeDialogCommand(AppWindow* aw, GuiEvent& ev)
{
#ifdef ROVANTA_HAVE_FILE_DIALOG
    return GuiRouteModalCommand(*this, aw, ev);
#else
    return aw && mModalWindow && aw->main_window == mModalWindow && ev.type == GE_Command;
#endif
}

void RovantaEngine::closeDialog(const GuiEvent& ev)
{
#ifdef ROVANTA_HAVE_FILE_DIALOG
    auto* chooser = dynamic_cast<GuiFileDialog*>(ev.cmd.source);
    if (chooser && ev.cmd.source_id == static_cast<int>(ModalResult::Ok)) {
        const std::string path = chooser->selectedPath();
        if (mOpeningMap)
            loadMap(path);
        else
            loadFile(path);
    }
#endif
    mOpeningMap = false;
    requestDestroy(ev.window_id);
}
