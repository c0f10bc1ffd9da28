// The grid's kept picture: copied into a canvas it covers whatever was there
// and gives the pixels drawing the grid gives, for each canvas size in turn.
#include "CanvasGrid.h"

#include "cairo_pixels.h"

#include <gtest/gtest.h>

namespace {

bool samePixels(const TestCanvas& a, const TestCanvas& b)
{
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!testsupport::near(a.pixel(x, y), b.pixel(x, y), 0))
                return false;
    return true;
}

} // namespace

TEST(CanvasGrid, ThePictureIsTheGridOfEachSize)
{
    const int sizes[][2] = {{320, 240}, {320, 240}, {500, 120}, {101, 333}};
    CanvasGrid grid;
    for (const auto& size : sizes) {
        TestCanvas copied(size[0], size[1]), drawn(size[0], size[1]);
        copied.fill({0.1, 0.5, 0.2});
        grid.paint(copied.cr(), size[0], size[1]);
        drawCanvasGrid(drawn.cr(), size[0], size[1]);
        EXPECT_TRUE(samePixels(copied, drawn)) << size[0] << " x " << size[1];
    }
}
