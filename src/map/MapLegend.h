// The map legend: a plate in the lower-left corner of the canvas naming the
// map colours, in two columns when the canvas is at least 320 pixels wide.
#pragma once

#include <cairo.h>

using MapTextTranslation = const char* (*)(const char* text);

// Draws into the canvas context of a W x H canvas; the names go through
// `translate` each time. Saves and restores the drawing state.
void drawMapLegend(cairo_t* cr, int width, int height, MapTextTranslation translate);

struct MapLegendLayout
{
    bool twoColumns;
    int rows;
    double left, top, width, height;  // the plate
};

MapLegendLayout mapLegendLayout(int width, int height);
