// The main window as attach builds it: every control of the creation table
// with its id, place and tooltip, the right-hand column following the right
// edge, the track list filled from the document, the fit button's caption.
#include "RovantaEngine.h"

#include "ControlId.h"
#include "res.h"

#include "GuiCairoPanel.h"
#include "GuiCheckBox.h"
#include "GuiComboBox.h"
#include "GuiFonts.h"
#include "GuiGlobals.h"
#include "GuiLabel.h"
#include "GuiOpenFileDialog.h"
#include "GuiTextCtrl.h"
#include "GuiTreeListCtrl.h"
#include "GuiWindow.h"
#include "temp_dir.h"
#include "viewer_engine.h"
#include "x11_viewer.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

// Each test gets a new engine and main window, calls the engine's methods directly instead of
// sending input through the server, and reads the controls' fields straight afterwards. Only the
// last test looks at the screen's pixels.
class MainWindowOnX11 : public ::testing::Test {
protected:
    // A failed ASSERT here makes gtest skip the test body, so the tests use engine and window
    // without checking them for null.
    void SetUp() override
    {
        ASSERT_TRUE(viewertest::prepareOnX11()) << "run under tools/with-xvfb.sh, in the build tree";
        engine = std::make_unique<RovantaEngine>();
        window = viewertest::openMainWindow(*engine);
        ASSERT_NE(window, nullptr);
    }
    // Runs before the fixture's members are destroyed, so the global pointer is cleared while the
    // engine still exists and does not carry over into the next test.
    void TearDown() override { MainAppWindow = nullptr; }

    // The children with an id, in creation order, that have this id.
    std::vector<GuiObject*> withId(int id) const
    {
        // Looks at direct children only and returns an empty list for an unknown id. Callers that
        // take [0] without a size check therefore crash if the control is missing.
        std::vector<GuiObject*> found;
        for (GuiObject* child : window->main_window->mChildren)
            if (child->mId == id)
                found.push_back(child);
        return found;
    }

    // Does by hand what a change of size needs, without waiting for an event from the server: the
    // application window and its root object get the new size first, then layout places the
    // children, so positions can be checked as soon as this returns.
    void setWindowSize(int w, int h)
    {
        GuiEngine::resizeAppWindow(window, w, h);
        window->main_window->resize(window->renderer, w, h);
        engine->layout(window);
    }

    std::unique_ptr<RovantaEngine> engine;
    // Not owned here; non-null in every test body, since SetUp asserts it.
    AppWindow* window = nullptr;
};

// Places are for the opening size, 1100 x 720. The other tests derive the expected places at other
// sizes from these.
struct Row {
    int id;
    int x, y, w, h;
    const char* tooltip;
};

// Only ids that occur once belong here, because the table test demands exactly one child per row;
// the two zoom ids, present twice, are checked apart. An x of 870 or more also marks a row as part
// of the right-hand column for the resize test.
const Row kRows[] = {
    {ID_OPEN, 8, 8, 90, 26, "Open a GPX track file"},
    {ID_PREVIOUS_TRACK, 106, 8, 32, 26, "Select the previous track"},
    {ID_TRACK_CHOICE, 146, 8, 260, 26, "Select a track from the GPX file"},
    {ID_NEXT_TRACK, 414, 8, 32, 26, "Select the next track"},
    {ID_RESET_VIEW, 548, 8, 70, 26, "Reset the map view"},
    {ID_CURSOR_MODE, 946, 52, 144, 24, "Choose how the cursor moves along the track"},
    {ID_CURSOR_PREVIOUS, 870, 82, 32, 30, "Move the cursor backward"},
    {ID_CURSOR_NEXT, 906, 82, 32, 30, "Move the cursor forward"},
    {ID_CURSOR_HOME, 942, 82, 32, 30, "Jump to the start of the track"},
    {ID_CURSOR_END, 978, 82, 32, 30, "Jump to the end of the track"},
    {ID_PERSPECTIVE, 936, 126, 154, 24, "Select a predefined map perspective"},
    {ID_ANGLE_X, 888, 152, 48, 24, "Enter the X rotation angle"},
    {ID_ANGLE_Y, 962, 152, 48, 24, "Enter the Y rotation angle"},
    {ID_ANGLE_Z, 1036, 152, 48, 24, "Enter the Z rotation angle"},
    {ID_ROTATE_X_LEFT, 870, 178, 32, 24, "Rotate counterclockwise"},
    {ID_ROTATE_X_RIGHT, 906, 178, 32, 24, "Rotate clockwise"},
    {ID_ROTATE_Y_LEFT, 942, 178, 32, 24, "Rotate counterclockwise"},
    {ID_ROTATE_Y_RIGHT, 978, 178, 32, 24, "Rotate clockwise"},
    {ID_ROTATE_Z_LEFT, 1014, 178, 32, 24, "Rotate counterclockwise"},
    {ID_ROTATE_Z_RIGHT, 1050, 178, 32, 24, "Rotate clockwise"},
    {ID_SET_MARK_A, 870, 206, 68, 24, "Set analysis marker A at the cursor"},
    {ID_SET_MARK_B, 944, 206, 68, 24, "Set analysis marker B at the cursor"},
    {ID_CENTER_VIEW, 1018, 206, 72, 24, "Center the map on the cursor"},
    {ID_CENTER_CURSOR, 870, 270, 220, 24, "Keep the cursor centered and zoom around it"},
    {ID_FOLLOW_DIRECTION, 870, 298, 220, 24, "Rotate the view to follow the travel direction"},
    {ID_SHOW_WAYPOINTS, 870, 326, 220, 24, "Show or hide track waypoints"},
    {ID_SHOW_HEIGHT, 870, 354, 220, 24, "Show or hide the elevation profile"},
    {ID_SHOW_DIRECT, 870, 382, 220, 24, "Show or hide the direct line between markers A and B"},
    {ID_STAT_CHOICE, 870, 454, 220, 26, "Choose the data shown in the statistics graph"},
    {ID_OPEN_MAP, 952, 494, 138, 24, "Open an OpenStreetMap file"},
    {ID_SHOW_MAP, 870, 524, 220, 24, "Show or hide the OpenStreetMap background"},
    {ID_MAXIMIZE_WINDOW, 870, 598, 220, 24, "Fit the window to the available screen area"},
};

TEST_F(MainWindowOnX11, EveryControlSitsWhereTheTableSays)
{
    for (const Row& row : kRows) {
        const std::vector<GuiObject*> found = withId(row.id);
        // Fatal, since found[0] is read next: a missing or doubled id ends the test here, while a
        // wrong place or tooltip is reported and the loop goes on.
        ASSERT_EQ(found.size(), 1u) << "id " << row.id;
        const GuiObject* c = found[0];
        EXPECT_EQ(c->mX, row.x) << "id " << row.id;
        EXPECT_EQ(c->mY, row.y) << "id " << row.id;
        EXPECT_EQ(c->mW, row.w) << "id " << row.id;
        EXPECT_EQ(c->mH, row.h) << "id " << row.id;
        EXPECT_EQ(c->mTooltip, row.tooltip) << "id " << row.id;
    }
    // "+" and "-" are there twice: in the toolbar and as picture buttons.
    ASSERT_EQ(withId(ID_ZOOM_IN).size(), 2u);
    // The order of creation tells the two apart: index 0 is the toolbar's button, index 1 the
    // picture button in the right-hand column.
    EXPECT_EQ(withId(ID_ZOOM_IN)[0]->mX, 464);
    EXPECT_EQ(withId(ID_ZOOM_IN)[1]->mX, 1014);
    ASSERT_EQ(withId(ID_ZOOM_OUT).size(), 2u);
    EXPECT_EQ(withId(ID_ZOOM_OUT)[1]->mX, 1050);
    // The panels fit together: the view ends at 340 + 520 = 860, ten pixels before the right-hand
    // column at 870, and its 522 rows from y 42 end at 564, where the graph begins.
    EXPECT_EQ(engine->mCanvas->mX, 340);
    EXPECT_EQ(engine->mCanvas->mW, 520);
    EXPECT_EQ(engine->mCanvas->mH, 522);
    EXPECT_EQ(engine->mStatCanvas->mY, 564);
    EXPECT_EQ(engine->mStatus->mY, 698);
    EXPECT_EQ(engine->mStatus->mW, 1084);
    EXPECT_TRUE(engine->mShowMap->mPressed);
    EXPECT_TRUE(engine->mShowMapEnabled);
    EXPECT_EQ(engine->mStatChoice->itemCount(), 3);
    EXPECT_EQ(engine->mPerspective->getSelectedLabel(), "Reset");
    EXPECT_EQ(engine->mCursorMode->getSelectedLabel(), "Waypoint");
    for (GuiTextCtrl* field : {engine->mAngleXInput, engine->mAngleYInput, engine->mAngleZInput}) {
        std::string text;
        ASSERT_TRUE(field->getValueText(text));
        EXPECT_EQ(text, "0");
    }
    // The tree ends at 102 + 592 = 694, just above the status line at 698, and its two columns
    // take 120 + 196 = 316 of its 320 pixels.
    const GuiTreeListCtrl* tree = engine->mInfoTree;
    EXPECT_EQ(tree->mX, 10);
    EXPECT_EQ(tree->mY, 102);
    EXPECT_EQ(tree->mW, 320);
    EXPECT_EQ(tree->mH, 592);
    ASSERT_EQ(tree->mColumns.size(), 2u);
    EXPECT_EQ(tree->getColumn(0)->title, "Parameter");
    EXPECT_EQ(tree->getColumn(0)->width, 120);
    EXPECT_EQ(tree->getColumn(1)->title, "Value");
    EXPECT_EQ(tree->getColumn(1)->width, 196);
    // Flag pictures are there (the build draws them).
    for (cairo_surface_t* flag : {engine->mFlagStart, engine->mFlagFinish, engine->mFlagA, engine->mFlagB})
        EXPECT_EQ(cairo_surface_status(flag), CAIRO_STATUS_SUCCESS);
}

TEST_F(MainWindowOnX11, RightColumnKeepsItsDistanceFromTheRightEdge)
{
    // 200 pixels wider than the design: the right-hand column moves by all 200 and the view takes
    // up the same amount, 520 + 200 = 720, while the toolbar stays where it was.
    setWindowSize(1300, 720);
    for (const Row& row : kRows) {
        if (row.x > 869) {
            EXPECT_EQ(withId(row.id)[0]->mX, row.x + 200) << "id " << row.id;
        }
    }
    EXPECT_EQ(withId(ID_OPEN)[0]->mX, 8);
    EXPECT_EQ(engine->mCanvas->mW, 720);
    // 250 narrower and 70 lower than the design: the column goes to 870 - 250 = 620, the view
    // shrinks to 520 - 250 = 270 by 522 - 70 = 452, the graph rises to 564 - 70 = 494 and the tree
    // keeps 592 - 70 = 522 rows.
    setWindowSize(850, 650);
    EXPECT_EQ(withId(ID_MAXIMIZE_WINDOW)[0]->mX, 620);
    EXPECT_EQ(engine->mCanvas->mW, 270);
    EXPECT_EQ(engine->mCanvas->mH, 452);
    EXPECT_EQ(engine->mStatCanvas->mY, 494);
    EXPECT_EQ(engine->mInfoTree->mH, 522);
    // Any way back to the design size restores the design layout.
    setWindowSize(1, 1);
    // At 1 x 1 nothing has room, so a layout that moved controls by differences from their last,
    // squeezed places would not find its way back from there.
    setWindowSize(1100, 720);
    for (const Row& row : kRows)
        EXPECT_EQ(withId(row.id)[0]->mX, row.x) << "id " << row.id;
    EXPECT_EQ(engine->mCanvas->mW, 520);
    EXPECT_EQ(engine->mCanvas->mH, 522);
}

// The right-hand column keeps one margin to the window's edge, whatever the
// window's width.
TEST_F(MainWindowOnX11, RightColumnKeepsItsMarginToTheEdge)
{
    // The widest controls of the column set this: 870 + 220 = 1090, ten short of 1100.
    const int margin = 10;
    for (const int width : {1100, 850, 1600}) {
        setWindowSize(width, 720);
        for (GuiObject* child : window->main_window->mChildren) {
            // The column starts 230 pixels from the right edge, so at width 850 this picks
            // children from x 620 on. Going through the children instead of kRows also takes in
            // those without a row, such as the second zoom buttons.
            if (child->mX >= width - (1100 - 870)) {
                EXPECT_LE(child->mX + child->mW, width - margin)
                    << "control " << child->mId << " at x " << child->mX << ", window width " << width;
            }
        }
    }
}

TEST_F(MainWindowOnX11, TrackListShowsEveryTrackAndFollowsTheSelection)
{
    // The second track has no name, so its entry must be made up from its position counted from 1:
    // "Track 2".
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/two.gpx";
    std::ofstream(path) << "<gpx version=\"1.1\"><trk><name>Ridge</name><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg>"
                           "</trk><trk><trkseg><trkpt lat=\"1\" lon=\"2\"/></trkseg></trk></gpx>";
    engine->loadFile(path);
    ASSERT_EQ(engine->mTrackChoice->itemCount(), 2);
    EXPECT_EQ(engine->mTrackChoice->mItems[0].label, "Ridge");
    EXPECT_EQ(engine->mTrackChoice->mItems[1].label, "Track 2");
    EXPECT_EQ(engine->mTrackChoice->getSelectedIndex(), 0);
    engine->selectTrack(1);
    EXPECT_EQ(engine->mTrackChoice->getSelectedIndex(), 1);
    // Reading the same file again must replace the entries, not append to them (2, not 4), and put
    // the selection back on the first track.
    engine->loadFile(path);
    EXPECT_EQ(engine->mTrackChoice->itemCount(), 2);
    EXPECT_EQ(engine->mTrackChoice->getSelectedIndex(), 0);
}

TEST_F(MainWindowOnX11, FitButtonTogglesAndRestoresTheWindow)
{
    // Taken before the first toggle, so the test compares with whatever size the window opened at.
    int x0, y0, w0, h0;
    SDL_GetWindowPosition(window->window, &x0, &y0);
    SDL_GetWindowSize(window->window, &w0, &h0);
    EXPECT_EQ(engine->mMaximize->mLabel, "Fit window to screen");
    engine->toggleMaximized();
    EXPECT_TRUE(engine->mWindowExpanded);
    EXPECT_EQ(engine->mMaximize->mLabel, "Restore window");
    engine->toggleMaximized();
    EXPECT_FALSE(engine->mWindowExpanded);
    EXPECT_EQ(engine->mMaximize->mLabel, "Fit window to screen");
    int w1, h1;
    SDL_GetWindowSize(window->window, &w1, &h1);
    EXPECT_EQ(w1, w0);
    EXPECT_EQ(h1, h0);
}

TEST_F(MainWindowOnX11, OptionCheckBoxesSetTheirFlags)
{
    struct Option {
        GuiCheckBox* box;
        bool* flag;
    };
    // The flags are held by address, so each check below reads the engine's present value, not a
    // copy made here.
    const Option options[] = {
        {engine->mCenterCursor, &engine->mCenterCursorEnabled},
        {engine->mFollowDirection, &engine->mFollowDirectionEnabled},
        {engine->mShowWaypoints, &engine->mShowWaypointsEnabled},
        {engine->mShowHeight, &engine->mShowHeightEnabled},
        {engine->mShowDirect, &engine->mShowDirectEnabled},
        {engine->mShowMap, &engine->mShowMapEnabled},
    };
    for (const Option& o : options) {
        const bool before = *o.flag;
        // Calls the box's callbacks as a change of state would, without a click. Starting from the
        // opposite of the old value makes the test work for options that are on or off by default.
        for (auto& callback : o.box->mCallbacks)
            callback(o.box, !before);
        EXPECT_EQ(*o.flag, !before);
        // The second argument is the state before the toggle: with a flag that began as true, the
        // callback made it false, and toggleOption(box, false) must bring both the flag and the
        // box back to true.
        engine->toggleOption(o.box, *o.flag);
        EXPECT_EQ(*o.flag, before);
        EXPECT_EQ(o.box->mPressed, before);
    }
}

TEST_F(MainWindowOnX11, FileChoosersOpenModallyWithTheirTitlesFoldersAndFilters)
{
    struct Case {
        bool map;
        const char* title;
        std::vector<std::string> filters;
    };
    testsupport::TempDir dir;
    const std::string track = dir.path() + "/walk.gpx";
    std::ofstream(track) << "<gpx version=\"1.1\"><trk><name>W</name><trkseg><trkpt lat=\"1\" lon=\"2\"/>"
                            "</trkseg></trk></gpx>";
    // Gives the engine a document, whose folder both choosers are then expected to start in.
    engine->loadFile(track);
    const Case cases[] = {{false, "Open GPX", {".gpx"}}, {true, "Open OSM map", {".osm", ".xml", ".pbf", ".gz", ".bz2"}}};
    for (const Case& c : cases) {
        if (c.map)
            engine->openMapDialog();
        else
            engine->openFileDialog();
        EXPECT_EQ(engine->mOpeningMap, c.map);
        // The cast gives null both when no modal window is open and when it is of another type, so
        // the one ASSERT covers both.
        auto* chooser = dynamic_cast<GuiOpenFileDialog*>(engine->mModalWindow);
        ASSERT_NE(chooser, nullptr) << c.title;
        AppWindow* dialog = nullptr;
        // The chooser is only the window's root object; title, size and the id needed for closing
        // belong to the AppWindow around it.
        for (AppWindow* aw : GuiGlobalWindowList)
            if (aw->main_window == chooser)
                dialog = aw;
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->title, c.title);
        EXPECT_EQ(dialog->w, 560);
        EXPECT_EQ(dialog->h, 460);
        EXPECT_EQ(chooser->mFilters, c.filters);
        // Both start in the document's folder.
        std::error_code error;
        // Compares the folders themselves rather than their spelling, so a symbolic link in the
        // path does no harm; a path that does not exist yields false instead of an exception.
        EXPECT_TRUE(std::filesystem::equivalent(chooser->mCurrentDir, dir.path(), error)) << chooser->mCurrentDir;
        // Must close this chooser before the next case opens its own; the modal pointer has to be
        // cleared with it.
        engine->destroyWindow(dialog->id);
        EXPECT_EQ(engine->mModalWindow, nullptr);
    }
}

TEST_F(MainWindowOnX11, AFileOpenedLaterIsNamedOnScreenBeforeItIsRead)
{
    engine->loadInitialSample();
    engine->presentMainWindow();
    const unsigned long xWindow = x11viewer::findWindow(getpid(), 10);
    ASSERT_NE(xWindow, 0u);
    testsupport::TempDir dir;
    const std::string path = dir.path() + "/later.gpx";
    // Large enough that the read outlasts a few looks at the screen, however
    // fast the reader gets.
    const int kPoints = 240000;
    {
        // The inner block closes the stream, so the whole file is on disk before loadFile reads
        // it.
        std::ofstream out(path);
        out << "<gpx version=\"1.1\"><trk><name>Later</name><trkseg>\n";
        // Latitudes run from 46 to just under 48.4, so they stay valid. The stream prints six
        // significant digits, so about ten neighbouring points share a latitude, yet each still
        // counts as a point.
        for (int i = 0; i < kPoints; ++i)
            out << "<trkpt lat=\"" << 46 + i * 1e-5 << "\" lon=\"7\"><ele>500</ele></trkpt>\n";
        out << "</trkseg></trk></gpx>\n";
    }
    // Status text widths seen on the screen while the file is read.
    std::atomic<bool> reading{true};
    // Needs no lock: only the watcher writes it, and the test reads it after join.
    std::vector<int> widths;
    std::thread watcher([&] {
        while (reading) {
            const x11viewer::WindowImage image(xWindow);
            if (image.width() > 0) {
                // The strip is the status line, the lowest 22 rows less 8 pixels at each side.
                // Dark columns from 12 to 111 give a width of 100; a negative first column means
                // no text and counts as 0.
                const auto [first, last] = image.darkColumns(8, image.height() - 22, image.width() - 8, image.height());
                widths.push_back(first < 0 ? 0 : last - first + 1);
            }
        }
    });
    // Blocks this thread until the file is read, which is why the looks at the screen come from a
    // second one.
    engine->loadFile(path);
    // Must be cleared before join, or the watcher would never end. The join in turn comes before
    // the ASSERT below, because leaving the test with a joinable thread would terminate the
    // program.
    reading = false;
    watcher.join();
    ASSERT_EQ(engine->statusText(),
              "later.gpx  |  Later  |  " + std::to_string(kPoints) + " points  |  map download off");
    int expected = 0, h = 0;
    // Measures the expected message in the font of the interface. This is the text's advance
    // width, while the looks measure inked columns, hence the few pixels of tolerance below.
    TTF_SizeUTF8(GuiDefaultFont, ("Reading " + path).c_str(), &expected, &h);
    bool seen = false;
    for (int w : widths)
        seen = seen || std::abs(w - expected) <= 4;
    EXPECT_TRUE(seen) << "\"Reading " << path << "\" never showed in " << widths.size() << " looks";
}

} // namespace
