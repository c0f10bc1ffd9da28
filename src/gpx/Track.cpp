/*
 * Keeps a track's name, its number and its points in the order they were added; GpxModelBuilder
 * builds routes with the same class. The track owns its points and deletes them with itself, so a
 * pointer from getWayPoint must not outlive it.
 */
#include "Track.h"

#include "WayPoint.h"
#include "cvDebug.h"

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

static std::string trimmed(const std::string& text)
{
    size_t begin = 0;
    size_t end = text.size();
    // The cast matters because isspace is undefined for negative char values. Text of blanks alone
    // comes out empty.
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin])))
        ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1])))
        --end;
    return text.substr(begin, end - begin);
}

Track::Track() = default;

Track::~Track()
{
    for (WayPoint* point : mWayPoints)
        delete point;
}

void Track::setTrackName(const std::string& name)
{
    mTrackName = trimmed(name);
}
const std::string& Track::getTrackName() const
{
    return mTrackName;
}

void Track::setTrackNumber(const std::string& text)
{
    const std::string number = trimmed(text);
    // Text that is not wholly a number leaves 0: " 7 " gives 7, "12a" gives 0.
    mTrackNumber = 0;
    if (number.empty())
        return;
    // strtol does not reset errno on success, so an old ERANGE would reject a good number.
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(number.c_str(), &end, 10);
    // The number is a 32-bit value in the file format, whatever width long has here.
    if (errno == ERANGE || *end != '\0' || value < INT32_MIN || value > INT32_MAX)
        return;
    mTrackNumber = value;
}

void Track::setTrackNumber(long number)
{
    mTrackNumber = number;
}
long Track::getTrackNumber() const
{
    return mTrackNumber;
}

// The point must come from new and be added only once, since the destructor deletes each entry.
void Track::addWayPoint(WayPoint* point)
{
    mWayPoints.push_back(point);
}
int Track::getWayPointCount() const
{
    return static_cast<int>(mWayPoints.size());
}

WayPoint* Track::getWayPoint(long index) const
{
    // The cast turns a negative index into a huge one, so one comparison covers both ends.
    if (static_cast<unsigned long>(index) >= mWayPoints.size()) {
        CV_DEBUG_ERROR("Invalid track index");
        return nullptr;
    }
    return mWayPoints[static_cast<size_t>(index)];
}
