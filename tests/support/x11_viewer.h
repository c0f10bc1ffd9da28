// Helpers for tests that run the real viewer on the X server:
//   ViewerProcess   rovanta.bin started in the background, ended by the destructor
//   findWindow      the X window of a process, waited for
//   WindowImage     the pixels of a window as the X server shows them
//   xdotool         one xdotool command, waited for
//   answersPing     whether a window answers the window manager's ping
//   findWindowNamed a top-level window by its title
//   waitForImage    the window's pixels once they show what a test waits for
//   showsSoon       whether the window comes to show it
//   mapInkedPixels  pixels of the track view coloured by a map
#pragma once

#include "command_output.h"
#include "pixel_colour.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

extern char** environ;

namespace x11viewer {

using Rgb = testsupport::Rgb8;

// The track line of the view, (0.08, 0.38, 0.70) in cairo's components.
const Rgb kTrackLineColour{20, 97, 179};

// Within two steps of 255 per component unless told otherwise.
inline bool near(const Rgb& a, const Rgb& b, int tolerance = 2)
{
    return testsupport::near(a, b, tolerance);
}

class ViewerProcess
{
public:
    ViewerProcess(const std::string& program, const std::vector<std::string>& args)
    {
        std::vector<std::string> all{program};
        all.insert(all.end(), args.begin(), args.end());
        std::vector<char*> argv;
        for (std::string& a : all)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        if (posix_spawn(&mPid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0)
            mPid = -1;
    }
    ~ViewerProcess()
    {
        if (mPid > 0) {
            kill(mPid, SIGTERM);
            waitpid(mPid, nullptr, 0);
        }
    }
    ViewerProcess(const ViewerProcess&) = delete;
    ViewerProcess& operator=(const ViewerProcess&) = delete;

    pid_t pid() const { return mPid; }
    // Exit status once the process ended by itself within `seconds`; -1 when
    // it did not (it is then ended by the destructor) or died of a signal.
    int waitForExit(double seconds)
    {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (mPid > 0 && std::chrono::steady_clock::now() < end) {
            int status = 0;
            if (waitpid(mPid, &status, WNOHANG) == mPid) {
                mPid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return -1;
    }
    bool running() const { return mPid > 0 && waitpid(mPid, nullptr, WNOHANG) == 0; }
    // How often the program's main thread has gone to sleep and woken up
    // again: one per wait for an event, a timer or a frame's pacing.
    long mainThreadWakeUps() const
    {
        const std::string id = std::to_string(mPid);
        std::ifstream in("/proc/" + id + "/task/" + id + "/status");
        const std::string key = "voluntary_ctxt_switches:";
        std::string line;
        while (std::getline(in, line))
            if (line.compare(0, key.size(), key) == 0)
                return std::stol(line.substr(key.size()));
        return -1;
    }

private:
    pid_t mPid = -1;
};

using testsupport::commandOutput;

inline bool xdotool(const std::string& args)
{
    return std::system(("xdotool " + args + " >/dev/null 2>&1").c_str()) == 0;
}

// The first mapped window of the process, or 0 after `seconds`.
inline unsigned long findWindow(pid_t pid, double seconds)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        const std::string out =
            commandOutput("xdotool search --onlyvisible --pid " + std::to_string(pid) + " 2>/dev/null");
        if (!out.empty())
            return std::stoul(out);
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return 0;
}

// Sends the window a window manager's _NET_WM_PING and waits up to `seconds`
// for the answer; false when none came.
bool answersPing(unsigned long window, double seconds);

// The top-level window showing this title, waited for; 0 after `seconds`.
// (xdotool's search misses titles set only as UTF-8, as SDL's message box sets them.)
unsigned long findWindowNamed(const std::string& name, double seconds);

// Asks the window to close as a window manager's close button does
// (WM_DELETE_WINDOW); false when the display cannot be opened.
bool requestClose(unsigned long window);

class WindowImage
{
public:
    // Takes the window's pixels; empty (width 0) when the window is gone.
    explicit WindowImage(unsigned long window);

    int width() const { return mWidth; }
    int height() const { return mHeight; }
    Rgb at(int x, int y) const
    {
        const unsigned long p = mPixels[static_cast<size_t>(y) * mWidth + x];
        return testsupport::rgb8OfArgb(p);
    }
    // Pixels of colour c (within tolerance) in the rectangle.
    int count(const Rgb& c, int x0, int y0, int x1, int y1, int tolerance = 2) const
    {
        int n = 0;
        for (int y = std::max(0, y0); y < std::min(y1, mHeight); ++y)
            for (int x = std::max(0, x0); x < std::min(x1, mWidth); ++x)
                n += near(at(x, y), c, tolerance);
        return n;
    }
    // The pixels of colour c (within tolerance) in the rectangle, and their
    // centre in (x, y) when there are any.
    int centre(const Rgb& c, int x0, int y0, int x1, int y1, int tolerance, double& x, double& y) const
    {
        double sumX = 0, sumY = 0;
        int n = 0;
        for (int py = std::max(0, y0); py < std::min(y1, mHeight); ++py)
            for (int px = std::max(0, x0); px < std::min(x1, mWidth); ++px)
                if (near(at(px, py), c, tolerance)) {
                    sumX += px;
                    sumY += py;
                    ++n;
                }
        if (n > 0) {
            x = sumX / n;
            y = sumY / n;
        }
        return n;
    }
    // First and last column of the rectangle holding a dark (text) pixel; -1 when none.
    std::pair<int, int> darkColumns(int x0, int y0, int x1, int y1) const
    {
        int first = -1, last = -1;
        for (int x = std::max(0, x0); x < std::min(x1, mWidth); ++x)
            for (int y = std::max(0, y0); y < std::min(y1, mHeight); ++y) {
                const Rgb p = at(x, y);
                if (p.r + p.g + p.b < 3 * 110) {
                    if (first < 0)
                        first = x;
                    last = x;
                    break;
                }
            }
        return {first, last};
    }

private:
    int mWidth = 0;
    int mHeight = 0;
    std::vector<unsigned long> mPixels;
};

// The window's pixels once `shown` holds for them, or the last ones taken
// after `seconds`.
template <typename Shown>
WindowImage waitForImage(unsigned long window, Shown shown, double seconds = 20)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        WindowImage image(window);
        if (shown(image) || std::chrono::steady_clock::now() > end)
            return image;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

// Whether the window comes to show what `shown` looks for within `seconds`.
template <typename Shown>
bool showsSoon(unsigned long window, Shown shown, double seconds = 20)
{
    return shown(waitForImage(window, shown, seconds));
}

// Pixels of the track view (340, 42) .. (W - 240, H - 156) that are neither
// the canvas background nor its grey grid: roads, water and land use.
inline int mapInkedPixels(const WindowImage& image)
{
    const Rgb background{245, 248, 250};
    int n = 0;
    for (int y = 42; y < image.height() - 156; ++y)
        for (int x = 340; x < image.width() - 240; ++x) {
            const Rgb p = image.at(x, y);
            n += !near(p, background, 16) && std::abs(p.r - p.b) > 12;
        }
    return n;
}

} // namespace x11viewer
