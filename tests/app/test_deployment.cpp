// Log redirection, the data root beside the executable, absolute paths.
#include "DeploymentRuntime.h"

#include "test_startup_run.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <regex>

namespace fs = std::filesystem;

namespace {

// Going from "w+" to "r" on the same path shows both sides of the rule: the first reopen drops
// "old content", the second keeps "first" and writes after it.
TEST(DeploymentReopen, WriteTruncatesAndOtherModesAppend)
{
    TempDir dir;
    const std::string path = dir.file("run.log");
    dir.write("run.log", "old content\n");

    // The stream starts on a scratch file, so the test redirects a stream of its own and leaves
    // stdout and stderr alone.
    FILE* stream = std::fopen(dir.file("scratch").c_str(), "w");
    ASSERT_NE(stream, nullptr);
    stream = DeploymentOptions::reopen(path, "w+", stream);
    ASSERT_NE(stream, nullptr);
    std::fputs("first\n", stream);
    // Under a plain freopen "r" would give a stream that cannot be written; "second" reaches the
    // file only because this mode is turned into appending.
    stream = DeploymentOptions::reopen(path, "r", stream);
    ASSERT_NE(stream, nullptr);
    std::fputs("second\n", stream);
    std::fclose(stream);

    EXPECT_EQ(readWholeFile(path), "first\nsecond\n");
}

TEST(DeploymentReopen, FailsWithoutTouchingAnything)
{
    TempDir dir;
    FILE* stream = std::fopen(dir.file("scratch").c_str(), "w");
    ASSERT_NE(stream, nullptr);
    // The explicit length of 8 keeps the NUL inside the string; without it the constructor would
    // stop at "run".
    const std::string withNul("run\0.log", 8);
    // The stream stays open and usable when the name has no native form.
    EXPECT_EQ(DeploymentOptions::reopen(withNul, "w", stream), nullptr);
    // A name cut off at the NUL would have created this file.
    EXPECT_FALSE(fs::exists(dir.file("run")));
    EXPECT_GE(std::fputs("still open\n", stream), 0);
    std::fclose(stream);

    FILE* other = std::fopen(dir.file("other").c_str(), "w");
    ASSERT_NE(other, nullptr);
    EXPECT_EQ(DeploymentOptions::reopen(dir.file("no/such/dir/run.log"), "a", other), nullptr);
    // glibc keeps the closed FILE allocated after a failed freopen; fclose frees it.
    std::fclose(other);
}

TEST(DeploymentLog, WritesTickCountAndMessage)
{
    TempDir dir;
    const std::string path = dir.file("stderr.log");
    std::fflush(stderr);
    // Descriptor 2 is duplicated before freopen closes it, so that the real stderr can be put back
    // for the tests that follow.
    const int saved = dup(2);
    ASSERT_GE(saved, 0);
    ASSERT_NE(std::freopen(path.c_str(), "w", stderr), nullptr);
    // The lone percent sign at the end must come out as it is, which it would not if the message
    // were used as a format.
    DeploymentOptions::log(nullptr, SDL_LOG_CATEGORY_APPLICATION, SDL_LOG_PRIORITY_INFO, "hello 100%");
    // The flush has to come before dup2: text still in the buffer would otherwise go to the
    // restored stderr and the file would lack it.
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);

    EXPECT_TRUE(std::regex_match(readWholeFile(path), std::regex("\\[[0-9]+\\] hello 100%\n")))
        << readWholeFile(path);
}

TEST(DeploymentDataRoot, PrefersDataBesideThenTwoUpThenItself)
{
    TempDir dir;
    const std::string top = dir.path() + "/";
    fs::create_directories(top + "install/bin/deep");
    fs::create_directories(top + "install/bin/data");
    fs::create_directories(top + "tree/data");
    fs::create_directories(top + "tree/build/out");
    fs::create_directories(top + "bare/bin");

    EXPECT_EQ(dataRootFor(top + "install/bin/"), top + "install/bin/");
    // This compares directories, not text, because the root two levels up may be spelled in
    // another way than top + "tree".
    EXPECT_TRUE(fs::equivalent(dataRootFor(top + "tree/build/out/"), top + "tree"));
    EXPECT_EQ(dataRootFor(top + "bare/bin/"), top + "bare/bin/");
    // A plain file named data does not count.
    fs::create_directories(top + "file/bin");
    dir.write("file/bin/data", "not a directory");
    EXPECT_EQ(dataRootFor(top + "file/bin/"), top + "file/bin/");
}

TEST(DeploymentDataRoot, BuildTreeDataIsBesideTheProgram)
{
    // The build lays out data/ next to rovanta.bin, so the program finds it there.
    EXPECT_TRUE(fs::is_directory(buildPath("data")));
    EXPECT_EQ(dataRootFor(std::string(ROVANTA_BUILD_DIR) + "/"), std::string(ROVANTA_BUILD_DIR) + "/");
}

TEST(DeploymentPaths, AbsoluteAgainstTheCurrentDirectory)
{
    const std::string cwd = fs::current_path().u8string();
    EXPECT_EQ(absoluteUtf8Path("walk.gpx"), cwd + "/walk.gpx");
    EXPECT_EQ(absoluteUtf8Path("/data/walk.gpx"), "/data/walk.gpx");
    EXPECT_EQ(absoluteUtf8Path("Wanderung über den Kamm.gpx"), cwd + "/Wanderung über den Kamm.gpx");
    // An empty path stays empty and does not turn into the current directory.
    EXPECT_EQ(absoluteUtf8Path(""), "");
}

} // namespace
