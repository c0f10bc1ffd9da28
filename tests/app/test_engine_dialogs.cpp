// The file chooser on the engine: Ctrl+O, the toolbar buttons and what an
// accepted or cancelled chooser loads. On SDL's dummy video driver.
#include "engine_window_fixture.h"

#include "ControlId.h"

#include "GuiFileDialog.h"
#include "GuiTextCtrl.h"
#include "temp_dir.h"

#include <filesystem>
#include <system_error>

namespace {

using testsupport::EngineWindowTest;
using testsupport::TempDir;

const char* const kTrack =
    "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"tests\">\n<trk><name>Chosen</name><trkseg>\n"
    "<trkpt lat=\"47.0\" lon=\"11.0\"/><trkpt lat=\"47.1\" lon=\"11.1\"/>\n</trkseg></trk>\n</gpx>\n";
const char* const kMap =
    "<osm>\n<node id=\"1\" lat=\"47.0\" lon=\"11.0\"/>\n<node id=\"2\" lat=\"47.1\" lon=\"11.1\"/>\n"
    "<way id=\"10\">\n<nd ref=\"1\"/>\n<nd ref=\"2\"/>\n<tag k=\"highway\" v=\"primary\"/>\n</way>\n</osm>\n";

class EngineDialogs : public EngineWindowTest {
protected:
    GuiFileDialog* chooser() const { return dynamic_cast<GuiFileDialog*>(engine->mModalWindow); }
    AppWindow* chooserWindow() const
    {
        for (const auto& [id, aw] : engine->mWindows)
            if (aw->main_window == engine->mModalWindow)
                return aw;
        return nullptr;
    }
    // Types the name into the chooser's field, then presses its button (1
    // accepts, 0 cancels); the chooser's window goes in the next destroy pass.
    void press(const std::string& folder, const std::string& name, int buttonId)
    {
        GuiFileDialog* dialog = chooser();
        ASSERT_NE(dialog, nullptr);
        AppWindow* aw = chooserWindow();
        ASSERT_NE(aw, nullptr);
        dialog->navigateTo(folder);
        dialog->mFilenameField->setText(name);
        GuiEvent ev;
        ev.type = GE_Command;
        ev.window_id = aw->id;
        ev.cmd.cmd_id = button;
        ev.cmd.source_id = buttonId;
        engine->onEvent(aw, ev);
    }
    void finish(const std::string& folder, const std::string& name, int buttonId)
    {
        press(folder, name, buttonId);
        engine->processDestroyRequests();
    }
};

TEST_F(EngineDialogs, ControlOOpensOneChooserAndTheChosenTrackLoads)
{
    TempDir dir;
    dir.write("chosen.gpx", kTrack);
    key(SDLK_o, KMOD_LCTRL);
    ASSERT_NE(chooser(), nullptr);
    EXPECT_FALSE(engine->mOpeningMap);
    const size_t windows = engine->mWindows.size();
    key(SDLK_o, KMOD_LCTRL);
    command(button, ID_OPEN);
    EXPECT_EQ(engine->mWindows.size(), windows) << "a second chooser behind the first";
    finish(dir.path(), "chosen.gpx", 1);
    EXPECT_EQ(engine->mModalWindow, nullptr);
    EXPECT_EQ(engine->mWindows.size(), windows - 1);
    EXPECT_EQ(engine->documentPath(), dir.file("chosen.gpx"));
    EXPECT_EQ(engine->statusText(), "chosen.gpx  |  Chosen  |  2 points  |  map download off");
}

TEST_F(EngineDialogs, TheMapChooserLoadsAMapAndStartsBesideTheTrack)
{
    TempDir dir;
    dir.write("walk.gpx", kTrack);
    dir.write("town.osm", kMap);
    engine->loadFile(dir.file("walk.gpx"));
    command(button, ID_OPEN_MAP);
    ASSERT_NE(chooser(), nullptr);
    EXPECT_TRUE(engine->mOpeningMap);
    EXPECT_EQ(chooser()->mCurrentDir.rfind(dir.path(), 0), 0u) << chooser()->mCurrentDir;
    finish(dir.path(), "town.osm", 1);
    EXPECT_FALSE(engine->mOpeningMap);
    EXPECT_EQ(engine->map().path(), dir.file("town.osm"));
    EXPECT_EQ(engine->documentPath(), dir.file("walk.gpx"));
    EXPECT_EQ(engine->statusText(), "town.osm  |  1 map way loaded");
}

// Both choosers open where the user was: the folder chosen last this run,
// else the open document's, else the folder the viewer was started in.
TEST_F(EngineDialogs, ChoosersOpenInTheFolderOfTheDocumentOrTheLastChoice)
{
    TempDir start, tracks, maps;
    tracks.write("walk.gpx", kTrack);
    maps.write("town.osm", kMap);
    const auto opensIn = [this](int buttonId, const std::string& folder) {
        command(button, buttonId);
        GuiFileDialog* dialog = chooser();
        ASSERT_NE(dialog, nullptr);
        std::error_code error;
        EXPECT_TRUE(std::filesystem::equivalent(dialog->mCurrentDir, folder, error))
            << dialog->mCurrentDir << " instead of " << folder;
        finish(dialog->mCurrentDir, "", 0);
    };
    engine->mStartFolder = start.path();
    engine->loadInitialSample();
    opensIn(ID_OPEN, start.path());
    opensIn(ID_OPEN_MAP, start.path());
    engine->loadFile(tracks.file("walk.gpx"));
    opensIn(ID_OPEN, tracks.path());
    opensIn(ID_OPEN_MAP, tracks.path());
    command(button, ID_OPEN_MAP);
    finish(maps.path(), "town.osm", 1);
    ASSERT_EQ(engine->map().path(), maps.file("town.osm"));
    opensIn(ID_OPEN, maps.path());
    opensIn(ID_OPEN_MAP, maps.path());
    // A cancelled chooser chose nothing.
    command(button, ID_OPEN);
    finish(start.path(), "", 0);
    opensIn(ID_OPEN, maps.path());
}

// The chosen file is read, and its map maybe downloaded, while the chooser's
// window waits for the next destroy pass: it is off the screen from the
// moment the choice is taken, not left standing over the window meanwhile.
TEST_F(EngineDialogs, TheChooserLeavesTheScreenAsSoonAsTheChoiceIsTaken)
{
    TempDir dir;
    dir.write("chosen.gpx", kTrack);
    for (int buttonId : {1, 0}) {
        command(button, ID_OPEN);
        AppWindow* aw = chooserWindow();
        ASSERT_NE(aw, nullptr);
        ASSERT_EQ(SDL_GetWindowFlags(aw->window) & SDL_WINDOW_HIDDEN, 0u);
        press(dir.path(), "chosen.gpx", buttonId);
        ASSERT_EQ(engine->mWindows.count(aw->id), 1u) << "the window itself goes in the destroy pass";
        EXPECT_NE(SDL_GetWindowFlags(aw->window) & SDL_WINDOW_HIDDEN, 0u) << "button " << buttonId;
        engine->processDestroyRequests();
    }
    EXPECT_EQ(engine->documentPath(), dir.file("chosen.gpx"));
}

TEST_F(EngineDialogs, CancellingLoadsNothingAndClearsTheMapFlag)
{
    TempDir dir;
    dir.write("town.osm", kMap);
    command(button, ID_OPEN_MAP);
    ASSERT_TRUE(engine->mOpeningMap);
    const std::string status = engine->statusText();
    finish(dir.path(), "town.osm", 0);
    EXPECT_EQ(engine->mModalWindow, nullptr);
    EXPECT_FALSE(engine->mOpeningMap);
    EXPECT_TRUE(engine->map().path().empty());
    EXPECT_EQ(engine->statusText(), status);
}

} // namespace
