// Index:
//   controls    the creation table of the main window, row by row
//   attach      controls, flags, the right-hand column, the fit button
//   layout      positions and sizes at the current window size
//   options     bindOption, toggleOption
//   angle fields updateAngleInputs
//   fit         toggleMaximized, updateMaximizeLabel
//   title       updateWindowTitle
#include "RovantaEngine.h"

#include "ControlId.h"
#include "Locale.h"
#include "NavigationLogic.h"
#include "StartupSequence.h"

#include "GuiButton.h"
#include "GuiCairoPanel.h"
#include "GuiCheckBox.h"
#include "GuiComboBox.h"
#include "GuiFonts.h"
#include "GuiImageButton.h"
#include "GuiImagePanel.h"
#include "GuiLabel.h"
#include "GuiTextCtrl.h"
#include "GuiTreeListCtrl.h"
#include "GuiWindow.h"

#include <algorithm>
#include <string>

namespace {

const SDL_Color kControlColor{240, 240, 240, 255};
const SDL_Color kLightPanelColor{250, 250, 250, 255};
const SDL_Color kLogoColor{245, 245, 245, 255};
const SDL_Color kWhite{255, 255, 255, 255};
const SDL_Color kTextColor{20, 20, 20, 255};
const int kListHeight = 150;
const Uint32 kRepeatDelay = 350;
const Uint32 kRepeatInterval = 80;
// A relative path: the pictures are found while the working directory is the one that holds
// "data".
const char* const kImageFolder = "data/images/";

// A panel nobody has drawn into yet shows its own colour, not black.
void fillWithOwnColor(GuiCairoPanel* panel)
{
    // Cairo takes channels from 0 to 1, so 240 becomes 240 / 255.0, about 0.94; dividing by an
    // integer 255 would give 0 for every value below 255.
    cairo_t* cr = panel->mCairo;
    cairo_set_source_rgb(cr, panel->mColor.r / 255.0, panel->mColor.g / 255.0, panel->mColor.b / 255.0);
    cairo_paint(cr);
    // The panels made here upload on change only, so without this call the fill would not reach
    // the screen.
    panel->contentChanged();
}

// [SECTION] controls

// Adds controls to the root window in the order of the creation table.
class ControlMaker
{
public:
    // Holds plain pointers for the time of the building; the controls live on in the root window
    // after the maker is gone.
    explicit ControlMaker(AppWindow* window) : mWindow(window), mRoot(window->main_window) {}

    GuiButton* button(int id, int x, int y, int w, int h, const std::string& text, const std::string& tooltip)
    {
        GuiButton* b = mRoot->addChild(new GuiButton(mRoot, id, x, y, w, h, kControlColor, text, GuiDefaultFont, 0));
        b->setTooltip(tooltip);
        return b;
    }

    GuiImageButton* imageButton(int id, int x, int y, int w, int h, const char* picture, const std::string& tooltip,
                                bool autoRepeat)
    {
        // The repeat flag and the repeat timing go together: a button made without autoRepeat gets
        // neither.
        GuiImageButton* b = mRoot->addChild(new GuiImageButton(mRoot, id, x, y, w, h, kControlColor, mWindow->renderer,
                                                               autoRepeat ? GUI_BUTTON_AUTOREPEAT : 0));
        b->loadPNG(mWindow->renderer, std::string(kImageFolder) + picture);
        if (autoRepeat)
            b->setRepeatTiming(kRepeatDelay, kRepeatInterval);
        b->setTooltip(tooltip);
        return b;
    }

    // Items get their position in `items` as id; the first is selected.
    GuiComboBox* comboBox(int id, int x, int y, int w, int h, const std::string& tooltip,
                          std::initializer_list<std::string> items)
    {
        GuiComboBox* c = mRoot->addChild(
            new GuiComboBox(mRoot, id, x, y, w, h, kControlColor, kTextColor, GuiDefaultFont, kListHeight));
        // Ids count from 0 in list order, so code can tell items apart by number whatever language
        // their texts are in. Reordering the list changes those numbers.
        int itemId = 0;
        for (const std::string& item : items)
            c->addItem(itemId++, item);
        // The track choice is created with an empty list and so has no first item to select.
        if (items.size() > 0)
            c->setSelectedIndex(0, false);
        c->setTooltip(tooltip);
        return c;
    }

    GuiLabel* label(int x, int y, int w, int h, const std::string& text, SDL_Color color = kControlColor)
    {
        return mRoot->addChild(new GuiLabel(mRoot, -1, x, y, w, h, color, text, GuiDefaultFont, 0));
    }

    GuiCheckBox* checkBox(int id, int x, int y, const std::string& text, const std::string& tooltip)
    {
        GuiCheckBox* c =
            mRoot->addChild(new GuiCheckBox(mRoot, id, x, y, 220, 24, kControlColor, text, GuiDefaultFont, 0));
        c->setTooltip(tooltip);
        return c;
    }

    GuiCairoPanel* panel(int x, int y, int w, int h)
    {
        GuiCairoPanel* p = mRoot->addChild(new GuiCairoPanel(mRoot, -1, x, y, w, h, kWhite, mWindow->renderer));
        // layout() sizes the panels; the window must not stretch them as well.
        p->mStretchWidth = p->mStretchHeight = false;
        p->mUploadOnChangeOnly = true;
        // Each owner draws whole pictures and then calls contentChanged().
        p->drawIntoTexture(mWindow->renderer);
        // Comes after the switch to texture drawing, so that the fill goes to the surface the
        // panel uses from then on.
        fillWithOwnColor(p);
        return p;
    }

    GuiTextCtrl* textField(int id, int x, int y, const std::string& tooltip)
    {
        GuiTextCtrl* t =
            mRoot->addChild(new GuiTextCtrl(mRoot, id, x, y, 48, 24, kWhite, GuiDefaultFace, GUI_TEXTCTRL_NONE));
        t->setTooltip(tooltip);
        return t;
    }

    GuiTreeListCtrl* infoTree()
    {
        GuiTreeListCtrl* tree =
            mRoot->addChild(new GuiTreeListCtrl(mRoot, -1, 10, 102, 320, 592, kLightPanelColor, GuiDefaultFont));
        // The two starting widths add up to 120 + 196 = 316, the tree's 320 less the 4 that
        // fitColumns also takes off for the frame. Change them together; fitColumns replaces them
        // once there are rows.
        tree->addColumn(_("Parameter"), 120);
        tree->addColumn(_("Value"), 196);
        return tree;
    }

    void logo()
    {
        GuiImagePanel* logo = mRoot->addChild(new GuiImagePanel(mRoot, -1, 15, 48, 190, 47, kLogoColor));
        logo->loadPNG(mWindow->renderer, std::string(kImageFolder) + "logo.png");
    }

private:
    AppWindow* mWindow;
    GuiWindow* mRoot;
};

// Cairo returns a surface even when the file cannot be read, one in an error state rather than
// null, so a null test does not detect a missing picture. The caller owns the reference and
// releases it with cairo_surface_destroy.
cairo_surface_t* loadFlag(const char* name)
{
    return cairo_image_surface_create_from_png((std::string(kImageFolder) + name).c_str());
}

} // namespace

// [SECTION] attach

void RovantaEngine::attach(AppWindow* window, bool fullscreen)
{
    // Builds the window's content in one pass. The window and its expanded state are stored first
    // because updateMaximizeLabel() reads both at the end. The controls follow, then the steps
    // that depend on them: taking over the canvas size and collecting the right-hand column.
    mWindow = window;
    // A start in fullscreen counts as expanded, so the fit button begins as "Restore window" and
    // its first use takes the branch that leaves fullscreen.
    mWindowExpanded = fullscreen;
    SDL_SetWindowMinimumSize(window->window, kMinWindowWidth, kMinWindowHeight);
    mWindowFocused = true;
    GuiWindow* root = window->main_window;
    root->mColor = kControlColor;

    ControlMaker make(window);
    mOpen = make.button(ID_OPEN, 8, 8, 90, 26, _("Open GPX"), _("Open a GPX track file"));
    mPrevious = make.button(ID_PREVIOUS_TRACK, 106, 8, 32, 26, "<", _("Select the previous track"));
    mTrackChoice = make.comboBox(ID_TRACK_CHOICE, 146, 8, 260, 26, _("Select a track from the GPX file"), {});
    mNext = make.button(ID_NEXT_TRACK, 414, 8, 32, 26, ">", _("Select the next track"));
    make.button(ID_ZOOM_IN, 464, 8, 34, 26, "+", _("Zoom in"));
    make.button(ID_ZOOM_OUT, 506, 8, 34, 26, "-", _("Zoom out"));
    make.button(ID_RESET_VIEW, 548, 8, 70, 26, _("Reset"), _("Reset the map view"));
    make.logo();
    mInfoTree = make.infoTree();
    make.label(870, 52, 62, 24, _("Cursor"));
    mCursorMode = make.comboBox(ID_CURSOR_MODE, 946, 52, 144, 24, _("Choose how the cursor moves along the track"),
                                {_("Waypoint"), _("Free")});
    make.imageButton(ID_CURSOR_PREVIOUS, 870, 82, 32, 30, "cursor_prev.png", _("Move the cursor backward"), true);
    make.imageButton(ID_CURSOR_NEXT, 906, 82, 32, 30, "cursor_next.png", _("Move the cursor forward"), true);
    make.imageButton(ID_CURSOR_HOME, 942, 82, 32, 30, "signpost.png", _("Jump to the start of the track"), false);
    make.imageButton(ID_CURSOR_END, 978, 82, 32, 30, "mini_finish.png", _("Jump to the end of the track"), false);
    // Has the same id as the "+" button in the top row, so a handler that goes by id treats both
    // alike; the same holds for zooming out.
    make.imageButton(ID_ZOOM_IN, 1014, 82, 32, 30, "zoom_in.png", _("Zoom in"), false);
    make.imageButton(ID_ZOOM_OUT, 1050, 82, 32, 30, "zoom_out.png", _("Zoom out"), false);
    make.label(870, 126, 62, 24, _("Angle"));
    // The ids follow this order, from 0 for "Reset" to 5 for "Custom". Code that picks a
    // perspective by number depends on it.
    mPerspective =
        make.comboBox(ID_PERSPECTIVE, 936, 126, 154, 24, _("Select a predefined map perspective"),
                      {_("Reset"), _("North-side"), _("East-side"), _("South-side"), _("West-side"), _("Custom")});
    make.label(870, 154, 18, 22, "X", kLightPanelColor);
    mAngleXInput = make.textField(ID_ANGLE_X, 888, 152, _("Enter the X rotation angle"));
    make.label(944, 154, 18, 22, "Y", kLightPanelColor);
    mAngleYInput = make.textField(ID_ANGLE_Y, 962, 152, _("Enter the Y rotation angle"));
    make.label(1018, 154, 18, 22, "Z", kLightPanelColor);
    mAngleZInput = make.textField(ID_ANGLE_Z, 1036, 152, _("Enter the Z rotation angle"));
    // Has to follow the creation of all three fields, since a field that is still null is skipped
    // and would stay empty.
    updateAngleInputs();
    const char* const rotatePictures[] = {"angle_x_left.png",  "angle_x_right.png", "angle_y_left.png",
                                          "angle_y_right.png", "angle_z_left.png",  "angle_z_right.png"};
    // Relies on six consecutive ids in the order of the pictures: X left, X right, then Y and Z
    // alike. Even i is the left button of a pair. For i = 3 the id is ID_ROTATE_X_LEFT + 3, the
    // picture "angle_y_right.png" and x 870 + 108 = 978.
    for (int i = 0; i < 6; ++i)
        make.imageButton(ID_ROTATE_X_LEFT + i, 870 + 36 * i, 178, 32, 24, rotatePictures[i],
                         i % 2 == 0 ? _("Rotate counterclockwise") : _("Rotate clockwise"), true);
    make.label(870, 238, 220, 24, _("Options"));
    make.imageButton(ID_SET_MARK_A, 870, 206, 68, 24, "flag_mark_a.png", _("Set analysis marker A at the cursor"),
                     false);
    make.imageButton(ID_SET_MARK_B, 944, 206, 68, 24, "flag_mark_b.png", _("Set analysis marker B at the cursor"),
                     false);
    make.button(ID_CENTER_VIEW, 1018, 206, 72, 24, _("Center"), _("Center the map on the cursor"));
    mCenterCursor =
        make.checkBox(ID_CENTER_CURSOR, 870, 270, _("Center cursor"), _("Keep the cursor centered and zoom around it"));
    mFollowDirection = make.checkBox(ID_FOLLOW_DIRECTION, 870, 298, _("Follow direction"),
                                     _("Rotate the view to follow the travel direction"));
    mShowWaypoints = make.checkBox(ID_SHOW_WAYPOINTS, 870, 326, _("Waypoints"), _("Show or hide track waypoints"));
    mShowHeight = make.checkBox(ID_SHOW_HEIGHT, 870, 354, _("Height"), _("Show or hide the elevation profile"));
    mShowDirect = make.checkBox(ID_SHOW_DIRECT, 870, 382, _("Direct line"),
                                _("Show or hide the direct line between markers A and B"));
    // Binding connects a box to its flag for later clicks but does not copy the flag into the box,
    // so the two must already agree at this point.
    bindOption(mCenterCursor, mCenterCursorEnabled);
    bindOption(mFollowDirection, mFollowDirectionEnabled);
    bindOption(mShowWaypoints, mShowWaypointsEnabled);
    bindOption(mShowHeight, mShowHeightEnabled);
    bindOption(mShowDirect, mShowDirectEnabled);
    make.label(870, 422, 220, 24, _("Statistics"));
    mStatChoice = make.comboBox(ID_STAT_CHOICE, 870, 454, 220, 26, _("Choose the data shown in the statistics graph"),
                                {_("Height"), _("Speed"), _("Height + km/h")});
    make.label(870, 494, 78, 24, _("Map"));
    make.button(ID_OPEN_MAP, 952, 494, 138, 24, _("Open OSM"), _("Open an OpenStreetMap file"));
    mShowMap =
        make.checkBox(ID_SHOW_MAP, 870, 524, _("OSM background"), _("Show or hide the OpenStreetMap background"));
    // Set by hand because bindOption does not set the box from the flag. No callback runs here, so
    // mShowMapEnabled has to start as true for the two to match.
    mShowMap->mPressed = true;
    mShowMap->invalidate();
    bindOption(mShowMap, mShowMapEnabled);
    mMapInfo = make.label(870, 554, 220, 38, _("No map loaded"), kLightPanelColor);
    mMaximize = make.button(ID_MAXIMIZE_WINDOW, 870, 598, 220, 24, _("Fit window to screen"),
                            _("Fit the window to the available screen area"));
    mCanvas = make.panel(340, 42, 520, 522);
    mStatCanvas = make.panel(340, 564, 520, 130);
    // Gives the view the panel's starting size, 520 by 522, so that it is usable before the first
    // layout.
    adoptCanvasSize();
    // A message set before the window existed is kept and takes the place of the opening hint.
    mStatus = make.label(8, 698, 1084, 22, mStatusText.empty() ? _("Open a GPX file to begin") : mStatusText);

    mFlagStart = loadFlag("flag_start.png");
    mFlagFinish = loadFlag("flag_finish.png");
    mFlagA = loadFlag("flag_mark_a.png");
    mFlagB = loadFlag("flag_mark_b.png");

    // The right-hand column starts at x 870, while the canvas ends at 340 + 520 = 860, so the
    // position alone picks the controls out. Each is stored with its original x for layout(). This
    // must come after the last control is made: one added later would not move with the column.
    for (GuiObject* child : root->mChildren)
        if (child->mX > 869)
            mRightControls.emplace_back(child, child->mX);
    updateMaximizeLabel();
}

// [SECTION] layout

void RovantaEngine::layout(AppWindow* aw)
{
    // Fits the controls to the current window size and can be called repeatedly. Controls, status
    // line and tree are compared with their target first, so an unchanged part is not laid out or
    // invalidated again.
    const MainLayout target = NavigationLogic::mainLayout(aw->w, aw->h);
    for (const auto& [control, x0] : mRightControls) {
        // Worked out from the original x0 and not from the present mX, so that repeated resizing
        // does not add one shift to another.
        const int x = NavigationLogic::responsiveX(x0, aw->w, kWindowWidth);
        if (control->mX != x) {
            control->mX = x;
            control->refreshLayout();
            control->invalidate();
        }
    }
    // A panel that merely moves keeps its picture. One that changes size is resized and filled
    // with its own colour, and shows that until its owner draws again.
    const auto place = [aw](GuiCairoPanel* panel, const LayoutBox& box) {
        if (!panel)
            return;
        panel->mX = box.x;
        panel->mY = box.y;
        if (panel->mW != box.w || panel->mH != box.h) {
            panel->resize(aw->renderer, box.w, box.h);
            fillWithOwnColor(panel);
        }
    };
    place(mCanvas, target.canvas);
    // Has to come after the canvas is placed; before that the view would take over the old size
    // and the map would be projected for it.
    adoptCanvasSize();
    place(mStatCanvas, target.statistics);
    if (mStatus && (mStatus->mY != target.statusY || mStatus->mW != target.statusWidth)) {
        mStatus->mY = target.statusY;
        mStatus->mW = target.statusWidth;
        mStatus->invalidate();
    }
    if (mInfoTree && mInfoTree->mH != target.treeHeight) {
        mInfoTree->mH = target.treeHeight;
        mInfoTree->refreshLayout();
        // A new height can make the vertical bar appear or go, which changes the width left for
        // the values. The refit starts from the whole texts, so values cut earlier can grow back.
        fitInfoColumns();
    }
}

void RovantaEngine::adoptCanvasSize()
{
    if (!mCanvas)
        return;
    // A canvas squeezed to 0 gives a view 1 pixel wide, so neither side of the view becomes zero
    // or negative.
    mView.mWidth = std::max(1, mCanvas->mW);
    mView.mHeight = std::max(1, mCanvas->mH);
}

// [SECTION] options

void RovantaEngine::bindOption(GuiCheckBox* checkBox, bool& flag)
{
    // The callback keeps this address for as long as the box can be clicked, so flag must be a
    // member or something else that lives that long, not a local variable.
    bool* bound = &flag;
    const int id = checkBox->mId;
    checkBox->mCallbacks.push_back([this, bound, id](GuiButton*, bool checked) {
        *bound = checked;
        // The flag is already written by now, so whatever optionChanged() reads from it is the new
        // value.
        optionChanged(id, checked);
        requestFrame();
    });
}

void RovantaEngine::toggleOption(GuiCheckBox* checkBox, bool& flag)
{
    // Without a box the flag is left alone too, so a toggle before attach() has no effect.
    if (!checkBox)
        return;
    flag = !flag;
    // The box is changed directly, which does not run the callback from bindOption; that is why
    // optionChanged() is called here as well. Unlike the callback, this path asks for no frame
    // itself.
    checkBox->mPressed = flag;
    checkBox->invalidate();
    optionChanged(checkBox->mId, flag);
}

// [SECTION] angle fields

void RovantaEngine::updateAngleInputs()
{
    const std::pair<GuiTextCtrl*, int> fields[] = {
        {mAngleXInput, mView.mAngleX}, {mAngleYInput, mView.mAngleY}, {mAngleZInput, mView.mAngleZ}};
    // A loop over pairs lets fields that do not exist yet be skipped one by one. The angles are
    // whole numbers, so -30 appears as "-30".
    for (const auto& [field, angle] : fields)
        if (field)
            field->setText(std::to_string(angle));
}

// [SECTION] fit

void RovantaEngine::toggleMaximized()
{
    if (!mWindow || !mWindow->window)
        return;
    SDL_Window* window = mWindow->window;
    if (!mWindowExpanded) {
        // Recorded before anything moves, because the other branch puts the window back to exactly
        // these values.
        SDL_GetWindowPosition(window, &mRestoreX, &mRestoreY);
        SDL_GetWindowSize(window, &mRestoreWidth, &mRestoreHeight);
        const int display = SDL_GetWindowDisplayIndex(window);
        SDL_Rect usable;
        // SDL reports a failed display lookup as a negative index, and the short circuit keeps
        // that from being passed on. On failure the window, its state and the button's label stay
        // as they were.
        if (display < 0 || SDL_GetDisplayUsableBounds(display, &usable) != 0) {
            setStatus(_("Could not determine screen size: ") + std::string(SDL_GetError()));
            return;
        }
        // Ends a maximized or minimized state first, so that the position and size below apply to
        // a normal window.
        SDL_RestoreWindow(window);
        // The usable bounds leave out system bars: a 1920 by 1080 screen with a 40 pixel bar at
        // the bottom gives 0, 0, 1920, 1040. On a second display x and y are its offset, so the
        // window stays on the display it was on.
        SDL_SetWindowPosition(window, usable.x, usable.y);
        SDL_SetWindowSize(window, usable.w, usable.h);
        mWindowExpanded = true;
    } else {
        // Fullscreen has to end before the old size and position are set, as they are meant for a
        // normal window. If SDL refuses, the window still counts as expanded and the button can be
        // tried again.
        if ((SDL_GetWindowFlags(window) & (SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP)) != 0 &&
            SDL_SetWindowFullscreen(window, 0) != 0) {
            SDL_Log("Could not leave fullscreen: %s", SDL_GetError());
            return;
        }
        SDL_SetWindowSize(window, mRestoreWidth, mRestoreHeight);
        SDL_SetWindowPosition(window, mRestoreX, mRestoreY);
        mWindowExpanded = false;
    }
    updateMaximizeLabel();
}

void RovantaEngine::updateMaximizeLabel()
{
    if (!mMaximize || !mWindow)
        return;
    // The label names what the next click does, not the present state, so it has to be refreshed
    // after each change of mWindowExpanded.
    mMaximize->mLabel = mWindowExpanded ? _("Restore window") : _("Fit window to screen");
    mMaximize->invalidate();
}

// [SECTION] title

void RovantaEngine::updateWindowTitle()
{
    if (!mWindow || !mWindow->window)
        return;
    // The title is stored in the AppWindow and then handed to SDL from that same string, so the
    // two agree. Call this again whenever mPath changes.
    mWindow->title = windowTitleFor(mPath);
    SDL_SetWindowTitle(mWindow->window, mWindow->title.c_str());
}
