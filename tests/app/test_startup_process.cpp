// rovanta.bin run as a process: usage and exit statuses, the log file, what
// it loads first, and start-up failures. Runs that must start the viewer use
// SDL's dummy video driver and end with SIGTERM once the reader reported.
#include "StartupOptions.h"

#include "test_data.h"
#include "test_startup_run.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Standard error must equal this exactly, so the usage comes alone and with one newline.
const std::string kUsageLine = std::string(kUsageText) + "\n";
// The count tells the sources apart: the sample holds 1 track, the test track 2 and
// three-tracks.gpx 3. Waiting for this text therefore also proves that the sample was read.
const char* const kSampleRead = "Got 1 track(s) from the XML-data";

// Prepares a launch that needs neither a display nor a sound device. With stopWhen left empty
// runProgram waits for the program to end by itself, so tests that expect a running viewer must
// fill it in.
ProgramLaunch viewer(const std::vector<std::string>& args)
{
    ProgramLaunch launch;
    launch.program = buildPath("rovanta.bin");
    launch.args = args;
    launch.env = {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}};
    return launch;
}

std::string firstLine(const std::string& text)
{
    // Without a newline find returns npos, and substr then gives back the whole text.
    return text.substr(0, text.find('\n'));
}

struct UsageCase {
    const char* why;
    std::vector<std::string> args;
};

void PrintTo(const UsageCase& c, std::ostream* os) { *os << c.why; }


class ViewerUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ViewerUsage, PrintsUsageAndExitsWithTwo)
{
    // No stopWhen is set because these runs must end by themselves. A viewer that started despite
    // the bad arguments would keep the test waiting.
    const ProgramRun run = runProgram(viewer(GetParam().args));
    EXPECT_EQ(run.status, 2) << GetParam().why;
    EXPECT_EQ(run.err, kUsageLine) << GetParam().why;
    EXPECT_EQ(run.out, "") << GetParam().why;
}

// The --help --bogus row shows that a valid inquiry does not hide an error after it, and the last
// row that a good --log does not make up for a bad size before it.
INSTANTIATE_TEST_SUITE_P(Table, ViewerUsage,
                         ::testing::Values(UsageCase{"three files", {"a.gpx", "b.gpx", "c.osm"}},
                                           UsageCase{"unknown option", {"--helpme"}},
                                           UsageCase{"a bad option after --help", {"--help", "--bogus"}},
                                           UsageCase{"--log last", {"--log"}},
                                           UsageCase{"two --log", {"--log", "a", "--log", "b"}},
                                           UsageCase{"width 849", {"--window-size", "849x650"}},
                                           UsageCase{"speed 101", {"--demo-speed", "101"}},
                                           UsageCase{"bad size before a good log",
                                                     {"--window-size", "900X700", "--log", "x.log"}}));

// A log naming a file the viewer reads at start would empty it before it is
// read (and a map read after the log opened would be the log itself).
struct LogCollisionCase {
    const char* why;
    // Run in a directory holding walk.gpx, town.osm, trip.gpx with its twin
    // trip.osm, link.gpx and hard.gpx; "@build/" stands for the build tree,
    // the viewer's data root.
    std::vector<std::string> args;
    // May differ from the name given to --log: for a link it is the link's target. It goes through
    // inBuild as the arguments do.
    const char* lands;  // the file a log opened anyway would write into
};

void PrintTo(const LogCollisionCase& c, std::ostream* os) { *os << c.why; }

class ViewerLogCollision : public ::testing::TestWithParam<LogCollisionCase> {};

// Replaces a leading "@build/" by the build directory, so "@build/map.osm" becomes map.osm in the
// build tree. Other arguments, and a mark further inside, come back unchanged.
std::string inBuild(const std::string& arg)
{
    const std::string mark = "@build/";
    return arg.rfind(mark, 0) == 0 ? buildPath(arg.substr(mark.size())) : arg;
}

TEST_P(ViewerLogCollision, RefusesWithAMessageAndLeavesTheFileAlone)
{
    const LogCollisionCase& c = GetParam();
    TempDir dir;
    const std::string track = readWholeFile(testsupport::fixture("info/three-tracks.gpx"));
    dir.write("walk.gpx", track);
    dir.write("trip.gpx", track);
    dir.write("town.osm", "<osm/>\n");
    dir.write("trip.osm", "<osm/>\n");
    fs::create_directory(dir.file("sub"));
    // Both names lead to the content of walk.gpx, but only the symbolic link can be resolved to
    // its path. The hard link is an equal name for the same file, so comparing paths cannot
    // uncover it.
    fs::create_symlink(dir.file("walk.gpx"), dir.file("link.gpx"));
    fs::create_hard_link(dir.file("walk.gpx"), dir.file("hard.gpx"));
    std::vector<std::string> args;
    for (const std::string& arg : c.args)
        args.push_back(inBuild(arg));
    const std::string lands = inBuild(c.lands);
    // An expanded "@build/" name is taken as it is, and a bare name belongs to the case's
    // directory, which is also where the program is started.
    const std::string landsPath = fs::path(lands).is_absolute() ? lands : dir.file(lands);
    // The state before the run is recorded because some rows name files that do not exist yet, and
    // for those the refusal must not create one.
    const bool existed = fs::exists(landsPath);
    const std::string before = existed ? readWholeFile(landsPath) : std::string();
    ProgramLaunch launch = viewer(args);
    launch.workDir = dir.path();
    // Should the viewer start after all, end it once its log reached the file.
    launch.stopWhen = "] Rovanta 0.0.0";
    launch.stopFile = landsPath;
    const ProgramRun run = runProgram(launch);
    // Tells a refusal from a viewer that started: one stopped by SIGTERM in the normal way ends
    // with 0.
    EXPECT_EQ(run.status, 2) << c.why;
    // Takes the argument after --log, already expanded, because the message must repeat the name
    // as it was typed and not in a resolved form. Each row has to hold --log with a value, or this
    // reads past the end.
    const std::string log = args[std::find(args.begin(), args.end(), "--log") - args.begin() + 1];
    EXPECT_EQ(run.err.rfind("Refusing --log " + log + ": the viewer reads ", 0), 0u) << c.why << "\n" << run.err;
    EXPECT_NE(run.err.find(" at start\n"), std::string::npos) << c.why << "\n" << run.err;
    // Catches a log that was created and a file that was removed. The content is compared only
    // where there was a file before.
    EXPECT_EQ(fs::exists(landsPath), existed) << c.why;
    if (existed) {
        EXPECT_EQ(readWholeFile(landsPath), before) << c.why;
    }
    // Checked in every row, whichever file the log named, so damage to the other inputs does not
    // go unnoticed.
    EXPECT_EQ(readWholeFile(dir.file("walk.gpx")), track) << c.why;
    EXPECT_EQ(readWholeFile(dir.file("town.osm")), "<osm/>\n") << c.why;
    EXPECT_FALSE(fs::exists(dir.file("new.gpx"))) << c.why;
}

// The rows cover three kinds of collision: the same file under another name (spelling, symbolic or
// hard link), files the viewer looks for without being told (the .osm beside a track, the default
// maps, its data files, the test track), and paths where nothing exists yet. In the last kind
// there is no file to compare, so "sub/../new.gpx" and "new.gpx" must be matched as paths.
INSTANTIATE_TEST_SUITE_P(
    Table, ViewerLogCollision,
    ::testing::Values(
        LogCollisionCase{"same name", {"--log", "walk.gpx", "walk.gpx"}, "walk.gpx"},
        LogCollisionCase{"log after the file", {"walk.gpx", "--log", "walk.gpx"}, "walk.gpx"},
        LogCollisionCase{"the map", {"--log", "town.osm", "walk.gpx", "town.osm"}, "town.osm"},
        LogCollisionCase{"another spelling", {"--log", "./sub/../walk.gpx", "walk.gpx"}, "walk.gpx"},
        LogCollisionCase{"symbolic link", {"--log", "link.gpx", "walk.gpx"}, "walk.gpx"},
        LogCollisionCase{"hard link", {"--log", "hard.gpx", "walk.gpx"}, "walk.gpx"},
        LogCollisionCase{"missing file, same path", {"--log", "sub/../new.gpx", "new.gpx"}, "new.gpx"},
        LogCollisionCase{"the map that comes with the track", {"--log", "trip.osm", "trip.gpx"}, "trip.osm"},
        LogCollisionCase{"the twin not there yet", {"--log", "walk.osm", "walk.gpx"}, "walk.osm"},
        LogCollisionCase{"a default map not there yet", {"--log", "@build/data/data.osm"}, "@build/data/data.osm"},
        LogCollisionCase{"a default map beside the data", {"--log", "@build/map.osm"}, "@build/map.osm"},
        LogCollisionCase{"a data file", {"--log", "@build/data/images/logo.png"}, "@build/data/images/logo.png"},
        LogCollisionCase{"the test track", {"--testmode", "--log", "@build/data/test-track.gpx"},
                         "@build/data/test-track.gpx"},
        LogCollisionCase{"the test track's twin", {"--testmode", "--log", "@build/data/test-track.osm"},
                         "@build/data/test-track.osm"}));

// Both answer without opening a window (no video driver is set up here) and
// without touching a log file named after them.
struct InquiryCase {
    const char* why;
    std::vector<std::string> args;
    const char* pattern;  // the whole of standard output
};

void PrintTo(const InquiryCase& c, std::ostream* os) { *os << c.why; }

class ViewerInquiry : public ::testing::TestWithParam<InquiryCase> {};

TEST_P(ViewerInquiry, PrintsToStandardOutputAndExitsWithZero)
{
    TempDir dir;
    // Built by hand and not by viewer(), which would set the dummy drivers and hide an attempt to
    // open a window.
    ProgramLaunch launch;
    launch.program = buildPath("rovanta.bin");
    launch.args = GetParam().args;
    launch.workDir = dir.path();
    const ProgramRun run = runProgram(launch);
    EXPECT_EQ(run.status, 0) << GetParam().why;
    EXPECT_EQ(run.err, "") << GetParam().why;
    // regex_match must cover the entire output, so a stray line before or after the answer fails.
    EXPECT_TRUE(std::regex_match(run.out, std::regex(GetParam().pattern))) << GetParam().why << ": " << run.out;
    // The program runs in this directory, so a relative log such as never.log would appear here if
    // it were opened.
    EXPECT_TRUE(fs::is_empty(dir.path())) << GetParam().why;
}

// The --help line must be followed directly by the --version line, while other lines may stand
// before and after the pair. The dot does not match a newline, so each (.*\n) takes one whole
// line.
const char* const kHelpPattern = R"(Usage: rovanta\.bin \[--window-size[^\n]*\n(.*\n)*  --help [^\n]*\n  --version [^\n]*\n(.*\n)*)";
// The dots and brackets are escaped because the version must match literally.
const char* const kVersionPattern = R"(Rovanta 0\.0\.0-2-g372c6b9 \[DEBUG\]\n)";

// With both inquiries given, --help is answered even when --version comes first, and valid options
// or files around it do not keep the answer back.
INSTANTIATE_TEST_SUITE_P(
    Table, ViewerInquiry,
    ::testing::Values(InquiryCase{"--help", {"--help"}, kHelpPattern},
                      InquiryCase{"--version", {"--version"}, kVersionPattern},
                      InquiryCase{"--help among other options", {"--window-size", "900x700", "--help", "a.gpx"}, kHelpPattern},
                      InquiryCase{"--help wins over --version", {"--version", "--help"}, kHelpPattern},
                      InquiryCase{"--help before a log", {"--help", "--log", "never.log"}, kHelpPattern}));

// The log must not exist beforehand, because the permissions asked for when opening a file apply
// only if the open creates it.
TEST(ViewerProcess, NewLogFileIsReadableByItsOwnerOnly)
{
    TempDir dir;
    const std::string log = dir.file("private.log");
    ProgramLaunch launch = viewer({"--log", log});
    launch.stopWhen = kSampleRead;
    launch.stopFile = log;
    const ProgramRun run = runProgram(launch);
    EXPECT_EQ(run.status, 0);
    // Masking with perms::all keeps the nine read, write and execute bits. The result must be
    // exactly 0600, so a bit for the group or for others fails.
    EXPECT_EQ(fs::status(log).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
}

TEST(ViewerProcess, UnopenableLogFileExitsWithTwoSilently)
{
    // The directory is missing, so the file cannot be created. Both streams are expected to stay
    // empty, which leaves the status as the only sign of the failure.
    const ProgramRun run = runProgram(viewer({"--log", "/nonexistent-dir/rovanta.log"}));
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, "");
}

TEST(ViewerProcess, LogFileStartsWithTheProductLineAndTakesEverything)
{
    TempDir dir;
    const std::string log = dir.file("run.log");
    // Old content is put in place to show that the log replaces it instead of being appended to
    // it.
    dir.write("run.log", "left over from an earlier run\n");
    ProgramLaunch launch = viewer({"--log", log});
    launch.stopWhen = kSampleRead;
    // With --log the output goes to that file, so this is where the awaited text must be looked
    // for. The captured standard output stays empty, as checked below.
    launch.stopFile = log;
    const ProgramRun run = runProgram(launch);

    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    const std::string content = readWholeFile(log);
    // The first line has to carry a number in brackets before the product name. Leftover text or
    // an earlier message in front of it would fail here.
    EXPECT_TRUE(std::regex_match(firstLine(content), std::regex(R"(\[[0-9]+\] Rovanta 0\.0\.0-2-g372c6b9 \[DEBUG\])")))
        << content;
    // The reader's debug log on standard output lands in the same file.
    EXPECT_NE(content.find("info: Loading XML/GPX buffer"), std::string::npos) << content;
    EXPECT_EQ(content.find("left over"), std::string::npos);
}

TEST(ViewerProcess, RelativeLogFileStaysWhereTheProgramWasStarted)
{
    TempDir dir;
    ProgramLaunch launch = viewer({"--log", "relative.log"});
    launch.workDir = dir.path();
    launch.stopWhen = kSampleRead;
    // The relative name given to --log is looked for under the starting directory. If the program
    // resolved it only after changing directory, the text would never appear here and the run
    // would end at the deadline with status -1.
    launch.stopFile = dir.file("relative.log");
    const ProgramRun run = runProgram(launch);
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(readWholeFile(dir.file("relative.log")).find("] Rovanta 0.0.0-2-g372c6b9 [DEBUG]\n"), std::string::npos);
}

// The parameter is the argument list itself, so GoogleTest can print the cases without a PrintTo.
class ViewerStarts : public ::testing::TestWithParam<std::vector<std::string>> {};

TEST_P(ViewerStarts, ShowsTheSampleAndEndsWithZero)
{
    ProgramLaunch launch = viewer(GetParam());
    // No stopFile is set, so the captured standard output is watched, where the reader's messages
    // go when there is no log.
    launch.stopWhen = kSampleRead;
    const ProgramRun run = runProgram(launch);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err.find("Rovanta initialization failed"), std::string::npos) << run.err;
}

// One row for each path through the window and speed options: full screen, the smallest size and
// the slowest demo.
INSTANTIATE_TEST_SUITE_P(Table, ViewerStarts,
                         ::testing::Values(std::vector<std::string>{"--window-size", "fullscreen"},
                                           std::vector<std::string>{"--window-size", "850x650"},
                                           std::vector<std::string>{"--demo-speed", "0.1"}));

TEST(ViewerProcess, WithoutFilesTheSampleIsRead)
{
    ProgramLaunch launch = viewer({});
    launch.stopWhen = kSampleRead;
    const ProgramRun run = runProgram(launch);
    EXPECT_EQ(run.status, 0) << run.err;
    // The reader reports a buffer for the built-in sample and a file for a path. Seeing the first
    // message without the second shows that nothing was read from disk as a track.
    EXPECT_NE(run.out.find("Loading XML/GPX buffer"), std::string::npos);
    EXPECT_EQ(run.out.find("Loading XML/GPX file"), std::string::npos);
}

TEST(ViewerProcess, RelativeTrackOpensAfterTheDirectoryChange)
{
    TempDir dir;
    fs::copy_file(testsupport::fixture("info/three-tracks.gpx"), dir.file("walk.gpx"));
    ProgramLaunch launch = viewer({"walk.gpx"});
    launch.workDir = dir.path();
    // Three tracks can come only from the copied fixture, so a viewer that fell back to the sample
    // would not satisfy the wait.
    launch.stopWhen = "Got 3 track(s) from the XML-data";
    const ProgramRun run = runProgram(launch);
    EXPECT_EQ(run.status, 0) << run.err;
    // The name was given as walk.gpx but is reported with the starting directory in front, so it
    // was made absolute before the program left that directory.
    EXPECT_NE(run.out.find("Loading XML/GPX file \"" + dir.file("walk.gpx") + "\""), std::string::npos) << run.out;
}

TEST(ViewerProcess, MapFirstShowsTheSampleButCapitalExtensionIsATrack)
{
    TempDir dir;
    const std::string gpx = testsupport::fixture("info/three-tracks.gpx");
    // Both copies hold the same GPX with three tracks, so the different outcomes below depend on
    // the name alone and not on the content.
    fs::copy_file(gpx, dir.file("town.osm"));
    fs::copy_file(gpx, dir.file("town.OSM"));

    ProgramLaunch map = viewer({dir.file("town.osm")});
    // The file named as a map holds three tracks. Reading it as a track would report 3, so waiting
    // for the sample's 1 tells the two apart.
    map.stopWhen = kSampleRead;
    const ProgramRun mapRun = runProgram(map);
    EXPECT_EQ(mapRun.status, 0) << mapRun.err;
    EXPECT_NE(mapRun.out.find("Loading XML/GPX buffer"), std::string::npos);
    EXPECT_EQ(mapRun.out.find("Loading XML/GPX file"), std::string::npos);

    ProgramLaunch track = viewer({dir.file("town.OSM")});
    // Here the same bytes under a capital extension must be read as a track, so the awaited count
    // is 3.
    track.stopWhen = "Got 3 track(s) from the XML-data";
    const ProgramRun trackRun = runProgram(track);
    EXPECT_EQ(trackRun.status, 0) << trackRun.err;
    EXPECT_NE(trackRun.out.find("Loading XML/GPX file \"" + dir.file("town.OSM") + "\""), std::string::npos);
}

TEST(ViewerProcess, TestModeWithoutPassingTourExitsWithOne)
{
    TempDir dir;
    const std::string log = dir.file("test.log");
    ProgramLaunch launch = viewer({"--testmode", "--log", log, "ignored.gpx"});
    // The program is stopped as soon as the test track is loaded, before the tour can have passed.
    launch.stopWhen = "Got 2 track(s) from the XML-data";
    launch.stopFile = log;
    const ProgramRun run = runProgram(launch);
    // The same signal ends an ordinary run with 0. In test mode an interrupted tour counts as a
    // failure, so a script cannot take it for a pass.
    EXPECT_EQ(run.status, 1);
    const std::string content = readWholeFile(log);
    // The test track from the data directory, not the file on the command line.
    EXPECT_NE(content.find("Loading XML/GPX file \"data/test-track.gpx\""), std::string::npos) << content;
    EXPECT_NE(content.find("] Test mode: failed or interrupted\n"), std::string::npos) << content;
}

TEST(ViewerProcess, StartupFailureIsReportedWithStatusOne)
{
    TempDir dir;
    const std::string log = dir.file("fail.log");
    ProgramLaunch launch = viewer({"--testmode", "--log", log});
    // Replaces the whole environment list from viewer(), so the dummy driver is gone and SDL is
    // asked for one it does not have.
    launch.env = {{"SDL_VIDEODRIVER", "no-such-video-driver"}};
    // Without stopWhen the run has to end by itself. The failure must lead to an exit, not to a
    // viewer that keeps running.
    const ProgramRun run = runProgram(launch);
    EXPECT_EQ(run.status, 1);
    const std::string content = readWholeFile(log);
    // The leading newline shows that the message starts a line of its own and is not the first
    // text in the log.
    EXPECT_NE(content.find("\nRovanta initialization failed: "), std::string::npos) << content;
    EXPECT_NE(content.find("] Test mode: failed - "), std::string::npos) << content;

    // The same failure without test mode and without a log: the message moves to standard error,
    // and the line about the test mode must be absent.
    ProgramLaunch plain = viewer({});
    plain.env = launch.env;
    const ProgramRun plainRun = runProgram(plain);
    EXPECT_EQ(plainRun.status, 1);
    EXPECT_EQ(plainRun.err.find("Test mode"), std::string::npos);
    EXPECT_NE(plainRun.err.find("Rovanta initialization failed: "), std::string::npos) << plainRun.err;
}

// With no display to reach SDL would start its offscreen driver, and the
// viewer would run on with a window nobody can see or close.
TEST(ViewerProcess, NoDisplayToReachIsAStartupFailure)
{
    ProgramLaunch launch = viewer({});
    // The empty SDL_VIDEODRIVER takes back the dummy driver and leaves the choice to SDL. DISPLAY
    // names a server number at which none is expected to answer, and an empty WAYLAND_DISPLAY
    // keeps the developer's own session out of the test.
    launch.env = {{"SDL_VIDEODRIVER", ""}, {"DISPLAY", ":9876"}, {"WAYLAND_DISPLAY", ""}};
    const ProgramRun run = runProgram(launch);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("Rovanta initialization failed: "), std::string::npos) << run.err;
}

} // namespace
