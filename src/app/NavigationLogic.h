// The main window's arrangement as arithmetic on its size: the right-hand
// column keeps its distance from the right edge, the track view and the graph
// take what the columns, toolbar and status line leave.
#pragma once

#include <string>

const int kWindowWidth = 1100; // design size and default window size
const int kWindowHeight = 720;
const int kMinWindowWidth = 850;
const int kMinWindowHeight = 650;
const int kToolbarHeight = 42;
const int kStatusHeight = 26;
const int kInfoWidth = 340;  // left column, up to the track view
const int kNaviWidth = 240;  // right column
const int kStatHeight = 130; // statistics graph

struct LayoutBox
{
    int x, y, w, h;
};

bool operator==(const LayoutBox& a, const LayoutBox& b);

// Where every resizable part of the main window goes at a window size.
struct MainLayout
{
    LayoutBox canvas;     // track view
    LayoutBox statistics; // statistics graph under it
    int statusY, statusWidth;
    int treeHeight;
};

namespace NavigationLogic {

// x of a right-column control designed at x0 for a window designWidth wide.
int responsiveX(int x0, int windowWidth, int designWidth);

MainLayout mainLayout(int windowWidth, int windowHeight);

// Any whole number of degrees into 0..359 (-5 gives 355, 365 gives 5).
int normalizeAngle(int value);
// A base-10 whole number (leading white space and a sign allowed) normalised;
// throws std::invalid_argument("angle") when the text is not wholly a number,
// std::out_of_range when it does not fit an int.
int parseAngle(const std::string& text);

} // namespace NavigationLogic
