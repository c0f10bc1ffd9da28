// One point of a track: position, elevation, time and (for way points) texts.
#pragma once

#include <cstdint>
#include <string>

class WayPoint
{
public:
    WayPoint();
    virtual ~WayPoint();
    WayPoint(const WayPoint&) = delete;
    WayPoint& operator=(const WayPoint&) = delete;

    void setLatitude(double latitude);
    double getLatitude() const;
    void setLongitude(double longitude);
    double getLongitude() const;
    // Setting an elevation marks the point as having one; a point whose file
    // gave none keeps 0 and says so.
    void setElevation(double elevation);
    double getElevation() const;
    bool hasElevation() const;
    // Seconds since 1970-01-01 00:00 UTC; 0 means no time, -1 an unreadable one.
    void setSecond(int64_t second);
    int64_t getSecond() const;
    void setTime(const std::string& time);
    const std::string& getTime() const;
    void setName(const std::string& name);
    const std::string& getName() const;
    void setComment(const std::string& comment);
    const std::string& getComment() const;
    void setDescription(const std::string& description);
    const std::string& getDescription() const;

private:
    double mLatitude = 0.0;
    double mLongitude = 0.0;
    double mElevation = 0.0;
    std::string mTime;
    int64_t mSecond = 0;
    std::string mName;
    std::string mComment;
    std::string mDescription;
    bool mHasElevation = false;
};
