// The file chooser for tracks and maps, and the end of a modal dialog.
#include "RovantaEngine.h"

#include "Locale.h"

#include "GuiDialog.h"
#include "GuiFileDialog.h"
#include "GuiOpenFileDialog.h"
#include "GuiWindow.h"

#include <filesystem>
#include <system_error>
#include <vector>

namespace {

const int kDialogWidth = 560;
const int kDialogHeight = 460;

std::string workingDirectory()
{
    std::error_code error;
    const std::filesystem::path here = std::filesystem::current_path(error);
    return error ? std::string(".") : here.u8string();
}

} // namespace

void RovantaEngine::openChooser(const std::string& title, const std::string& folder,
                                const std::vector<std::string>& filters)
{
    AppWindow* aw = createAppDialogAs<GuiOpenFileDialog>(this, title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                                         kDialogWidth, kDialogHeight, folder, filters);
    if (aw)
        openModal(aw->main_window);
}

void RovantaEngine::openFileDialog()
{
    mOpeningMap = false;
    openChooser(_("Open GPX"), workingDirectory(), {".gpx"});
}

void RovantaEngine::openMapDialog()
{
    mOpeningMap = true;
    std::string folder = workingDirectory();
    if (mGpx && !mPath.empty()) {
        const std::filesystem::path parent = std::filesystem::u8path(mPath).parent_path();
        if (!parent.empty())
            folder = parent.u8string();
    }
    openChooser(_("Open OSM map"), folder, {".osm", ".xml"});
}

bool RovantaEngine::routeDialogCommand(AppWindow* aw, GuiEvent& ev)
{
    return GuiRouteModalCommand(*this, aw, ev);
}

void RovantaEngine::closeDialog(const GuiEvent& ev)
{
    const auto* chooser = dynamic_cast<const GuiFileDialog*>(ev.cmd.source);
    // The path is copied first: loading may take a while and the dialog goes with this event.
    const std::string path = chooser && chooser->wasAccepted() ? chooser->getSelectedPath() : std::string();
    const bool map = mOpeningMap;
    mOpeningMap = false;
    requestDestroy(ev.window_id);
    if (path.empty())
        return;
    if (map)
        loadMap(path);
    else
        loadFile(path);
}
