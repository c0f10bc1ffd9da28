// The track canvas: background grid, map, height lines, track line, direct
// A-B line, start and finish flags, way-point dots, the document's named way
// points, the A-B section, the cursor and the marker flags, drawn with cairo
// into any context.
//
// TrackCanvas keeps what a frame can reuse: the track's coordinates in one
// array with a box per run of points, and the finished picture below the
// cursor while nothing but the cursor changes.
#pragma once

#include "CanvasGrid.h"
#include "TrackKey.h"
#include "ViewProjection.h"

#include <cairo.h>

#include <cstddef>
#include <memory>
#include <vector>

class DotStamps;
class TrackBackground;
class TrackLineScanner;
class Track;
class WayPoint;

// Everything one frame of the canvas shows.
struct TrackScene
{
    const Track* track = nullptr; // null or without points: only the grid
    TrackKey key;                 // which track it is, for the caches
    GeoBox box;                   // the track's box (trackBox)
    ViewState view;
    bool showHeight = false;
    bool showDirect = false;
    bool showWaypoints = false; // the track's points as dots, the document's named way points with their names
    const std::vector<const WayPoint*>* wayPoints = nullptr; // namedWayPoints of the document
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
    // The map and its legend; null while no map is shown.
    TrackBackground* background = nullptr;
    std::size_t backgroundRevision = 0; // changes whenever the background would draw something else
};

// How closely the drawing follows the points. The exact drawing projects every
// point and drops only those within 1e-4 pixels of the last drawn one; the
// fast one drops points closer than half a pixel and what lies wholly outside
// the canvas, and copies its dots from pictures made at eighth-pixel positions.
struct DrawPrecision
{
    double minStep; // pixels
    bool cull;
    bool stampDots;
};
extern const DrawPrecision kExactDrawing;
extern const DrawPrecision kFastDrawing;

// Draws the whole scene into cr, which covers the canvas (view.width by
// view.height); the track line and the section through `lines` where it can
// draw into cr.
void drawTrackScene(cairo_t* cr, const TrackScene& scene, const DrawPrecision& precision,
                    const TrackLineScanner* lines = nullptr);

class TrackCanvas
{
public:
    // The track line and the section go through `lines` where it can draw.
    explicit TrackCanvas(const TrackLineScanner* lines = nullptr);
    ~TrackCanvas();
    TrackCanvas(const TrackCanvas&) = delete;
    TrackCanvas& operator=(const TrackCanvas&) = delete;

    // Draws the scene into cr; returns false when the picture would be the one
    // drawn last time, in which case nothing is drawn.
    bool draw(cairo_t* cr, const TrackScene& scene);
    // Drops every cached state (for a track changed under the same key).
    void forget();

    // What the last draw did: whether it drew the picture below the cursor
    // anew, and how many of the track's points it kept for that picture.
    struct DrawCounts
    {
        bool baseDrawn = false;
        std::size_t pointsKept = 0;
    };
    const DrawCounts& lastDraw() const { return mLastDraw; }

    // The box of every run of kBlockPoints points of the track, for culling
    // whole runs, and the points thinned to coarser and coarser steps, so a
    // frame that keeps one point in a thousand does not look at all the others.
    struct Coords
    {
        static constexpr int kBlockPoints = 256;
        struct Block
        {
            int begin, end; // points [begin, end)
            double low[3];  // latitude, longitude, elevation, including point `end`
            double high[3];
        };
        // The points left when every point closer than `tolerance` (model
        // units, heights in degrees) to the last one left is dropped, block by
        // block: each block's first point and the track's last stay.
        // `blockStart[b]` is where block b's points begin in `index`; `points`
        // holds their coordinates in the same order, so a frame reads them
        // one after the other.
        struct Level
        {
            double tolerance;
            std::vector<int> index;
            std::vector<double> points;
            std::vector<int> blockStart;
        };
        const Track* track = nullptr; // the points themselves
        int count = 0;
        std::vector<Block> blocks;
        std::vector<Level> levels; // by tolerance, finest first
    };
    // Canvas positions (pan included) of the points worth drawing: `line` by
    // the way-point rule (own elevation only when heights are shown), `ground`
    // at the first point's elevation (only with heights shown), x and y per
    // point; `index` the track index, `joined` false where the line restarts.
    struct Projected
    {
        std::vector<double> line;
        std::vector<double> ground;
        std::vector<int> index;
        std::vector<bool> joined;
    };

private:
    const TrackLineScanner* mLines;
    Coords mCoords;
    bool mCoordsValid = false;
    TrackKey mCoordsKey;
    cairo_surface_t* mBase = nullptr; // the picture below the cursor
    CanvasGrid mGrid;
    std::unique_ptr<DotStamps> mWaypointStamps;
    std::unique_ptr<DotStamps> mSectionStamps;
    bool mLastValid = false;
    TrackScene mLast;
    DrawCounts mLastDraw;
};

// Fills coords with the track's coordinates, blocks and levels.
void readTrackCoords(const Track& track, TrackCanvas::Coords& coords);
