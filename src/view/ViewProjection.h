// The one mapping from latitude, longitude and elevation to track-canvas
// pixels: an orthographic view of the track's box, degrees used as plane
// coordinates, the height above the first point as a third axis, rotated
// about X, then Y, then Z, centred in the canvas and panned.
#pragma once

class Track;

// Latitude and longitude range of a track's points, in degrees.
struct GeoBox
{
    double minLat = 0.0;
    double maxLat = 0.0;
    double minLon = 0.0;
    double maxLon = 0.0;
};

// Everything of the view that decides where a point lands: the engine keeps
// one and builds every projection and the map cache key from it.
struct ViewState
{
    int mWidth = 1; // canvas size in pixels
    int mHeight = 1;
    double mZoom = 1.0;
    double mPanX = 0.0; // offset in canvas pixels
    double mPanY = 0.0;
    int mAngleX = 0; // whole degrees, 0..359
    int mAngleY = 0;
    int mAngleZ = 0;
    double mRotation = 0.0; // extra turn about the vertical axis, radians
};

bool operator==(const ViewState& a, const ViewState& b);
bool operator!=(const ViewState& a, const ViewState& b);

// The box of all points of a track with at least one point.
GeoBox trackBox(const Track& track);
// The box grown to hold a position.
void include(GeoBox& box, double latitude, double longitude);
// Whether two boxes share any position (touching edges count).
bool overlaps(const GeoBox& a, const GeoBox& b);

// The ground plane of a track's view lies at the elevation of its first point
// (the track needs one): the map and the free cursor are drawn there, and so
// is every point while heights are hidden.
double groundElevation(const Track& track);

// The mapping for one view, box and base elevation (the first point's), with
// its scale and trigonometry worked out once, so projecting many points costs
// a few multiplications each.
class ViewProjection
{
public:
    ViewProjection(const ViewState& view, const GeoBox& box, double baseElevation);
    // The view of a track with at least one point, over `box` (its trackBox)
    // with its ground elevation as the base.
    ViewProjection(const ViewState& view, const GeoBox& box, const Track& track);

    // Canvas position without the pan; add panX()/panY() to draw.
    void projectUnpanned(double latitude, double longitude, double elevation, double& x, double& y) const
    {
        const double px = (longitude - mCenterLon) * mScale;
        const double py = -(latitude - mCenterLat) * mScale;
        const double pz = (elevation - mBaseElevation) * mScale / kMetresPerDegree;
        const double y1 = mCosX * py - mSinX * pz;
        const double x2 = mCosY * px + mSinY * (mSinX * py + mCosX * pz);
        x = mHalfWidth + mCosZ * x2 - mSinZ * y1;
        y = mHalfHeight + mSinZ * x2 + mCosZ * y1;
    }

    void project(double latitude, double longitude, double elevation, double& x, double& y, bool includePan) const
    {
        projectUnpanned(latitude, longitude, elevation, x, y);
        if (includePan) {
            x += mPanX;
            y += mPanY;
        }
    }

    // A position on the ground plane, pan included.
    void projectGround(double latitude, double longitude, double& x, double& y) const
    {
        project(latitude, longitude, mBaseElevation, x, y, true);
    }

    // The elevation a track point is drawn at: its own with heights shown,
    // else the ground's.
    double drawnElevation(double own, bool showHeight) const { return showHeight ? own : mBaseElevation; }

    // The inverse of the flat view (all angles and the rotation taken as zero):
    // where a canvas position lies on the ground plane.
    void unprojectFlat(double x, double y, double& latitude, double& longitude) const;

    double scale() const { return mScale; }
    double panX() const { return mPanX; }
    double panY() const { return mPanY; }

    static constexpr double kMetresPerDegree = 111320.0;
    static constexpr double kMargin = 28.0; // pixels on each side at zoom 1

private:
    double mScale;
    double mCenterLat, mCenterLon, mBaseElevation;
    double mHalfWidth, mHalfHeight, mPanX, mPanY;
    double mCosX, mSinX, mCosY, mSinY, mCosZ, mSinZ;
};

// The view zoomed by factor about the canvas position (x, y): the point drawn
// there stays there.
ViewState zoomedAbout(const ViewState& view, double factor, double x, double y);
