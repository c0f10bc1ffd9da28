#include "WayPoint.h"

WayPoint::WayPoint() = default;
WayPoint::~WayPoint() = default;

void WayPoint::setLatitude(double latitude) { mLatitude = latitude; }
double WayPoint::getLatitude() const { return mLatitude; }
void WayPoint::setLongitude(double longitude) { mLongitude = longitude; }
double WayPoint::getLongitude() const { return mLongitude; }
void WayPoint::setElevation(double elevation)
{
    mElevation = elevation;
    mHasElevation = true;
}
double WayPoint::getElevation() const { return mElevation; }
bool WayPoint::hasElevation() const { return mHasElevation; }
void WayPoint::setSecond(int64_t second) { mSecond = second; }
int64_t WayPoint::getSecond() const { return mSecond; }
void WayPoint::setTime(const std::string& time) { mTime = time; }
const std::string& WayPoint::getTime() const { return mTime; }
void WayPoint::setName(const std::string& name) { mName = name; }
const std::string& WayPoint::getName() const { return mName; }
void WayPoint::setComment(const std::string& comment) { mComment = comment; }
const std::string& WayPoint::getComment() const { return mComment; }
void WayPoint::setDescription(const std::string& description) { mDescription = description; }
const std::string& WayPoint::getDescription() const { return mDescription; }
