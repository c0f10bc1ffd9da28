// The rules that turn GPX elements into the model, written once for both
// readers: the walk over Mini-XML's tree and the direct pass over the text
// report elements in document order (start, field, end) and the builder fills
// tracks, routes and way points and writes the walk's log lines.
//
// Tracks, routes and way points are taken at any depth below the first gpx
// element; a track point belongs to its innermost track when a segment lies
// between them (a segment nested in a segment is read with the outer one); a
// route point to its innermost route. A field (name, number) of a track or
// route is the first one in document order anywhere below it; a field (name,
// ele, time, cmt, desc) of a point is the first below it outside the points
// nested in it. A point without a valid latitude and longitude is left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class Gpx;
class Track;
class WayPoint;

enum class GpxElement : unsigned char {
    Other,
    Gpx,
    Bounds,
    Trk,
    Trkseg,
    Trkpt,
    Rte,
    Rtept,
    Wpt,
    Field,
};

// The fields an element may take from below it.
enum GpxField {
    kGpxName,
    kGpxNumber,
    kGpxEle,
    kGpxTime,
    kGpxCmt,
    kGpxDesc,
    kGpxFieldCount,
};

// The attributes the model reads.
enum GpxAttribute {
    kGpxLat,
    kGpxLon,
    kGpxCreator,
    kGpxVersion,
    kGpxMinLat,
    kGpxMinLon,
    kGpxMaxLat,
    kGpxMaxLon,
    kGpxAttributeCount,
};

// The element called name, by its name alone; *field receives the field for
// GpxElement::Field.
GpxElement GpxElementOf(std::string_view name, int* field);
// The attribute called name on an element of that kind, or -1.
int GpxAttributeOf(GpxElement element, std::string_view name);
// The name of an attribute, for readers that look attributes up by name.
const char* GpxAttributeName(int attribute);

// The values of the attributes the model reads on one element; a value whose
// data() is null was not given.
struct GpxAttributeValues {
    std::string_view values[kGpxAttributeCount];
};

class GpxModelBuilder {
public:
    GpxModelBuilder();
    ~GpxModelBuilder();
    GpxModelBuilder(const GpxModelBuilder&) = delete;
    GpxModelBuilder& operator=(const GpxModelBuilder&) = delete;

    // What an element of this name is where the reader stands: only the first
    // gpx element counts, and nothing outside it.
    GpxElement elementAt(std::string_view name, int* field) const;

    void start(GpxElement element, const GpxAttributeValues& attributes);
    // A field element, with its text when it has content.
    void field(int field, std::string_view text, bool present);
    void end();

    // The document with everything read, logged as reading (the caller's name)
    // logs it; null (logged when logMissingGpx) without a gpx element.
    Gpx* takeDocument(bool logMissingGpx, const char* reading);
    // Each group alone into gpx, with its log lines.
    void moveTracks(Gpx* gpx);
    void moveRoutes(Gpx* gpx);
    void moveWayPoints(Gpx* gpx);

private:
    struct TrackBuild {
        std::unique_ptr<Track> track;
        std::vector<int> segmentPoints; // points kept per segment, for the log
        std::vector<int> leftOut;       // positions of the points left out
        int seen = 0;                   // points met, kept or not
    };
    struct WayPointBuild {
        std::unique_ptr<WayPoint> point;
        bool placed;
    };
    struct Frame {
        int track;
        int segment;
        int route;
        uint32_t marks[2]; // tracks and routes waiting for a name or number
        WayPoint* point;   // for a point: the enclosing point, whose fields
        unsigned waits;    // are read again after this one
        bool endsGpx;
        bool endsPoint;
    };
    WayPoint* newPoint(const GpxAttributeValues& attributes, bool* placed) const;
    void startBounds(const GpxAttributeValues& attributes);
    void moveBuilds(std::vector<TrackBuild>* builds, Gpx* gpx, bool routes);
    void logLeftOut(const char* walkStep, int position, const std::string& trackName);

    std::unique_ptr<Gpx> mGpx;
    bool mGpxSeen = false;
    bool mInGpx = false;
    bool mBoundsSeen = false;
    int mTrack = -1;
    int mSegment = -1;
    int mRoute = -1;
    std::vector<Frame> mStack;
    std::vector<TrackBuild> mTracks;
    std::vector<TrackBuild> mRoutes;
    std::vector<WayPointBuild> mWayPoints;
    // Tracks and routes still waiting for a name or number: a field below
    // them is theirs at any depth.
    std::vector<Track*> mWaiting[2];
    // The innermost open point (null when it is not read) and the fields it
    // still waits for.
    WayPoint* mPoint = nullptr;
    unsigned mWaits = 0;
    int mLeftOut = 0; // points left out so far, each logged up to a bound
};
