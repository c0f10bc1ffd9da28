// rovanta-info on a GPX file that another program cuts short and writes again
// while it is read: each reading ends in the tracks or in an error message,
// and the process ends normally, never by a signal.
#include "test_startup_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

TEST(RovantaInfoInput, FileCutShortWhileReadGivesAMessageNotASignal)
{
    TempDir dir;
    std::string text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><name>t</name><trkseg>\n";
    for (int i = 0; i < 20000; ++i)
        text += "<trkpt lat=\"47.1\" lon=\"8.2\"><ele>" + std::to_string(i) + "</ele></trkpt>\n";
    text += "</trkseg></trk></gpx>\n";
    dir.write("flips.gpx", text);
    const std::string path = dir.file("flips.gpx");

    std::atomic<bool> stop{false};
    std::thread cutter([&] {
        const int fd = open(path.c_str(), O_WRONLY);
        while (!stop) {
            if (ftruncate(fd, 64) != 0 || pwrite(fd, text.data(), text.size(), 0) != static_cast<ssize_t>(text.size()))
                break;
        }
        close(fd);
    });
    ProgramLaunch launch;
    launch.program = buildPath("rovanta-info");
    launch.args.assign(60, path);
    const ProgramRun run = runProgram(launch);
    stop = true;
    cutter.join();

    ASSERT_TRUE(run.status == 0 || run.status == 1) << "status " << run.status << "\n" << run.err;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) {
        const bool known = line.find("rovanta-info: " + path + ": no tracks found") == 0 ||
                           line.find("error: ") != std::string::npos || line.find("warning: ") != std::string::npos;
        EXPECT_TRUE(known) << line;
    }
}
