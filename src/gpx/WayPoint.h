// One point of a track: position, elevation, time and (for way points) texts.
// Most points of a long track carry no texts and a time text that is exactly
// the standard form of their second; such a point keeps no strings at all,
// and its time text is written out when asked for.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

class WayPoint {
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
    // The time text and the second read from it, as the reader stores them.
    void setTime(std::string_view time, int64_t second);
    // The same when the reader already knows whether the text is the standard
    // form of the second (ParseGpxTime).
    void setTime(std::string_view time, int64_t second, bool standardForm);
    std::string getTime() const;
    void setName(const std::string& name);
    const std::string& getName() const;
    void setComment(const std::string& comment);
    const std::string& getComment() const;
    void setDescription(const std::string& description);
    const std::string& getDescription() const;

private:
    struct Texts {
        std::string time;
        std::string name;
        std::string comment;
        std::string description;
    };
    Texts& texts();
    void keepTimeText();

    double mLatitude = 0.0;
    double mLongitude = 0.0;
    double mElevation = 0.0;
    int64_t mSecond = 0;
    std::unique_ptr<Texts> mTexts; // only when one of them is not empty
    bool mTimeIsSecond = false;    // the time text is GpxFormatTime(mSecond)
    bool mHasElevation = false;
};
