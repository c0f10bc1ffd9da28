// The GPX reader on small fixtures: document order of tracks, routes and way
// points, fields, the number and time rules, broken markup, missing
// declaration, capitals, and its log lines.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "Track.h"
#include "WayPoint.h"
#include "cvDebug.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace
{

// Reads a document with the debug log sent to a temporary file.
struct Reading
{
    // Null when the reader returned no document; the log is filled either way, so tests can check
    // the reason.
    std::unique_ptr<Gpx> gpx;
    std::string log;
};

// The debug output is a global stream, so it is switched to a temporary file only while the reader
// runs and then put back. The file is rewound before it is copied into the log, since the writing
// left its position at the end. The raw pointer that the callable returns passes into the
// ownership of the result.
template <typename Read> Reading readLogged(Read read)
{
    FILE* file = tmpfile();
    FILE* old = corvel_debug_out;
    cvSetDebugOut(file);
    Reading result;
    result.gpx.reset(read());
    cvSetDebugOut(old);
    rewind(file);
    // The character is held as an int so that EOF stays distinct from a byte of value 0xff.
    for (int c = fgetc(file); c != EOF; c = fgetc(file))
        result.log += static_cast<char>(c);
    fclose(file);
    return result;
}

Reading readFile(const char* name)
{
    const std::string path = testsupport::fixture(std::string("gpx/") + name);
    return readLogged([&] { return AnalyzeXmlFile(path.c_str()); });
}

// The text is handed over as a C string, so a zero byte inside it would end the document there.
Reading readText(const std::string& text)
{
    return readLogged([&] { return AnalyzeXmlBuf(text.c_str()); });
}

std::vector<std::string> trackNames(const Gpx& gpx)
{
    std::vector<std::string> names;
    for (int i = 0; i < gpx.getTrackCount(); ++i)
        names.push_back(gpx.getTrack(i)->getTrackName());
    return names;
}

// Most callers pass the text from the level to the line feed, as in "info: Got 1 track(s) from the
// XML-data\n". That pins the whole message while leaving out the time stamp and source position in
// front of it, which change.
bool logHas(const Reading& reading, const std::string& text)
{
    return reading.log.find(text) != std::string::npos;
}
} // namespace

// Segments are not kept apart in the model: two points of the first and one of the second become
// points 0, 1 and 2 of one track. Only the log still tells the segments from each other.
TEST(GpxReader, SegmentsOfOneTrackFollowOneAnother)
{
    const Reading r = readFile("two-segments.gpx");
    ASSERT_TRUE(r.gpx);
    EXPECT_EQ(r.gpx->getCreator(), "Rovanta tests");
    EXPECT_EQ(r.gpx->getVersion(), "1.1");
    ASSERT_EQ(r.gpx->getTrackCount(), 1);
    const Track* track = r.gpx->getTrack(0);
    EXPECT_EQ(track->getTrackName(), "Morning ride");
    EXPECT_EQ(track->getTrackNumber(), 42);
    ASSERT_EQ(track->getWayPointCount(), 3);
    const double latitudes[] = {47.1, 47.101, 47.102};
    const double elevations[] = {400.5, 401, 402.25};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_DOUBLE_EQ(track->getWayPoint(i)->getLatitude(), latitudes[i]);
        EXPECT_DOUBLE_EQ(track->getWayPoint(i)->getElevation(), elevations[i]);
    }
    EXPECT_EQ(track->getWayPoint(0)->getTime(), "2009-03-06T16:26:23Z");
    EXPECT_EQ(track->getWayPoint(0)->getSecond(), 1236356783);
    // Differences between the points matter for speeds and durations, so they are checked beside
    // the absolute second.
    EXPECT_EQ(track->getWayPoint(1)->getSecond() - track->getWayPoint(0)->getSecond(), 10);
    EXPECT_EQ(track->getWayPoint(2)->getSecond() - track->getWayPoint(0)->getSecond(), 37);

    EXPECT_TRUE(logHas(r, "info: Loading XML/GPX file \"" + testsupport::fixture("gpx/two-segments.gpx") + "\"\n"));
    EXPECT_TRUE(logHas(r, "info: Found track: \"Morning ride\" (42)\n"));
    EXPECT_TRUE(logHas(r, "info: Found track-segment for track \"Morning ride\"\n"));
    EXPECT_TRUE(logHas(r, "info: Found 2 trackpoint(s) in the current track-segment\n"));
    EXPECT_TRUE(logHas(r, "info: Found 1 trackpoint(s) in the current track-segment\n"));
    EXPECT_TRUE(logHas(r, "info: 2 track-segment(s) for track \"Morning ride\"\n"));
    EXPECT_TRUE(logHas(r, "info: Got 1 track(s) from the XML-data\n"));
    EXPECT_TRUE(logHas(r, "info: Got 0 route(s) from the XML-data\n"));
}

// The result is one list of tracks: first the tracks proper, then the routes, then one track for
// each way point, named "WP: " and the point's name. An unnamed way point is listed as "WP:"
// without the blank at the end.
TEST(GpxReader, TracksThenRoutesThenWayPoints)
{
    const Reading r = readFile("mixed-document.gpx");
    ASSERT_TRUE(r.gpx);
    const std::vector<std::string> expected = {"First", "Second", "Planned", "WP: Summit", "WP:", "WP: Hut"};
    EXPECT_EQ(trackNames(*r.gpx), expected);
    EXPECT_DOUBLE_EQ(r.gpx->getMinLatitude(), 46.5);
    EXPECT_DOUBLE_EQ(r.gpx->getMinLongitude(), 7.25);
    EXPECT_DOUBLE_EQ(r.gpx->getMaxLatitude(), 47.75);
    EXPECT_DOUBLE_EQ(r.gpx->getMaxLongitude(), 9.0);
    EXPECT_TRUE(logHas(r, "info: Found boundaries in GPX-header\n"));

    // Index 2 follows the two tracks, so this is the first route.
    const Track* route = r.gpx->getTrack(2);
    EXPECT_EQ(route->getTrackNumber(), 7);
    ASSERT_EQ(route->getWayPointCount(), 2);
    // Route points carry no time, even when the file gives one.
    EXPECT_DOUBLE_EQ(route->getWayPoint(0)->getElevation(), 1200);
    EXPECT_TRUE(route->getWayPoint(0)->hasElevation());
    EXPECT_EQ(route->getWayPoint(0)->getTime(), "");
    EXPECT_EQ(route->getWayPoint(0)->getSecond(), 0);
    EXPECT_TRUE(logHas(r, "info: Found route: \"Planned\" (7)\n"));
    EXPECT_TRUE(logHas(r, "info: Found 2 routepoint(s) in the current route\n"));
    EXPECT_TRUE(logHas(r, "info: Got 1 route(s) from the XML-data\n"));

    // A way point becomes a track holding just that one point, so its name, comment and
    // description are read from point 0 of it.
    const WayPoint* summit = r.gpx->getTrack(3)->getWayPoint(0);
    EXPECT_EQ(r.gpx->getTrack(3)->getWayPointCount(), 1);
    EXPECT_DOUBLE_EQ(summit->getLatitude(), 46.9);
    EXPECT_EQ(summit->getName(), "Summit");
    EXPECT_EQ(summit->getComment(), "windy");
    EXPECT_EQ(summit->getDescription(), "Top of the hill");
    EXPECT_TRUE(logHas(r, "info: Name: Summit\n"));
    EXPECT_TRUE(logHas(r, "info: Cmt: windy\n"));
    EXPECT_TRUE(logHas(r, "info: Desc: Top of the hill\n"));

    // A way point keeps its elevation but not its time; one without an
    // ele says so.
    const WayPoint* unnamed = r.gpx->getTrack(4)->getWayPoint(0);
    EXPECT_EQ(unnamed->getElevation(), 900.0);
    EXPECT_TRUE(unnamed->hasElevation());
    EXPECT_EQ(unnamed->getTime(), "");
    EXPECT_EQ(unnamed->getSecond(), 0);
    // The summit has no elevation in the result, which must not pass for a height of 0.
    EXPECT_FALSE(summit->hasElevation());
}

// The fixture's track holds five points, of which the first and the last lack a usable position.
// The three between them are kept although other fields are odd: a bad elevation becomes 0 and an
// unreadable time becomes second -1, but neither costs the point.
TEST(GpxReader, PointQuirks)
{
    const Reading r = readFile("point-quirks.gpx");
    ASSERT_TRUE(r.gpx);
    ASSERT_EQ(r.gpx->getTrackCount(), 1);
    const Track* track = r.gpx->getTrack(0);
    // The track has no name of its own and takes the first one below it,
    // even that of a point left out.
    EXPECT_EQ(track->getTrackName(), "From the point");
    ASSERT_EQ(track->getWayPointCount(), 3);
    struct Expected
    {
        double latitude, longitude, elevation;
        int64_t second;
    };
    const Expected expected[] = {
        {45.6, 9.6, 812.0, 1236356783},  // unit after the number; fraction dropped
        {45.7, 9.7, 0.0, -1},            // -inf: no number; unreadable time
        {45.8, 9.8, 1000.0, 1236356783}, // attribute order does not matter; offset applied
    };
    for (int i = 0; i < 3; ++i)
    {
        // Adds the index to the message of any check that fails in this round of the loop.
        SCOPED_TRACE(i);
        const WayPoint* point = track->getWayPoint(i);
        EXPECT_DOUBLE_EQ(point->getLatitude(), expected[i].latitude);
        EXPECT_DOUBLE_EQ(point->getLongitude(), expected[i].longitude);
        EXPECT_DOUBLE_EQ(point->getElevation(), expected[i].elevation);
        EXPECT_EQ(point->getSecond(), expected[i].second);
        EXPECT_TRUE(std::isfinite(point->getLatitude()) && std::isfinite(point->getElevation()));
    }
    // The text of an unreadable time is kept as it was given, even though its second is -1.
    EXPECT_EQ(track->getWayPoint(1)->getTime(), "yesterday");
    // lat without lon, and a leading plus (no number): left out, by position.
    EXPECT_TRUE(logHas(r, "warn: Left out point 1 of \"From the point\": no valid latitude and longitude\n"))
        << r.log;
    // Positions count from 1 and include the points left out, so this is the fifth in the file and
    // not the fifth kept.
    EXPECT_TRUE(logHas(r, "warn: Left out point 5 of \"From the point\": no valid latitude and longitude\n"));
    EXPECT_EQ(r.gpx->getLeftOutPointCount(), 2);
}

// The same rule as GpxReadNumber, with 0 in place of a failed reading. A comma ends the number, so
// "12,5" gives 12, and an exponent without digits is not part of it, so "1e" gives 1. A null
// pointer gives 0 as well, which lets a caller pass on a missing attribute.
TEST(GpxReader, NumberRule)
{
    struct Case
    {
        const char* text;
        double value;
    };
    const Case cases[] = {
        {"47.25", 47.25}, {"-8.5", -8.5}, {"1e3", 1000}, {"2.5E-2", 0.025}, {"812m", 812}, {"12,5", 12},
        {".5", 0.5},      {"5.", 5},      {" 12", 0},    {"+12", 0},        {"", 0},       {"m12", 0},
        {"nan", 0},       {"-inf", 0},    {"infinity", 0}, {"1e999", 0},    {"0x1A", 0},   {"1e", 1},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(ParseXmlDouble(c.text), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ParseXmlDouble(nullptr), 0.0);
}

// Three variations in form must not change what is found: no XML declaration and no blanks between
// elements, comments around the content, and names given as CDATA, whose angle brackets are plain
// text.
TEST(GpxReader, DocumentsWithoutDeclarationOrWithComments)
{
    struct Case
    {
        const char* file;
        std::vector<std::string> names;
    };
    const Case cases[] = {
        {"compact-no-declaration.gpx", {"Compact", "WP: Spot"}},
        {"comments-around.gpx", {"Between comments"}},
        {"cdata-names.gpx", {"River <walk>", "WP: Bridge"}},
    };
    for (const Case& c : cases)
    {
        const Reading r = readFile(c.file);
        ASSERT_TRUE(r.gpx) << c.file;
        // Comparing the full list also catches an extra track or a changed order, not just a
        // missing name.
        EXPECT_EQ(trackNames(*r.gpx), c.names) << c.file;
    }
    // Compact content: the fields are the first children of their elements.
    const Reading compact = readFile("compact-no-declaration.gpx");
    const WayPoint* point = compact.gpx->getTrack(0)->getWayPoint(0);
    EXPECT_DOUBLE_EQ(point->getElevation(), 5);
    EXPECT_EQ(point->getSecond(), 1622530800);
    EXPECT_EQ(compact.gpx->getTrack(1)->getWayPoint(0)->getName(), "Spot");

    const Reading cdata = readFile("cdata-names.gpx");
    // Inside CDATA the tags belong to the text, so they come out as characters and are not
    // stripped.
    EXPECT_EQ(cdata.gpx->getTrack(1)->getWayPoint(0)->getDescription(), "<b>old</b> stone");
}

// Names are compared with their case, as XML asks. Only the track "quiet" is read, and it has no
// points: elements that differ from the known names in their capitals are passed over, not
// corrected.
TEST(GpxReader, ElementNamesAreCaseSensitive)
{
    const Reading r = readFile("capitals.gpx");
    ASSERT_TRUE(r.gpx);
    EXPECT_EQ(trackNames(*r.gpx), std::vector<std::string>{"quiet"});
    EXPECT_EQ(r.gpx->getTrack(0)->getWayPointCount(), 0);
}

// Markup that is not well-formed is repaired before it is read, so faults such as an unclosed name
// cost neither the track nor the points after it. A bare ampersand ends up in the name as the
// plain character.
TEST(GpxReader, BrokenMarkupIsRepairedAndRead)
{
    const Reading r = readFile("broken-markup.gpx");
    ASSERT_TRUE(r.gpx);
    ASSERT_EQ(r.gpx->getTrackCount(), 2);
    EXPECT_EQ(r.gpx->getTrack(0)->getTrackName(), "Unclosed name");
    EXPECT_EQ(r.gpx->getTrack(0)->getWayPointCount(), 2);
    const WayPoint* point = r.gpx->getTrack(1)->getWayPoint(0);
    EXPECT_DOUBLE_EQ(point->getLatitude(), 30);
    EXPECT_DOUBLE_EQ(point->getLongitude(), 40);
    EXPECT_EQ(point->getName(), "Bare & quoted");
}

// Both entry points return null without a gpx element, but they differ in what they log: the file
// one gives an error line, the text one only its usual loading line. A caller that passes text has
// to report the failure itself.
TEST(GpxReader, NoGpxElementGivesNull)
{
    for (const char* name : {"not-xml.gpx", "no-gpx.gpx"})
    {
        const Reading r = readFile(name);
        EXPECT_FALSE(r.gpx) << name;
        EXPECT_TRUE(logHas(r, "error: No <gpx> tag found!\n")) << name << r.log;
    }
    // A file that cannot be opened says why.
    const Reading missing = readFile("no-such-file.gpx");
    EXPECT_FALSE(missing.gpx);
    EXPECT_TRUE(logHas(missing, "error: Cannot open the file (No such file or directory), not reading the GPX data\n"))
        << missing.log;
    // The text entry point says nothing about it.
    const Reading text = readText("<kml><name>x</name></kml>");
    EXPECT_FALSE(text.gpx);
    EXPECT_TRUE(logHas(text, "info: Loading XML/GPX buffer\n"));
    EXPECT_FALSE(logHas(text, "No <gpx> tag found!"));
    EXPECT_FALSE(readText("").gpx);
}

// A gpx element without content is still a document. Callers must therefore tell null, no GPX
// data, from a document with a track count of 0.
TEST(GpxReader, EmptyDocumentHasNoTracks)
{
    const Reading r = readFile("empty-gpx.gpx");
    ASSERT_TRUE(r.gpx);
    EXPECT_EQ(r.gpx->getTrackCount(), 0);
    EXPECT_EQ(r.gpx->getCreator(), "empty");
    EXPECT_FALSE(logHas(r, "Found boundaries"));
}

TEST(GpxReader, CleanUpLogLines)
{
    // The unquoted attribute takes it through libtidy.
    const Reading r = readText("<gpx><trk a=1><name>x</name></trk></gpx>");
    ASSERT_TRUE(r.gpx);
    const char* const lines[] = {
        "info: Not well-formed XML, repairing it with libtidy\n",
        "info: tidyme\n",
        "info: tidyParseFile: 0\n",
        "info: tidyCleanAndRepair: 0\n",
        "info: tidySaveString: 0\n",
        "info: tidySaveString (buflen): ",
        "info: tidyme - end\n",
        "info: Found track: \"x\" (0)\n",
    };
    // Each search starts where the line before was found, so the lines must appear in this order
    // and not merely somewhere in the log. The line with the buffer length is given without its
    // number, which depends on what libtidy writes.
    size_t from = 0;
    for (const char* line : lines)
    {
        const size_t at = r.log.find(line, from);
        ASSERT_NE(at, std::string::npos) << line << "\n" << r.log;
        from = at;
    }
    // Only the error level: the reader then writes nothing for a good file.
    const int old = corvel_debug_filter;
    cvSetDebugFilter(CV_DEBUG_LEVEL_ERROR);
    const Reading quiet = readFile("two-segments.gpx");
    cvSetDebugFilter(old);
    ASSERT_TRUE(quiet.gpx);
    EXPECT_EQ(quiet.log, "");
}

// Names and comments from a file are written to the log, so a line break in one could start a line
// that looks like the program's own. The log shows control characters as escapes such as \n and
// \t, while the model keeps the name with its real line break.
TEST(GpxReader, FileTextCannotForgeLogLines)
{
    const Reading r = readFile("log-forgery.gpx");
    ASSERT_TRUE(r.gpx);
    // An escape character, which Mini-XML refuses, costs only itself.
    ASSERT_EQ(r.gpx->getTrackCount(), 2);
    EXPECT_EQ(r.gpx->getTrack(0)->getWayPoint(0)->getComment(), "tab\tand?escape");
    EXPECT_EQ(r.gpx->getTrack(1)->getTrackName(), "WP: After the escape");
    // The name itself keeps its line break; only the log escapes it.
    EXPECT_NE(r.gpx->getTrack(0)->getWayPoint(0)->getName().find('\n'), std::string::npos);
    EXPECT_TRUE(logHas(r, "info: Name: Fake\\n"));
    // Every line is one of the reader's own; none starts with the forged stamp.
    const std::regex own(R"(\d{4}\.\d{2}\.\d{2} \d{2}:\d{2}:\d{2}\.\d{3} \S+\.cpp:\d+: \w+ (info|warn|error): .*)");
    size_t lineStart = 0;
    int lines = 0;
    while (lineStart < r.log.size())
    {
        const size_t end = r.log.find('\n', lineStart);
        const std::string line = r.log.substr(lineStart, end - lineStart);
        EXPECT_TRUE(std::regex_match(line, own)) << line;
        // A forged line could itself be shaped like a real one and pass the pattern, so its stamp
        // is looked for too. With a start of 0, rfind matches only at the beginning of the line;
        // the same text further on, escaped within a message, is allowed.
        EXPECT_NE(line.rfind("2009.03.06 16:26:23.004 x.cpp", 0), 0u) << line;
        // A last line without a line feed leaves end at npos. Adding 1 to that would wrap round to
        // 0 and start over without end, so the position goes to the end of the log instead.
        lineStart = end == std::string::npos ? r.log.size() : end + 1;
        ++lines;
    }
    // Guards the loop above: on an empty log it would check nothing and still pass.
    EXPECT_GT(lines, 10);
    EXPECT_TRUE(logHas(r, "info: Cmt: tab\\tand"));
}

// The latitudes 1 to 7 serve as labels for the points. Each must turn up in exactly one list, so
// both a point read twice, by the outer and the inner container, and a lost one are noticed.
TEST(GpxReader, NestedContainersReadEveryPointOnce)
{
    const Reading r = readFile("nested-containers.gpx");
    ASSERT_TRUE(r.gpx);
    const std::vector<std::string> names = {"Outer", "Inner", "Route", "Inner route"};
    ASSERT_EQ(trackNames(*r.gpx), names);
    // A point belongs to the innermost track or route around it; a nested
    // segment is read with the outer one, a point nested in a point is kept.
    const std::vector<std::vector<double>> latitudes = {{1, 2, 4, 5}, {3}, {6}, {7}};
    for (int t = 0; t < 4; ++t)
    {
        const Track* track = r.gpx->getTrack(t);
        // The count is asserted before the loop, because the loop indexes the expected list by the
        // track's own count.
        ASSERT_EQ(track->getWayPointCount(), static_cast<int>(latitudes[t].size())) << names[t];
        for (int p = 0; p < track->getWayPointCount(); ++p)
            EXPECT_DOUBLE_EQ(track->getWayPoint(p)->getLatitude(), latitudes[t][p]) << names[t] << " " << p;
    }
    // The nested segment is not counted by itself: its points came with the outer one, hence one
    // segment.
    EXPECT_TRUE(logHas(r, "info: 1 track-segment(s) for track \"Outer\"\n"));
}

TEST(GpxReader, Utf16MarksInsideTheTextDoNotStopTheReading)
{
    const Reading r = readFile("utf16-marks.gpx");
    ASSERT_TRUE(r.gpx);
    ASSERT_EQ(r.gpx->getTrackCount(), 3);
    // This way point is last in the list; finding it shows that the reading went on beyond the
    // marks.
    EXPECT_EQ(r.gpx->getTrack(2)->getTrackName(), "WP: after");
}

// A reference to character zero cannot stand in a text held as a C string, where it would end the
// text early. Here it turns into a question mark, and the rest of the field and of the document is
// kept.
TEST(GpxReader, CharacterReferenceToZeroCostsOnlyItself)
{
    const Reading r = readFile("nul-reference.gpx");
    ASSERT_TRUE(r.gpx) << r.log;
    ASSERT_EQ(r.gpx->getTrackCount(), 2);
    const Track* track = r.gpx->getTrack(0);
    ASSERT_EQ(track->getWayPointCount(), 3);
    EXPECT_EQ(track->getWayPoint(1)->getTime(), "?");
    // The time is now only "?", so its second is -1; the points before and after it keep theirs,
    // ten seconds apart.
    EXPECT_EQ(track->getWayPoint(1)->getSecond(), -1);
    EXPECT_EQ(track->getWayPoint(2)->getSecond() - track->getWayPoint(0)->getSecond(), 10);
    EXPECT_EQ(r.gpx->getTrack(1)->getTrackName(), "WP: after?the zero");
}

// Mini-XML writes its complaints to stderr with "mxml:" in front unless a callback is set. Here
// they must come out as warnings in the debug log, with the byte 0x7f shown as \x7f.
TEST(GpxReader, MiniXmlComplaintsGoToTheLogEscaped)
{
    // Clean-up leaves Mini-XML nothing to complain about in a file, so the
    // complaint comes from a direct load after the reader has run.
    testing::internal::CaptureStderr();
    const Reading r = readLogged([] {
        // The reader has to run first, and in the same logged call: the faulty load after it
        // relies on what that run set up, and its complaint must arrive while the log still goes
        // to the temporary file.
        Gpx* gpx = AnalyzeXmlBuf("<gpx/>");
        mxmlDelete(mxmlLoadString(nullptr, "<a\x7f><b></a\x7f>", MXML_OPAQUE_CALLBACK));
        return gpx;
    });
    // Also ends the capture, so that later output to stderr is visible again.
    const std::string errors = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(r.gpx);
    EXPECT_EQ(errors.find("mxml:"), std::string::npos) << errors;
    EXPECT_TRUE(logHas(r, "warn: Mismatched close tag </a\\x7f>")) << r.log;
}

// A point takes its fields only from its own children, however deep another point lies inside it.
// A track is less strict about its name and accepts the first one anywhere below it, which here is
// the inner point's.
TEST(GpxReader, PointFieldsAreTheirOwnNotThoseOfNestedPoints)
{
    const Reading r = readFile("nested-point-fields.gpx");
    ASSERT_TRUE(r.gpx);
    ASSERT_EQ(r.gpx->getTrackCount(), 3);
    // The track takes the first name below it, the inner point's.
    EXPECT_EQ(r.gpx->getTrack(0)->getTrackName(), "inner");
    ASSERT_EQ(r.gpx->getTrack(0)->getWayPointCount(), 2);
    // The outer point comes first because points are listed in the order of their start tags.
    const WayPoint* outer = r.gpx->getTrack(0)->getWayPoint(0);
    const WayPoint* inner = r.gpx->getTrack(0)->getWayPoint(1);
    // The outer point has no elevation of its own; its time follows the
    // nested point and is still its own.
    EXPECT_EQ(outer->getElevation(), 0.0);
    EXPECT_EQ(outer->getTime(), "2021-06-01T10:00:01Z");
    EXPECT_EQ(inner->getElevation(), 20.0);
    EXPECT_EQ(inner->getTime(), "2021-06-01T10:00:02Z");

    const WayPoint* outerWay = r.gpx->getTrack(1)->getWayPoint(0);
    // The name inside this way point belongs to the one nested in it, which is listed after it as
    // "WP: Inner". The outer one therefore counts as unnamed.
    EXPECT_EQ(r.gpx->getTrack(1)->getTrackName(), "WP:");
    EXPECT_EQ(outerWay->getName(), "");
    EXPECT_EQ(outerWay->getComment(), "");
    EXPECT_EQ(outerWay->getDescription(), "outer description");
    EXPECT_EQ(r.gpx->getTrack(2)->getTrackName(), "WP: Inner");
    EXPECT_EQ(r.gpx->getTrack(2)->getWayPoint(0)->getComment(), "inner comment");
}

// Without end tags the points could end up inside one another after the repair. The middle one has
// neither elevation nor time and must show 0 for both instead of borrowing the 3 and the time of
// the point after it. A time that is missing gives second 0, whereas an unreadable one gives -1.
TEST(GpxReader, PointsWithoutEndTagsKeepTheirOwnFields)
{
    const Reading r = readFile("unclosed-trkpt-no-time.gpx");
    ASSERT_TRUE(r.gpx);
    ASSERT_EQ(r.gpx->getTrackCount(), 1);
    const Track* track = r.gpx->getTrack(0);
    ASSERT_EQ(track->getWayPointCount(), 3);
    const double elevations[] = {1, 0, 3};
    const int64_t seconds[] = {0, 0, 1622541600};
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(track->getWayPoint(i)->getElevation(), elevations[i]) << i;
        EXPECT_EQ(track->getWayPoint(i)->getSecond(), seconds[i]) << i;
    }
}

TEST(GpxReader, EmptyCommentsInABrokenFileCostNothing)
{
    // The missing </trkpt> sends the file through libtidy.
    const Reading r = readFile("empty-comment.gpx");
    ASSERT_TRUE(r.gpx) << r.log;
    ASSERT_EQ(r.gpx->getTrackCount(), 2);
    // A comment ends a field's text as any comment does.
    EXPECT_EQ(r.gpx->getTrack(0)->getTrackName(), "after");
    EXPECT_EQ(r.gpx->getTrack(0)->getWayPointCount(), 2);
    const WayPoint* way = r.gpx->getTrack(1)->getWayPoint(0);
    // These seven characters are the name itself here, not a comment, so whatever is done about
    // empty comments must leave them in place.
    EXPECT_EQ(way->getName(), "<!---->");
    EXPECT_EQ(way->getDescription(), "kept");
}

// A position is valid only if both values are numbers within range, and the limits themselves
// count as valid: the last point kept lies at latitude -90 and longitude 180. A way point without
// a valid position leaves no track behind, so "WP: Nowhere" is missing from the list.
TEST(GpxReader, PointsWithoutAValidPositionAreLeftOut)
{
    const Reading r = readFile("phantom-points.gpx");
    ASSERT_TRUE(r.gpx);
    ASSERT_EQ(r.gpx->getTrackCount(), 3);
    const Track* walk = r.gpx->getTrack(0);
    ASSERT_EQ(walk->getWayPointCount(), 2);
    EXPECT_EQ(walk->getWayPoint(0)->getElevation(), 540.0);
    EXPECT_EQ(walk->getWayPoint(1)->getElevation(), 543.0);
    EXPECT_EQ(walk->getWayPoint(1)->getLatitude(), -90.0);
    EXPECT_EQ(walk->getWayPoint(1)->getLongitude(), 180.0);
    EXPECT_EQ(r.gpx->getTrack(1)->getWayPointCount(), 1);
    EXPECT_EQ(r.gpx->getTrack(2)->getTrackName(), "WP: Hut");
    // Seven of "Walk", one of "Way" and the way point "Nowhere" make nine.
    EXPECT_EQ(r.gpx->getLeftOutPointCount(), 9);
    for (int position = 2; position <= 8; ++position)
        EXPECT_TRUE(logHas(r, "warn: Left out point " + std::to_string(position) +
                                  " of \"Walk\": no valid latitude and longitude\n"))
            << position << "\n" << r.log;
    EXPECT_TRUE(logHas(r, "warn: Left out point 1 of \"Way\": no valid latitude and longitude\n"));
    EXPECT_TRUE(logHas(r, "warn: Left out point 1 of \"WP: Nowhere\": no valid latitude and longitude\n"));
    // Ten points are named; the rest are counted.
    EXPECT_FALSE(logHas(r, "in all"));
    EXPECT_TRUE(logHas(r, "Found 2 trackpoint(s) in the current track-segment"));
}

// Each of the 25 points has a latitude but no longitude. The first ten get a line each and a
// closing line gives the total, so a large faulty file cannot flood the log, while the count in
// the document stays complete.
TEST(GpxReader, ManyPointsLeftOutAreCountedNotEachNamed)
{
    std::string text = "<gpx><trk><name>t</name><trkseg>";
    for (int i = 0; i < 25; ++i)
        text += "<trkpt lat=\"1\"/>";
    const Reading r = readText(text + "</trkseg></trk></gpx>");
    ASSERT_TRUE(r.gpx);
    EXPECT_EQ(r.gpx->getLeftOutPointCount(), 25);
    EXPECT_TRUE(logHas(r, "Left out point 10 of \"t\""));
    EXPECT_FALSE(logHas(r, "Left out point 11 of \"t\""));
    EXPECT_TRUE(logHas(r, "warn: Left out 25 point(s) in all without a valid latitude and longitude\n"));
}

// The file ends in the middle of the third point's start tag. What the repair makes of that piece
// has no valid position, so it is left out and counted like any other such point, and the two
// whole points before it stay.
TEST(GpxReader, FileCutOffInAStartTagAddsNoPoint)
{
    const Reading r = readFile("cut-in-start-tag.gpx");
    ASSERT_TRUE(r.gpx) << r.log;
    ASSERT_EQ(r.gpx->getTrackCount(), 1);
    ASSERT_EQ(r.gpx->getTrack(0)->getWayPointCount(), 2);
    EXPECT_EQ(r.gpx->getTrack(0)->getWayPoint(1)->getLatitude(), 46.95);
    EXPECT_EQ(r.gpx->getLeftOutPointCount(), 1);
    EXPECT_TRUE(logHas(r, "Left out point 3 of \"Cut\""));
}

// The three bytes EF BB BF are the byte order mark in UTF-8. Here they are the only content of a
// comment, once before the track and once before the way point, and both must still be found.
TEST(GpxReader, ACommentOfAByteOrderMarkAloneCostsNothing)
{
    // libtidy alone would drop the document there.
    const Reading r = readText("<gpx version=\"1.0\"><!--\xef\xbb\xbf--><trk><name>ab</name></trk>"
                               "<!--\xef\xbb\xbf--><wpt lat=\"1\" lon=\"2\"/></gpx>");
    ASSERT_TRUE(r.gpx) << r.log;
    ASSERT_EQ(r.gpx->getTrackCount(), 2);
    EXPECT_EQ(r.gpx->getTrack(0)->getTrackName(), "ab");
}

TEST(GpxReader, ADeclaredSingleByteEncodingIsReadAsThatEncoding)
{
    // "Überführung Straße" with its letters as single bytes, and in UTF-8.
    const std::string latin = "\xdc" "berf\xfc" "hrung Stra\xdf" "e";
    // The literals are split after an escape because \x takes in every hexadecimal digit that
    // follows: without the break, the b and e of "berf" would become part of it.
    const std::string utf8 = "\xc3\x9c" "berf\xc3\xbc" "hrung Stra\xc3\x9f" "e";
    struct Case
    {
        const char* encoding;
        std::string name;
        std::string read;
    };
    // The name of the encoding is accepted in either case and also as the alias latin1. Byte 0x80
    // is the euro sign in windows-1252, E2 82 AC in UTF-8, so that row fails if the text is read
    // as plain ISO-8859-1. The UTF-8 row makes sure that text already in that form is not
    // converted a second time.
    const Case cases[] = {
        {"ISO-8859-1", latin, utf8},
        {"iso-8859-1", latin, utf8},
        {"latin1", latin, utf8},
        {"windows-1252", latin + " \x80", utf8 + " \xe2\x82\xac"},
        {"UTF-8", utf8, utf8},
    };
    for (const Case& c : cases) {
        const Reading r = readText(std::string("<?xml version=\"1.0\" encoding=\"") + c.encoding +
                                   "\"?>\n<gpx version=\"1.1\"><trk><name>" + c.name +
                                   "</name><trkseg><trkpt lat=\"47\" lon=\"8\"/></trkseg></trk></gpx>\n");
        ASSERT_TRUE(r.gpx) << c.encoding;
        ASSERT_EQ(r.gpx->getTrackCount(), 1) << c.encoding;
        EXPECT_EQ(r.gpx->getTrack(0)->getTrackName(), c.read) << c.encoding;
        // The point stands after the name, so finding it shows that the converted letters did not
        // cut the document short.
        EXPECT_EQ(r.gpx->getTrack(0)->getWayPointCount(), 1) << c.encoding;
    }
}
