// The file chooser for a GPX or a map file, opened modally over the main
// window; its end arrives as a `modal_closed` command. Both open where the
// user was last: the folder chosen last this run, else the open document's,
// else the one the viewer was started in.
#include "RovantaEngine.h"

#include "Locale.h"
#include "OsmMap.h"

#include "GuiOpenFileDialog.h"

#include <filesystem>
#include <iterator>
#include <system_error>

namespace fs = std::filesystem;

namespace {

std::string currentFolder()
{
    std::error_code error;
    const fs::path folder = fs::current_path(error);
    return error ? std::string(".") : folder.u8string();
}

} // namespace

std::string RovantaEngine::chooserFolder() const
{
    if (!mLastChosenFolder.empty())
        return mLastChosenFolder;
    // The folder of the open document; the built-in sample has none.
    const std::string documentFolder = mGpx ? fs::u8path(mPath).parent_path().u8string() : std::string();
    if (!documentFolder.empty())
        return documentFolder;
    return mStartFolder.empty() ? currentFolder() : mStartFolder;
}

void RovantaEngine::openChooser(const std::string& title, const std::vector<std::string>& filters)
{
    AppWindow* dialog = createAppDialogAs<GuiOpenFileDialog>(this, title, SDL_WINDOWPOS_CENTERED,
                                                             SDL_WINDOWPOS_CENTERED, 560, 460, chooserFolder(), filters);
    if (dialog)
        openModal(dialog->main_window);
}

void RovantaEngine::openFileDialog()
{
    mOpeningMap = false;
    openChooser(_("Open GPX"), {".gpx"});
}

void RovantaEngine::openMapDialog()
{
    mOpeningMap = true;
    openChooser(_("Open OSM map"),
                std::vector<std::string>(std::begin(kOsmMapExtensions), std::end(kOsmMapExtensions)));
}
