// The test tour of --testmode on the real binary: with the project's test data
// it logs every step and passes with status 0; with data that lacks what the
// tour needs it names the failed check and ends with status 1; a window closed
// during the tour counts as interrupted. Each run gets its own copy of the
// program next to a data folder, so the data can be broken per case.
#include "test_startup_run.h"
#include "x11_viewer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

// A copy of rovanta.bin whose data root is the temporary folder.
class TourInstall {
public:
    TourInstall()
    {
        fs::copy_file(buildPath("rovanta.bin"), mDir.file("rovanta.bin"));
        fs::copy(fs::path(ROVANTA_BUILD_DIR) / "data", mDir.file("data"), fs::copy_options::recursive);
    }
    std::string program() const { return mDir.file("rovanta.bin"); }
    std::string data(const std::string& name) const { return mDir.file("data/" + name); }
    std::string log() const { return mDir.file("tour.log"); }

    ProgramRun runTour(const std::string& speed = "100") const
    {
        ProgramLaunch launch;
        launch.program = program();
        launch.args = {"--testmode", "--demo-speed", speed, "--log", log()};
        launch.env = {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}};
        return runProgram(launch);
    }

private:
    TempDir mDir;
};

// The test track with its second track cut down by `edit`.
void rewriteSecondTrack(const std::string& path, const std::function<std::string(const std::string&)>& edit)
{
    const std::string gpx = readWholeFile(path);
    const size_t second = gpx.find("<trk>", gpx.find("</trk>"));
    ASSERT_NE(second, std::string::npos);
    std::ofstream(path, std::ios::binary | std::ios::trunc) << gpx.substr(0, second) << edit(gpx.substr(second));
}

TEST(TestTourOnX11, PassesWithTheProjectsDataAndLogsEveryStep)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    TourInstall install;
    const ProgramRun run = install.runTour();
    EXPECT_EQ(run.status, 0) << run.err;
    const std::string log = readWholeFile(install.log());
    size_t at = 0;
    for (int step = 1; step <= 7; ++step) {
        const std::string line = "] Test tour step " + std::to_string(step) + " passed\n";
        at = log.find(line, at);
        ASSERT_NE(at, std::string::npos) << line << log;
    }
    EXPECT_NE(log.find("] Test mode: passed\n", at), std::string::npos) << log;
    EXPECT_EQ(log.find("Test mode: failed"), std::string::npos) << log;
}

struct BrokenData {
    const char* why;
    std::function<void(const TourInstall&)> breakIt;
    const char* failure;
};

void PrintTo(const BrokenData& c, std::ostream* os) { *os << c.why; }

class TestTourFailsOnX11 : public ::testing::TestWithParam<BrokenData> {};

TEST_P(TestTourFailsOnX11, NamesTheFailedCheckAndEndsWithOne)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    TourInstall install;
    GetParam().breakIt(install);
    const ProgramRun run = install.runTour();
    EXPECT_EQ(run.status, 1);
    const std::string log = readWholeFile(install.log());
    EXPECT_NE(log.find(std::string("Rovanta initialization failed: ") + GetParam().failure), std::string::npos)
        << log;
    EXPECT_NE(log.find(std::string("] Test mode: failed - ") + GetParam().failure + "\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Test mode: passed"), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TestTourFailsOnX11,
    ::testing::Values(
        BrokenData{"a single track",
                   [](const TourInstall& i) {
                       rewriteSecondTrack(i.data("test-track.gpx"), [](const std::string&) { return "</gpx>\n"; });
                   },
                   "Test GPX tracks missing"},
        BrokenData{"no test map", [](const TourInstall& i) { fs::remove(i.data("test-map.osm")); },
                   "Test OSM map missing"},
        BrokenData{"no flag of marker B", [](const TourInstall& i) { fs::remove(i.data("images/flag_mark_b.png")); },
                   "Flag assets missing"},
        BrokenData{"a second track of one point",
                   [](const TourInstall& i) {
                       rewriteSecondTrack(i.data("test-track.gpx"), [](const std::string& rest) {
                           const size_t end = rest.find("</trkpt>") + 8;
                           return rest.substr(0, end) + "\n</trkseg>\n</trk>\n</gpx>\n";
                       });
                   },
                   "Cursor movement failed"}),
    [](const ::testing::TestParamInfo<BrokenData>& info) { return "Case" + std::to_string(info.index); });

TEST(TestTourOnX11, ClosingTheWindowDuringTheTourIsAFailure)
{
    ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
    TourInstall install;
    // At a tenth of the speed a step is due every four seconds: the window
    // closes long before the tour could end.
    x11viewer::ViewerProcess program(install.program(),
                                     {"--testmode", "--demo-speed", "0.1", "--log", install.log()});
    const unsigned long window = x11viewer::findWindow(program.pid(), 20);
    ASSERT_NE(window, 0u);
    ASSERT_TRUE(x11viewer::requestClose(window));
    EXPECT_EQ(program.waitForExit(20), 1);
    const std::string log = readWholeFile(install.log());
    EXPECT_NE(log.find("] Test mode: failed or interrupted\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Test tour step 2 passed"), std::string::npos) << log;
}

} // namespace
