// DialogOwner: has a RecordingEngine treat dialogs as the application does.
// Commands of the modal dialog's window go to the dialog (GuiRouteModalCommand);
// `modal_closed` is recorded and the dialog's window is destroyed after the
// event (call engine.processDestroyRequests() outside the loop).
// DialogHost: an engine, its main window as MainAppWindow and a DialogOwner,
// for fixtures to derive from; the toolkit's texts stay English unless a test
// sets another language.
#pragma once

#include "GuiDialog.h"
#include "GuiGlobals.h"
#include "GuiTr.h"
#include "gui_test_support.h"

#include <functional>
#include <memory>
#include <vector>

namespace guitest {

struct ClosedDialog
{
    Uint32 windowId = 0;
    int result = -1;
    GuiObject* source = nullptr;
    gui_param param = -1;
};

class DialogOwner
{
public:
    explicit DialogOwner(RecordingEngine& engine) : mEngine(engine)
    {
        engine.eventHook = [this](AppWindow* aw, GuiEvent& ev) {
            if (ev.type != GE_Command)
                return;
            if (ev.cmd.cmd_id == modal_closed) {
                closed.push_back({ev.window_id, ev.cmd.source_id, ev.cmd.source, ev.cmd.param});
                if (onClosed)
                    onClosed(ev);
                mEngine.requestDestroy(ev.window_id);
                return;
            }
            GuiRouteModalCommand(mEngine, aw, ev);
        };
    }
    ~DialogOwner() { mEngine.eventHook = nullptr; }
    DialogOwner(const DialogOwner&) = delete;
    DialogOwner& operator=(const DialogOwner&) = delete;

    std::vector<ClosedDialog> closed;
    // Runs on `modal_closed` before the window is queued for destruction.
    std::function<void(GuiEvent&)> onClosed;

private:
    RecordingEngine& mEngine;
};

class DialogHost
{
public:
    DialogHost() = default;
    DialogHost(const DialogHost&) = delete;
    DialogHost& operator=(const DialogHost&) = delete;
    ~DialogHost()
    {
        owner.reset();
        MainAppWindow = nullptr;
        engine.reset();
        GuiSetLanguage("C");
    }

    // Starts the engine on an SDL video driver with a 640 x 480 main window.
    void start(const char* driver, Uint32 mainWindowFlags)
    {
        GuiSetLanguage("C");
        prepareEngine(driver);
        engine = std::make_unique<RecordingEngine>();
        main = engine->createAppWindow(engine.get(), "main", 60, 40, 640, 480, mainWindowFlags,
                                       SDL_Color{20, 20, 20, 255});
        MainAppWindow = main;
        owner = std::make_unique<DialogOwner>(*engine);
    }

    std::unique_ptr<RecordingEngine> engine;
    AppWindow* main = nullptr;
    std::unique_ptr<DialogOwner> owner;
};

} // namespace guitest
