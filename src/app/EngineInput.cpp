// Index:
//   dispatch    onEvent: focus, dialogs, commands, keys, mouse, the rest to the window
//   commands    selection and button commands of the main window
//   keys        the keyboard table
//   mouse       wheel, clicks and the right-button drag on the view and the graph
#include "RovantaEngine.h"

#include "ControlId.h"
#include "Track.h"

#include "GuiCairoPanel.h"
#include "GuiComboBox.h"
#include "GuiWindow.h"

#include <algorithm>
#include <cmath>

namespace {

bool inside(const GuiCairoPanel* panel, int x, int y)
{
    return panel && x >= panel->mX && x < panel->mX + panel->mW && y >= panel->mY && y < panel->mY + panel->mH;
}

bool isKey(const SDL_Event& raw)
{
    return raw.type == SDL_KEYDOWN || raw.type == SDL_KEYUP || raw.type == SDL_TEXTINPUT || raw.type == SDL_TEXTEDITING;
}

} // namespace

bool RovantaEngine::overCanvas(int x, int y) const
{
    return inside(mCanvas, x, y);
}

bool RovantaEngine::overStatistics(int x, int y) const
{
    return inside(mStatCanvas, x, y);
}

bool RovantaEngine::mouseOverCanvas() const
{
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return overCanvas(x, y);
}

bool RovantaEngine::mouseOverStatistics() const
{
    int x = 0, y = 0;
    SDL_GetMouseState(&x, &y);
    return overStatistics(x, y);
}

// [SECTION] dispatch

void RovantaEngine::onEvent(AppWindow* aw, GuiEvent& ev)
{
    // Whatever an event changes shows in the next frame.
    requestFrame();
    const SDL_Event* raw = ev.type == GE_RawSDL ? ev.raw : nullptr;
    if (raw && raw->type == SDL_QUIT) {
        // The toolkit leaves SDL_QUIT (Ctrl+C, SIGTERM, session end) to the
        // application while a window is open; without this the program would not stop.
        shutdown();
        return;
    }
    if (raw)
        noteWindowFocus(*raw);
    if (ev.type == GE_Command) {
        if (ev.cmd.cmd_id == modal_closed)
            closeDialog(ev);
        else if (routeDialogCommand(aw, ev))
            return;
        // While a dialog is modal the main window's commands do nothing, so no
        // second dialog can open behind the first.
        else if (aw == mWindow && !mModalWindow && !handleSelection(ev))
            handleButton(ev);
        return;
    }
    if (!raw)
        return;
    if (aw == mWindow) {
        if (mModalWindow && isKey(*raw))
            return;
        if (!mModalWindow) {
            if (raw->type == SDL_DROPFILE) {
                openDropped(raw->drop.file);
                return;
            }
            // An open drop-down list takes the keys (Up, Down, Return, Escape)
            // before the view's own.
            const bool listOpen = aw->main_window && !aw->main_window->mPopups.empty();
            if (raw->type == SDL_KEYDOWN && !listOpen &&
                (angleInputFocused() ? handleAngleKey(raw->key) : handleKey(raw->key)))
                return;
            if (handleMouse(aw, *raw))
                return;
        }
        if (raw->type == SDL_MOUSEBUTTONUP && raw->button.button == SDL_BUTTON_RIGHT)
            mDragging = false;
    }
    if (aw && aw->main_window)
        aw->main_window->handleEvent(ev);
}

// [SECTION] commands

bool RovantaEngine::handleSelection(const GuiEvent& ev)
{
    if (ev.cmd.cmd_id != combobox_changed)
        return false;
    switch (ev.cmd.source_id) {
    case ID_TRACK_CHOICE:
        if (mTrackChoice)
            selectTrack(mTrackChoice->getSelectedIndex());
        return true;
    case ID_STAT_CHOICE:
        if (mStatChoice)
            mStatisticMode = std::max(0, mStatChoice->getSelectedIndex());
        return true;
    case ID_PERSPECTIVE:
        if (mPerspective)
            applyPerspective(mPerspective->getSelectedIndex());
        return true;
    case ID_CURSOR_MODE:
        if (mCursorMode)
            setFreeCursorMode(mCursorMode->getSelectedIndex() == 1);
        return true;
    default: return false;
    }
}

bool RovantaEngine::handleButton(const GuiEvent& ev)
{
    if (ev.cmd.cmd_id != button)
        return false;
    switch (ev.cmd.source_id) {
    case ID_OPEN: openFileDialog(); break;
    case ID_PREVIOUS_TRACK: selectTrack(mSelectedTrack - 1); break;
    case ID_NEXT_TRACK: selectTrack(mSelectedTrack + 1); break;
    case ID_ZOOM_IN: zoomBy(1.25); break;
    case ID_ZOOM_OUT: zoomBy(0.8); break;
    case ID_RESET_VIEW: resetView(); break;
    case ID_CURSOR_PREVIOUS: moveCursor(-1); break;
    case ID_CURSOR_NEXT: moveCursor(1); break;
    case ID_CURSOR_HOME: setCursor(0); break;
    case ID_CURSOR_END: setCursor(lastWaypoint()); break;
    case ID_CENTER_VIEW: centerOnCursor(); break;
    case ID_SET_MARK_A: setMark(true); break;
    case ID_SET_MARK_B: setMark(false); break;
    case ID_ROTATE_X_LEFT: rotateAngle(mView.mAngleX, -5); break;
    case ID_ROTATE_X_RIGHT: rotateAngle(mView.mAngleX, 5); break;
    case ID_ROTATE_Y_LEFT: rotateAngle(mView.mAngleY, -5); break;
    case ID_ROTATE_Y_RIGHT: rotateAngle(mView.mAngleY, 5); break;
    case ID_ROTATE_Z_LEFT: rotateAngle(mView.mAngleZ, -5); break;
    case ID_ROTATE_Z_RIGHT: rotateAngle(mView.mAngleZ, 5); break;
    case ID_OPEN_MAP: openMapDialog(); break;
    case ID_MAXIMIZE_WINDOW: toggleMaximized(); break;
    default: return false;
    }
    return true;
}

// [SECTION] keys

bool RovantaEngine::handleAngleKey(const SDL_KeyboardEvent& key)
{
    const SDL_Keycode sym = key.keysym.sym;
    if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER)
        applyAngleInputs();
    else if (sym == SDLK_ESCAPE)
        leaveAngleInputs();
    else
        return false;
    return true;
}

bool RovantaEngine::handleKey(const SDL_KeyboardEvent& key)
{
    const SDL_Keycode sym = key.keysym.sym;
    const Uint16 mod = key.keysym.mod;
    const bool ctrl = (mod & KMOD_CTRL) != 0;
    const bool plain = (mod & (KMOD_CTRL | KMOD_ALT | KMOD_GUI)) == 0;
    const int step = ctrl ? 10 : 1;
    if (sym == SDLK_o && ctrl)
        openFileDialog();
    // "+" however it is typed: its own key, the keypad, or the "=" key it
    // shares with Shift on a US keyboard (which arrives as "="); "-" likewise.
    else if (sym == SDLK_PLUS || sym == SDLK_KP_PLUS || sym == SDLK_EQUALS)
        zoomBy(1.25);
    else if (sym == SDLK_MINUS || sym == SDLK_KP_MINUS)
        zoomBy(0.8);
    else if (sym == SDLK_PAGEUP)
        moveCursor(step);
    else if (sym == SDLK_PAGEDOWN)
        moveCursor(-step);
    else if (sym == SDLK_HOME)
        setCursor(0);
    else if (sym == SDLK_END)
        setCursor(lastWaypoint());
    else if (sym == SDLK_ESCAPE)
        resetView();
    else if (sym == SDLK_F11)
        toggleMaximized();
    else if (sym == SDLK_a && plain)
        setMark(true);
    else if (sym == SDLK_b && plain)
        setMark(false);
    else if (sym == SDLK_w && plain)
        toggleOption(mShowWaypoints, mShowWaypointsEnabled);
    else if (sym == SDLK_h && plain)
        toggleOption(mShowHeight, mShowHeightEnabled);
    else if (sym == SDLK_d && plain)
        toggleOption(mShowDirect, mShowDirectEnabled);
    else if (sym == SDLK_m && plain)
        toggleOption(mShowMap, mShowMapEnabled);
    else if (sym == SDLK_c && plain)
        toggleOption(mCenterCursor, mCenterCursorEnabled);
    else if (sym == SDLK_f && plain)
        toggleOption(mFollowDirection, mFollowDirectionEnabled);
    else if (sym == SDLK_l && plain)
        toggleLegend();
    else if (sym == SDLK_LEFT)
        mView.mPanX -= 50;
    else if (sym == SDLK_RIGHT)
        mView.mPanX += 50;
    else if (sym == SDLK_UP)
        mView.mPanY -= 50;
    else if (sym == SDLK_DOWN)
        mView.mPanY += 50;
    else
        return false;
    return true;
}

// [SECTION] mouse

bool RovantaEngine::handleMouse(AppWindow* aw, const SDL_Event& raw)
{
    // Positions come from the event itself, so queued and injected events act
    // where they happened. A point inside an open drop-down list belongs to it.
    const auto inPopup = [aw](int x, int y) { return aw->main_window && aw->main_window->pointInAnyPopup(x, y); };
    if (raw.type == SDL_MOUSEWHEEL) {
        const int x = raw.wheel.mouseX, y = raw.wheel.mouseY;
        if (!overCanvas(x, y) || inPopup(x, y))
            return false;
        // A sideways-only wheel (a touchpad) has no zoom direction.
        if (raw.wheel.y == 0)
            return true;
        const int dy = raw.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -raw.wheel.y : raw.wheel.y;
        // A run of wheel steps arrives as one event with their sum.
        const double factor = std::pow(dy > 0 ? 1.5 : 2.0 / 3.0, std::abs(dy));
        if (mCenterCursorEnabled) {
            zoomBy(factor);
            centerOnCursor();
        } else {
            zoomAt(factor, x - mCanvas->mX, y - mCanvas->mY);
        }
        return true;
    }
    if (raw.type == SDL_MOUSEBUTTONDOWN) {
        const int x = raw.button.x, y = raw.button.y;
        if (inPopup(x, y))
            return false;
        // The view and the graph take the keys: a text field keeps none of them.
        if ((overCanvas(x, y) || overStatistics(x, y)) && aw->main_window)
            aw->main_window->setFocus(nullptr);
        if (overCanvas(x, y)) {
            if (raw.button.button == SDL_BUTTON_LEFT) {
                if (mFreeCursorMode)
                    setFreeCursorPosition(x, y);
                else if (!showWayPointAt(x, y))
                    selectNearestWaypoint(x, y);
            } else if (raw.button.button == SDL_BUTTON_MIDDLE) {
                centerOnCursor();
            } else if (raw.button.button == SDL_BUTTON_RIGHT) {
                mDragging = true;
                mDragX = x;
                mDragY = y;
            }
            return true;
        }
        if (overStatistics(x, y) && raw.button.button == SDL_BUTTON_LEFT) {
            const Track* track = currentTrack();
            if (track && track->getWayPointCount() > 0) {
                const double f = std::clamp((x - mStatCanvas->mX - 12.0) / std::max(1, mStatCanvas->mW - 24), 0.0, 1.0);
                setCursor(static_cast<int>(std::lround((track->getWayPointCount() - 1) * f)));
            }
            return true;
        }
        return false;
    }
    if (raw.type == SDL_MOUSEMOTION && mDragging) {
        mView.mPanX += raw.motion.x - mDragX;
        mView.mPanY += raw.motion.y - mDragY;
        mDragX = raw.motion.x;
        mDragY = raw.motion.y;
        return true;
    }
    return false;
}
