// DialogOwner: has a RecordingEngine treat dialogs as the application does.
// Commands of the modal dialog's window go to the dialog (GuiRouteModalCommand);
// `modal_closed` is recorded and the dialog's window is destroyed after the
// event (call engine.processDestroyRequests() outside the loop).
#pragma once

#include "GuiDialog.h"
#include "gui_test_support.h"

#include <functional>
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

} // namespace guitest
