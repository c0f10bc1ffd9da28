// The map legend: a plate in the lower-left corner of the canvas naming the
// map colours, in two columns when the canvas is at least 320 pixels wide.
#pragma once

#include <cairo.h>

#include <string>
#include <vector>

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

// The legend drawn once into a picture of its own and painted from it into
// every frame; drawn again when the canvas size or a translated name changes.
class MapLegendPicture
{
public:
    MapLegendPicture() = default;
    ~MapLegendPicture();
    MapLegendPicture(const MapLegendPicture&) = delete;
    MapLegendPicture& operator=(const MapLegendPicture&) = delete;

    // As drawMapLegend, from the picture where one could be made.
    void paint(cairo_t* cr, int width, int height, MapTextTranslation translate);

private:
    cairo_surface_t* mPicture = nullptr;
    int mWidth = 0, mHeight = 0;
    std::vector<std::string> mNames; // translated, as drawn into the picture
    int mLeft = 0, mTop = 0;         // the picture's corner on the canvas
};
