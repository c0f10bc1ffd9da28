/*
 * Keeps a document's tracks as raw pointers in the order they were added, next to header values
 * that are stored and returned unchecked and never compared with the tracks' points.
 */
#include "Gpx.h"

#include "Track.h"
#include "cvDebug.h"

Gpx::Gpx() = default;

Gpx::~Gpx()
{
    // Pointers handed out by getTrack and getTrackByName dangle after this. Deleting needs the
    // complete type from Track.h, as the header only declares Track.
    for (Track* track : mTracks)
        delete track;
}

void Gpx::addTrack(Track* track)
{
    // Must be non-null, made with new and added once: name lookup dereferences entries and the
    // destructor deletes each.
    mTracks.push_back(track);
}

void Gpx::setCreator(const std::string& creator)
{
    mCreator = creator;
}
const std::string& Gpx::getCreator() const
{
    return mCreator;
}
void Gpx::setVersion(const std::string& version)
{
    mVersion = version;
}
const std::string& Gpx::getVersion() const
{
    return mVersion;
}
void Gpx::setMinLatitude(double latitude)
{
    mMinLatitude = latitude;
}
double Gpx::getMinLatitude() const
{
    return mMinLatitude;
}
void Gpx::setMinLongitude(double longitude)
{
    mMinLongitude = longitude;
}
double Gpx::getMinLongitude() const
{
    return mMinLongitude;
}
void Gpx::setMaxLatitude(double latitude)
{
    mMaxLatitude = latitude;
}
double Gpx::getMaxLatitude() const
{
    return mMaxLatitude;
}
void Gpx::setMaxLongitude(double longitude)
{
    mMaxLongitude = longitude;
}
double Gpx::getMaxLongitude() const
{
    return mMaxLongitude;
}

void Gpx::setLeftOutPointCount(int count)
{
    mLeftOutPointCount = count;
}
int Gpx::getLeftOutPointCount() const
{
    return mLeftOutPointCount;
}

int Gpx::getTrackCount() const
{
    return static_cast<int>(mTracks.size());
}

Track* Gpx::getTrack(long index) const
{
    // The cast turns -1 into the largest unsigned long, so one comparison rejects both ends; with
    // no tracks, index 0 fails too.
    if (static_cast<unsigned long>(index) >= mTracks.size())
        return nullptr;
    return mTracks[static_cast<size_t>(index)];
}

Track* Gpx::getTrackByName(const std::string& name) const
{
    for (Track* track : mTracks)
        if (track->getTrackName() == name)
            return track;
    return nullptr;
}

void Gpx::show() const
{
    // %Lf expects a long double, hence the cast.
    CV_DEBUG_INFO("Min Latitude: %Lf", static_cast<long double>(mMinLatitude));
}
