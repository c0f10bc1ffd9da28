// One GPX document: header values and the tracks, routes and way points read
// from it, all as Track objects in reading order; owns its tracks.
#pragma once

#include <string>
#include <vector>

class Track;

class Gpx {
public:
    Gpx();
    virtual ~Gpx();
    Gpx(const Gpx&) = delete;
    Gpx& operator=(const Gpx&) = delete;

    // Appends the track and takes ownership of it.
    void addTrack(Track* track);

    void setCreator(const std::string& creator);
    const std::string& getCreator() const;
    void setVersion(const std::string& version);
    const std::string& getVersion() const;
    void setMinLatitude(double latitude);
    double getMinLatitude() const;
    void setMinLongitude(double longitude);
    double getMinLongitude() const;
    void setMaxLatitude(double latitude);
    double getMaxLatitude() const;
    void setMaxLongitude(double longitude);
    double getMaxLongitude() const;

    int getTrackCount() const;
    // The track at index, or null when out of range (negative included).
    Track* getTrack(long index) const;
    // The first track with exactly this name, or null.
    Track* getTrackByName(const std::string& name) const;

    // Points the reader left out for want of a valid position.
    void setLeftOutPointCount(int count);
    int getLeftOutPointCount() const;

    // Logs the minimum latitude as an info line.
    void show() const;

private:
    std::string mCreator;
    std::string mVersion;
    double mMinLatitude = 0.0;
    double mMinLongitude = 0.0;
    double mMaxLatitude = 0.0;
    double mMaxLongitude = 0.0;
    int mLeftOutPointCount = 0;
    std::vector<Track*> mTracks;
};
