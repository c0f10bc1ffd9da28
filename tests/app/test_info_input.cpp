// rovanta-info on what the reader makes of awkward input: a file that another
// program cuts short and writes again while it is read ends in the tracks or
// an error message, never a signal; points left out are counted.
#include "test_startup_run.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fcntl.h>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// Launches the built rovanta-info as a separate program and judges it by exit status, standard
// output and standard error. The first test runs a thread that keeps rewriting the input until the
// program has ended; the second compares a verbose run with a plain one on the same file. Both
// pass files by full path, because the program's lines are matched with that path in them.
TEST(RovantaInfoInput, FileCutShortWhileReadGivesAMessageNotASignal)
{
    TempDir dir;
    std::string text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><name>t</name><trkseg>\n";
    // At 48 bytes plus digits a point, the text comes to about 1 MB, which leaves time for a cut
    // to fall inside a read.
    for (int i = 0; i < 20000; ++i)
        text += "<trkpt lat=\"47.1\" lon=\"8.2\"><ele>" + std::to_string(i) + "</ele></trkpt>\n";
    text += "</trkseg></trk></gpx>\n";
    dir.write("flips.gpx", text);
    const std::string path = dir.file("flips.gpx");

    std::atomic<bool> stop{false};
    std::thread cutter([&] {
        const int fd = open(path.c_str(), O_WRONLY);
        while (!stop) {
            // The first 64 bytes end inside the opening trkseg tag, so a reader meeting the short
            // file sees a track without points.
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
    // Joined before the first ASSERT: a failing ASSERT returns from the test, and destroying a
    // thread still joinable would terminate the whole test program.
    cutter.join();

    ASSERT_TRUE(run.status == 0 || run.status == 1) << "status " << run.status << "\n" << run.err;
    std::istringstream err(run.err);
    for (std::string line; std::getline(err, line);) {
        const bool known = line.find("rovanta-info: " + path + ": no tracks found") == 0 ||
                           line.find("error: ") != std::string::npos || line.find("warn: ") != std::string::npos;
        EXPECT_TRUE(known) << line;
    }
}

TEST(RovantaInfoInput, VerboseCountsThePointsLeftOut)
{
    const std::string file = std::string(ROVANTA_TEST_DATA) + "/gpx/phantom-points.gpx";
    ProgramLaunch launch;
    launch.program = buildPath("rovanta-info");
    launch.args = {"--verbose", file};
    const ProgramRun verbose = runProgram(launch);
    EXPECT_EQ(verbose.status, 0) << verbose.err;
    EXPECT_NE(verbose.err.find("rovanta-info: " + file + ": 9 points left out without a valid position\n"),
              std::string::npos)
        << verbose.err;
    EXPECT_NE(verbose.err.find("warn: Left out point 2 of \"Walk\""), std::string::npos) << verbose.err;
    std::istringstream out(verbose.out);
    std::string header, walk;
    std::getline(out, header);
    std::getline(out, walk);
    // A starts-with check; the closing tab keeps a count such as 20 from passing as 2.
    EXPECT_EQ(walk.rfind(file + "\t0\tWalk\t0\t2\t", 0), 0u) << walk;
    launch.args = {file};
    const ProgramRun quiet = runProgram(launch);
    EXPECT_EQ(quiet.err.find("left out without"), std::string::npos) << quiet.err;
    // Leaving points out does not depend on --verbose, which adds to standard error alone.
    EXPECT_EQ(quiet.out, verbose.out);

    // One point is one.
    TempDir dir;
    dir.write("one.gpx", "<gpx version=\"1.1\"><trk><name>Walk</name><trkseg><trkpt lat=\"47\" lon=\"8\"/>"
                         "<trkpt lat=\"95\" lon=\"8\"/></trkseg></trk></gpx>\n");
    launch.args = {"--verbose", dir.file("one.gpx")};
    const ProgramRun one = runProgram(launch);
    EXPECT_NE(one.err.find(": 1 point left out without a valid position\n"), std::string::npos) << one.err;
}
