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
    return a.width == b.width && a.height == b.height && a.zoom == b.zoom && a.panX == b.panX &&
           a.panY == b.panY && a.angleX == b.angleX && a.angleY == b.angleY && a.angleZ == b.angleZ &&
           a.rotation == b.rotation;
}

bool operator!=(const ViewState& a, const ViewState& b)
{
    return !(a == b);
}

GeoBox trackBox(const Track& track)
{
    const WayPoint* first = track.getWayPoint(0);
    GeoBox box{first->getLatitude(), first->getLatitude(), first->getLongitude(), first->getLongitude()};
    const int count = track.getWayPointCount();
    for (int i = 1; i < count; ++i) {
        const WayPoint* p = track.getWayPoint(i);
        box.minLat = std::min(box.minLat, p->getLatitude());
        box.maxLat = std::max(box.maxLat, p->getLatitude());
        box.minLon = std::min(box.minLon, p->getLongitude());
        box.maxLon = std::max(box.maxLon, p->getLongitude());
    }
    return box;
}

ViewProjection::ViewProjection(const ViewState& view, const GeoBox& box, double baseElevation)
{
    const double scaleY = (view.height - 2 * kMargin) / std::max(kMinSpan, box.maxLat - box.minLat);
    const double scaleX = (view.width - 2 * kMargin) / std::max(kMinSpan, box.maxLon - box.minLon);
    mScale = std::min(scaleX, scaleY) * view.zoom;
    mCenterLat = (box.minLat + box.maxLat) / 2;
    mCenterLon = (box.minLon + box.maxLon) / 2;
    mBaseElevation = baseElevation;
    mHalfWidth = view.width / 2.0;
    mHalfHeight = view.height / 2.0;
    mPanX = view.panX;
    mPanY = view.panY;
    const double ax = view.angleX * kPi / 180;
    const double ay = view.angleY * kPi / 180;
    const double az = view.angleZ * kPi / 180 + view.rotation;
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
    latitude = mCenterLat - (y - mPanY - mHalfHeight) / mScale;
}

ViewState zoomedAbout(const ViewState& view, double factor, double x, double y)
{
    // A position is the canvas centre plus pan plus the scaled model offset,
    // so keeping (x, y) fixed scales its distance from centre plus pan.
    ViewState zoomed = view;
    zoomed.zoom = view.zoom * factor;
    zoomed.panX = x - view.width / 2.0 - (x - view.width / 2.0 - view.panX) * factor;
    zoomed.panY = y - view.height / 2.0 - (y - view.height / 2.0 - view.panY) * factor;
    return zoomed;
}
