// The name pass of the map: one horizontal name per way at one anchor, more
// important classes first, a name overlapping an earlier one dropped. A grid
// of 64-pixel cells over the cache image keeps the overlap test local.
#pragma once

#include "MapView.h"
#include "OsmMap.h"

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

// The margin around a name's ink in its box.
constexpr double kMapLabelPadding = 4;

struct MapLabelBox
{
    double left, top, right, bottom; // canvas coordinates, padding included
};

// A name that found room: its way's anchor on the map and, in canvas
// coordinates of the view it was placed for, the anchor and the text origin.
struct MapPlacedLabel
{
    const std::string* text; // the way's name; the ways outlive the list
    double latitude, longitude;
    double anchorX, anchorY;
    double textX, textY;
    MapLabelBox box;
};

// Selects the label font at `labelScale` (mapLabelScale) into `cr` (it keeps
// the context's other state).
void setMapLabelFont(cairo_t* cr, double labelScale);

// The ink extents of a name in the label font.
using MapLabelMeasure = std::function<void(const std::string& text, cairo_text_extents_t& ink)>;

// The names that find room over the cache image's region, in drawing order,
// measured through `measure`, or with the label font of `cr` (setMapLabelFont).
std::vector<MapPlacedLabel> placeMapLabels(const MapLabelMeasure& measure, const std::vector<OsmWay>& ways,
                                           const MapView& view);
std::vector<MapPlacedLabel> placeMapLabels(cairo_t* cr, const std::vector<OsmWay>& ways, const MapView& view);

// The whole pixel a name's text origin is drawn at: the letters of a name
// then look the same wherever it lands, so one image of them serves every
// place (the boxes keep the exact origin).
double mapLabelPixel(double origin);

// One name at its text origin (on its whole pixel): the halo, then the letters.
void drawMapLabel(cairo_t* cr, const char* text, double textX, double textY, double labelScale);

// Draws the names into `cr` (canvas coordinates already land in the cache
// image) and returns the boxes of the names drawn, in drawing order.
std::vector<MapLabelBox> drawMapLabels(cairo_t* cr, const std::vector<OsmWay>& ways, const MapView& view);

// clamp(zoom^0.1, 0.9, 1.2): the label font and halo grow a little with the zoom.
double mapLabelScale(double zoom);
