// Index: names (GpxElementOf, GpxAttributeOf), building (start, field, end),
// handing over with the log lines (takeDocument, moveTracks ... moveWayPoints).
#include "GpxModelBuilder.h"

#include "Gpx.h"
#include "GpxNumber.h"
#include "GpxTime.h"
#include "Track.h"
#include "WayPoint.h"
#include "cvDebug.h"

#include <cstring>

namespace {

// Points left out are each named in the log up to this many per document;
// a broken file may hold millions.
const int kLeftOutLogged = 10;

// The order must follow the kGpx attribute numbers, because GpxAttributeOf returns a position in
// this table. The entries are whole literals, so their data() also ends in a NUL, which
// GpxAttributeName relies on.
const std::string_view kAttributeNames[kGpxAttributeCount] = {"lat",    "lon",    "creator", "version",
                                                              "minlat", "minlon", "maxlat",  "maxlon"};

bool isPoint(GpxElement element)
{
    return element == GpxElement::Trkpt || element == GpxElement::Rtept || element == GpxElement::Wpt;
}

// The fields of a track or route wait in lists: name first, number second.
int trackList(int field)
{
    // The result indexes both mWaiting and the marks of a frame; -1 means that tracks and routes
    // do not take the field.
    return field == kGpxName ? 0 : field == kGpxNumber ? 1 : -1;
}

// The bytes of a name of up to six bytes and its length as one number, the
// bytes laid out as they lie in memory, so that a name read at run time takes
// one copy (loadedName) and the length goes into a byte no name fills.
constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;

constexpr uint64_t lengthMark(size_t length)
{
    // The free byte is the last of the eight in memory: the highest of the number on a
    // little-endian machine, the lowest on a big-endian one.
    return uint64_t(length) << (kLittleEndian ? 56 : 0);
}

// On a little-endian machine "gpx" (0x67, 0x70, 0x78) gives 0x0300000000787067. Being constexpr,
// the results can serve as case labels, and the compiler would reject two names with the same
// number.
constexpr uint64_t packedName(std::string_view name)
{
    uint64_t packed = lengthMark(name.size());
    for (size_t i = 0; i < name.size(); ++i)
        packed |= uint64_t(static_cast<unsigned char>(name[i])) << (kLittleEndian ? 8 * i : 56 - 8 * i);
    return packed;
}

// Copies exactly N bytes, so nothing past the end of the name is read. The caller must have
// checked that the name has that length.
template <size_t N> uint64_t loadedName(const char* name)
{
    uint64_t packed = 0;
    std::memcpy(&packed, name, N);
    return packed | lengthMark(N);
}

std::string escaped(const std::string& text)
{
    return cvDebugEscape(text);
}

} // namespace

// ---- names ------------------------------------------------------------------

GpxElement GpxElementOf(std::string_view name, int* field)
{
    *field = -1;
    // Every GPX name is at most six letters: one number of its bytes is
    // compared at once.
    uint64_t packed = 0;
    // A name of another length cannot match, so "gpx:trk" with its seven bytes is Other. The
    // comparison is exact, so "Trk" is Other as well.
    switch (name.size()) {
    case 3:
        packed = loadedName<3>(name.data());
        break;
    case 4:
        packed = loadedName<4>(name.data());
        break;
    case 5:
        packed = loadedName<5>(name.data());
        break;
    case 6:
        packed = loadedName<6>(name.data());
        break;
    default:
        return GpxElement::Other;
    }
    switch (packed) {
    case packedName("gpx"):
        return GpxElement::Gpx;
    case packedName("bounds"):
        return GpxElement::Bounds;
    case packedName("trk"):
        return GpxElement::Trk;
    case packedName("trkseg"):
        return GpxElement::Trkseg;
    case packedName("trkpt"):
        return GpxElement::Trkpt;
    case packedName("rte"):
        return GpxElement::Rte;
    case packedName("rtept"):
        return GpxElement::Rtept;
    case packedName("wpt"):
        return GpxElement::Wpt;
    // Fields are told apart by name alone, whatever their parent; field() decides which tracks and
    // points take them.
    case packedName("name"):
        *field = kGpxName;
        return GpxElement::Field;
    case packedName("number"):
        *field = kGpxNumber;
        return GpxElement::Field;
    case packedName("ele"):
        *field = kGpxEle;
        return GpxElement::Field;
    case packedName("time"):
        *field = kGpxTime;
        return GpxElement::Field;
    case packedName("cmt"):
        *field = kGpxCmt;
        return GpxElement::Field;
    case packedName("desc"):
        *field = kGpxDesc;
        return GpxElement::Field;
    default:
        return GpxElement::Other;
    }
}

int GpxAttributeOf(GpxElement element, std::string_view name)
{
    // The empty range 0 to -1 stays for elements without attributes of interest, so the loop is
    // skipped and -1 comes back. The ranges need the numbers of one element's attributes to be
    // consecutive.
    int first = 0;
    int last = -1;
    if (isPoint(element)) {
        first = kGpxLat;
        last = kGpxLon;
    } else if (element == GpxElement::Gpx) {
        first = kGpxCreator;
        last = kGpxVersion;
    } else if (element == GpxElement::Bounds) {
        first = kGpxMinLat;
        last = kGpxMaxLon;
    }
    // Short names compared in line: a call per attribute costs more.
    for (int attribute = first; attribute <= last; ++attribute) {
        const std::string_view word = kAttributeNames[attribute];
        if (word.size() != name.size())
            continue;
        size_t same = 0;
        while (same < word.size() && word[same] == name[same])
            ++same;
        if (same == word.size())
            return attribute;
    }
    return -1;
}

const char* GpxAttributeName(int attribute)
{
    // The index is not checked, so a -1 from GpxAttributeOf must not be passed on.
    return kAttributeNames[attribute].data();
}

// ---- building ---------------------------------------------------------------

GpxModelBuilder::GpxModelBuilder() = default;
// Defined here, where Gpx, Track and WayPoint are complete types, since the smart pointers delete
// whatever was not handed over.
GpxModelBuilder::~GpxModelBuilder() = default;

GpxElement GpxModelBuilder::elementAt(std::string_view name, int* field) const
{
    const GpxElement element = GpxElementOf(name, field);
    // A gpx element counts only the first time, all others only while that one is open. A second
    // gpx and everything inside it therefore come out as Other, with no field.
    if (element == GpxElement::Gpx ? mGpxSeen : !mInGpx) {
        *field = -1;
        return GpxElement::Other;
    }
    return element;
}

// A point is placed by its lat and lon together, each a finite number in
// range; without them it would be drawn at 0,0 and lengthen its track by
// thousands of kilometres.
WayPoint* GpxModelBuilder::newPoint(const GpxAttributeValues& attributes, bool* placed) const
{
    // A null data() marks an attribute that is absent, as opposed to one with an empty value.
    const std::string_view& lat = attributes.values[kGpxLat];
    const std::string_view& lon = attributes.values[kGpxLon];
    double latitude = 0.0;
    double longitude = 0.0;
    *placed = lat.data() && lon.data() && GpxReadNumber(lat, &latitude) && GpxReadNumber(lon, &longitude) &&
              latitude >= -90.0 && latitude <= 90.0 && longitude >= -180.0 && longitude <= 180.0;
    // The point is made even when it has no place, because a way point still collects its fields
    // for the log. The caller owns it.
    WayPoint* point = new WayPoint();
    if (*placed) {
        point->setLatitude(latitude);
        point->setLongitude(longitude);
    }
    return point;
}

void GpxModelBuilder::startBounds(const GpxAttributeValues& attributes)
{
    // Only the first bounds element counts, even if it carries no attributes at all.
    if (mBoundsSeen)
        return;
    mBoundsSeen = true;
    // The setters stand in the order of the attribute numbers from kGpxMinLat on, as the loop
    // pairs them by position.
    void (Gpx::*const kSetters[])(double) = {&Gpx::setMinLatitude, &Gpx::setMinLongitude, &Gpx::setMaxLatitude,
                                             &Gpx::setMaxLongitude};
    for (int i = 0; i < 4; ++i) {
        const std::string_view& value = attributes.values[kGpxMinLat + i];
        // An absent attribute leaves the value that Gpx started with.
        if (!value.data())
            continue;
        double number = 0.0;
        GpxReadNumber(value, &number);
        (mGpx.get()->*kSetters[i])(number);
    }
}

// Opens an element: saves the current state in a frame, then changes it for what lies inside. Each
// call pushes one frame, also for Other and Field and for points that are ignored, so each needs
// its own end() or the state of the wrong element is restored.
void GpxModelBuilder::start(GpxElement element, const GpxAttributeValues& attributes)
{
    Frame frame;
    frame.track = mTrack;
    frame.segment = mSegment;
    frame.route = mRoute;
    // The list sizes before this element tell end() which entries were added inside it.
    for (int list = 0; list < 2; ++list)
        frame.marks[list] = static_cast<uint32_t>(mWaiting[list].size());
    frame.point = mPoint;
    frame.waits = mWaits;
    frame.endsGpx = false;
    frame.endsPoint = isPoint(element);
    // A point hides the one around it. With no bits set, the fields of a point that is ignored or
    // left out go nowhere instead of to the outer point.
    if (frame.endsPoint) {
        mPoint = nullptr;
        mWaits = 0;
    }
    switch (element) {
    case GpxElement::Gpx:
        mGpxSeen = true;
        mInGpx = true;
        frame.endsGpx = true;
        // This would discard an earlier document, but elementAt() gives out Gpx once only, so
        // callers must take their elements from there.
        mGpx.reset(new Gpx());
        if (attributes.values[kGpxCreator].data())
            mGpx->setCreator(std::string(attributes.values[kGpxCreator]));
        if (attributes.values[kGpxVersion].data())
            mGpx->setVersion(std::string(attributes.values[kGpxVersion]));
        break;
    case GpxElement::Bounds:
        startBounds(attributes);
        break;
    case GpxElement::Trk:
    case GpxElement::Rte: {
        std::vector<TrackBuild>& builds = element == GpxElement::Trk ? mTracks : mRoutes;
        builds.emplace_back();
        builds.back().track.reset(new Track());
        // Kept as an index because a growing vector moves its builds. The Track objects themselves
        // stay where they are, so the pointers in mWaiting remain good.
        const int index = static_cast<int>(builds.size()) - 1;
        if (element == GpxElement::Trk) {
            mTrack = index;
            // A track nested in another starts without a segment, and end() brings back the outer
            // track's segment.
            mSegment = -1;
        } else {
            mRoute = index;
            // A route has no segments, so its points are all counted in this one entry.
            builds.back().segmentPoints.push_back(0);
        }
        // Outer tracks stay in the lists, so in a nameless track holding a second track, the first
        // name found inside the inner one goes to both.
        mWaiting[0].push_back(builds.back().track.get());
        mWaiting[1].push_back(builds.back().track.get());
        break;
    }
    case GpxElement::Trkseg:
        // A trkseg inside an open trkseg starts no new segment; its points count for the outer
        // one.
        if (mTrack >= 0 && mSegment < 0) {
            mTracks[mTrack].segmentPoints.push_back(0);
            mSegment = static_cast<int>(mTracks[mTrack].segmentPoints.size()) - 1;
        }
        break;
    case GpxElement::Trkpt:
    case GpxElement::Rtept: {
        const bool track = element == GpxElement::Trkpt;
        // A trkpt outside a segment or an rtept outside a route is passed over without being
        // counted as left out.
        if (track ? mTrack < 0 || mSegment < 0 : mRoute < 0)
            break;
        TrackBuild& build = track ? mTracks[mTrack] : mRoutes[mRoute];
        // Counts through all segments and includes points left out. With three good points in the
        // first segment and a bad second point in the next, the position logged is 5.
        ++build.seen;
        bool placed = false;
        std::unique_ptr<WayPoint> point(newPoint(attributes, &placed));
        // The point is deleted on leaving the case, and as mWaits is still 0 its fields are
        // ignored.
        if (!placed) {
            build.leftOut.push_back(build.seen);
            break;
        }
        // The raw pointer is taken before release() gives the point away, so that field() can
        // still fill it in.
        mPoint = point.get();
        // One bit per field still wanted: a track point takes elevation and time, a route point
        // only elevation.
        mWaits = track ? 1u << kGpxEle | 1u << kGpxTime : 1u << kGpxEle;
        build.track->addWayPoint(point.release());
        ++build.segmentPoints[track ? mSegment : 0];
        break;
    }
    case GpxElement::Wpt: {
        bool placed = false;
        // Kept even without a valid place, since its name, comment and description are logged
        // before moveWayPoints() leaves it out.
        mWayPoints.push_back({std::unique_ptr<WayPoint>(newPoint(attributes, &placed)), placed});
        mPoint = mWayPoints.back().point.get();
        mWaits = 1u << kGpxName | 1u << kGpxEle | 1u << kGpxCmt | 1u << kGpxDesc;
        break;
    }
    case GpxElement::Other:
    case GpxElement::Field:
        break;
    }
    mStack.push_back(frame);
}

// Closes the element opened last and puts back the state from before it. The stack must not be
// empty.
void GpxModelBuilder::end()
{
    const Frame& frame = mStack.back();
    mTrack = frame.track;
    mSegment = frame.segment;
    mRoute = frame.route;
    // Only a point restores these. If any other element did, an ele inside an extensions element
    // would be forgotten when that closes, and a later ele could overwrite the first.
    if (frame.endsPoint) {
        mPoint = frame.point;
        mWaits = frame.waits;
    }
    // Whatever still waits from this element on has no such field.
    for (int list = 0; list < 2; ++list) {
        // The list may already be shorter than the mark, because field() empties it once the field
        // is found; resizing it then would add null pointers.
        if (mWaiting[list].size() > frame.marks[list])
            mWaiting[list].resize(frame.marks[list]);
    }
    if (frame.endsGpx)
        mInGpx = false;
    mStack.pop_back();
}

// The field is the first of its name below every track or route still
// waiting for one, and the innermost point's own when it waits for it; a
// field without content still is that first one.
void GpxModelBuilder::field(int field, std::string_view text, bool present)
{
    // One field can serve both sides: a name goes to the waiting tracks and, inside a wpt, also to
    // the way point.
    const int list = trackList(field);
    if (list >= 0) {
        if (present) {
            const std::string value(text);
            for (Track* track : mWaiting[list]) {
                if (list == 0)
                    track->setTrackName(value);
                else
                    track->setTrackNumber(value);
            }
        }
        // Emptied even when the field has no content, so a track with an empty name element
        // followed by a second, filled one stays unnamed.
        mWaiting[list].clear();
    }
    // The bits are 0 when no point is open, so mPoint is valid past this line.
    if (!(mWaits & 1u << field))
        return;
    // Cleared before the content is looked at, so an empty first field also shuts out later ones.
    mWaits &= ~(1u << field);
    if (!present)
        return;
    switch (field) {
    case kGpxName:
        mPoint->setName(std::string(text));
        break;
    case kGpxEle: {
        double elevation = 0.0;
        GpxReadNumber(text, &elevation);
        mPoint->setElevation(elevation);
        break;
    }
    case kGpxTime: {
        bool standard = false;
        const int64_t second = ParseGpxTime(text, &standard);
        mPoint->setTime(text, second, standard);
        break;
    }
    case kGpxCmt:
        mPoint->setComment(std::string(text));
        break;
    case kGpxDesc:
        mPoint->setDescription(std::string(text));
        break;
    }
}

// ---- handing over -----------------------------------------------------------

void GpxModelBuilder::logLeftOut(const char* walkStep, int position, const std::string& trackName)
{
    // Counts on past the limit, because the total is needed for the summary and for the count kept
    // in the document. Tracks, routes and way points share the one counter.
    if (++mLeftOut <= kLeftOutLogged)
        CV_DEBUG_LINE_FROM(walkStep, CV_DEBUG_LEVEL_WARN,
                           "Left out point %d of \"%s\": no valid latitude and longitude", position,
                           escaped(trackName).c_str());
}

// Logs each build and passes its track to gpx, tracks and routes alike. The reader has to give the
// same log lines as the tree walk, so the wording, the step names and the order here are part of
// its result.
void GpxModelBuilder::moveBuilds(std::vector<TrackBuild>* builds, Gpx* gpx, bool routes)
{
    // Remembered so that only the points left out in this call are added below: if mLeftOut goes
    // from 4 to 7, the document's count grows by 3.
    const int before = mLeftOut;
    for (TrackBuild& build : *builds) {
        const std::string& name = build.track->getTrackName();
        const std::string shown = escaped(name);
        if (routes) {
            CV_DEBUG_LINE_FROM("AnalyzeRoutes", CV_DEBUG_LEVEL_INFO, "Found route: \"%s\" (%ld)", shown.c_str(),
                               build.track->getTrackNumber());
            CV_DEBUG_LINE_FROM("AnalyzeRoutePoints", CV_DEBUG_LEVEL_INFO, "Found %d routepoint(s) in the current route",
                               build.segmentPoints[0]);
        } else {
            CV_DEBUG_LINE_FROM("AnalyzeTracks", CV_DEBUG_LEVEL_INFO, "Found track: \"%s\" (%ld)", shown.c_str(),
                               build.track->getTrackNumber());
            // Two lines for each segment, also for one without points; the number of segments
            // follows after the last.
            for (int points : build.segmentPoints) {
                CV_DEBUG_LINE_FROM("AnalyzeTrackSegments", CV_DEBUG_LEVEL_INFO, "Found track-segment for track \"%s\"",
                                   shown.c_str());
                CV_DEBUG_LINE_FROM("AnalyzeTrackPoints", CV_DEBUG_LEVEL_INFO,
                                   "Found %d trackpoint(s) in the current track-segment", points);
            }
            CV_DEBUG_LINE_FROM("AnalyzeTrackSegments", CV_DEBUG_LEVEL_INFO, "%d track-segment(s) for track \"%s\"",
                               static_cast<int>(build.segmentPoints.size()), shown.c_str());
        }
        // Must come before the track is released, while the build still owns the track whose name
        // is logged.
        for (int position : build.leftOut)
            logLeftOut(routes ? "AnalyzeRoutePoints" : "AnalyzeTrackPoints", position, name);
        gpx->addTrack(build.track.release());
    }
    if (routes)
        CV_DEBUG_LINE_FROM("AnalyzeRoutes", CV_DEBUG_LEVEL_INFO, "Got %d route(s) from the XML-data",
                           static_cast<int>(builds->size()));
    else
        CV_DEBUG_LINE_FROM("AnalyzeTracks", CV_DEBUG_LEVEL_INFO, "Got %d track(s) from the XML-data",
                           static_cast<int>(builds->size()));
    // The builds hold no tracks any more, so a second call would add nothing.
    builds->clear();
    gpx->setLeftOutPointCount(gpx->getLeftOutPointCount() + mLeftOut - before);
}

void GpxModelBuilder::moveTracks(Gpx* gpx)
{
    moveBuilds(&mTracks, gpx, false);
}

void GpxModelBuilder::moveRoutes(Gpx* gpx)
{
    // Routes end up among the document's tracks, added after those that moveTracks() put there.
    moveBuilds(&mRoutes, gpx, true);
}

// Turns each placed way point into a track of its own with that single point, named "WP: " and the
// point's name.
void GpxModelBuilder::moveWayPoints(Gpx* gpx)
{
    const int before = mLeftOut;
    for (WayPointBuild& build : mWayPoints) {
        WayPoint* point = build.point.get();
        // A field that was found always has content here, so a text that is
        // set is a field that was found.
        if (!point->getName().empty())
            CV_DEBUG_LINE_FROM("AnalyzeWaypoints", CV_DEBUG_LEVEL_INFO, "Name: %s", escaped(point->getName()).c_str());
        if (!point->getComment().empty())
            CV_DEBUG_LINE_FROM("AnalyzeWaypoints", CV_DEBUG_LEVEL_INFO, "Cmt: %s",
                               escaped(point->getComment()).c_str());
        if (!point->getDescription().empty())
            CV_DEBUG_LINE_FROM("AnalyzeWaypoints", CV_DEBUG_LEVEL_INFO, "Desc: %s",
                               escaped(point->getDescription()).c_str());
        const std::string name = "WP: " + point->getName();
        if (!build.placed) {
            // The position is 1 because the point would have been the only one of its track.
            logLeftOut("AnalyzeWaypoints", 1, name);
            // The point stays with its build and is deleted by clear() below.
            continue;
        }
        Track* track = new Track();
        track->setTrackName(name);
        track->addWayPoint(build.point.release());
        gpx->addTrack(track);
    }
    mWayPoints.clear();
    gpx->setLeftOutPointCount(gpx->getLeftOutPointCount() + mLeftOut - before);
}

// Hands the finished document to the caller, who then owns it. Call it once, after the last end():
// the builder is empty afterwards, and a second call would report a missing gpx element.
Gpx* GpxModelBuilder::takeDocument(bool logMissingGpx, const char* reading)
{
    if (!mGpx) {
        if (logMissingGpx)
            CV_DEBUG_LINE_FROM(reading, CV_DEBUG_LEVEL_ERROR, "No <gpx> tag found!");
        return nullptr;
    }
    if (mBoundsSeen)
        CV_DEBUG_LINE_FROM(reading, CV_DEBUG_LEVEL_INFO, "Found boundaries in GPX-header");
    Gpx* gpx = mGpx.release();
    // This order sets both the order of the tracks in the document and which left-out points still
    // get a log line of their own.
    moveTracks(gpx);
    moveRoutes(gpx);
    moveWayPoints(gpx);
    // With 12 points left out, ten have been named one by one and this line gives the 12; up to
    // ten, the single lines already tell it all.
    if (mLeftOut > kLeftOutLogged)
        CV_DEBUG_LINE_FROM(reading, CV_DEBUG_LEVEL_WARN,
                           "Left out %d point(s) in all without a valid latitude and longitude", mLeftOut);
    return gpx;
}
