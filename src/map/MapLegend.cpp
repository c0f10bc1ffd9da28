/*
 * Draws the map's legend, a plate of colour swatches with translated names, and keeps it as an
 * image between frames. MapLegendPicture::paint compares the canvas size and the translated names
 * with those of the kept image, redraws it through drawMapLegend when they differ, and otherwise
 * just paints it. The same drawMapLegend draws straight onto the canvas when the image cannot be
 * made. Both ways take the plate's place from mapLegendLayout, so they agree on its position.
 */
#include "MapLegend.h"

#include <cmath>

namespace {

// Has to match the rows in mapLegendLayout: two columns of 5 or one of 10.
constexpr int kEntries = 10;
constexpr double kRowHeight = 15;
constexpr double kColumnWidth = 142;

struct LegendEntry
{
    const char* name;
    double r, g, b;
};

// Marks a table text for the catalogue's extraction; it is translated where it is drawn.
constexpr const char* N_(const char* text)
{
    return text;
}

// The legend's own swatch colours, a little apart from the drawing colours.
const LegendEntry kLegend[kEntries] = {
    {N_("Major road"), 0.88, 0.48, 0.20},
    {N_("Local road"), 0.66, 0.64, 0.60},
    {N_("Path"), 0.55, 0.43, 0.28},
    {N_("Railway"), 0.38, 0.39, 0.41},
    {N_("Water"), 0.25, 0.58, 0.78},
    {N_("Boundary"), 0.55, 0.43, 0.65},
    {N_("Forest"), 0.46, 0.67, 0.42},
    {N_("Grass / park"), 0.68, 0.80, 0.48},
    {N_("Built-up area"), 0.72, 0.67, 0.62},
    {N_("Building / parking"), 0.63, 0.58, 0.52},
};

} // namespace

// At 320 by 600 there are two columns and 5 rows: the height is 5 * 15 + 5 = 80 and the top 600 -
// 80 - 12 = 508. One column is 155 high.
MapLegendLayout mapLegendLayout(int width, int height)
{
    MapLegendLayout layout;
    layout.twoColumns = width >= 320;
    layout.rows = layout.twoColumns ? 5 : 10;
    layout.left = 12;
    layout.width = layout.twoColumns ? 286 : 146;
    layout.height = layout.rows * kRowHeight + 5;
    layout.top = height - layout.height - 12;
    return layout;
}

void drawMapLegend(cairo_t* cr, int width, int height, MapTextTranslation translate)
{
    const MapLegendLayout layout = mapLegendLayout(width, height);
    cairo_save(cr);
    cairo_new_path(cr);
    cairo_rectangle(cr, layout.left, layout.top, layout.width, layout.height);
    cairo_set_source_rgba(cr, 1, 1, 1, 0.88);
    // Keeps the rectangle as the path for the frame's stroke.
    cairo_fill_preserve(cr);
    cairo_set_source_rgba(cr, 0.35, 0.37, 0.39, 0.80);
    cairo_set_line_width(cr, 1);
    cairo_stroke(cr);

    cairo_select_font_face(cr, "Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 10);
    for (int i = 0; i < kEntries; ++i) {
        // Fills the first column downwards before the second: with 5 rows, entry 7 lands in column
        // 1, row 2, its swatch at x = 162.
        const int column = layout.twoColumns ? i / layout.rows : 0;
        const int row = layout.twoColumns ? i % layout.rows : i;
        const double entryLeft = column * kColumnWidth + 20;
        const double y = layout.top + kRowHeight + row * kRowHeight;
        const LegendEntry& entry = kLegend[i];
        cairo_rectangle(cr, entryLeft, y - 8, 13, 7);
        cairo_set_source_rgb(cr, entry.r, entry.g, entry.b);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 0.15, 0.16, 0.17);
        // The baseline lies on the swatch's bottom edge, y - 8 + 7.
        cairo_move_to(cr, entryLeft + 19, y - 1);
        cairo_show_text(cr, translate(entry.name));
    }
    cairo_restore(cr);
}

MapLegendPicture::~MapLegendPicture()
{
    if (mPicture)
        cairo_surface_destroy(mPicture);
}

void MapLegendPicture::paint(cairo_t* cr, int width, int height, MapTextTranslation translate)
{
    // Translated on every call, so a change of language is noticed and the image redrawn.
    std::vector<std::string> names;
    for (const LegendEntry& entry : kLegend)
        names.push_back(translate(entry.name));
    if (!mPicture || width != mWidth || height != mHeight || names != mNames) {
        if (mPicture)
            cairo_surface_destroy(mPicture);
        // The plate's frame reaches half a pixel past it; whole-pixel corners
        // keep every edge and letter where the canvas would have it.
        const MapLegendLayout layout = mapLegendLayout(width, height);
        // Rounded outwards with a pixel to spare: a left of 12 and width of 286 give an image from
        // 11 to 299.
        mLeft = int(std::floor(layout.left)) - 1;
        mTop = int(std::floor(layout.top)) - 1;
        const int right = int(std::ceil(layout.left + layout.width)) + 1;
        const int bottom = int(std::ceil(layout.top + layout.height)) + 1;
        mPicture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, right - mLeft, bottom - mTop);
        mWidth = width;
        mHeight = height;
        mNames = names;
        // cairo returns an error surface rather than null, so a failed image is kept and not tried
        // again until the size or names change; until then the legend is drawn directly.
        if (cairo_surface_status(mPicture) == CAIRO_STATUS_SUCCESS) {
            cairo_t* plate = cairo_create(mPicture);
            // Lets drawMapLegend go on using canvas coordinates inside the small image.
            cairo_translate(plate, -mLeft, -mTop);
            drawMapLegend(plate, width, height, translate);
            cairo_destroy(plate);
        }
    }
    if (cairo_surface_status(mPicture) != CAIRO_STATUS_SUCCESS) {
        drawMapLegend(cr, width, height, translate);
        return;
    }
    cairo_save(cr);
    cairo_set_source_surface(cr, mPicture, mLeft, mTop);
    cairo_paint(cr);
    cairo_restore(cr);
}
