// The document's named way points over the track view: a small marker at each
// and its name beside it. Names are placed in document order, each at the
// first of four spots (right, left, above, below the marker) that overlaps
// neither a name placed before nor any marker and lies inside the canvas (a
// name at an edge slides along its side of the marker to get there, or goes
// to the other side); a name that no spot keeps whole takes the first free one.
// A name without a free spot is left out, as the map leaves out a label that
// would overlap. A 64-pixel grid keeps the overlap test local, so thousands of
// way points stay cheap.
#pragma once

#include <cairo.h>

#include <functional>
#include <string>
#include <vector>

class Gpx;
class Track;
class ViewProjection;
class WayPoint;

// A GPX way point as the reader keeps it: an entry of one point, named "WP: "
// and the point's name.
bool isWayPointEntry(const Track& track);
// The points of the document's way points that have a name, in document order.
std::vector<const WayPoint*> namedWayPoints(const Gpx& gpx);

// Canvas positions (pan included), x and y per point, at the elevation the
// track's points are drawn at (their own with heights shown, else the ground's).
std::vector<double> projectWayPoints(const std::vector<const WayPoint*>& points, const ViewProjection& projection,
                                     bool showHeight);

struct TextBox
{
    double width, height;      // of the ink
    double bearingX, bearingY; // from the origin to the ink's top left
};
using TextBoxMeasure = std::function<TextBox(const std::string&)>;

struct PlacedName
{
    int point;                       // index into the points
    double textX, textY;             // origin of the text
    double left, top, right, bottom; // the ink with its padding
};

// The names placed for the points at `xy` inside a canvas of width x height
// (points outside it get neither marker nor name).
std::vector<PlacedName> placeWayPointNames(const std::vector<double>& xy, const std::vector<std::string>& names,
                                           const TextBoxMeasure& measure, int width, int height);

// Markers and names of the points, for a canvas of width x height.
void drawWayPoints(cairo_t* cr, const std::vector<const WayPoint*>& points, const std::vector<double>& xy, int width,
                   int height);

// The point whose marker lies nearest to (x, y) within `radius` pixels; -1 for none.
int wayPointNear(const std::vector<double>& xy, double x, double y, double radius);
