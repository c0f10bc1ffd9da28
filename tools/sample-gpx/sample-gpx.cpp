// rovanta-sample-gpx OUTPUT.gpx
// rovanta-sample-gpx --test-track OUTPUT.gpx
// rovanta-sample-gpx --test-map OUTPUT.osm
// Writes the built-in sample document: a GPX 1.0 file with one track
// "ACTIVE LOG" (number 9) of 730 timed, elevated points, a walk of about
// 75 minutes on the afternoon of 6 March 2009 that loops back near its start.
// --test-track adds a second, shorter track (the way back, every tenth point
// in reverse) for the test tour; --test-map writes a small OSM map around the
// walk with a road, a path, a stream, a pond, a wood and a building.
// The output depends on nothing but this file, so every build gets the same bytes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int kPointCount = 730;
const int kStartSecond = 16 * 3600 + 26 * 60 + 23; // 16:26:23
const int kDuration = 75 * 60 + 15;                // last point at 17:41:38
const double kStartLatitude = 47.812400;
const double kStartLongitude = 11.093200;
const double kMetresPerDegree = 111320.0;
const double kPi = 3.14159265358979323846;

struct Point {
    double latitude;
    double longitude;
    double elevation;
    int second; // of the day
};

// Seconds after the start for point i: steps of 6 and 7 seconds spread
// evenly, so the last point lands exactly on the end of the walk.
int offsetOf(int i)
{
    const int steps = kPointCount - 1;
    const int longSteps = kDuration - 6 * steps;
    return 6 * i + (i * longSteps) / steps;
}

double rounded(double value, double scale)
{
    return std::round(value * scale) / scale;
}

std::vector<Point> walk()
{
    std::vector<Point> points;
    double north = 0.0;
    double east = 0.0;
    int previous = 0;
    for (int i = 0; i < kPointCount; ++i) {
        const int offset = offsetOf(i);
        const double phase = static_cast<double>(offset) / kDuration;
        const double dt = offset - previous;
        // Walking pace between 1.0 and 1.5 m/s; the heading turns once round
        // with bends large and small, so the walk ends close to where it began.
        const double speed = 1.25 + 0.25 * std::sin(2.0 * kPi * phase * 5.0);
        const double heading = 2.0 * kPi * phase + 0.4 * std::sin(2.0 * kPi * phase * 3.0) +
                               0.15 * std::sin(2.0 * kPi * phase * 13.0 + 0.5);
        north += speed * dt * std::cos(heading);
        east += speed * dt * std::sin(heading);
        previous = offset;
        const double latitude = kStartLatitude + north / kMetresPerDegree;
        const double longitude =
            kStartLongitude + east / (kMetresPerDegree * std::cos(kStartLatitude * kPi / 180.0));
        const double elevation =
            612.0 + 21.0 * std::sin(2.0 * kPi * phase * 1.5) + 5.5 * std::sin(2.0 * kPi * phase * 4.0 + 1.0);
        points.push_back({rounded(latitude, 1e6), rounded(longitude, 1e6), rounded(elevation, 10.0),
                          kStartSecond + offset});
    }
    return points;
}

std::string timeText(int second)
{
    char text[32];
    std::snprintf(text, sizeof text, "2009-03-06T%02d:%02d:%02dZ", second / 3600, second / 60 % 60, second % 60);
    return text;
}

void writeTrack(FILE* out, const char* name, int number, const std::vector<Point>& points)
{
    std::fprintf(out, "<trk>\n<name>%s</name>\n<number>%d</number>\n<trkseg>\n", name, number);
    for (const Point& p : points) {
        std::fprintf(out, "<trkpt lat=\"%.6f\" lon=\"%.6f\">\n<ele>%.1f</ele>\n<time>%s</time>\n</trkpt>\n",
                     p.latitude, p.longitude, p.elevation, timeText(p.second).c_str());
    }
    std::fprintf(out, "</trkseg>\n</trk>\n");
}

// The way back: every tenth point of the walk in reverse, timed from the end.
std::vector<Point> wayBack(const std::vector<Point>& walk)
{
    std::vector<Point> back;
    int second = walk.back().second + 600;
    for (size_t i = walk.size(); i-- > 0;) {
        if (i % 10 != 0)
            continue;
        Point p = walk[i];
        p.second = second;
        second += 50;
        back.push_back(p);
    }
    return back;
}

void writeDocument(FILE* out, const std::vector<Point>& points, bool withWayBack)
{
    double minLat = points.front().latitude, maxLat = minLat;
    double minLon = points.front().longitude, maxLon = minLon;
    for (const Point& p : points) {
        minLat = std::min(minLat, p.latitude);
        maxLat = std::max(maxLat, p.latitude);
        minLon = std::min(minLon, p.longitude);
        maxLon = std::max(maxLon, p.longitude);
    }
    std::fprintf(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    std::fprintf(out,
                 "<gpx version=\"1.0\" creator=\"rovanta-sample-gpx\" "
                 "xmlns=\"http://www.topografix.com/GPX/1/0\">\n");
    std::fprintf(out, "<time>%s</time>\n", timeText(points.back().second).c_str());
    std::fprintf(out, "<bounds minlat=\"%.6f\" minlon=\"%.6f\" maxlat=\"%.6f\" maxlon=\"%.6f\"/>\n", minLat, minLon,
                 maxLat, maxLon);
    writeTrack(out, "ACTIVE LOG", 9, points);
    if (withWayBack)
        writeTrack(out, "WAY BACK", 10, wayBack(points));
    std::fprintf(out, "</gpx>\n");
}

struct MapWay {
    std::vector<Point> corners;  // in degrees; a closed way repeats its first node
    bool closed;
    const char* tags;
};

// A few features around the walk's extent, nodes first as the OSM tools write them.
void writeMap(FILE* out, const std::vector<Point>& points)
{
    double minLat = points.front().latitude, maxLat = minLat;
    double minLon = points.front().longitude, maxLon = minLon;
    for (const Point& p : points) {
        minLat = std::min(minLat, p.latitude);
        maxLat = std::max(maxLat, p.latitude);
        minLon = std::min(minLon, p.longitude);
        maxLon = std::max(maxLon, p.longitude);
    }
    const double dLat = maxLat - minLat, dLon = maxLon - minLon;
    const auto at = [&](double fy, double fx) { return Point{minLat + fy * dLat, minLon + fx * dLon, 0, 0}; };
    const std::vector<MapWay> ways = {
        {{at(0.45, -0.2), at(0.5, 0.5), at(0.55, 1.2)}, false,
         "<tag k=\"highway\" v=\"residential\"/>\n<tag k=\"name\" v=\"Seestra&#223;e\"/>"},
        {{at(-0.2, 0.3), at(0.4, 0.35), at(1.2, 0.4)}, false, "<tag k=\"highway\" v=\"track\"/>"},
        {{at(-0.2, 0.8), at(0.5, 0.7), at(1.2, 0.75)}, false,
         "<tag k=\"waterway\" v=\"stream\"/>\n<tag k=\"name\" v=\"M&#252;hlbach\"/>"},
        {{at(0.1, 0.1), at(0.1, 0.25), at(0.25, 0.25), at(0.25, 0.1)}, true,
         "<tag k=\"natural\" v=\"water\"/>\n<tag k=\"name\" v=\"Weiher\"/>"},
        {{at(0.6, 0.05), at(0.6, 0.3), at(0.95, 0.3), at(0.95, 0.05)}, true,
         "<tag k=\"landuse\" v=\"forest\"/>\n<tag k=\"name\" v=\"Lohwald\"/>"},
        {{at(0.3, 0.55), at(0.3, 0.6), at(0.34, 0.6), at(0.34, 0.55)}, true, "<tag k=\"building\" v=\"yes\"/>"},
    };
    std::fprintf(out, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
    std::fprintf(out, "<osm version=\"0.6\" generator=\"rovanta-sample-gpx\">\n");
    long id = 1;
    for (const MapWay& way : ways)
        for (const Point& p : way.corners)
            std::fprintf(out, "  <node id=\"%ld\" lat=\"%.7f\" lon=\"%.7f\"/>\n", id++, p.latitude, p.longitude);
    id = 1;
    long wayId = 1000;
    for (const MapWay& way : ways) {
        std::fprintf(out, "  <way id=\"%ld\">\n", wayId++);
        const long first = id;
        for (size_t i = 0; i < way.corners.size(); ++i)
            std::fprintf(out, "    <nd ref=\"%ld\"/>\n", id++);
        if (way.closed)
            std::fprintf(out, "    <nd ref=\"%ld\"/>\n", first);
        std::fprintf(out, "    %s\n  </way>\n", way.tags);
    }
    std::fprintf(out, "</osm>\n");
}

} // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc == 3 ? argv[1] : "";
    if (!(argc == 2 || (argc == 3 && (mode == "--test-track" || mode == "--test-map")))) {
        std::fprintf(stderr, "usage: rovanta-sample-gpx [--test-track | --test-map] OUTPUT\n");
        return 2;
    }
    const char* target = argv[argc - 1];
    const std::string tmp = std::string(target) + ".tmp";
    FILE* out = std::fopen(tmp.c_str(), "w");
    if (!out) {
        std::fprintf(stderr, "rovanta-sample-gpx: cannot write %s\n", tmp.c_str());
        return 1;
    }
    if (mode == "--test-map")
        writeMap(out, walk());
    else
        writeDocument(out, walk(), mode == "--test-track");
    if (std::ferror(out) != 0 || std::fclose(out) != 0 || std::rename(tmp.c_str(), target) != 0) {
        std::fprintf(stderr, "rovanta-sample-gpx: cannot write %s\n", target);
        std::remove(tmp.c_str());
        return 1;
    }
    return 0;
}
