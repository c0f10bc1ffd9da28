// rovanta-viewer-images FOLDER
// Draws the viewer's pictures into FOLDER as PNG files: the four flags (the
// foot of each pole at the middle of the bottom edge, since the track view
// stands them on their point), the cursor, zoom and rotation button pictures,
// the logo and the desktop icon in two sizes.
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>

namespace {

// Builds a table of named pictures, each with a pixel size and a painter, and writes them one
// after another as PNG files. The functions that return a painter only capture their settings;
// drawing happens later, when writePicture calls the painter on a new, fully transparent surface.
// The symbol painter sets a common pen before calling the shape it wraps, and both the logo and
// the icons draw their curve through logoTrack. Since each picture gets its own context, painters
// may change colour, width, font or scale without restoring them. A failed write does not stop the
// remaining pictures, but it makes the exit code 1.
struct Rgb {
    double r, g, b;
};

using Painter = std::function<void(cairo_t*)>;

// A surface that cairo could not create is an inert object in an error state: drawing on it does
// nothing and the write returns its error, so checking the write status covers that case too.
bool writePicture(const std::string& folder, const char* name, int w, int h, const Painter& paint)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    cairo_t* cr = cairo_create(surface);
    paint(cr);
    cairo_destroy(cr);
    const std::string path = folder + "/" + name;
    const bool ok = cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
    cairo_surface_destroy(surface);
    if (!ok)
        std::fprintf(stderr, "rovanta-viewer-images: cannot write %s\n", path.c_str());
    return ok;
}

// 24 x 32: a pole up from the bottom centre with a banner to its right.
Painter flag(const Rgb& banner, const char* letter, bool checkered)
{
    // The colour is copied, but the letter is kept as a pointer, so its text must outlive the
    // painter; string literals do.
    return [banner, letter, checkered](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.25, 0.22, 0.20);
        // The pole covers x 11 to 13 and y 2 to 32, so its foot is centred on x = 12, the middle
        // of the 24-pixel bottom edge. Moving it would shift the flag off its point.
        cairo_rectangle(cr, 11, 2, 2, 30);
        cairo_fill(cr);
        // This only adds the banner, x 13 to 24 and y 3 to 15, to the path. Both branches below
        // fill it after choosing their colour; the checkered one ignores the banner colour.
        cairo_rectangle(cr, 13, 3, 11, 12);
        if (checkered) {
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_fill(cr);
            cairo_set_source_rgb(cr, 0.1, 0.1, 0.1);
            // The white fill has emptied the path, so it now collects just the dark cells: those
            // with an even row plus column, five of the nine. Each is 11/3 wide and 4 high, so the
            // last one ends exactly at the banner's corner (24, 15).
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 3; ++col)
                    if ((row + col) % 2 == 0)
                        cairo_rectangle(cr, 13 + col * 11.0 / 3, 3 + row * 4, 11.0 / 3, 4);
            cairo_fill(cr);
        } else {
            cairo_set_source_rgb(cr, banner.r, banner.g, banner.b);
            cairo_fill(cr);
        }
        if (letter) {
            cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
            cairo_set_font_size(cr, 10);
            cairo_set_source_rgb(cr, 1, 1, 1);
            cairo_move_to(cr, 15, 13);
            cairo_show_text(cr, letter);
        }
    };
}

// A 32 x 32 button picture: a dark symbol on a transparent ground.
Painter symbol(const std::function<void(cairo_t*)>& path)
{
    // The pen is set before the shape runs, so a shape can override it, as magnifier does with its
    // thinner bars.
    return [path](cairo_t* cr) {
        cairo_set_source_rgb(cr, 0.18, 0.30, 0.45);
        cairo_set_line_width(cr, 3);
        cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        path(cr);
    };
}

void triangle(cairo_t* cr, bool right)
{
    const double tip = right ? 24 : 8, back = right ? 10 : 22;
    cairo_move_to(cr, back, 8);
    cairo_line_to(cr, tip, 16);
    cairo_line_to(cr, back, 24);
    cairo_close_path(cr);
    cairo_fill(cr);
}

void magnifier(cairo_t* cr, bool plus)
{
    cairo_arc(cr, 13, 13, 8, 0, 2 * M_PI);
    cairo_stroke(cr);
    // The handle starts about 8.5 from the lens centre, inside the outer edge of the ring's 3-wide
    // stroke at 9.5, so the two join without a gap.
    cairo_move_to(cr, 19, 19);
    cairo_line_to(cr, 27, 27);
    cairo_stroke(cr);
    cairo_set_line_width(cr, 2);
    cairo_move_to(cr, 9, 13);
    cairo_line_to(cr, 17, 13);
    if (plus) {
        cairo_move_to(cr, 13, 9);
        cairo_line_to(cr, 13, 17);
    }
    cairo_stroke(cr);
}

// A turning arrow with the axis letter in the middle.
void rotation(cairo_t* cr, const char* axis, bool clockwise)
{
    // Cairo's y axis points down, so growing angles turn clockwise on screen. The clockwise arc
    // runs from -144 to 90 degrees and ends at the bottom, (16, 27).
    const double start = clockwise ? -M_PI * 0.8 : -M_PI * 0.2;
    const double end = clockwise ? M_PI * 0.5 : M_PI * 0.5 + M_PI;
    if (clockwise)
        cairo_arc(cr, 16, 16, 11, start, end);
    else
        cairo_arc_negative(cr, 16, 16, 11, start, end - 2 * M_PI);
    cairo_stroke(cr);
    const double tipX = 16 + 11 * std::cos(end), tipY = 16 + 11 * std::sin(end);
    cairo_move_to(cr, tipX + (clockwise ? 5 : -5), tipY - 5);
    cairo_line_to(cr, tipX, tipY);
    cairo_line_to(cr, tipX + (clockwise ? 5 : -5), tipY + 5);
    cairo_stroke(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 11);
    cairo_move_to(cr, 12.5, 20);
    cairo_show_text(cr, axis);
}

void signpost(cairo_t* cr)
{
    cairo_move_to(cr, 16, 30);
    cairo_line_to(cr, 16, 4);
    cairo_stroke(cr);
    cairo_move_to(cr, 6, 7);
    cairo_line_to(cr, 24, 7);
    cairo_line_to(cr, 28, 11);
    cairo_line_to(cr, 24, 15);
    cairo_line_to(cr, 6, 15);
    cairo_close_path(cr);
    cairo_fill(cr);
}

// The logo's track, a curve from (8, 38) up to (42, 10).
void logoTrack(cairo_t* cr)
{
    cairo_set_source_rgb(cr, 0.08, 0.38, 0.70);
    cairo_set_line_width(cr, 4);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    cairo_move_to(cr, 8, 38);
    cairo_curve_to(cr, 20, 6, 30, 40, 42, 10);
    cairo_stroke(cr);
}

void logo(cairo_t* cr)
{
    logoTrack(cr);
    cairo_select_font_face(cr, "sans-serif", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 28);
    cairo_set_source_rgb(cr, 0.15, 0.17, 0.20);
    cairo_move_to(cr, 54, 34);
    cairo_show_text(cr, "Rovanta");
}

// The desktop icon, drawn on a 48-unit grid and scaled to `size`: a rounded
// tile with the logo's track and a start and a finish dot.
Painter icon(int size)
{
    return [size](cairo_t* cr) {
        // Dividing by 48.0 keeps the fraction: size 128 gives a scale of 2.667, where integer
        // division would give 2.
        cairo_scale(cr, size / 48.0, size / 48.0);
        const double r = 8;
        cairo_new_sub_path(cr);
        // Each arc is joined to the previous one by a straight line, which forms the tile's sides
        // from 4 to 44.
        cairo_arc(cr, 44 - r, 4 + r, r, -M_PI / 2, 0);
        cairo_arc(cr, 44 - r, 44 - r, r, 0, M_PI / 2);
        cairo_arc(cr, 4 + r, 44 - r, r, M_PI / 2, M_PI);
        cairo_arc(cr, 4 + r, 4 + r, r, M_PI, 3 * M_PI / 2);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, 0.90, 0.94, 0.86);
        // Keeps the path so that the same outline can be stroked as the border.
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.18, 0.30, 0.45);
        cairo_set_line_width(cr, 2);
        cairo_stroke(cr);
        // The logo's track, a little smaller, with its start and finish dots.
        cairo_translate(cr, 3.5, 2);
        // Scaling after the translation leaves the offset in grid units: the track's start (8, 38)
        // lands at (9.9, 32.4) and its end (42, 10) at (37.1, 10).
        cairo_scale(cr, 0.8, 0.8);
        logoTrack(cr);
        cairo_set_source_rgb(cr, 0.16, 0.62, 0.24);
        cairo_arc(cr, 8, 38, 5, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.82, 0.12, 0.10);
        cairo_arc(cr, 42, 10, 5, 0, 2 * M_PI);
        cairo_fill(cr);
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: rovanta-viewer-images FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    // Width and height must match the coordinates the painter draws in; for an icon, they must
    // equal the size passed to it.
    struct Picture {
        const char* name;
        int w, h;
        Painter paint;
    };
    const Picture pictures[] = {
        {"flag_start.png", 24, 32, flag(Rgb{0.16, 0.62, 0.24}, nullptr, false)},
        {"flag_finish.png", 24, 32, flag(Rgb{0, 0, 0}, nullptr, true)},
        {"flag_mark_a.png", 24, 32, flag(Rgb{0.82, 0.12, 0.10}, "A", false)},
        {"flag_mark_b.png", 24, 32, flag(Rgb{0.85, 0.45, 0.05}, "B", false)},
        {"cursor_prev.png", 32, 32, symbol([](cairo_t* cr) { triangle(cr, false); })},
        {"cursor_next.png", 32, 32, symbol([](cairo_t* cr) { triangle(cr, true); })},
        {"signpost.png", 32, 32, symbol(signpost)},
        {"mini_finish.png", 24, 32, flag(Rgb{0, 0, 0}, nullptr, true)},
        {"zoom_in.png", 32, 32, symbol([](cairo_t* cr) { magnifier(cr, true); })},
        {"zoom_out.png", 32, 32, symbol([](cairo_t* cr) { magnifier(cr, false); })},
        {"angle_x_left.png", 32, 32, symbol([](cairo_t* cr) { rotation(cr, "X", false); })},
        {"angle_x_right.png", 32, 32, symbol([](cairo_t* cr) { rotation(cr, "X", true); })},
        {"angle_y_left.png", 32, 32, symbol([](cairo_t* cr) { rotation(cr, "Y", false); })},
        {"angle_y_right.png", 32, 32, symbol([](cairo_t* cr) { rotation(cr, "Y", true); })},
        {"angle_z_left.png", 32, 32, symbol([](cairo_t* cr) { rotation(cr, "Z", false); })},
        {"angle_z_right.png", 32, 32, symbol([](cairo_t* cr) { rotation(cr, "Z", true); })},
        {"logo.png", 190, 47, logo},
        {"icon-48.png", 48, 48, icon(48)},
        {"icon-128.png", 128, 128, icon(128)},
    };
    bool ok = true;
    for (const Picture& p : pictures)
        ok = writePicture(folder, p.name, p.w, p.h, p.paint) && ok;
    return ok ? 0 : 1;
}
