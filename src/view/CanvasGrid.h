// The track canvas's background: a pale plate with a line every 50 pixels.
// It is drawn once per canvas size into a picture of its own, which every
// frame then copies: a copy costs a fraction of the plate's paint and the
// grid's strokes.
#pragma once

#include <cairo.h>

// Draws the grid of a W x H canvas into cr (covering it).
void drawCanvasGrid(cairo_t* cr, int width, int height);

class CanvasGrid
{
public:
    CanvasGrid() = default;
    ~CanvasGrid();
    CanvasGrid(const CanvasGrid&) = delete;
    CanvasGrid& operator=(const CanvasGrid&) = delete;

    // Covers cr's W x H canvas with the grid: its picture copied where one
    // could be made, else drawn.
    void paint(cairo_t* cr, int width, int height);

private:
    cairo_surface_t* mPicture = nullptr;
};
