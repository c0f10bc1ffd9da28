// Dialog placement over the main window, the start window size and the
// minimum window size.
#include "GuiEngine.h"
#include "GuiWindowPlacement.h"

#include "GuiWindow.h"
#include "GuiGlobals.h"

#include <algorithm>
#include <cstring>
#include <locale>
#include <sstream>

namespace {
const int kMaxStartSide = 8192;

// SDL keeps the display index in the low 16 bits of a centered position, so comparing only the
// high half matches a centered position for whichever display.
bool isCenteredPosition(int pos)
{
    return (static_cast<unsigned>(pos) & 0xFFFF0000u) == (SDL_WINDOWPOS_CENTERED_MASK & 0xFFFF0000u);
}
} // namespace

void GuiCenterOver(const SDL_Rect& parent, const SDL_Rect& bounds, int w, int h, int& x, int& y)
{
    x = parent.x + (parent.w - w) / 2;
    y = parent.y + (parent.h - h) / 2;
    if (bounds.w > 0 && bounds.h > 0) {
        // The outer max wins when the window is wider than the bounds: with bounds from 0 to 800
        // and w 1000, the inner min gives at most -200 and x becomes 0, which keeps the left edge
        // in view.
        x = std::max(bounds.x, std::min(x, bounds.x + bounds.w - w));
        y = std::max(bounds.y, std::min(y, bounds.y + bounds.h - h));
    }
}

// Raises a size below the minimum, but gives way when the same size keeps coming back: after
// kGuiInsistTimes refusals within kGuiInsistMs it passes unchanged. The time runs from the first
// refusal, as repeats only raise the count; a different size or an expired time starts again at 1.
// True means that w and h were changed and the window still has to be told.
bool GuiRaiseToMinimum(int& w, int& h, int minW, int minH, Uint32 now, GuiRefusedSize& refused)
{
    if (w >= minW && h >= minH)
        return false;
    if (w == refused.w && h == refused.h && now - refused.at < kGuiInsistMs) {
        if (refused.times >= kGuiInsistTimes)
            return false;
        ++refused.times;
    } else {
        refused = GuiRefusedSize{w, h, now, 1};
    }
    w = std::max(w, minW);
    h = std::max(h, minH);
    return true;
}

void GuiEngine::adoptWindowSize(AppWindow* aw, int w, int h)
{
    int minW = 0;
    int minH = 0;
    if (aw->window)
        SDL_GetWindowMinimumSize(aw->window, &minW, &minH);
    // w and h are raised in place, so the layout below already uses the corrected size. Without a
    // window the minimum stays 0 by 0.
    if (GuiRaiseToMinimum(w, h, minW, minH, SDL_GetTicks(), aw->refused_size))
        SDL_SetWindowSize(aw->window, w, h);
    resizeAppWindow(aw, w, h);
    if (aw->main_window)
        aw->main_window->resize(aw->renderer, w, h);
}

void GuiEngine::resolveDialogPosition(int& x, int& y, int w, int h) const
{
    if (!MainAppWindow || !MainAppWindow->window)
        return;
    SDL_Rect parent{0, 0, 0, 0};
    SDL_GetWindowPosition(MainAppWindow->window, &parent.x, &parent.y);
    SDL_GetWindowSize(MainAppWindow->window, &parent.w, &parent.h);
    SDL_Rect bounds{0, 0, 0, 0};
    const int display = SDL_GetWindowDisplayIndex(MainAppWindow->window);
    // Empty bounds make GuiCenterOver skip the clamping, so the dialog is still centered over the
    // parent.
    if (display < 0 || SDL_GetDisplayUsableBounds(display, &bounds) != 0)
        bounds = SDL_Rect{0, 0, 0, 0};
    int cx = 0;
    int cy = 0;
    GuiCenterOver(parent, bounds, w, h, cx, cy);
    if (isCenteredPosition(x))
        x = cx;
    if (isCenteredPosition(y))
        y = cy;
}

bool GuiEngine::parseWindowSize(const std::string& text, int& w, int& h, bool& fullscreen)
{
    if (text == "fullscreen") {
        w = 0;
        h = 0;
        fullscreen = true;
        return true;
    }
    // Keeps out signs and spaces, which the stream extraction below would accept.
    if (text.empty() || text.find_first_not_of("0123456789x") != std::string::npos)
        return false;
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    long pw = 0;
    long ph = 0;
    char sep = 0;
    if (!(in >> pw) || !in.get(sep) || sep != 'x' || !(in >> ph))
        return false;
    if (in.peek() != std::char_traits<char>::eof())
        return false;
    if (pw < 1 || pw > kMaxStartSide || ph < 1 || ph > kMaxStartSide)
        return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    fullscreen = false;
    return true;
}

// Removes the option and its value from argv in place: prog --window-size 800x600 a becomes prog
// a, and argc goes from 4 to 2. out never passes i, so no unread argument is overwritten.
bool GuiEngine::takeCommandLineOptions(int& argc, char** argv)
{
    if (argc < 2) {
        if (argc >= 0)
            argv[argc] = nullptr;
        return true;
    }
    bool seen = false;
    int out = 1;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--window-size") != 0) {
            argv[out++] = argv[i];
            continue;
        }
        if (seen) {
            SDL_Log("--window-size darf nur einmal angegeben werden");
            return false;
        }
        seen = true;
        int w = 0;
        int h = 0;
        bool full = false;
        if (i + 1 >= argc || !parseWindowSize(argv[i + 1], w, h, full)) {
            SDL_Log("--window-size braucht BREITExHOEHE (1 bis 8192) oder fullscreen");
            return false;
        }
        mStartWidth = w;
        mStartHeight = h;
        mStartFullscreen = full;
        ++i;
    }
    argc = out;
    argv[argc] = nullptr;
    return true;
}

void GuiEngine::applyStartWindowSize()
{
    if (mStartSizeApplied || !MainAppWindow)
        return;
    // Set only once a main window exists, so a call that came too early can be repeated.
    mStartSizeApplied = true;
    SDL_Window* window = MainAppWindow->window;
    if (mStartFullscreen) {
        if (SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP) != 0)
            SDL_Log("Desktop-Vollbild fehlgeschlagen: %s", SDL_GetError());
    } else {
        if (mStartWidth <= 0 || mStartHeight <= 0)
            return;
        SDL_SetWindowSize(window, mStartWidth, mStartHeight);
        const int display = std::max(SDL_GetWindowDisplayIndex(window), 0);
        SDL_SetWindowPosition(window, SDL_WINDOWPOS_CENTERED_DISPLAY(display),
                              SDL_WINDOWPOS_CENTERED_DISPLAY(display));
    }
    int w = 0;
    int h = 0;
    // Read back because the window manager may grant a size other than the one requested, and in
    // fullscreen the desktop decides it.
    SDL_GetWindowSize(window, &w, &h);
    adoptWindowSize(MainAppWindow, w, h);
}
