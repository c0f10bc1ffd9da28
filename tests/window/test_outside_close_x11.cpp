// The viewer's window destroyed from outside (`xdotool windowclose`, a second
// X client calling XDestroyWindow) ends the program with status 0 every time:
// the loop draws nothing more into the vanished window. The fault showed in
// the optimised build only, in most of eight runs; this runs the built viewer.
#include "x11_viewer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

TEST(OutsideClose, ViewerEndsCleanlyWhenItsWindowIsDestroyedFromOutside)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    const std::string viewer = std::string(ROVANTA_BUILD_DIR) + "/rovanta.bin";
    for (int run = 1; run <= 8; ++run) {
        x11viewer::ViewerProcess process(viewer, {});
        ASSERT_GT(process.pid(), 0);
        const unsigned long window = x11viewer::findWindow(process.pid(), 30.0);
        ASSERT_NE(window, 0u) << "run " << run << ": no window";
        ASSERT_TRUE(x11viewer::xdotool("windowclose " + std::to_string(window)));
        EXPECT_EQ(process.waitForExit(30.0), 0) << "run " << run << ": status (-1: a signal or still running)";
    }
}

} // namespace
