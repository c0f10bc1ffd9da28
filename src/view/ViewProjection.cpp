/*
 * Fits a latitude and longitude box into the canvas and works out the scale, centre, sines and
 * cosines that the projection methods read. trackBox() and groundElevation() supply the box and
 * base height from a track, and both read point 0 unchecked. A projection copies what it needs
 * from the view, so after zoomedAbout() or any other change of view a new one has to be built.
 */
#include "ViewProjection.h"

#include "Track.h"
#include "WayPoint.h"

#include <algorithm>
#include <cmath>

namespace {

const double kPi = 3.141592653589793;
// Keeps the scale finite for a track whose points share a latitude or longitude.
const double kMinSpan = 1e-12;

} // namespace

bool operator==(const ViewState& a, const ViewState& b)
{
    // Compares every field exactly; a field added to ViewState must be added here too, or views
    // differing only in it count as equal.
    return a.mWidth == b.mWidth && a.mHeight == b.mHeight && a.mZoom == b.mZoom && a.mPanX == b.mPanX &&
           a.mPanY == b.mPanY && a.mAngleX == b.mAngleX && a.mAngleY == b.mAngleY && a.mAngleZ == b.mAngleZ &&
           a.mRotation == b.mRotation;
}

bool operator!=(const ViewState& a, const ViewState& b)
{
    return !(a == b);
}

GeoBox trackBox(const Track& track)
{
    const WayPoint* first = track.getWayPoint(0);
    // Starts from the first point because GeoBox's default zeros would stretch the box to latitude
    // and longitude 0.
    GeoBox box{first->getLatitude(), first->getLatitude(), first->getLongitude(), first->getLongitude()};
    const int count = track.getWayPointCount();
    for (int i = 1; i < count; ++i) {
        const WayPoint* p = track.getWayPoint(i);
        include(box, p->getLatitude(), p->getLongitude());
    }
    return box;
}

void include(GeoBox& box, double latitude, double longitude)
{
    box.minLat = std::min(box.minLat, latitude);
    box.maxLat = std::max(box.maxLat, latitude);
    box.minLon = std::min(box.minLon, longitude);
    box.maxLon = std::max(box.maxLon, longitude);
}

bool overlaps(const GeoBox& a, const GeoBox& b)
{
    return a.minLat <= b.maxLat && b.minLat <= a.maxLat && a.minLon <= b.maxLon && b.minLon <= a.maxLon;
}

double groundElevation(const Track& track)
{
    return track.getWayPoint(0)->getElevation();
}

ViewProjection::ViewProjection(const ViewState& view, const GeoBox& box, const Track& track)
    : ViewProjection(view, box, groundElevation(track))
{
}

ViewProjection::ViewProjection(const ViewState& view, const GeoBox& box, double baseElevation)
{
    const double scaleY = (view.mHeight - 2 * kMargin) / std::max(kMinSpan, box.maxLat - box.minLat);
    const double scaleX = (view.mWidth - 2 * kMargin) / std::max(kMinSpan, box.maxLon - box.minLon);
    // The smaller scale lets both spans fit. A 656 x 456 canvas and a box 2 degrees wide and 1
    // high give 300 and 400 pixels per degree, so 300 is used at zoom 1.
    mScale = std::min(scaleX, scaleY) * view.mZoom;
    mCenterLat = (box.minLat + box.maxLat) / 2;
    mCenterLon = (box.minLon + box.maxLon) / 2;
    mBaseElevation = baseElevation;
    mHalfWidth = view.mWidth / 2.0;
    mHalfHeight = view.mHeight / 2.0;
    mPanX = view.mPanX;
    mPanY = view.mPanY;
    const double ax = view.mAngleX * kPi / 180;
    const double ay = view.mAngleY * kPi / 180;
    // mRotation is already in radians, so it is added after the conversion from degrees.
    const double az = view.mAngleZ * kPi / 180 + view.mRotation;
    mCosX = std::cos(ax);
    mSinX = std::sin(ax);
    mCosY = std::cos(ay);
    mSinY = std::sin(ay);
    mCosZ = std::cos(az);
    mSinZ = std::sin(az);
}

void ViewProjection::unprojectFlat(double x, double y, double& latitude, double& longitude) const
{
    longitude = mCenterLon + (x - mPanX - mHalfWidth) / mScale;
    // Canvas y grows downwards while latitude grows upwards, hence the minus: at 300 pixels per
    // degree, 150 pixels below the centre is half a degree south.
    latitude = mCenterLat - (y - mPanY - mHalfHeight) / mScale;
}

ViewState zoomedAbout(const ViewState& view, double factor, double x, double y)
{
    // A position is the canvas centre plus pan plus the scaled model offset,
    // so keeping (x, y) fixed scales its distance from centre plus pan.
    ViewState zoomed = view;
    zoomed.mZoom = view.mZoom * factor;
    // With width 800, no pan, x = 600 and factor 2, the pan becomes 200 - 400 = -200; the point's
    // offset grows from 200 to 400, and 400 + 400 - 200 is 600 again.
    zoomed.mPanX = x - view.mWidth / 2.0 - (x - view.mWidth / 2.0 - view.mPanX) * factor;
    zoomed.mPanY = y - view.mHeight / 2.0 - (y - view.mHeight / 2.0 - view.mPanY) * factor;
    return zoomed;
}
