// One list of points: a GPX track, route or way point; owns its points.
#pragma once

#include <string>
#include <vector>

class WayPoint;

class Track {
public:
    Track();
    virtual ~Track();
    Track(const Track&) = delete;
    Track& operator=(const Track&) = delete;

    // Stores the name without leading and trailing white space.
    void setTrackName(const std::string& name);
    const std::string& getTrackName() const;
    // Stores the trimmed text as a base-10 number when all of it is one that
    // fits 32 bits signed, otherwise 0.
    void setTrackNumber(const std::string& text);
    void setTrackNumber(long number);
    long getTrackNumber() const;

    // Appends the point and takes ownership of it.
    void addWayPoint(WayPoint* point);
    int getWayPointCount() const;
    // The point at index, or null (logging "Invalid track index") when out of range.
    WayPoint* getWayPoint(long index) const;

private:
    std::string mTrackName;
    long mTrackNumber = 0;
    std::vector<WayPoint*> mWayPoints;
};
