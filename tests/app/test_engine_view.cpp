// Cursor, markers and view control on the engine with its real main window:
// the operations' rules and edge cases, the status lines they write, and the
// information tree they rebuild. On SDL's dummy video driver.
#include "engine_window_fixture.h"

#include "ControlId.h"
#include "StartupSequence.h"
#include "TrackFigures.h"

#include "GuiCairoPanel.h"
#include "GuiCheckBox.h"
#include "GuiComboBox.h"
#include "GuiTextCtrl.h"
#include "GuiTreeListCtrl.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

using testsupport::EngineWindowTest;
using testsupport::makeTrack;
using testsupport::northTrack;

// Parameter and value of every row of the tree, in order.
std::vector<std::pair<std::string, std::string>> treeRows(const GuiTreeListCtrl* tree)
{
    std::vector<std::pair<std::string, std::string>> rows;
    // A row with a single cell gets an empty value, so it still keeps its place in the list.
    for (const GuiTreeListCtrl::Item& item : tree->mItems)
        rows.emplace_back(item.cells.at(0), item.cells.size() > 1 ? item.cells[1] : std::string());
    return rows;
}

// Finds a row by its id, so the tests do not depend on its position. A missing row gives a text
// such as "(no row 35)", which a failed comparison then prints.
std::string treeValue(const GuiTreeListCtrl* tree, int id)
{
    for (const GuiTreeListCtrl::Item& item : tree->mItems)
        if (item.id == id)
            return item.cells.at(1);
    return "(no row " + std::to_string(id) + ")";
}

using EngineView = EngineWindowTest;

// The cursor is held between 0 and the last index, here 29. A step with Ctrl is ten points and any
// other is one; a step past an end stops on the end.
TEST_F(EngineView, CursorStaysOnThePointsAndStepsByOneOrTen)
{
    open(northTrack(30));
    EXPECT_EQ(engine->cursor(), 0);
    engine->moveCursor(-1);
    EXPECT_EQ(engine->cursor(), 0);
    engine->setCursor(1000);
    EXPECT_EQ(engine->cursor(), 29);
    engine->moveCursor(1);
    EXPECT_EQ(engine->cursor(), 29);
    // The largest step back an int can nearly hold: 29 - 2147483647 is -2147483618, which still
    // fits, and the cursor ends on 0.
    engine->moveCursor(-2147483647);
    EXPECT_EQ(engine->cursor(), 0);
    // The keys run 0 to 10 with Ctrl, to 9 with Shift, which leaves the step at one, and then from
    // 9 back by ten, which stops at 0.
    key(SDLK_PAGEUP, KMOD_LCTRL);
    EXPECT_EQ(engine->cursor(), 10);
    key(SDLK_PAGEDOWN, KMOD_LSHIFT);
    EXPECT_EQ(engine->cursor(), 9);
    key(SDLK_PAGEDOWN, KMOD_RCTRL);
    EXPECT_EQ(engine->cursor(), 0);
    key(SDLK_END);
    EXPECT_EQ(engine->cursor(), 29);
    key(SDLK_HOME);
    EXPECT_EQ(engine->cursor(), 0);
    // The status counts points from 1 while the cursor counts from 0.
    EXPECT_EQ(engine->statusText(), "walk.gpx  |  point 1/30  |  500 m");
}

// Marker A is put behind marker B on purpose. Each marker keeps its own place, and the stretch is
// taken from index 3 to index 10 all the same.
TEST_F(EngineView, MarkersInEitherOrderGiveTheStretchFromTheLowerIndex)
{
    open(northTrack(30));
    engine->setCursor(10);
    key(SDLK_a, KMOD_LSHIFT);  // Shift does not matter
    engine->setCursor(3);
    key(SDLK_b);
    EXPECT_EQ(engine->markA(), 10);
    EXPECT_EQ(engine->markB(), 3);
    // Worked out with the same function and rounded to whole metres, so the test does not carry a
    // length of its own.
    const long metres = std::lround(trackDistance(engine->currentTrack(), 3, 10));
    EXPECT_EQ(engine->statusText(),
              "walk.gpx  |  point 4/30  |  503 m  |  A: 11  B: 4  |  A-B: " + std::to_string(metres) + " m, 70 s");
    // Rows 30 and 31 hold the marker numbers counted from 1. The stretch from 3 to 10 has 8
    // points, both ends included, but only 7 steps of 10 s, which gives the 70 s shown as 0:01:10.
    EXPECT_EQ(treeValue(engine->mInfoTree, 30), "11");
    EXPECT_EQ(treeValue(engine->mInfoTree, 31), "4");
    EXPECT_EQ(treeValue(engine->mInfoTree, 35), "8");
    EXPECT_EQ(treeValue(engine->mInfoTree, 32), "0:01:10");
}

TEST_F(EngineView, TheWindowTitleNamesTheOpenFile)
{
    // An empty name leaves the program's own title; a file name goes in front of it with a dash.
    EXPECT_EQ(windowTitleFor(""), "Rovanta 0.0.0-2-g372c6b9 [DEBUG]");
    open(northTrack(3));
    EXPECT_STREQ(SDL_GetWindowTitle(window->window), "walk.gpx – Rovanta 0.0.0-2-g372c6b9 [DEBUG]");
    engine->loadInitialSample();
    EXPECT_STREQ(SDL_GetWindowTitle(window->window), "sample.gpx – Rovanta 0.0.0-2-g372c6b9 [DEBUG]");
    // A refused document leaves the title with the one shown.
    engine->adoptGpx(std::make_unique<Gpx>(), "/tmp/empty.gpx");
    EXPECT_STREQ(SDL_GetWindowTitle(window->window), "sample.gpx – Rovanta 0.0.0-2-g372c6b9 [DEBUG]");
}

// A name holding a line break, a tab or another control character shows
// them as spaces where it is shown in one line; the document keeps the name.
TEST_F(EngineView, ControlCharactersInNamesShowAsSpaces)
{
    // Each control character becomes one space of its own, so the carriage return and line feed
    // together leave two spaces before "it".
    const std::string name = "Up\nand\tround\r\nit";
    auto gpx = std::make_unique<Gpx>();
    gpx->setCreator("logger\n2.0");
    gpx->setVersion("1.1\t");
    // The call takes a bare pointer, so release() makes the unique_ptr let go of the track and
    // keeps it from deleting what the document now holds.
    gpx->addTrack(northTrack(3, name).release());
    engine->adoptGpx(std::move(gpx), "/tmp/two\nlines.gpx");
    const std::string shown = "Up and round  it";
    EXPECT_EQ(engine->statusText(), "two lines.gpx  |  " + shown + "  |  3 points");
    EXPECT_EQ(treeValue(engine->mInfoTree, 10), shown);
    EXPECT_EQ(treeValue(engine->mInfoTree, 12), "logger 2.0");
    // The tab at the end shows as a space too; it is not trimmed away.
    EXPECT_EQ(treeValue(engine->mInfoTree, 13), "1.1 ");
    EXPECT_EQ(engine->mTrackChoice->getSelectedLabel(), shown);
    EXPECT_STREQ(SDL_GetWindowTitle(window->window), "two lines.gpx – Rovanta 0.0.0-2-g372c6b9 [DEBUG]");
    EXPECT_EQ(engine->currentTrack()->getTrackName(), name);
}

// The marker keys act plain or with Shift. With Ctrl, Alt or the GUI key they must do nothing, and
// -1 stands for a marker that is not set.
TEST_F(EngineView, ControlAOrAltBSetNoMarker)
{
    open(northTrack(5));
    key(SDLK_a, KMOD_LCTRL);
    key(SDLK_b, KMOD_LALT);
    key(SDLK_a, KMOD_LGUI);
    EXPECT_EQ(engine->markA(), -1);
    EXPECT_EQ(engine->markB(), -1);
}

TEST_F(EngineView, PointsWithoutTimeEndTheStatusAfterTheMetres)
{
    // A route: neither times nor heights, so neither seconds nor a height at the cursor.
    open(makeTrack({{47.0, 11.0}, {47.001, 11.0}, {47.002, 11.0}}));
    // The argument true sets marker A and false sets marker B, each at the cursor. Here A goes to
    // index 0 and B to index 2, shown as 1 and 3; 0.002 degrees of latitude are about 222 m.
    engine->setMark(true);
    engine->setCursor(2);
    engine->setMark(false);
    EXPECT_EQ(engine->statusText(), "walk.gpx  |  point 3/3  |  A: 1  B: 3  |  A-B: 222 m");
}

// With one marker there is no stretch, so the status has no A-B part and the tree ends with the
// row for marker B.
TEST_F(EngineView, OnlyMarkerAShowsItsNumberAndADashInTheTree)
{
    open(northTrack(5));
    engine->setCursor(2);
    engine->setMark(true);
    EXPECT_EQ(engine->statusText(), "walk.gpx  |  point 3/5  |  502 m  |  A: 3  B: –");
    const auto rows = treeRows(engine->mInfoTree);
    // Needed before back(), which is undefined on an empty vector.
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.back(), (std::pair<std::string, std::string>{"Waypoint B", "–"}));
    EXPECT_EQ(treeValue(engine->mInfoTree, 30), "3");
}

// The tree is built anew when a marker is set or another track is selected. A cursor step leaves
// it alone, so groups the user closed stay closed.
TEST_F(EngineView, TreeIsRebuiltByMarkersAndTracksButNotByTheCursor)
{
    std::vector<std::unique_ptr<Track>> tracks;
    tracks.push_back(northTrack(12, "First"));
    // A track with no name, no times and a single point, for the texts that stand in where there
    // is nothing to show.
    tracks.push_back(makeTrack({{47.0, 11.0}}, ""));
    open(std::move(tracks));
    GuiTreeListCtrl* tree = engine->mInfoTree;
    ASSERT_NE(tree, nullptr);
    EXPECT_EQ(treeValue(tree, 10), "First");
    EXPECT_EQ(treeValue(tree, 29), "12");
    // Collapsing a group survives a cursor step, because the step does not rebuild.
    tree->setExpanded(0, false, false);
    engine->moveCursor(3);
    EXPECT_FALSE(tree->isExpanded(0));
    engine->setMark(true);
    engine->moveCursor(4);
    engine->setMark(false);
    // Rows without a parent are the groups. All of them are open again, the one closed above
    // included, which shows that setting the marker rebuilt the tree.
    for (int i = 0; i < static_cast<int>(tree->mItems.size()); ++i) {
        if (tree->mItems[i].parent < 0) {
            EXPECT_TRUE(tree->isExpanded(i)) << i;
        }
    }
    // The markers stand on index 3 and, after four more steps, on index 7, which makes 5 points.
    EXPECT_EQ(treeValue(tree, 35), "5");
    command(button, ID_NEXT_TRACK);
    EXPECT_EQ(engine->selectedTrack(), 1);
    EXPECT_EQ(treeValue(tree, 10), "Unnamed");
    EXPECT_EQ(treeValue(tree, 27), "0.00 km");
    EXPECT_EQ(treeValue(tree, 26), "–") << "a point without time has no duration";
    // The markers belonged to the first track and are gone with the switch to the second.
    EXPECT_EQ(treeValue(tree, 30), "–");
    command(button, ID_NEXT_TRACK);  // at the end: nothing
    EXPECT_EQ(engine->selectedTrack(), 1);
}

TEST_F(EngineView, MarkersNeedTheWaypointCursor)
{
    open(northTrack(5));
    // The command sent next names only the box and not the entry, so the choice must already be in
    // the box when the command is handled. The same pair of calls serves for the other boxes in
    // these tests.
    engine->mCursorMode->setSelectedIndex(1, false);
    command(combobox_changed, ID_CURSOR_MODE);
    ASSERT_TRUE(engine->mFreeCursorMode);
    engine->setMark(true);
    EXPECT_EQ(engine->statusText(), "Marks require the waypoint cursor");
    EXPECT_EQ(engine->markA(), -1);
    // Placing the cursor on a point leaves the free mode by itself, and the box must follow so
    // that it does not show a mode no longer in force.
    engine->setCursor(2);
    EXPECT_FALSE(engine->mFreeCursorMode);
    EXPECT_EQ(engine->mCursorMode->getSelectedIndex(), 0);
}

// Entering the free mode takes the position of the current point and clears the rotation and the
// follow option, together with its check box.
TEST_F(EngineView, FreeCursorStartsOnTheCursorPointOnAnUnrotatedView)
{
    open(northTrack(5));
    engine->setCursor(3);
    // Rotation and follow are switched on first, so the checks after the call see them change.
    engine->mView.mAngleZ = 40;
    engine->mFollowDirectionEnabled = true;
    engine->mFollowDirection->mPressed = true;
    engine->setFreeCursorMode(true);
    // Index 3 on a track that starts at 47.0 and moves north by 0.0001 degrees per point.
    EXPECT_DOUBLE_EQ(engine->mFreeCursorLatitude, 47.0003);
    EXPECT_DOUBLE_EQ(engine->mFreeCursorLongitude, 11.0);
    EXPECT_EQ(engine->mView.mAngleZ, 0);
    EXPECT_FALSE(engine->mFollowDirectionEnabled);
    EXPECT_FALSE(engine->mFollowDirection->mPressed);
    EXPECT_EQ(engine->statusText(), "walk.gpx  |  free cursor  |  47.000300, 11.000000");
    // A click in the view's centre (no pan) lands on the centre of the track's box.
    const GuiCairoPanel* view = engine->mCanvas;
    press(view->mX + view->mW / 2, view->mY + view->mH / 2);
    // The five points reach from 47.0 to 47.0004, so the middle of the box is 47.0002.
    EXPECT_NEAR(engine->mFreeCursorLatitude, 47.0002, 1e-9);
    EXPECT_NEAR(engine->mFreeCursorLongitude, 11.0, 1e-9);
    // The click moves the free cursor alone; the cursor on the points stays where it was.
    EXPECT_EQ(engine->cursor(), 3);
}

TEST_F(EngineView, ZoomIsClampedAndReportedInPercent)
{
    open(northTrack(5));
    // Each step multiplies by 1.25, and 1.25 to the power of 7 is about 4.768, shown as 477%.
    for (int i = 0; i < 7; ++i)
        command(button, ID_ZOOM_IN);
    EXPECT_EQ(engine->statusText(), "Zoom: 477%");
    // Eleven more steps would already pass 50, so most of the 40 press against the upper limit.
    for (int i = 0; i < 40; ++i)
        key(SDLK_KP_PLUS);
    EXPECT_DOUBLE_EQ(engine->mView.mZoom, 50.0);
    EXPECT_EQ(engine->statusText(), "Zoom: 5000%");
    // From 50 down to 0.05 takes 31 steps of 0.8; the rest press against the lower limit.
    for (int i = 0; i < 80; ++i)
        key(SDLK_MINUS);
    EXPECT_DOUBLE_EQ(engine->mView.mZoom, 0.05);
    EXPECT_EQ(engine->statusText(), "Zoom: 5%");
}

// "+" and "-" however the keyboard sends them: Shift+= on a US keyboard
// arrives as "=" with Shift, a layout with a "+" key sends "+".
TEST_F(EngineView, PlusAndMinusZoomHoweverTheyAreTyped)
{
    open(northTrack(5));
    // Pairs each key and modifier with the factor it must apply. In and out are exact opposites,
    // since 1.25 times 0.8 is 1.
    const struct {
        SDL_Keycode sym;
        Uint16 mod;
        double factor;
    } cases[] = {{SDLK_EQUALS, KMOD_LSHIFT, 1.25}, {SDLK_EQUALS, KMOD_NONE, 1.25}, {SDLK_PLUS, KMOD_NONE, 1.25},
                 {SDLK_PLUS, KMOD_RSHIFT, 1.25},   {SDLK_KP_PLUS, KMOD_NONE, 1.25}, {SDLK_MINUS, KMOD_NONE, 0.8},
                 {SDLK_MINUS, KMOD_LSHIFT, 0.8},   {SDLK_KP_MINUS, KMOD_NONE, 0.8}};
    for (const auto& c : cases) {
        // Starting from 1 makes the zoom after the key equal to the factor itself, with nothing
        // carried over from the previous case.
        engine->mView.mZoom = 1.0;
        key(c.sym, c.mod);
        EXPECT_DOUBLE_EQ(engine->mView.mZoom, c.factor) << SDL_GetKeyName(c.sym) << " mod " << c.mod;
    }
}

TEST_F(EngineView, TheLegendKeyHidesAndShowsTheLegend)
{
    open(northTrack(5));
    ASSERT_TRUE(engine->map().legendShown());
    key(SDLK_l);
    EXPECT_FALSE(engine->map().legendShown());
    EXPECT_EQ(engine->statusText(), "Map legend hidden");
    // Ctrl blocks the key, while Shift counts as plain, as it does for the marker keys.
    key(SDLK_l, KMOD_LCTRL);
    EXPECT_FALSE(engine->map().legendShown()) << "only the plain key";
    key(SDLK_l, KMOD_LSHIFT);
    EXPECT_TRUE(engine->map().legendShown());
    EXPECT_EQ(engine->statusText(), "Map legend shown");
}

// Zooming about a position must leave the track under that position in place and move everything
// else away from it or towards it in proportion.
TEST_F(EngineView, ZoomAtKeepsThePointUnderThePointer)
{
    open(northTrack(50));
    // Tilted and turned, so the rule is tested on more than a flat view seen from above.
    engine->mView.mAngleX = 30;
    engine->mView.mAngleZ = 75;
    Track* track = engine->currentTrack();
    // Factors both above and below 1, at positions inside the panel and at its edges. Multiplied
    // up, the zoom goes 1.5, 1, 1.5 and 4.5, which stays inside the limits.
    const struct {
        double factor, x, y;
    } cases[] = {{1.5, 40, 60}, {2.0 / 3.0, 500, 10}, {1.5, 260, 261}, {3.0, 0, 521}};
    for (const auto& c : cases) {
        // Any point of the view stands for the one under the pointer.
        double before[2], after[2];
        engine->project(track, track->getWayPoint(7), before[0], before[1], true);
        const double dx = before[0] - c.x, dy = before[1] - c.y;
        const double zoom = engine->mView.mZoom;
        engine->zoomAt(c.factor, c.x, c.y);
        engine->project(track, track->getWayPoint(7), after[0], after[1], true);
        // Taken from the zoom really reached and not from the factor asked for. A point 20 pixels
        // right of the pointer must be 30 pixels right of it after a zoom of 1.5.
        const double k = engine->mView.mZoom / zoom;
        EXPECT_NEAR(after[0], c.x + dx * k, 1e-6);
        EXPECT_NEAR(after[1], c.y + dy * k, 1e-6);
    }
    engine->resetView();
    // About the middle of the view no shift is needed, so the pan stays exactly 0.
    engine->zoomAt(1.5, engine->mCanvas->mW / 2.0, engine->mCanvas->mH / 2.0);
    EXPECT_DOUBLE_EQ(engine->mView.mPanX, 0.0);
    EXPECT_DOUBLE_EQ(engine->mView.mPanY, 0.0);
}

// At a zoom of 50 a further step changes nothing. The pan must then stay as well; if it followed
// the factor asked for, each turn of the wheel would push the track aside.
TEST_F(EngineView, AtTheZoomLimitTheWheelDoesNotMoveTheView)
{
    open(northTrack(5));
    engine->mView.mZoom = 50.0;
    engine->mView.mPanX = 12;
    const GuiCairoPanel* view = engine->mCanvas;
    wheel(view->mX + 30, view->mY + 40, 0, 1);
    EXPECT_DOUBLE_EQ(engine->mView.mPanX, 12.0);
    EXPECT_DOUBLE_EQ(engine->mView.mPanY, 0.0);
}

TEST_F(EngineView, WheelZoomsAboutThePointerOrAroundTheCursorWhenCentring)
{
    open(northTrack(50));
    const GuiCairoPanel* view = engine->mCanvas;
    Track* track = engine->currentTrack();
    const int x = view->mX + 100, y = view->mY + 80;
    // Puts the cursor on the point closest to the pointer, which then serves as the point to
    // watch.
    engine->selectNearestWaypoint(x, y);
    double px = 0, py = 0;
    engine->project(track, track->getWayPoint(engine->cursor()), px, py, true);
    // The distance of that point from the pointer inside the view. One wheel step has to stretch
    // it by 1.5, just as it does the zoom.
    const double offX = px - 100, offY = py - 80;
    wheel(x, y, 0, 1);
    EXPECT_DOUBLE_EQ(engine->mView.mZoom, 1.5);
    double qx = 0, qy = 0;
    engine->project(track, track->getWayPoint(engine->cursor()), qx, qy, true);
    EXPECT_NEAR(qx, 100 + offX * 1.5, 1e-6);
    EXPECT_NEAR(qy, 80 + offY * 1.5, 1e-6);
    // One step back returns to a zoom of 1 apart from rounding, hence the small tolerance.
    wheel(x, y, 0, -1);
    EXPECT_NEAR(engine->mView.mZoom, 1.0, 1e-12);

    // Sideways only (a touchpad): nothing.
    const double panX = engine->mView.mPanX;
    wheel(x, y, 3, 0);
    EXPECT_NEAR(engine->mView.mZoom, 1.0, 1e-12);
    EXPECT_DOUBLE_EQ(engine->mView.mPanX, panX);

    // With centring on, the pointer's position no longer matters: the wheel zooms around point 40,
    // which must be in the middle of the view afterwards.
    engine->toggleOption(engine->mCenterCursor, engine->mCenterCursorEnabled);
    engine->setCursor(40);
    wheel(x, y, 0, 1);
    engine->project(track, track->getWayPoint(40), qx, qy, true);
    EXPECT_NEAR(qx, view->mW / 2.0, 1e-6);
    EXPECT_NEAR(qy, view->mH / 2.0, 1e-6);
}

// The toolkit hands a run of wheel steps over as one event with their sum.
TEST_F(EngineView, AWheelEventOfSeveralStepsZoomsOncePerStep)
{
    open(northTrack(50));
    const GuiCairoPanel* view = engine->mCanvas;
    const int x = view->mX + 100, y = view->mY + 80;
    // Three steps in one event must give 1.5 cubed, 3.375, and not a single step of 1.5.
    wheel(x, y, 0, 3);
    EXPECT_NEAR(engine->mView.mZoom, 1.5 * 1.5 * 1.5, 1e-12);
    wheel(x, y, 0, -3);
    EXPECT_NEAR(engine->mView.mZoom, 1.0, 1e-12);
    // 1.5 to the power of 10000 is far beyond what a double can hold, so multiplying without a
    // limit would end in infinity and spoil the pan too.
    wheel(x, y, 0, 10000);
    EXPECT_TRUE(std::isfinite(engine->mView.mZoom)) << "a flood ends at the largest zoom";
    const double largest = engine->mView.mZoom;
    wheel(x, y, 0, 1);
    EXPECT_DOUBLE_EQ(engine->mView.mZoom, largest);
    EXPECT_TRUE(std::isfinite(engine->mView.mPanX) && std::isfinite(engine->mView.mPanY));
}

// While the right button is held the pan follows the mouse pixel by pixel. The release must count
// wherever it happens, or the view would stick to the pointer.
TEST_F(EngineView, RightDragPansByTheMouseMovementUntilReleasedAnywhere)
{
    open(northTrack(5));
    const GuiCairoPanel* view = engine->mCanvas;
    press(view->mX + 50, view->mY + 50, SDL_BUTTON_RIGHT);
    EXPECT_TRUE(engine->dragging());
    motion(view->mX + 80, view->mY + 40);
    motion(view->mX + 95, view->mY + 43);
    // The two moves are 30 right and 10 up, then 15 right and 3 down, which adds up to 45 and -7.
    EXPECT_DOUBLE_EQ(engine->mView.mPanX, 45.0);
    EXPECT_DOUBLE_EQ(engine->mView.mPanY, -7.0);
    press(5, 5, SDL_BUTTON_RIGHT, SDL_MOUSEBUTTONUP);  // outside the view
    EXPECT_FALSE(engine->dragging());
    motion(view->mX + 200, view->mY + 200);
    EXPECT_DOUBLE_EQ(engine->mView.mPanX, 45.0);
}

// The plot keeps a margin of 12 pixels on either side, so the position along the track is (x - 12)
// / (width - 24). With 101 points the middle of the plot is index 50, and clicks in the margin go
// to the nearer end.
TEST_F(EngineView, ClicksOnTheGraphPutTheCursorAlongTheTrack)
{
    open(northTrack(101));
    const GuiCairoPanel* graph = engine->mStatCanvas;
    press(graph->mX + 12, graph->mY + 40);
    EXPECT_EQ(engine->cursor(), 0);
    press(graph->mX + graph->mW - 12, graph->mY + 40);
    EXPECT_EQ(engine->cursor(), 100);
    press(graph->mX + 12 + (graph->mW - 24) / 2, graph->mY + 40);
    EXPECT_EQ(engine->cursor(), 50);
    press(graph->mX, graph->mY + 40);  // left of the plot: the first point
    EXPECT_EQ(engine->cursor(), 0);
}

TEST_F(EngineView, ClickInTheViewPicksTheNearestPointFirstOnTies)
{
    // Points 1 and 2 lie on the same spot, so a click there is a tie, and the lower index must
    // win.
    open(makeTrack({{47.0, 11.0}, {47.001, 11.0}, {47.001, 11.0}, {47.002, 11.0}}));
    Track* track = engine->currentTrack();
    double x = 0, y = 0;
    engine->project(track, track->getWayPoint(1), x, y, true);
    // A projected position is relative to the panel and has fractions. A click needs whole window
    // pixels, so the value is rounded and the panel's origin added.
    press(engine->mCanvas->mX + static_cast<int>(std::lround(x)), engine->mCanvas->mY + static_cast<int>(std::lround(y)));
    EXPECT_EQ(engine->cursor(), 1);
    engine->project(track, track->getWayPoint(3), x, y, true);
    // Three pixels off in both directions: the click need not hit a point exactly to select it.
    press(engine->mCanvas->mX + static_cast<int>(x) + 3, engine->mCanvas->mY + static_cast<int>(y) + 3);
    EXPECT_EQ(engine->cursor(), 3);
}

// A list that hangs over the view must get the clicks and the wheel first; otherwise choosing a
// track would also zoom the view or move the cursor beneath the list.
TEST_F(EngineView, AnOpenDropDownTakesClicksAndWheelOverTheView)
{
    std::vector<std::unique_ptr<Track>> tracks;
    for (int i = 0; i < 12; ++i)
        tracks.push_back(northTrack(40, "Track " + std::to_string(i)));
    open(std::move(tracks));
    engine->setCursor(20);
    engine->mTrackChoice->openDropDown();
    ASSERT_FALSE(engine->mWindow->main_window->mPopups.empty());
    // The list hangs below the box (x 146..406, from y 34) into the view (x >= 340).
    const int x = 380, y = 60;
    // Both conditions are checked before the events are sent. If the spot were not over the view
    // and the list at once, the checks after it would prove nothing.
    ASSERT_TRUE(engine->overCanvas(x, y));
    ASSERT_TRUE(engine->mWindow->main_window->pointInAnyPopup(x, y));
    wheel(x, y, 0, 1);
    EXPECT_DOUBLE_EQ(engine->mView.mZoom, 1.0);
    // The click picks a row of the list (not the track point under it).
    press(x, y);
    press(x, y, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP);
    EXPECT_TRUE(engine->mWindow->main_window->mPopups.empty());
    // Which row is hit depends on the row height, so the test asks only that another track than
    // the first was chosen and that the box agrees with the engine.
    EXPECT_GT(engine->selectedTrack(), 0);
    EXPECT_EQ(engine->mTrackChoice->getSelectedIndex(), engine->selectedTrack());
}

TEST_F(EngineView, RotationButtonsWrapAndShowCustom)
{
    open(northTrack(5));
    // A step is 5 degrees, and 0 - 5 wraps to 355. Two steps the other way pass 360 and end on 5.
    command(button, ID_ROTATE_X_LEFT);
    EXPECT_EQ(engine->mView.mAngleX, 355);
    EXPECT_EQ(engine->mPerspective->getSelectedLabel(), "Custom");
    for (int i = 0; i < 2; ++i)
        command(button, ID_ROTATE_X_RIGHT);
    EXPECT_EQ(engine->mView.mAngleX, 5);
    command(button, ID_ROTATE_Z_RIGHT);
    command(button, ID_ROTATE_Y_LEFT);
    EXPECT_EQ(engine->mView.mAngleZ, 5);
    EXPECT_EQ(engine->mView.mAngleY, 355);
}

TEST_F(EngineView, PerspectivesSetTheAnglesByTheTable)
{
    open(northTrack(5));
    // Index in the box, the angle about Z it must set, and its name. "Reset" stands last, so it
    // has the 270 degrees of the entry before it to undo.
    const struct {
        int index;
        int z;
        const char* label;
    } table[] = {{1, 180, "North-side"}, {2, 90, "East-side"}, {3, 0, "South-side"}, {4, 270, "West-side"}, {0, 0, "Reset"}};
    for (const auto& row : table) {
        // X and Y start at other values, so reading 0 afterwards shows that the perspective really
        // set them.
        engine->mView.mAngleX = 33;
        engine->mView.mAngleY = 44;
        engine->mPerspective->setSelectedIndex(row.index, false);
        command(combobox_changed, ID_PERSPECTIVE);
        EXPECT_EQ(engine->mView.mAngleX, 0) << row.label;
        EXPECT_EQ(engine->mView.mAngleY, 0) << row.label;
        EXPECT_EQ(engine->mView.mAngleZ, row.z) << row.label;
        EXPECT_EQ(engine->statusText(), std::string("Perspective: ") + row.label);
    }
    // "Custom" keeps the angles in force.
    engine->mView.mAngleX = 10;
    engine->mView.mAngleZ = 20;
    engine->mPerspective->setSelectedIndex(5, false);
    command(combobox_changed, ID_PERSPECTIVE);
    EXPECT_EQ(engine->mView.mAngleX, 10);
    EXPECT_EQ(engine->mView.mAngleZ, 20);
    EXPECT_EQ(engine->statusText(), "Perspective: Custom");
}

// The view turns against the direction of travel from the cursor's point to the next one, so that
// travel points up: east needs a quarter turn back.
TEST_F(EngineView, FollowDirectionTurnsWithTravelAndKeepsTheTurnAtAStop)
{
    // The steps go north, east, nowhere and south, one for each cursor position tested below.
    open(makeTrack({{47.0, 11.0}, {47.001, 11.0}, {47.001, 11.002}, {47.001, 11.002}, {47.0, 11.002}}));
    engine->toggleOption(engine->mFollowDirection, engine->mFollowDirectionEnabled);
    EXPECT_TRUE(engine->mFollowDirection->mPressed);
    engine->setCursor(0);  // north
    EXPECT_NEAR(engine->mView.mRotation, 0.0, 1e-12);
    engine->setCursor(1);  // east
    EXPECT_NEAR(engine->mView.mRotation, -M_PI / 2, 1e-12);
    // Two equal points have no direction. The turn from the step before is kept, so the view does
    // not jump to north and back at a stop.
    engine->setCursor(2);  // a stop: two equal points
    EXPECT_NEAR(engine->mView.mRotation, -M_PI / 2, 1e-12);
    engine->setCursor(3);  // south
    // Half a turn to the left and half a turn to the right are the same view, so the difference is
    // taken modulo a full turn.
    EXPECT_NEAR(std::remainder(engine->mView.mRotation - M_PI, 2 * M_PI), 0.0, 1e-12);
    // With the option off again, the rotation is back at 0 by the next cursor step.
    engine->toggleOption(engine->mFollowDirection, engine->mFollowDirectionEnabled);
    engine->setCursor(1);
    EXPECT_EQ(engine->mView.mRotation, 0.0);
}

TEST_F(EngineView, TickingCentreOrFollowActsAtOnce)
{
    open(makeTrack({{47.0, 11.0}, {47.0, 11.001}, {47.001, 11.001}}));
    engine->setCursor(2);
    Track* track = engine->currentTrack();
    double x = 0, y = 0;
    // The cursor is not moved after the key, so the view has to be centred by switching the option
    // on.
    key(SDLK_c);  // "Center cursor"
    engine->project(track, track->getWayPoint(2), x, y, true);
    EXPECT_NEAR(x, engine->mCanvas->mW / 2.0, 1e-6);
    EXPECT_NEAR(y, engine->mCanvas->mH / 2.0, 1e-6);
    key(SDLK_c);
    engine->setCursor(0);
    // Undoes the shift left by the centring, so the check below measures what following does by
    // itself.
    engine->mView.mPanX = engine->mView.mPanY = 0;
    // "Follow direction" through the check box's own click: east at point 0.
    engine->mFollowDirection->mPressed = true;
    for (const auto& callback : engine->mFollowDirection->mCallbacks)
        callback(engine->mFollowDirection, true);
    EXPECT_TRUE(engine->mFollowDirectionEnabled);
    EXPECT_NEAR(engine->mView.mRotation, -M_PI / 2, 1e-12);
    // Point 0 is a corner of the track's box and would not be in the middle without help:
    // following the direction centres the cursor too.
    engine->project(track, track->getWayPoint(0), x, y, true);
    EXPECT_NEAR(x, engine->mCanvas->mW / 2.0, 1e-6);
    key(SDLK_f);  // off again: east-up is gone
    EXPECT_EQ(engine->mView.mRotation, 0.0);
}

TEST_F(EngineView, CentringPutsTheCursorInTheMiddle)
{
    open(northTrack(20));
    // A tilt and a zoom of 3 make sure the centring takes the whole projection into account.
    engine->mView.mAngleX = 20;
    engine->zoomBy(3.0);
    engine->setCursor(17);
    command(button, ID_CENTER_VIEW);
    Track* track = engine->currentTrack();
    double x = 0, y = 0;
    engine->project(track, track->getWayPoint(17), x, y, true);
    EXPECT_NEAR(x, engine->mCanvas->mW / 2.0, 1e-6);
    EXPECT_NEAR(y, engine->mCanvas->mH / 2.0, 1e-6);
    // Each arrow key shifts the picture by 50 pixels in its own direction, so the point ends 50
    // left of the middle and 50 above it.
    key(SDLK_LEFT);
    key(SDLK_UP);
    engine->project(track, track->getWayPoint(17), x, y, true);
    EXPECT_NEAR(x, engine->mCanvas->mW / 2.0 - 50, 1e-6);
    EXPECT_NEAR(y, engine->mCanvas->mH / 2.0 - 50, 1e-6);
}

// One value each of zoom, pan, angle and rotation is changed first. Escape puts all of them back,
// and the cursor returns to the first point as well.
TEST_F(EngineView, EscapeResetsTheWholeView)
{
    open(northTrack(20));
    engine->setCursor(9);
    engine->zoomBy(2.0);
    engine->mView.mPanX = 30;
    engine->mView.mAngleY = 15;
    engine->mView.mRotation = 1.0;
    key(SDLK_ESCAPE);
    EXPECT_EQ(engine->mView.mZoom, 1.0);
    EXPECT_EQ(engine->mView.mPanX, 0.0);
    EXPECT_EQ(engine->mView.mAngleY, 0);
    EXPECT_EQ(engine->mView.mRotation, 0.0);
    EXPECT_EQ(engine->cursor(), 0);
    EXPECT_EQ(engine->mPerspective->getSelectedLabel(), "Reset");
}

TEST_F(EngineView, OptionKeysToggleTheirBoxes)
{
    open(northTrack(5));
    // Member pointers tie each key to its check box and to the flag behind it. They are applied to
    // the dereferenced engine, because a unique_ptr has no operator for them.
    const struct {
        SDL_Keycode key;
        GuiCheckBox* RovantaEngine::*box;
        bool RovantaEngine::*flag;
    } table[] = {{SDLK_w, &RovantaEngine::mShowWaypoints, &RovantaEngine::mShowWaypointsEnabled},
                 {SDLK_h, &RovantaEngine::mShowHeight, &RovantaEngine::mShowHeightEnabled},
                 {SDLK_d, &RovantaEngine::mShowDirect, &RovantaEngine::mShowDirectEnabled},
                 {SDLK_m, &RovantaEngine::mShowMap, &RovantaEngine::mShowMapEnabled},
                 {SDLK_c, &RovantaEngine::mCenterCursor, &RovantaEngine::mCenterCursorEnabled},
                 {SDLK_f, &RovantaEngine::mFollowDirection, &RovantaEngine::mFollowDirectionEnabled}};
    for (const auto& row : table) {
        // The options do not all have to start in the same state, so the test compares with the
        // value before the key and not with a fixed one.
        const bool before = (*engine).*row.flag;
        key(row.key);
        EXPECT_NE((*engine).*row.flag, before) << SDL_GetKeyName(row.key);
        EXPECT_EQ(((*engine).*row.box)->mPressed, (*engine).*row.flag) << SDL_GetKeyName(row.key);
        // If Ctrl let the key through, the flag would flip back to its old value and the next
        // check would fail.
        key(row.key, KMOD_LCTRL);  // not plain: no toggle
        EXPECT_NE((*engine).*row.flag, before) << SDL_GetKeyName(row.key);
    }
}

TEST_F(EngineView, StatisticsChoiceSetsTheGraphMode)
{
    open(northTrack(5));
    // The index of the entry is used as the mode directly.
    engine->mStatChoice->setSelectedIndex(2, false);
    command(combobox_changed, ID_STAT_CHOICE);
    EXPECT_EQ(engine->mStatisticMode, 2);
}

// Without a track each call has to return before it touches a point. The cursor and the markers
// are -1, the tree is empty, and no message replaces the status line.
TEST_F(EngineView, OperationsWithoutATrackDoNothing)
{
    const std::string status = engine->statusText();
    engine->setCursor(3);
    engine->moveCursor(1);
    engine->setMark(true);
    engine->centerOnCursor();
    engine->selectNearestWaypoint(400, 200);
    engine->setFreeCursorMode(true);
    engine->setFreeCursorPosition(400, 200);
    // A click on the graph divides the plot among the points, of which there are none here.
    press(engine->mStatCanvas->mX + 30, engine->mStatCanvas->mY + 30);
    EXPECT_EQ(engine->cursor(), -1);
    EXPECT_EQ(engine->markA(), -1);
    EXPECT_FALSE(engine->mFreeCursorMode);
    EXPECT_EQ(engine->statusText(), status);
    EXPECT_TRUE(engine->mInfoTree->mItems.empty());
}

// While a dialog is modal, neither the shortcut keys nor the commands of the buttons may reach the
// main window, and keys typed into the dialog must not act as shortcuts.
TEST_F(EngineView, WhileADialogIsModalTheMainWindowsKeysAndCommandsDoNothing)
{
    open(northTrack(30));
    AppWindow* dialog =
        engine->createAppWindow(engine.get(), "dialog", 0, 0, 300, 200, 0, SDL_Color{200, 200, 200, 255});
    ASSERT_NE(dialog, nullptr);
    engine->openModal(dialog->main_window);
    key(SDLK_PAGEUP);
    key(SDLK_a);
    key(SDLK_w);
    key(SDLK_o, KMOD_LCTRL);
    command(button, ID_CURSOR_NEXT);
    command(button, ID_SET_MARK_A);
    command(button, ID_OPEN_MAP);
    EXPECT_EQ(engine->cursor(), 0);
    EXPECT_EQ(engine->markA(), -1);
    EXPECT_FALSE(engine->mShowWaypointsEnabled);
    EXPECT_FALSE(engine->mOpeningMap);
    // Keys typed into the dialog stay there too.
    SDL_Event typed{};
    // Built by hand with the dialog's window id, because it has to arrive as an event of the
    // dialog and not of the main window.
    typed.type = SDL_KEYDOWN;
    typed.key.windowID = dialog->id;
    typed.key.keysym.sym = SDLK_b;
    send(typed, dialog);
    EXPECT_EQ(engine->markB(), -1);
    // Ends the modal state. That the same key now moves the cursor shows that the dialog was what
    // held it back, and not the setup of the test.
    engine->mModalWindow = nullptr;
    key(SDLK_PAGEUP);
    EXPECT_EQ(engine->cursor(), 1);
}

} // namespace

namespace {

using testsupport::EngineWindowTest;
using testsupport::northTrack;

// Adds helpers for the three angle fields. type() replaces a field's text directly, without key
// events, and enterIn() then clicks into a field and presses Enter as a user would.
class AngleFields : public EngineWindowTest {
protected:
    void type(GuiTextCtrl* field, const std::string& text) { field->setText(text); }
    std::string text(GuiTextCtrl* field) { return field->mText; }
    void enterIn(GuiTextCtrl* field)
    {
        press(field->mX + 5, field->mY + 5);
        press(field->mX + 5, field->mY + 5, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP);
        // An ASSERT in a helper ends only the helper: the test goes on, but is marked as failed
        // and Enter is not sent.
        ASSERT_TRUE(engine->angleInputFocused());
        key(SDLK_RETURN);
    }
};

// Enter in one field applies all three. A leading space is accepted, and values are brought into 0
// to 359: -10 becomes 350 and 365 becomes 5. The fields are rewritten with the result.
TEST_F(AngleFields, EnterAppliesAllThreeFieldsNormalised)
{
    open(northTrack(5));
    type(engine->mAngleXInput, " 45");
    type(engine->mAngleYInput, "-10");
    type(engine->mAngleZInput, "365");
    enterIn(engine->mAngleYInput);
    EXPECT_EQ(engine->mView.mAngleX, 45);
    EXPECT_EQ(engine->mView.mAngleY, 350);
    EXPECT_EQ(engine->mView.mAngleZ, 5);
    EXPECT_EQ(text(engine->mAngleXInput), "45");
    EXPECT_EQ(text(engine->mAngleYInput), "350");
    EXPECT_EQ(engine->statusText(), "Angles applied: X 45\xc2\xb0, Y 350\xc2\xb0, Z 5\xc2\xb0");
    EXPECT_EQ(engine->mPerspective->getSelectedLabel(), "Custom");
}

// The fields are taken in the order X, Y, Z. X is applied as 30, Y fails and stays 15, and Z is no
// longer looked at, so it stays 25 although 20 was typed.
TEST_F(AngleFields, AFieldThatDoesNotParseStopsTheRestAndIsRefreshed)
{
    open(northTrack(5));
    engine->mView.mAngleY = 15;
    engine->mView.mAngleZ = 25;
    // A letter, a number followed by other text, a space inside the number, nothing at all, and a
    // number too large for a 32-bit int.
    const char* const bad[] = {"x", "45\xc2\xb0", "4 5", "", "99999999999"};
    for (const char* y : bad) {
        engine->mView.mAngleX = 0;
        type(engine->mAngleXInput, "30");
        type(engine->mAngleYInput, y);
        type(engine->mAngleZInput, "20");
        enterIn(engine->mAngleZInput);
        EXPECT_EQ(engine->mView.mAngleX, 30) << y;
        EXPECT_EQ(engine->mView.mAngleY, 15) << y;
        EXPECT_EQ(engine->mView.mAngleZ, 25) << y;
        // Both fields go back to the angles in force, so no text that was not applied is left
        // standing.
        EXPECT_EQ(text(engine->mAngleYInput), "15") << y;
        EXPECT_EQ(text(engine->mAngleZInput), "25") << y;
        EXPECT_EQ(engine->statusText(), "Invalid angle; enter a whole number and press Enter") << y;
    }
}

TEST_F(AngleFields, LettersTypedIntoAFieldSetNoMarker)
{
    open(northTrack(5));
    GuiTextCtrl* field = engine->mAngleXInput;
    type(field, "");
    press(field->mX + 5, field->mY + 5);
    press(field->mX + 5, field->mY + 5, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP);
    ASSERT_TRUE(engine->angleInputFocused());
    // SDL reports a typed letter twice, as a key press and as text input. The key press must not
    // act as the marker shortcut, and the text input then puts the letter into the field.
    key(SDLK_a);
    SDL_Event typed{};
    typed.type = SDL_TEXTINPUT;
    typed.text.windowID = window->id;
    // The text in an SDL event is an array of fixed size, so the copy is limited to it.
    std::snprintf(typed.text.text, sizeof typed.text.text, "a");
    send(typed);
    EXPECT_EQ(engine->markA(), -1);
    EXPECT_EQ(text(field), "a");
}

// A click on the view or the graph takes the keyboard from an angle field,
// so the shortcut keys act again; one on the field gives it back.
TEST_F(AngleFields, AClickOnTheViewOrTheGraphTakesTheKeysBack)
{
    open(northTrack(30));
    GuiTextCtrl* field = engine->mAngleXInput;
    const struct {
        const char* where;
        GuiCairoPanel* panel;
    } places[] = {{"view", engine->mCanvas}, {"graph", engine->mStatCanvas}};
    for (const auto& p : places) {
        press(field->mX + 5, field->mY + 5);
        press(field->mX + 5, field->mY + 5, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP);
        ASSERT_TRUE(engine->angleInputFocused()) << p.where;
        key(SDLK_RETURN);
        ASSERT_TRUE(engine->angleInputFocused()) << "Enter applies and keeps the field";
        press(p.panel->mX + 40, p.panel->mY + 40);
        press(p.panel->mX + 40, p.panel->mY + 40, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP);
        EXPECT_FALSE(engine->angleInputFocused()) << p.where;
        EXPECT_EQ(engine->mTextFocus, nullptr) << p.where;
        // Selecting the track again clears the markers. Without it the marker set for the view
        // would still be there and satisfy the check for the graph.
        engine->selectTrack(0);  // no markers
        const double zoom = engine->mView.mZoom;
        // One shortcut that sets a marker and one that zooms, to show that both kinds reach the
        // engine again. The marker's place depends on the click, so only its presence is checked.
        key(SDLK_a);
        key(SDLK_EQUALS, KMOD_LSHIFT);
        EXPECT_GE(engine->markA(), 0) << p.where << ": a sets marker A";
        EXPECT_DOUBLE_EQ(engine->mView.mZoom, zoom * 1.25) << p.where;
    }
}

TEST_F(AngleFields, EscapeRestoresTheFieldAndGivesTheKeysBack)
{
    open(northTrack(30));
    engine->mView.mAngleX = 20;
    // The angle was set directly in the view, so the field has to be told before it shows 20.
    engine->updateAngleInputs();
    GuiTextCtrl* field = engine->mAngleXInput;
    press(field->mX + 5, field->mY + 5);
    press(field->mX + 5, field->mY + 5, SDL_BUTTON_LEFT, SDL_MOUSEBUTTONUP);
    ASSERT_TRUE(engine->angleInputFocused());
    type(field, "45");
    // A zoom other than 1 makes a reset of the view visible: it must survive the first Escape and
    // fall to 1 with the second.
    engine->mView.mZoom = 2.0;
    key(SDLK_ESCAPE);
    EXPECT_EQ(text(field), "20") << "the angle in force";
    EXPECT_EQ(engine->mView.mAngleX, 20) << "nothing applied";
    EXPECT_FALSE(engine->angleInputFocused());
    EXPECT_DOUBLE_EQ(engine->mView.mZoom, 2.0) << "the first Escape leaves the field, it does not reset the view";
    key(SDLK_PAGEUP);
    EXPECT_EQ(engine->cursor(), 1);
    key(SDLK_ESCAPE);
    EXPECT_DOUBLE_EQ(engine->mView.mZoom, 1.0) << "a second Escape resets the view";
}

// The fields must follow angles that were changed elsewhere, or the next Enter would apply old
// numbers.
TEST_F(AngleFields, RotationAndPerspectivesRewriteTheFields)
{
    open(northTrack(5));
    command(button, ID_ROTATE_X_LEFT);
    EXPECT_EQ(text(engine->mAngleXInput), "355");
    // Entry 4 is the view from the west: Z becomes 270, and X falls from 355 back to 0.
    engine->mPerspective->setSelectedIndex(4, false);
    command(combobox_changed, ID_PERSPECTIVE);
    EXPECT_EQ(text(engine->mAngleXInput), "0");
    EXPECT_EQ(text(engine->mAngleZInput), "270");
}

} // namespace

namespace {

using testsupport::EngineWindowTest;
using testsupport::northTrack;

// Red, green, blue (0..255) of a pixel of a panel's cairo surface.
std::array<int, 3> panelPixel(GuiCairoPanel* panel, int x, int y)
{
    cairo_surface_t* surface = cairo_get_target(panel->mCairo);
    // Cairo may hold back drawing, so the surface has to be flushed before its memory is read
    // directly.
    cairo_surface_flush(surface);
    // The stride is counted in bytes and may be longer than the row of pixels, so the row is found
    // on the byte pointer before the cast to whole pixels.
    const unsigned char* row = cairo_image_surface_get_data(surface) + y * cairo_image_surface_get_stride(surface);
    // A pixel is one 32-bit number with red in bits 16 to 23, then green and blue below it.
    // 0xE68C0D, for example, gives 230, 140, 13. Shifting the number works in either byte order.
    const uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    return {static_cast<int>((p >> 16) & 255), static_cast<int>((p >> 8) & 255), static_cast<int>(p & 255)};
}

using EngineGraph = EngineWindowTest;

TEST_F(EngineGraph, FollowsTheCursorAndTheChosenSeries)
{
    GuiCairoPanel* graph = engine->mStatCanvas;
    engine->drawTrack();
    // Without a track the graph keeps what it showed (the panel's own white).
    EXPECT_EQ(panelPixel(graph, 100, 60), (std::array<int, 3>{255, 255, 255}));

    open(northTrack(101));
    const int w = graph->mW;
    // The pixel column the 2-pixel cursor line covers wholly.
    const auto cursorX = [w](int i) { return static_cast<int>(std::floor(12 + (w - 24) * i / 100.0)); };
    const std::array<int, 3> cursorOrange{230, 140, 13};
    // Allows a difference of 2 in each channel for the rounding of colours.
    const auto near = [](std::array<int, 3> a, std::array<int, 3> b) {
        return std::abs(a[0] - b[0]) <= 2 && std::abs(a[1] - b[1]) <= 2 && std::abs(a[2] - b[2]) <= 2;
    };
    // The cursor goes to 60 and then to 30, and each time the other column is checked too. That
    // shows that the line moves with the cursor and that the old one is wiped when the graph is
    // drawn again.
    engine->setCursor(60);
    engine->drawTrack();
    EXPECT_TRUE(near(panelPixel(graph, cursorX(60), 122), cursorOrange));
    EXPECT_FALSE(near(panelPixel(graph, cursorX(30), 122), cursorOrange));
    engine->setCursor(30);
    engine->drawTrack();
    EXPECT_TRUE(near(panelPixel(graph, cursorX(30), 122), cursorOrange));
    EXPECT_FALSE(near(panelPixel(graph, cursorX(60), 122), cursorOrange));

    // The heights rise evenly: the height curve crosses the middle of the plot
    // half-way; every step has the same speed, so the speed curve (after the
    // first point's 0) runs along the top line.
    const std::array<int, 3> blue{31, 107, 173};
    const int middle = graph->mH / 2;
    // The curve's colour within two pixels above or below (y, x).
    const auto blueAround = [&](int x, int y) {
        // The curve may run between two pixel rows, so a few rows around the expected height are
        // searched.
        for (int dy = -2; dy <= 2; ++dy)
            if (near(panelPixel(graph, x, y + dy), blue))
                return true;
        return false;
    };
    EXPECT_TRUE(blueAround(cursorX(50), middle));
    // At index 80 the height curve has climbed only four fifths of the way, so the top line is
    // still free of it.
    EXPECT_FALSE(blueAround(cursorX(80), 12));
    engine->mStatChoice->setSelectedIndex(1, false);
    command(combobox_changed, ID_STAT_CHOICE);
    engine->drawTrack();
    // With the speed chosen the two findings swap: the middle is empty and the top line is blue,
    // so the old curve was replaced and not drawn over.
    EXPECT_FALSE(blueAround(cursorX(50), middle));
    EXPECT_TRUE(blueAround(cursorX(80), 12));
}

} // namespace
