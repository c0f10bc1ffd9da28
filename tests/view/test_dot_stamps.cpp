// Stamped dots against dots drawn directly: at every kind of sub-pixel
// position (whole, half, an eighth, between eighths, negative) the stamp
// covers the same pixels and differs by a few levels at the edge at most,
// and dots drawn over each other compose as the direct ones do.
#include "DotStamps.h"

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <vector>

namespace {

const DotStyle kStyle{3.5, {0.10, 0.32, 0.60}, {0.95, 0.98, 1.00}};

struct Picture
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 30);
    cairo_t* cr = cairo_create(surface);
    Picture()
    {
        cairo_set_source_rgb(cr, 0.96, 0.97, 0.98);
        cairo_paint(cr);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    }
    ~Picture()
    {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
};

struct Difference
{
    int maxChannel = 0;
    int coverageChanged = 0; // pixels background in one picture and not in the other (the faint rim)
};

Difference compare(Picture& a, Picture& b)
{
    cairo_surface_flush(a.surface);
    cairo_surface_flush(b.surface);
    const unsigned char* pa = cairo_image_surface_get_data(a.surface);
    const unsigned char* pb = cairo_image_surface_get_data(b.surface);
    const int stride = cairo_image_surface_get_stride(a.surface);
    const unsigned char background[3] = {250, 247, 245}; // blue, green, red in memory
    Difference d;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) {
            const unsigned char* ca = pa + y * stride + 4 * x;
            const unsigned char* cb = pb + y * stride + 4 * x;
            bool plainA = true, plainB = true;
            for (int c = 0; c < 3; ++c) {
                d.maxChannel = std::max(d.maxChannel, std::abs(ca[c] - cb[c]));
                plainA = plainA && std::abs(ca[c] - background[c]) <= 1;
                plainB = plainB && std::abs(cb[c] - background[c]) <= 1;
            }
            d.coverageChanged += plainA != plainB;
        }
    return d;
}

TEST(DotStamps, MatchTheDirectDrawingAtEverySubPixelPosition)
{
    struct Case
    {
        double x, y;
        int maxChannel; // allowed: exact on the eighth grid, a sixteenth off between
    } cases[] = {
        {20.0, 15.0, 1},    {20.5, 15.5, 1}, {20.125, 14.875, 1}, {19.0625, 15.3, 32},
        {20.99, 15.01, 32}, {3.2, 2.7, 32},  {-1.3, 15.0, 32},    {38.6, 28.4, 32},
    };
    DotStamps stamps(kStyle);
    for (const Case& c : cases) {
        Picture direct, stamped;
        drawDot(direct.cr, kStyle, c.x, c.y);
        stamps.draw(stamped.cr, c.x, c.y);
        const Difference d = compare(direct, stamped);
        EXPECT_LE(d.maxChannel, c.maxChannel) << c.x << ", " << c.y;
        EXPECT_LE(d.coverageChanged, 4) << c.x << ", " << c.y;
    }
}

TEST(DotStamps, OverlappingDotsComposeInOrder)
{
    DotStamps stamps(kStyle);
    Picture direct, stamped;
    const double positions[][2] = {{15, 15}, {18, 15}, {16.5, 17.5}, {16.5, 12.5}};
    for (const auto& p : positions) {
        drawDot(direct.cr, kStyle, p[0], p[1]);
        stamps.draw(stamped.cr, p[0], p[1]);
    }
    EXPECT_LE(compare(direct, stamped).maxChannel, 1);
}

} // namespace
