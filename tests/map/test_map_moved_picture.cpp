// The last map picture fetched turned, scaled and moved and then painted,
// against cairo's nearest-filter paint of the same picture through the same
// mapping: translucent, opaque and empty pixels over a patterned canvas, the
// picture reaching past the canvas or only part of it; nothing fetched for
// images of another format or a mapping without inverse.
#include "MapMovedPicture.h"
#include "cairo_pixels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

namespace {

// A picture of 3 x 3 blocks of random premultiplied pixels: a third empty,
// a third opaque, a third translucent, as a map picture holds.
cairo_surface_t* blockPicture(int width, int height)
{
    cairo_surface_t* picture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_surface_flush(picture);
    unsigned char* data = cairo_image_surface_get_data(picture);
    const int stride = cairo_image_surface_get_stride(picture);
    std::mt19937 random(3);
    for (int by = 0; by < height; by += 3)
        for (int bx = 0; bx < width; bx += 3) {
            const uint32_t kind = random() % 3;
            const uint32_t alpha = kind == 0 ? 0 : kind == 1 ? 255 : 40 + random() % 180;
            uint32_t pixel = alpha << 24;
            for (int shift : {16, 8, 0})
                pixel |= (alpha ? random() % (alpha + 1) : 0) << shift;
            for (int y = by; y < std::min(height, by + 3); ++y)
                for (int x = bx; x < std::min(width, bx + 3); ++x)
                    std::memcpy(data + y * stride + 4 * x, &pixel, 4);
        }
    cairo_surface_mark_dirty(picture);
    return picture;
}

// Paper with a pattern: what lies under the picture shows through it.
void paintUnder(TestCanvas& canvas)
{
    canvas.fill({0.96, 0.97, 0.98});
    cairo_t* cr = canvas.cr();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_reset_clip(cr);
    for (int k = 0; k < 8; ++k) {
        cairo_rectangle(cr, 7 * k, 0, 3, canvas.height());
        cairo_set_source_rgb(cr, 0.1 * k, 0.5, 1 - 0.1 * k);
        cairo_fill(cr);
    }
    cairo_restore(cr);
}

void paintWithCairo(cairo_t* cr, cairo_surface_t* picture, const cairo_matrix_t& toPicture)
{
    cairo_matrix_t toCanvas = toPicture;
    ASSERT_EQ(cairo_matrix_invert(&toCanvas), CAIRO_STATUS_SUCCESS);
    cairo_save(cr);
    cairo_transform(cr, &toCanvas);
    cairo_set_source_surface(cr, picture, 0, 0);
    cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_FAST);
    cairo_paint(cr);
    cairo_restore(cr);
}

// Canvas to picture: turned by `degrees`, scaled by `scale`, the canvas
// point (cx, cy) on the picture's point (px, py).
cairo_matrix_t mapping(double degrees, double scale, double cx, double cy, double px, double py)
{
    cairo_matrix_t m;
    cairo_matrix_init_translate(&m, px, py);
    cairo_matrix_scale(&m, 1 / scale, 1 / scale);
    cairo_matrix_rotate(&m, -degrees * M_PI / 180);
    cairo_matrix_translate(&m, -cx, -cy);
    return m;
}

// The share of pixels that differ at all.
double differingShare(const TestCanvas& a, const TestCanvas& b)
{
    long differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const testsupport::Rgb8 p = a.pixel(x, y), q = b.pixel(x, y);
            differing += p.r != q.r || p.g != q.g || p.b != q.b;
        }
    return double(differing) / (a.width() * a.height());
}

} // namespace

TEST(MapMovedPicture, PaintsWhatCairosNearestFilterPaints)
{
    struct Case
    {
        const char* name;
        cairo_matrix_t toPicture;
    };
    const Case cases[] = {
        {"moved by whole pixels", mapping(0, 1, 0, 0, 7, 4)},
        {"moved by parts of a pixel", mapping(0, 1, 0.3, 0.6, 7, 4)},
        {"turned by 30 degrees", mapping(30, 1, 40.3, 30.1, 45, 35)},
        {"turned by 100 degrees, smaller", mapping(100, 0.8, 40.3, 30.1, 45, 35)},
        {"zoomed in", mapping(0, 1.25, 40.3, 30.1, 45, 35)},
        {"zoomed out and turned", mapping(-15, 0.6, 40.3, 30.1, 45, 35)},
        {"reaching past the canvas", mapping(10, 2.5, 10.3, 10.1, 0, 0)},
        {"on part of the canvas", mapping(20, 1.1, 70.3, 50.1, 20, 15)},
    };
    cairo_surface_t* picture = blockPicture(90, 70);
    cairo_surface_t* fetched = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 80, 60);
    for (const Case& c : cases) {
        TestCanvas byCairo(80, 60), byFetch(80, 60);
        paintUnder(byCairo);
        paintUnder(byFetch);
        paintWithCairo(byCairo.cr(), picture, c.toPicture);
        // Into an image that held another picture before.
        ASSERT_TRUE(fetchMovedPicture(picture, mapping(45, 1, 0, 0, 20, 20), fetched)) << c.name;
        ASSERT_TRUE(fetchMovedPicture(picture, c.toPicture, fetched)) << c.name;
        cairo_set_source_surface(byFetch.cr(), fetched, 0, 0);
        cairo_paint(byFetch.cr());
        // Cairo steps through the picture in coarser fixed-point numbers: a
        // pixel centre within a hair of a picture pixel's edge may take the
        // pixel on the other side (the cases keep off centres exactly on an
        // edge, where either pixel is as near). Everything else is equal to
        // the byte.
        const CanvasApart d = canvasApart(byCairo, byFetch);
        EXPECT_LT(d.mean, 0.25) << c.name;
        EXPECT_LT(differingShare(byCairo, byFetch), 0.003) << c.name;
    }
    cairo_surface_destroy(fetched);
    cairo_surface_destroy(picture);
}

TEST(MapMovedPicture, FetchesNothingFromOrIntoOtherImages)
{
    cairo_surface_t* picture = blockPicture(30, 30);
    const cairo_matrix_t toPicture = mapping(30, 1, 10, 10, 15, 15);
    cairo_surface_t* fetched = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 40, 40);
    cairo_surface_t* a8 = cairo_image_surface_create(CAIRO_FORMAT_A8, 40, 40);
    cairo_surface_t* broken = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, -1, 5);
    cairo_matrix_t flat;
    cairo_matrix_init(&flat, 1, 2, 2, 4, 0, 0);
    EXPECT_FALSE(fetchMovedPicture(picture, toPicture, a8));
    EXPECT_FALSE(fetchMovedPicture(a8, toPicture, fetched));
    EXPECT_FALSE(fetchMovedPicture(broken, toPicture, fetched));
    EXPECT_FALSE(fetchMovedPicture(picture, flat, fetched));
    // Untouched: still the transparent image it was made as.
    cairo_surface_flush(fetched);
    const unsigned char* data = cairo_image_surface_get_data(fetched);
    EXPECT_EQ(std::count(data, data + 40 * cairo_image_surface_get_stride(fetched), 0),
              40 * cairo_image_surface_get_stride(fetched));
    EXPECT_TRUE(fetchMovedPicture(picture, toPicture, fetched));
    cairo_surface_destroy(broken);
    cairo_surface_destroy(a8);
    cairo_surface_destroy(fetched);
    cairo_surface_destroy(picture);
}
