// Ids of the main window's controls; controls without an action of their own
// (labels, logo, tree, drawing panels) have the id -1.
#pragma once

enum ControlId
{
    ID_OPEN = 100,
    ID_PREVIOUS_TRACK = 101,
    ID_NEXT_TRACK = 102,
    ID_ZOOM_IN = 103,
    ID_ZOOM_OUT = 104,
    ID_RESET_VIEW = 105,
    ID_TRACK_CHOICE = 106,
    ID_CURSOR_PREVIOUS = 107,
    ID_CURSOR_NEXT = 108,
    ID_CURSOR_HOME = 109,
    ID_CURSOR_END = 110,
    ID_CURSOR_MODE = 111,
    ID_CENTER_VIEW = 112,
    ID_CENTER_CURSOR = 113,
    ID_FOLLOW_DIRECTION = 114,
    ID_SHOW_WAYPOINTS = 115,
    ID_SHOW_HEIGHT = 116,
    ID_SHOW_DIRECT = 117,
    ID_STAT_CHOICE = 118,
    ID_SET_MARK_A = 119,
    ID_SET_MARK_B = 120,
    ID_ROTATE_X_LEFT = 121,
    ID_ROTATE_X_RIGHT = 122,
    ID_ROTATE_Y_LEFT = 123,
    ID_ROTATE_Y_RIGHT = 124,
    ID_ROTATE_Z_LEFT = 125,
    ID_ROTATE_Z_RIGHT = 126,
    ID_OPEN_MAP = 127,
    ID_ANGLE_X = 128,
    ID_ANGLE_Y = 129,
    ID_ANGLE_Z = 130,
    ID_SHOW_MAP = 131,
    ID_PERSPECTIVE = 132,
    ID_MAXIMIZE_WINDOW = 133
};
