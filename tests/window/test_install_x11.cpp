// make install's rules, run into a temporary DESTDIR: the installed viewer
// finds its data through the link in bin/ (the test tour passes, a corpus
// track is drawn), the desktop entry passes desktop-file-validate, the icons
// are pictures of their size, and uninstall leaves none of it behind; a prefix
// the entry cannot hold is refused before anything is written.
#include "temp_dir.h"
#include "test_startup_run.h"
#include "x11_viewer.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

namespace fs = std::filesystem;

namespace {

// Runs CMake's install and uninstall steps on the build tree with DESTDIR set to a temporary
// folder, then examines the files there and starts the installed program. SetUp installs afresh
// for each fixture test, and TearDown uninstalls unless the test has already done so. The install
// record lies in the build tree, outside the temporary folder, so the fixture and the prefix test
// both save it and write it back. Two of these tests running at once on one build tree would
// overwrite each other's record.
const char* const kPrefix = "/usr/local";
const std::string kManifest = std::string(ROVANTA_BUILD_DIR) + "/install_manifest.txt";

class InstalledViewer : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_NE(std::getenv("DISPLAY"), nullptr) << "run under tools/with-xvfb.sh";
        // A real install's record survives the test's own install and uninstall.
        mHadManifest = fs::exists(kManifest);
        // Kept in memory because the install below writes its own record to the same path.
        if (mHadManifest)
            mManifest = readWholeFile(kManifest);
        const ProgramRun run = cmake({"--install", ROVANTA_BUILD_DIR, "--prefix", kPrefix});
        ASSERT_EQ(run.status, 0) << run.out << run.err;
        mInstalled = true;
    }
    void TearDown() override
    {
        // The uninstall comes before the old record is written back, so that it still finds the
        // record of the staged install on disk.
        if (mInstalled)
            uninstall();
        if (mHadManifest)
            std::ofstream(kManifest, std::ios::binary) << mManifest;
    }

    // Install and uninstall both go through here because both need the same DESTDIR; without it
    // they would work on the real /usr/local.
    ProgramRun cmake(const std::vector<std::string>& args) const
    {
        ProgramLaunch launch;
        launch.program = ROVANTA_CMAKE_COMMAND;
        launch.args = args;
        launch.env = {{"DESTDIR", mStage.path()}};
        return runProgram(launch);
    }
    ProgramRun uninstall()
    {
        // Cleared before the run, so TearDown does not uninstall a second time, even if this run
        // fails.
        mInstalled = false;
        return cmake({"--build", ROVANTA_BUILD_DIR, "--target", "uninstall"});
    }
    // The prefix begins with a slash and follows the stage directly: with a stage of /tmp/x,
    // "bin/rovanta.bin" becomes /tmp/x/usr/local/bin/rovanta.bin.
    std::string installed(const std::string& rel) const { return mStage.path() + kPrefix + "/" + rel; }

    TempDir mStage;
    // GoogleTest calls TearDown even after a failed assertion in SetUp, so these flags record how
    // far SetUp came and what there is to undo.
    bool mInstalled = false;
    bool mHadManifest = false;
    std::string mManifest;
};

TEST_F(InstalledViewer, LaysOutProgramsDataDesktopEntryAndIcons)
{
    for (const char* rel :
         {"bin/rovanta.bin", "bin/rovanta-info", "lib/rovanta/rovanta.bin", "lib/rovanta/data/images/flag_start.png",
          "lib/rovanta/data/fonts/Vera.ttf", "lib/rovanta/data/test-track.gpx",
          "lib/rovanta/data/locale/de/LC_MESSAGES/rovanta.mo", "share/applications/rovanta.desktop"})
        EXPECT_TRUE(fs::is_regular_file(installed(rel))) << rel;
    // is_regular_file follows links, so the loop above accepts a link to the program as well as a
    // copy; only this line tells them apart.
    EXPECT_TRUE(fs::is_symlink(installed("bin/rovanta.bin")));
    // CMake's own files of the data folder's build directory stay behind.
    EXPECT_FALSE(fs::exists(installed("lib/rovanta/data/Makefile")));
    EXPECT_FALSE(fs::exists(installed("lib/rovanta/data/CMakeFiles")));
    for (int size : {48, 128}) {
        const std::string side = std::to_string(size);
        const std::string path = installed("share/icons/hicolor/" + side + "x" + side + "/apps/rovanta.png");
        // On failure cairo returns an error surface, not null, so the calls below stay valid: the
        // status reports the cause and the size reads 0.
        cairo_surface_t* icon = cairo_image_surface_create_from_png(path.c_str());
        EXPECT_EQ(cairo_surface_status(icon), CAIRO_STATUS_SUCCESS) << path;
        EXPECT_EQ(cairo_image_surface_get_width(icon), size) << path;
        EXPECT_EQ(cairo_image_surface_get_height(icon), size) << path;
        cairo_surface_destroy(icon);
    }
}

TEST_F(InstalledViewer, DesktopEntryIsValidAndOffersGpxFiles)
{
    const std::string entry = installed("share/applications/rovanta.desktop");
    ProgramLaunch validate;
    validate.program = "/usr/bin/desktop-file-validate";
    validate.args = {entry};
    const ProgramRun run = runProgram(validate);
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    // The validator can print warnings and still exit with 0, so its output must be empty too.
    EXPECT_EQ(run.out + run.err, "");
    const std::string text = readWholeFile(entry);
    EXPECT_NE(text.find("\nMimeType=application/gpx+xml;\n"), std::string::npos) << text;
    // The entry names the path without the stage, since DESTDIR only redirects where files are
    // written. The newlines at both ends make the match cover a whole line.
    EXPECT_NE(text.find("\nExec=\"/usr/local/bin/rovanta.bin\" %f\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\nIcon=rovanta\n"), std::string::npos) << text;
}

TEST_F(InstalledViewer, PassesTheTestTourThroughTheLinkInBin)
{
    ProgramLaunch tour;
    tour.program = installed("bin/rovanta.bin");
    tour.args = {"--testmode", "--demo-speed", "100"};
    // The stage itself holds no data folder at its top, so the viewer cannot find its data by way
    // of the working folder.
    tour.workDir = mStage.path();
    const ProgramRun run = runProgram(tour);
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_NE(run.err.find("Test mode: passed"), std::string::npos) << run.err;
}

TEST_F(InstalledViewer, DrawsACorpusTrackAndClosesWithZero)
{
    x11viewer::ViewerProcess program(installed("bin/rovanta.bin"),
                                     {std::string(ROVANTA_CORPUS) + "/gpx/josm__bobrava2.gpx"});
    const unsigned long window = x11viewer::findWindow(program.pid(), 20);
    ASSERT_NE(window, 0u) << "no viewer window";
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    int pixels = 0;
    // The window can appear before the track is drawn, so a new picture is taken about every 30 ms
    // until more than 20 pixels have the line's colour or 20 seconds are over.
    while (pixels <= 20 && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
        const x11viewer::WindowImage image(window);
        pixels = image.count(x11viewer::kTrackLineColour, 340, 42, image.width() - 240, image.height() - 156);
    }
    EXPECT_GT(pixels, 20) << "no track drawn";
    // Fatal on failure, because without a close request the wait below would only run out its
    // time.
    ASSERT_TRUE(x11viewer::requestClose(window));
    EXPECT_EQ(program.waitForExit(20), 0);
}

TEST_F(InstalledViewer, UninstallRemovesEveryInstalledFile)
{
    // Called directly so that its status can be checked; TearDown ignores the status of its own
    // call.
    const ProgramRun run = uninstall();
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_FALSE(fs::exists(installed("lib/rovanta")));
    // Empty directories may remain, files and links may not. A link to a directory also answers
    // is_directory() with true, hence the second condition.
    for (const auto& entry : fs::recursive_directory_iterator(mStage.path()))
        EXPECT_TRUE(entry.is_directory() && !entry.is_symlink()) << entry.path();
}

// A prefix the desktop entry could not quote is refused before any file is written.
TEST(InstallPrefix, OneTheDesktopEntryCannotQuoteIsRefusedAtOnce)
{
    // Each prefix holds one character that keeps a special meaning inside the double quotes of an
    // Exec value: the quote itself, the dollar sign or the backtick.
    for (const char* prefix : {"/opt/a\"b", "/opt/a$b", "/opt/a`b"}) {
        TempDir stage;
        const std::string manifest = std::string(ROVANTA_BUILD_DIR) + "/install_manifest.txt";
        // No fixture saves the record here, so each round does it. The flag, not the text, decides
        // about writing it back, as an existing record may be empty.
        const bool hadManifest = fs::exists(manifest);
        const std::string kept = hadManifest ? readWholeFile(manifest) : std::string();
        ProgramLaunch install;
        install.program = ROVANTA_CMAKE_COMMAND;
        install.args = {"--install", ROVANTA_BUILD_DIR, "--prefix", prefix};
        install.env = {{"DESTDIR", stage.path()}};
        const ProgramRun run = runProgram(install);
        EXPECT_NE(run.status, 0) << prefix;
        // Any failure of CMake gives a non-zero status, so the message is needed to show that the
        // prefix was the reason.
        EXPECT_NE(run.err.find("The install prefix must not hold"), std::string::npos) << prefix << run.err;
        // Not even a directory may have been created, which shows that the refusal came before the
        // first install step.
        EXPECT_TRUE(fs::is_empty(stage.path())) << prefix;
        if (hadManifest)
            std::ofstream(manifest, std::ios::binary) << kept;
    }
}

} // namespace
