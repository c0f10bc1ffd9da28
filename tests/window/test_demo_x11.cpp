// The toolkit demo as a new user meets it: started as its own program, the
// File menu opens the file chooser, a file in a folder is picked and the demo
// reports it. Driven by xdotool on the X server.
#include "child_process_support.h"
#include "temp_dir.h"
#include "x11_viewer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>

namespace {

// Runs a command to its end and returns what it printed.
std::string output(const std::string& command)
{
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe))
            text += buffer;
        pclose(pipe);
    }
    return text;
}

// The id of the first window of the demo with this exact title, waiting up to
// 15 s. The title is read back by xdotool getwindowname: in a UTF-8 locale
// the window's name is UTF-8 text, which xdotool's own name search passes over.
std::string windowNamed(const std::string& title)
{
    for (int i = 0; i < 150; ++i) {
        std::istringstream ids(output("xdotool search --onlyvisible --class corvelgui 2>/dev/null"));
        for (std::string id; std::getline(ids, id);)
            if (output("xdotool getwindowname " + id + " 2>/dev/null") == title + "\n")
                return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return "";
}

std::map<std::string, int> geometry(const std::string& window)
{
    std::map<std::string, int> values;
    std::istringstream lines(output("xdotool getwindowgeometry --shell " + window));
    for (std::string line; std::getline(lines, line);) {
        const size_t eq = line.find('=');
        if (eq != std::string::npos)
            values[line.substr(0, eq)] = std::atoi(line.c_str() + eq + 1);
    }
    return values;
}

void clickAt(const std::map<std::string, int>& window, int x, int y)
{
    const std::string at = std::to_string(window.at("X") + x) + " " + std::to_string(window.at("Y") + y);
    EXPECT_EQ(std::system(("xdotool mousemove --sync " + at + " click 1").c_str()), 0);
}

bool waitForLine(const std::string& file, const std::string& line)
{
    for (int i = 0; i < 150; ++i) {
        if (testsupport::readWholeFile(file).find(line + "\n") != std::string::npos)
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return false;
}

} // namespace

TEST(DemoOnX11, FileMenuOpensTheChooserAndAFileInAFolderIsPicked)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    testsupport::TempDir home;
    std::filesystem::create_directories(home.file("tracks"));
    home.write("tracks/walk.gpx", "<gpx/>");
    const std::string chosen = std::filesystem::canonical(home.file("tracks/walk.gpx")).string();

    // The chooser starts in the home directory.
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome ? oldHome : "";
    setenv("HOME", home.path().c_str(), 1);
    guitest::ChildProcess demo;
    const std::string log = home.file("demo.out");
    ASSERT_TRUE(demo.start({std::string(ROVANTA_BUILD_DIR) + "/corvelgui-demo"}, "", log));
    setenv("HOME", savedHome.c_str(), 1);

    const std::string main = windowNamed("corvelgui demo");
    ASSERT_FALSE(main.empty()) << "the demo's window did not appear";
    ASSERT_TRUE(waitForLine(log, "Ready"));
    const auto window = geometry(main);
    clickAt(window, 20, 12);  // File
    // The bar fills the open menu's title in dark blue.
    ASSERT_TRUE(x11viewer::showsSoon(std::stoul(main), [](const x11viewer::WindowImage& image) {
        return image.count(x11viewer::Rgb{0, 0, 150}, 0, 0, 60, 25, 3) > 100;
    })) << "the File menu did not open";
    clickAt(window, 40, 40);  // Open...

    const std::string chooser = windowNamed("Open a file");
    ASSERT_FALSE(chooser.empty()) << "the file chooser did not open";
    const auto dialog = geometry(chooser);
    const int w = dialog.at("WIDTH"), h = dialog.at("HEIGHT");
    // The file-name field, w - 20 x 22 at (10, h - 65): clicked once the
    // chooser is drawn, and its name is chosen once the field shows it.
    const int fieldY = h - 65, fieldW = w - 20, fieldH = 22;
    ASSERT_TRUE(x11viewer::showsSoon(std::stoul(chooser), [](const x11viewer::WindowImage& image) {
        return image.darkColumns(0, 0, image.width(), image.height()).first >= 0;
    })) << "the chooser was not drawn";
    clickAt(dialog, w / 2, h - 54);
    EXPECT_EQ(std::system("xdotool type --delay 40 'tracks/walk.gpx'"), 0);
    EXPECT_TRUE(x11viewer::showsSoon(std::stoul(chooser), [&](const x11viewer::WindowImage& image) {
        const auto [first, last] = image.darkColumns(12, fieldY + 2, 10 + fieldW - 2, fieldY + fieldH - 2);
        return first >= 0 && last - first > 60;
    })) << "the typed name does not show in the field";
    clickAt(dialog, w - 168, h - 22);  // Open

    EXPECT_TRUE(waitForLine(log, "Chosen: " + chosen)) << testsupport::readWholeFile(log);
    EXPECT_FALSE(demo.finished()) << "the demo keeps running after the dialog";
}

// A click into the one-line field shows its caret: the demo tells the toolkit
// that its window has the focus, as the viewer does.
TEST(DemoOnX11, AClickIntoTheLineFieldShowsTheCaret)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    testsupport::TempDir home;
    guitest::ChildProcess demo;
    const std::string log = home.file("demo.out");
    ASSERT_TRUE(demo.start({std::string(ROVANTA_BUILD_DIR) + "/corvelgui-demo"}, "", log));
    const std::string main = windowNamed("corvelgui demo");
    ASSERT_FALSE(main.empty()) << "the demo's window did not appear";
    ASSERT_TRUE(waitForLine(log, "Ready"));
    const auto window = geometry(main);
    // The one-line field: 460 x 26 at (670, 298), its text ends well left of the middle.
    const int fieldX = 670, fieldY = 298, fieldW = 460, fieldH = 26;
    const auto darkInField = [&](const x11viewer::WindowImage& image) {
        return image.count(x11viewer::Rgb{0, 0, 0}, fieldX + 2, fieldY + 2, fieldX + fieldW - 2, fieldY + fieldH - 2, 60);
    };
    // The field's text shows once the first frame is on the screen.
    const int before = darkInField(x11viewer::waitForImage(std::stoul(main), darkInField));
    ASSERT_GT(before, 0) << "the demo's window was not drawn";
    clickAt(window, fieldX + fieldW - 20, fieldY + fieldH / 2);
    // The caret blinks: it is looked for until it shows.
    const auto caretShown = [&](const x11viewer::WindowImage& image) { return darkInField(image) - before >= 8; };
    EXPECT_TRUE(x11viewer::showsSoon(std::stoul(main), caretShown))
        << "dark pixels before the click " << before << ", after " << darkInField(x11viewer::WindowImage(std::stoul(main)));
}
