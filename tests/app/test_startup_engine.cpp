// The engine's first content: the sample, a file, or a status line telling
// why not. Runs headless on SDL's dummy video driver, without a window.
#include "RovantaEngine.h"

#include "Track.h"
#include "res.h"

#include "test_data.h"
#include "test_startup_run.h"
#include "GuiFonts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using testsupport::fixture;

// Drives the engine's loading and track selection directly and reads the outcome from the status
// text, the document pointer and the selected index. The video driver and default font are set
// once for the suite, before the first engine is made, while each test gets a new engine, so no
// document carries over from one test to the next.
class StartupEngine : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        GuiSetDefaultFontMemory(VeraFontData(), VeraFontSize());
    }

    void SetUp() override { mEngine = std::make_unique<RovantaEngine>(); }

    std::unique_ptr<RovantaEngine> mEngine;
};

TEST_F(StartupEngine, SampleBecomesTheOpenDocument)
{
    mEngine->loadInitialSample();
    ASSERT_TRUE(mEngine->document());
    EXPECT_EQ(mEngine->documentPath(), "sample.gpx");
    EXPECT_EQ(mEngine->selectedTrack(), 0);
    ASSERT_NE(mEngine->currentTrack(), nullptr);
    EXPECT_EQ(mEngine->currentTrack()->getTrackName(), "ACTIVE LOG");
    EXPECT_EQ(mEngine->statusText(), "sample.gpx  |  ACTIVE LOG  |  730 points");
}

TEST_F(StartupEngine, FailedLoadsKeepTheOpenDocument)
{
    mEngine->loadInitialSample();
    // Borrowed from the engine and used for identity: the same address after a failed load shows
    // that the document was neither replaced nor reloaded.
    const Gpx* sample = mEngine->document();

    const std::string missing = fixture("startup/missing.gpx");
    mEngine->loadInitialFile(missing);
    EXPECT_EQ(mEngine->statusText(), "File not found: " + missing);
    EXPECT_EQ(mEngine->document(), sample);

    // This file can be read but yields no tracks, a different failure from a missing path and with
    // its own message.
    const std::string notGpx = fixture("info/not-gpx.txt");
    mEngine->loadInitialFile(notGpx);
    EXPECT_EQ(mEngine->statusText(), "No tracks found in " + notGpx);
    EXPECT_EQ(mEngine->document(), sample);
    EXPECT_EQ(mEngine->documentPath(), "sample.gpx");

    // A folder is named as one, and the document stays.
    mEngine->loadInitialFile(fixture("startup"));
    EXPECT_EQ(mEngine->statusText(), "This is a folder, not a file: " + fixture("startup"));
    EXPECT_EQ(mEngine->document(), sample);
}

TEST_F(StartupEngine, MissingTestTrackIsReportedAndTheProgramGoesOn)
{
    TempDir dir;
    const std::string cwd = std::filesystem::current_path().string();
    // The relative path has to resolve in an empty folder. The old directory is restored before
    // the checks, so the temporary one is no longer in use when it is removed.
    std::filesystem::current_path(dir.path());
    mEngine->loadInitialFile("data/test-track.gpx");
    std::filesystem::current_path(cwd);
    EXPECT_EQ(mEngine->statusText(), "File not found: data/test-track.gpx");
    // A failed first load leaves the engine empty; it does not fall back to the sample.
    EXPECT_FALSE(mEngine->document());
    EXPECT_EQ(mEngine->currentTrack(), nullptr);
}

TEST_F(StartupEngine, FileSelectsTheFirstTrackAndSelectionStopsAtTheEnds)
{
    mEngine->loadInitialFile(fixture("info/three-tracks.gpx"));
    EXPECT_EQ(mEngine->statusText(), "three-tracks.gpx  |  Morning loop  |  3 points  |  map download off");
    mEngine->selectTrack(2);
    // A track without points can still be selected; the status text reports it.
    EXPECT_EQ(mEngine->selectedTrack(), 2);
    EXPECT_EQ(mEngine->statusText(), "Selected track contains no waypoints");
    mEngine->selectTrack(3);
    // Out-of-range indices are ignored: clamping -1 to the first track would have left 0 here
    // instead of 2.
    mEngine->selectTrack(-1);
    EXPECT_EQ(mEngine->selectedTrack(), 2);
}

TEST_F(StartupEngine, UnnamedTrackIsCalledSo)
{
    mEngine->loadInitialFile(fixture("startup/unnamed-track.gpx"));
    EXPECT_EQ(mEngine->statusText(), "unnamed-track.gpx  |  Unnamed track  |  2 points  |  map download off");
}

} // namespace
