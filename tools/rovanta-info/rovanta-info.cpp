// rovanta-info [--verbose] FILE...
// rovanta-info --map [--around TRACK.gpx] MAP...
// Reads each GPX file with the viewer's own reader and prints, after one
// header line, a tab-separated line per track: file, track index, name,
// number, point count, first and last time as stored, the number of points
// whose time did not convert, and the track's figures as the viewer's
// information tree computes them. The reader's log goes to standard error.
// With --map it reads OSM files (XML, gzip or bzip2 XML, PBF) with the
// viewer's map reader instead and prints per file the node ids stored, the
// ways kept and the kept ways of each feature class, then "ok" or the
// reader's error text; with --around, of the area the viewer would cut out
// around the first track of TRACK.gpx, whatever the file's size.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "OsmMapReader.h"
#include "Track.h"
#include "TrackFigures.h"
#include "TrackMotion.h"
#include "ViewProjection.h"
#include "WayPoint.h"

#include "cvDebug.h"

#include <libintl.h>

#include <clocale>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

const char* usage()
{
    return gettext("Usage: rovanta-info [--verbose] FILE...\n"
                   "       rovanta-info --map [--around TRACK.gpx] MAP...");
}
const char* const kHeader = "file\ttrack\tname\tnumber\tpoints\tstart\tstop\tbad_times"
                            "\tmin_ele_m\tmax_ele_m\tmin_speed_kmh\tmax_speed_kmh\tduration_s\tdistance_m\taverage_kmh"
                            "\tascent_m\tdescent_m\tmoving_s\tmoving_average_kmh";

// Messages and help in the user's language, from the viewer's catalogue
// (beside the program in the build tree, under lib/rovanta once installed).
// Only the messages' locale is adopted: the columns keep the full stop.
void prepareTranslations(const char* executablePath)
{
    std::setlocale(LC_MESSAGES, "");
    std::error_code ec;
    std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec && executablePath)
        program = std::filesystem::absolute(executablePath, ec);
    const std::filesystem::path dir = program.parent_path();
    for (const std::filesystem::path& candidate : {dir / "data/locale", dir / "../lib/rovanta/data/locale"}) {
        if (std::filesystem::is_directory(candidate, ec)) {
            bindtextdomain("rovanta", candidate.c_str());
            break;
        }
    }
    bind_textdomain_codeset("rovanta", "UTF-8");
    textdomain("rovanta");
}

// A tab or line break inside a text would break the columns.
std::string flat(const std::string& text)
{
    std::string out = text;
    for (char& c : out) {
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    }
    return out;
}

// Whether the GPX file can be read; says so on standard error when not.
bool readableGpx(const std::string& path)
{
    std::error_code ec;
    if (std::filesystem::is_regular_file(path, ec) && std::ifstream(path, std::ios::binary).good())
        return true;
    std::fprintf(stderr, gettext("rovanta-info: %s: cannot be read\n"), flat(path).c_str());
    return false;
}

// A figure's column: empty when the file has no data for it.
std::string column(const std::optional<double>& value, const char* format)
{
    if (!value)
        return std::string();
    char text[64];
    std::snprintf(text, sizeof text, format, *value);
    return text;
}

void printTrack(const std::string& file, int index, const Track& track)
{
    const int count = track.getWayPointCount();
    int badTimes = 0;
    for (int i = 0; i < count; ++i) {
        if (track.getWayPoint(i)->getSecond() == -1)
            ++badTimes;
    }
    TrackFigures f;
    const bool figures = computeTrackFigures(&track, f);
    std::string start;
    std::string stop;
    if (f.firstTimed >= 0) {
        start = track.getWayPoint(f.firstTimed)->getTime();
        stop = track.getWayPoint(f.lastTimed)->getTime();
    }
    std::printf("%s\t%d\t%s\t%ld\t%d\t%s\t%s\t%d", flat(file).c_str(), index, flat(track.getTrackName()).c_str(),
                track.getTrackNumber(), count, flat(start).c_str(), flat(stop).c_str(), badTimes);
    if (!figures) {
        std::printf("\t\t\t\t\t\t\t\t\t\t\t\n");
        return;
    }
    TrackMotion motion;
    motion.compute(&track);
    MotionFigures m;
    motion.whole(m);
    const auto seconds = [](const std::optional<int64_t>& s) { return s ? std::to_string(*s) : std::string(); };
    std::printf("\t%s\t%s\t%s\t%s\t%s\t%.3f\t%s\t%s\t%s\t%s\t%s\n", column(f.minElevation, "%.6g").c_str(),
                column(f.maxElevation, "%.6g").c_str(), column(f.minSpeed, "%.6g").c_str(),
                column(f.maxSpeed, "%.6g").c_str(), seconds(f.duration).c_str(), f.distance,
                column(f.averageSpeed(), "%.6g").c_str(), column(m.ascent, "%.6g").c_str(),
                column(m.descent, "%.6g").c_str(), seconds(m.movingSeconds).c_str(),
                column(m.movingAverage(), "%.6g").c_str());
}

// Prints the file's tracks; false (with a message) when it yields none.
// With verbose, says on standard error how many points the reader left out.
bool printFile(const std::string& file, bool verbose)
{
    if (!readableGpx(file))
        return false;
    const std::unique_ptr<Gpx> gpx(AnalyzeXmlFile(file.c_str()));
    if (!gpx || gpx->getTrackCount() == 0) {
        std::fprintf(stderr, gettext("rovanta-info: %s: no tracks found\n"), flat(file).c_str());
        return false;
    }
    if (verbose) {
        const int leftOut = gpx->getLeftOutPointCount();
        std::fprintf(stderr,
                     ngettext("rovanta-info: %s: %d point left out without a valid position\n",
                              "rovanta-info: %s: %d points left out without a valid position\n",
                              static_cast<unsigned long>(leftOut)),
                     flat(file).c_str(), leftOut);
    }
    for (int i = 0; i < gpx->getTrackCount(); ++i)
        printTrack(file, i, *gpx->getTrack(i));
    return true;
}

std::string mapHeader()
{
    std::string header = "file\tnodes\tways";
    for (int f = 1; f < kOsmFeatureCount; ++f)
        header += std::string("\t") + osmFeatureName(static_cast<OsmFeature>(f));
    return header + "\tstatus";
}

// The box of the first track of the file, for the area cut; false (with a
// message) when the file cannot be read or has no track with points.
bool firstTrackBox(const std::string& file, OsmBox& box)
{
    if (!readableGpx(file))
        return false;
    const std::unique_ptr<Gpx> gpx(AnalyzeXmlFile(file.c_str()));
    const Track* track = gpx && gpx->getTrackCount() > 0 ? gpx->getTrack(0) : nullptr;
    if (!track || track->getWayPointCount() == 0) {
        std::fprintf(stderr, gettext("rovanta-info: %s: no track with points to cut the map around\n"),
                     flat(file).c_str());
        return false;
    }
    const GeoBox b = trackBox(*track);
    box = OsmBox{b.minLat, b.minLon, b.maxLat, b.maxLon};
    return true;
}

// Prints the file's counts; false when it does not load.
bool printMapFile(const std::string& file, const OsmReadOptions& options)
{
    OsmMapData map;
    std::string error;
    const bool ok = readOsmMapFile(file, map, error, options);
    int perFeature[kOsmFeatureCount] = {};
    for (const OsmWay& way : map.ways)
        ++perFeature[static_cast<int>(way.feature)];
    std::printf("%s\t%zu\t%zu", flat(file).c_str(), map.nodeCount, map.ways.size());
    for (int f = 1; f < kOsmFeatureCount; ++f)
        std::printf("\t%d", perFeature[f]);
    std::printf("\t%s\n", ok ? "ok" : flat(error).c_str());
    if (!ok)
        std::fprintf(stderr, "rovanta-info: %s\n", flat(error).c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv)
{
    prepareTranslations(argc > 0 ? argv[0] : nullptr);
    bool verbose = false;
    bool maps = false;
    std::string around;
    std::vector<std::string> files;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") {
            std::printf("%s\n", usage());
            std::printf(gettext("Prints one tab-separated line per track of each GPX file:\n"
                                "%s\n"
                                "  start, stop  the time text of the first and last point with a time\n"
                                "  bad_times    points whose time did not convert\n"
                                "  min/max_ele_m, min/max_speed_kmh  lowest and highest height (over\n"
                                "               points with one) and segment speed (over steps between\n"
                                "               two timed points with a positive time step)\n"
                                "  duration_s   seconds between the first and last point with a time\n"
                                "  distance_m   great-circle length along the track, metres\n"
                                "  average_kmh  length between those two points over the duration\n"
                                "  ascent_m, descent_m  climb and drop, heights through a %g m hysteresis\n"
                                "  moving_s     seconds of the steps at %g km/h or more (the rest are pauses)\n"
                                "  moving_average_kmh  length of those steps over moving_s\n"
                                "  A figure is empty when the file has no data for it (no heights,\n"
                                "  no times), all of them for a track without points.\n"
                                "  --verbose  also show the reader's info lines on standard error, and\n"
                                "             per file the points left out without a valid position\n"
                                "With --map, one line per map file (OSM XML, also gzip or bzip2\n"
                                "compressed, or .osm.pbf):\n"
                                "%s\n"
                                "  nodes  node ids stored; ways  ways kept; then the kept ways per\n"
                                "  feature class; status  \"ok\" or why the file did not load\n"
                                "  --around TRACK.gpx  only the area the viewer cuts out around the\n"
                                "               file's first track (its box widened by its size, at\n"
                                "               least %.0f km each way)\n"),
                        kHeader, kClimbHysteresisM, kMovingKmh, mapHeader().c_str(), kOsmAreaMargin / 1000.0);
            return 0;
        }
        if (arg == "--verbose") {
            verbose = true;
        } else if (arg == "--map") {
            maps = true;
        } else if (arg == "--around" && i + 1 < argc && around.empty()) {
            around = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::fprintf(stderr, "%s\n", usage());
            return 2;
        } else {
            files.push_back(arg);
        }
    }
    if (files.empty() || (maps && verbose) || (!around.empty() && !maps)) {
        std::fprintf(stderr, "%s\n", usage());
        return 2;
    }
    if (maps) {
        OsmReadOptions options;
        if (!around.empty()) {
            cvSetDebugOut(stderr);
            cvSetDebugFilter(corvel_debug_filter & ~CV_DEBUG_LEVEL_INFO);
            OsmBox box;
            if (!firstTrackBox(around, box))
                return 1;
            options.track = box;
            options.cutAbove = 0;
        }
        std::printf("%s\n", mapHeader().c_str());
        int status = 0;
        for (const std::string& file : files)
            if (!printMapFile(file, options))
                status = 1;
        return status;
    }

    cvSetDebugOut(stderr);
    if (!verbose)
        cvSetDebugFilter(corvel_debug_filter & ~CV_DEBUG_LEVEL_INFO);

    std::printf("%s\n", kHeader);
    int status = 0;
    for (const std::string& file : files) {
        if (!printFile(file, verbose))
            status = 1;
        std::fflush(stdout);
    }
    return status;
}
