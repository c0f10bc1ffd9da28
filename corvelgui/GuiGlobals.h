#pragma once
// Toolkit globals, one instance per process: the open windows and the main one.
#include "GuiAppWindow.h"

#include <vector>

extern std::vector<AppWindow*> GuiGlobalWindowList;
extern AppWindow* MainAppWindow;
extern Uint32 GuiGlobalStartTime;

AppWindow* GuiFindWindowById(Uint32 id);
