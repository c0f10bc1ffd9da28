/*
 * Paints the background grid, either directly or through a cached image. CanvasGrid::paint
 * rebuilds mPicture through drawCanvasGrid when the size differs from the last one, then copies it
 * to the target. The object owns the picture and releases it on replacement and destruction.
 */
#include "CanvasGrid.h"

void drawCanvasGrid(cairo_t* cr, int width, int height)
{
    cairo_set_source_rgb(cr, 0.96, 0.97, 0.98);
    cairo_paint(cr);
    // Drops any path left in cr, which the stroke below would otherwise draw too.
    cairo_new_path(cr);
    for (int x = 0; x < width; x += 50) {
        cairo_move_to(cr, x, 0);
        cairo_line_to(cr, x, height);
    }
    for (int y = 0; y < height; y += 50) {
        cairo_move_to(cr, 0, y);
        cairo_line_to(cr, width, y);
    }
    cairo_set_line_width(cr, 1.0);
    cairo_set_source_rgb(cr, 0.88, 0.90, 0.92);
    cairo_stroke(cr);
}

CanvasGrid::~CanvasGrid()
{
    if (mPicture)
        cairo_surface_destroy(mPicture);
}

void CanvasGrid::paint(cairo_t* cr, int width, int height)
{
    if (!mPicture || cairo_image_surface_get_width(mPicture) != width ||
        cairo_image_surface_get_height(mPicture) != height) {
        if (mPicture)
            cairo_surface_destroy(mPicture);
        mPicture = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        // On failure cairo returns a surface in an error state, not null, so the status decides
        // whether to draw into it.
        if (cairo_surface_status(mPicture) == CAIRO_STATUS_SUCCESS) {
            cairo_t* grid = cairo_create(mPicture);
            drawCanvasGrid(grid, width, height);
            cairo_destroy(grid);
        }
    }
    // Without a usable picture the grid is drawn straight into cr, slower but with the same lines.
    if (cairo_surface_status(mPicture) != CAIRO_STATUS_SUCCESS) {
        drawCanvasGrid(cr, width, height);
        return;
    }
    // The picture is opaque: a plain copy, whatever was there before.
    cairo_save(cr);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_surface(cr, mPicture, 0, 0);
    cairo_paint(cr);
    cairo_restore(cr);
}
