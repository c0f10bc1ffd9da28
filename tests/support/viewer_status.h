// The real viewer's status line as the X server shows it, for window tests
// that run rovanta.bin as a process:
//   statusTextWidth   width of the text in the status line (8, H - 22, W - 16, 22)
//   viewerTextWidth   the width the viewer's font gives a text
//   waitUntil         polls a condition for up to ten seconds
#pragma once

#include "gui_test_support.h"
#include "x11_viewer.h"

#include <chrono>
#include <functional>
#include <string>
#include <thread>

namespace x11viewer {

inline int statusTextWidth(unsigned long window)
{
    const WindowImage image(window);
    const auto [first, last] = image.darkColumns(8, image.height() - 22, image.width() - 8, image.height());
    return first < 0 ? 0 : last - first + 1;
}

inline int viewerTextWidth(const std::string& text)
{
    guitest::ScopedFont font(14);
    int w = 0, h = 0;
    TTF_SizeUTF8(font.get(), text.c_str(), &w, &h);
    return w;
}

inline bool waitUntil(const std::function<bool()>& done)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done()) {
        if (std::chrono::steady_clock::now() > end)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    return true;
}

} // namespace x11viewer
