// A modal dialog's commands and its end: what an accepted file chooser names is
// loaded; a file dropped on the window is opened the same way.
#include "RovantaEngine.h"

#include "InitialContent.h"

#include "GuiDialog.h"
#include "GuiFileDialog.h"
#include "GuiWindow.h"

#include <filesystem>
#include <string>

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
    // Off the screen at once: its window goes in the next pass, after a read
    // or a map download that may take a while.
    if (const auto found = mWindows.find(ev.window_id); found != mWindows.end() && found->second->window)
        SDL_HideWindow(found->second->window);
    requestDestroy(ev.window_id);
    if (path.empty())
        return;
    mLastChosenFolder = std::filesystem::u8path(path).parent_path().u8string();
    if (map)
        loadMap(path);
    else
        loadFile(path);
}

void RovantaEngine::openDropped(const std::string& path)
{
    if (isMapFile(path))
        loadMap(path);
    else
        loadFile(path);
}
