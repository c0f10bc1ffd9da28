/*
 * Pure arithmetic without state: one part divides a window size into boxes, the other brings
 * angles, given as numbers or text, into one turn.
 */
#include "NavigationLogic.h"

#include <algorithm>
#include <stdexcept>

bool operator==(const LayoutBox& a, const LayoutBox& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

namespace NavigationLogic {

int responsiveX(int x0, int windowWidth, int designWidth)
{
    return x0 + windowWidth - designWidth;
}

MainLayout mainLayout(int windowWidth, int windowHeight)
{
    MainLayout layout;
    // At width 1100 this leaves 1100 - 340 - 240 = 520; the floor of 1 keeps a small window from
    // giving an empty or negative box.
    const int viewWidth = std::max(1, windowWidth - kInfoWidth - kNaviWidth);
    const int viewHeight = std::max(1, windowHeight - kToolbarHeight - kStatHeight - kStatusHeight);
    layout.canvas = LayoutBox{kInfoWidth, kToolbarHeight, viewWidth, viewHeight};
    layout.statistics = LayoutBox{kInfoWidth, windowHeight - kStatusHeight - kStatHeight, viewWidth, kStatHeight};
    layout.statusY = windowHeight - 22;
    layout.statusWidth = windowWidth - 16;
    layout.treeHeight = std::max(1, windowHeight - 128);
    return layout;
}

int normalizeAngle(int value)
{
    // % keeps the sign of the dividend: -365 gives -5, then 355. The second % is for values that
    // were not negative.
    return ((value % 360) + 360) % 360;
}

int parseAngle(const std::string& text)
{
    std::size_t used = 0;
    const int value = std::stoi(text, &used, 10);
    // stoi stops at the first character it cannot use, so without this "12x" would pass as 12.
    if (used != text.size())
        throw std::invalid_argument("angle");
    return normalizeAngle(value);
}

} // namespace NavigationLogic
