// The track canvas: background grid, map, height lines, track line, direct
// A-B line, start and finish flags, way-point dots, the document's named way
// points, the A-B section, the cursor and the marker flags, drawn with cairo
// into any context.
//
// TrackCanvas keeps what a frame can reuse: the track's coordinates in one
// array with a box per run of points, and the finished picture below the
// cursor while nothing but the cursor changes.
#pragma once

#include "ViewProjection.h"

#include <cairo.h>

#include <cstddef>
#include <functional>
#include <vector>

class Track;
class WayPoint;

// Everything one frame of the canvas shows.
struct TrackScene {
    const Track* track = nullptr;  // null or without points: only the grid
    GeoBox box;                    // the track's box (trackBox)
    ViewState view;
    bool showHeight = false;
    bool showDirect = false;
    bool showWaypoints = false;  // the track's points as dots, the document's named way points with their names
    const std::vector<const WayPoint*>* wayPoints = nullptr;  // namedWayPoints of the document
    int markA = -1;
    int markB = -1;
    int cursor = -1;
    bool freeCursorMode = false;
    double freeCursorLatitude = 0.0;
    double freeCursorLongitude = 0.0;
    // Flag pictures, drawn with the middle of their bottom edge on the point;
    // null or failed surfaces are left out.
    cairo_surface_t* flagStart = nullptr;
    cairo_surface_t* flagFinish = nullptr;
    cairo_surface_t* flagA = nullptr;
    cairo_surface_t* flagB = nullptr;
    // The map background and its legend; empty while no map is shown.
    std::function<void(cairo_t*)> drawMap;
    std::size_t mapRevision = 0;  // changes whenever drawMap would draw something else
};

// How closely the drawing follows the points. The exact drawing projects every
// point and drops only those within 1e-4 pixels of the last drawn one; the
// fast one drops points closer than half a pixel and what lies wholly outside
// the canvas.
struct DrawPrecision {
    double minStep;  // pixels
    bool cull;
};
extern const DrawPrecision kExactDrawing;
extern const DrawPrecision kFastDrawing;

// Draws the whole scene into cr, which covers the canvas (view.width by view.height).
void drawTrackScene(cairo_t* cr, const TrackScene& scene, const DrawPrecision& precision);

class TrackCanvas {
public:
    TrackCanvas() = default;
    ~TrackCanvas();
    TrackCanvas(const TrackCanvas&) = delete;
    TrackCanvas& operator=(const TrackCanvas&) = delete;

    // Draws the scene into cr; returns false when the picture would be the one
    // drawn last time, in which case nothing is drawn.
    bool draw(cairo_t* cr, const TrackScene& scene);
    // Drops every cached state (a new document may reuse an old track's address).
    void forget();

    // The track's coordinates (latitude, longitude, elevation per point) and
    // the box of every run of kBlockPoints points, for culling whole runs.
    struct Coords {
        static constexpr int kBlockPoints = 256;
        struct Block {
            int begin, end;     // points [begin, end)
            double low[3];      // latitude, longitude, elevation, including point `end`
            double high[3];
        };
        std::vector<double> points;
        std::vector<Block> blocks;
    };
    // Canvas positions (pan included) of the points worth drawing: `line` by
    // the way-point rule (own elevation only when heights are shown), `ground`
    // at the first point's elevation (only with heights shown), x and y per
    // point; `index` the track index, `joined` false where the line restarts.
    struct Projected {
        std::vector<double> line;
        std::vector<double> ground;
        std::vector<int> index;
        std::vector<bool> joined;
    };

private:
    Coords mCoords;
    const Track* mCoordsTrack = nullptr;
    int mCoordsCount = -1;
    cairo_surface_t* mBase = nullptr;  // the picture below the cursor
    bool mLastValid = false;
    TrackScene mLast;
};
