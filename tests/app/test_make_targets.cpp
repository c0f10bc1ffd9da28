// The top-level Makefile as make reads it (make -n prints the commands and
// runs none): "make run" builds the viewer alone before it starts it, "make
// check" builds everything, tests and benchmarks included.
#include "command_output.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

std::vector<std::string> plannedCommands(const std::string& goal)
{
    const std::string command =
        "make -n --no-print-directory -C '" + std::string(ROVANTA_SOURCE_DIR) + "' BUILD=/nonexistent/build " + goal + " 2>&1";
    std::vector<std::string> lines;
    std::istringstream in(testsupport::commandOutput(command));
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

std::vector<std::string> buildsOf(const std::vector<std::string>& commands)
{
    std::vector<std::string> builds;
    for (const std::string& line : commands)
        if (line.find("cmake --build /nonexistent/build") != std::string::npos)
            builds.push_back(line);
    return builds;
}

TEST(MakeTargets, RunBuildsOnlyTheViewerBeforeItStarts)
{
    const std::vector<std::string> commands = plannedCommands("run");
    const std::vector<std::string> builds = buildsOf(commands);
    ASSERT_FALSE(builds.empty()) << "no build before the start";
    for (const std::string& build : builds)
        EXPECT_NE(build.find("--target rovanta.bin"), std::string::npos) << build;
    ASSERT_FALSE(commands.empty());
    EXPECT_EQ(commands.back(), "/nonexistent/build/rovanta.bin");
}

TEST(MakeTargets, CheckBuildsEverything)
{
    const std::vector<std::string> builds = buildsOf(plannedCommands("check"));
    ASSERT_FALSE(builds.empty());
    bool whole = false;
    for (const std::string& build : builds)
        whole |= build.find("--target") == std::string::npos;
    EXPECT_TRUE(whole) << "the tests and benchmarks are built by check";
}

} // namespace
