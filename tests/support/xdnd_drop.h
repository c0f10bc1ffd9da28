// Drops a file on an X window the way a file manager does: an XDND source
// (version 5) that offers the file as text/uri-list, moves over the window,
// drops, hands the list over when the target asks for the selection, and
// waits for the target's "finished".
#pragma once

#include <string>

namespace x11viewer {

// `path` must be absolute; (x, y) is the drop point inside the window. False
// when the window does not take drops or does not finish within `seconds`.
bool dropFile(unsigned long window, const std::string& path, int x, int y, double seconds);

} // namespace x11viewer
