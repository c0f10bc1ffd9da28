// rovanta-button-image OUTPUT.png
// Draws the 48 x 48 placeholder picture that image buttons show until their owner
// loads an image of its own: a framed "landscape" with a sun and two hills.
#include <cairo.h>

#include <cmath>
#include <cstdio>

namespace {

const int kSize = 48;

// Four quarter arcs, clockwise from the top right; cairo_arc joins each to the last with a
// straight line, which gives the sides. The path is left for the caller to fill or stroke.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r)
{
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -M_PI / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, M_PI / 2);
    cairo_arc(cr, x + r, y + h - r, r, M_PI / 2, M_PI);
    cairo_arc(cr, x + r, y + r, r, M_PI, 3 * M_PI / 2);
    cairo_close_path(cr);
}

void drawPicture(cairo_t* cr)
{
    roundedRect(cr, 2, 2, kSize - 4, kSize - 4, 7);
    cairo_pattern_t* sky = cairo_pattern_create_linear(0, 2, 0, kSize - 2);
    cairo_pattern_add_color_stop_rgb(sky, 0, 0.33, 0.60, 0.92);
    cairo_pattern_add_color_stop_rgb(sky, 1, 0.72, 0.86, 0.98);
    cairo_set_source(cr, sky);
    cairo_fill_preserve(cr);
    // The context holds its own reference to the gradient, so this drops just ours.
    cairo_pattern_destroy(sky);
    cairo_save(cr);
    cairo_clip_preserve(cr);

    cairo_arc(cr, 33, 15, 6, 0, 2 * M_PI);
    cairo_set_source_rgb(cr, 1.0, 0.84, 0.25);
    cairo_fill(cr);

    // The hills run from 0 to 48, past the frame's 2 to 46; the clip trims them.
    cairo_move_to(cr, 0, 40);
    cairo_line_to(cr, 17, 21);
    cairo_line_to(cr, 30, 36);
    cairo_line_to(cr, 36, 30);
    cairo_line_to(cr, kSize, 42);
    cairo_line_to(cr, kSize, kSize);
    cairo_line_to(cr, 0, kSize);
    cairo_close_path(cr);
    cairo_set_source_rgb(cr, 0.24, 0.55, 0.27);
    cairo_fill(cr);
    cairo_restore(cr);

    // Filling used up the path, so the frame builds it again. The clip is gone by now, or it would
    // cut the outer half of the 2 pixel line.
    roundedRect(cr, 2, 2, kSize - 4, kSize - 4, 7);
    cairo_set_line_width(cr, 2);
    cairo_set_source_rgba(cr, 0.10, 0.18, 0.32, 0.9);
    cairo_stroke(cr);
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: rovanta-button-image OUTPUT.png\n");
        return 2;
    }
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSize, kSize);
    cairo_t* cr = cairo_create(surface);
    drawPicture(cr);
    cairo_destroy(cr);
    // Cairo returns error objects, not null, so a surface that could not be created is also
    // reported here.
    const cairo_status_t status = cairo_surface_write_to_png(surface, argv[1]);
    cairo_surface_destroy(surface);
    // Frees cairo's own caches, which is allowed only once every cairo object is gone.
    cairo_debug_reset_static_data();
    if (status != CAIRO_STATUS_SUCCESS) {
        std::fprintf(stderr, "rovanta-button-image: cannot write %s: %s\n", argv[1], cairo_status_to_string(status));
        return 1;
    }
    return 0;
}
