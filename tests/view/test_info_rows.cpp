// The information tree's rows and the cursor status line for the sample walk
// and small tracks: the groups present, their values, and marker handling.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "InfoRows.h"
#include "track_builder.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

using testsupport::makeTrack;

namespace {

// Marks every translated text, so the test sees which texts went through it.
const char* bracket(const char* message)
{
    // The static map owns the text behind the returned pointer; a local string would be gone when
    // the caller reads it. Adding further messages does not move the entries already there.
    static std::map<std::string, std::string> texts;
    auto& text = texts[message];
    text = std::string("[") + message + "]";
    return text.c_str();
}

// The identity translation, for tests that compare with the untranslated texts.
const char* same(const char* message)
{
    return message;
}

// Lets the tests look a value up by row id, whatever the order of the rows. If an id came twice,
// the later row would win.
std::map<int, std::string> valuesById(const std::vector<InfoRow>& rows)
{
    std::map<int, std::string> out;
    for (const InfoRow& row : rows)
        out[row.id] = row.value;
    return out;
}

} // namespace

TEST(InfoRows, SampleWalkWithMarkers)
{
    const std::unique_ptr<Gpx> gpx(AnalyzeXmlFile(ROVANTA_BUILD_DIR "/data/test-track.gpx"));
    ASSERT_TRUE(gpx);
    const Track& track = *gpx->getTrack(0);
    const auto rows = buildInfoRows(*gpx, track, 100, 20, same);
    // Three group headings, then 4, 14 and 11 rows beneath them, 32 together. The first heading
    // and its four rows fill indices 0 to 4, so the second heading is rows[5].
    ASSERT_EQ(rows.size(), 3u + 4u + 14u + 11u);
    EXPECT_EQ(rows[0].id, 1);
    EXPECT_EQ(rows[0].parentId, 0);
    EXPECT_EQ(rows[5].id, 2);
    auto v = valuesById(rows);
    EXPECT_EQ(v[10], "ACTIVE LOG");
    EXPECT_EQ(v[11], "9");
    EXPECT_EQ(v[13], "1.0");
    EXPECT_EQ(v[20], "16:26:23");
    EXPECT_EQ(v[21], "17:41:38");
    EXPECT_EQ(v[26], "1:15:15");
    EXPECT_EQ(v[27], "5.64 km");
    EXPECT_EQ(v[29], "730");
    // Markers are passed as indices from 0 and shown counted from 1: 100 reads 101 and 20 reads
    // 21. The stretch counts both its ends, so row 35 is 100 - 20 + 1 = 81.
    EXPECT_EQ(v[30], "101");
    EXPECT_EQ(v[31], "21");
    EXPECT_EQ(v[35], "81");
    // Markers in the other order give the same stretch.
    auto w = valuesById(buildInfoRows(*gpx, track, 20, 100, same));
    // Rows 30 and 31 are left out because they show the markers themselves, which do swap.
    for (int id : {32, 33, 34, 35, 36, 301, 302, 303, 304})
        EXPECT_EQ(v[id], w[id]) << id;
}

TEST(InfoRows, GroupsPresentByTrackAndMarkers)
{
    Gpx gpx;
    gpx.setCreator("tester");
    // The last value, 0, stands for a missing time, which is why rows 20 and 26 below read as a
    // dash.
    const auto one = makeTrack({{47.0, 8.0, 300, 0}});
    auto rows = buildInfoRows(gpx, *one, -1, -1, bracket);
    auto v = valuesById(rows);
    EXPECT_EQ(rows.size(), 3u + 4u + 14u + 2u);
    // The brackets show that the placeholder for a missing name is translated, while the creator
    // is data from the file and stays bare.
    EXPECT_EQ(v[10], "[Unnamed]");
    EXPECT_EQ(rows[0].parameter, "[Track info]");
    EXPECT_EQ(v[12], "tester");
    EXPECT_EQ(v[27], "0.00 km");
    EXPECT_EQ(v[22], "300 m");
    EXPECT_EQ(v[24], "–") << "one point makes no pair";
    EXPECT_EQ(v[28], "–");
    EXPECT_EQ(v[20], "–") << "no time";
    EXPECT_EQ(v[26], "–");
    EXPECT_EQ(v[30], "–") << "marker A not set";
    EXPECT_EQ(v[31], "–");

    const auto empty = makeTrack({}, "Nothing");
    rows = buildInfoRows(gpx, *empty, -1, -1, same);
    // The 14 figures vanish but their heading stays: three headings, four rows and the two marker
    // rows make 9.
    EXPECT_EQ(rows.size(), 3u + 4u + 2u) << "no figures without points";

    const auto route = makeTrack({{47.0, 8.0}, {48.0, 8.0}});
    v = valuesById(buildInfoRows(gpx, *route, 1, -1, same));
    EXPECT_EQ(v[27], "111.19 km");
    EXPECT_EQ(v[30], "2");
    EXPECT_EQ(v[31], "–");
    // Asks count() and not the index operator, which would insert an empty value for the missing
    // row.
    EXPECT_EQ(v.count(32), 0u) << "only marker A: no A-B figures";
}

// Rows for data the file does not have read "–"; the rest keep their figures.
TEST(InfoRows, MissingDataReadsAsADash)
{
    Gpx gpx;
    // The expected figures follow from the offsets to this stamp. A step of 0.001 degrees of
    // latitude is about 111.19 m, which in 10 s gives 40.0 km/h. The 6384592 s of the last case
    // are 1773 h, 29 min and 52 s, since hours run on past 24.
    const int64_t t0 = 1771437870;  // 2026-02-18T18:04:30
    struct Case
    {
        const char* what;
        std::unique_ptr<Track> track;
        // Only the ids listed here are compared; the other rows of a case go unchecked.
        std::map<int, std::string> expected;
    } cases[] = {
        {"a route without times or heights",
         makeTrack({{47.0, 8.0}, {47.001, 8.0}, {47.002, 8.0}}),
         {{20, "–"}, {21, "–"}, {22, "–"}, {23, "–"}, {24, "–"}, {25, "–"}, {26, "–"}, {27, "0.22 km"}, {28, "–"},
          {29, "3"}, {32, "–"}, {33, "0.22 km"}, {34, "–"}, {201, "–"}, {202, "–"}, {203, "–"}, {204, "–"},
          {301, "–"}, {302, "–"}, {303, "–"}, {304, "–"}}},
        {"a track without elevations",
         makeTrack({{47.0, 8.0, {}, t0, "2026-02-18T18:04:30Z"}, {47.001, 8.0, {}, t0 + 10, "2026-02-18T18:04:40Z"},
                    {47.002, 8.0, {}, t0 + 20, "2026-02-18T18:04:50Z"}}),
         {{20, "18:04:30"}, {21, "18:04:50"}, {22, "–"}, {23, "–"}, {24, "40.0 km/h"}, {25, "40.0 km/h"},
          {26, "0:00:20"}, {28, "40.0 km/h"}, {32, "0:00:20"}, {34, "40.0 km/h"}, {201, "–"}, {202, "–"},
          {203, "0:00:20"}, {204, "40.0 km/h"}, {301, "–"}, {303, "0:00:20"}}},
        {"the last point cut off before its time",
         makeTrack({{47.0, 8.0, 500, t0, "2026-02-18T18:04:30Z"}, {47.001, 8.0, 510, t0 + 10, "2026-02-18T18:04:40Z"},
                    {47.002, 8.0, 505}}),
         {{20, "18:04:30"}, {21, "18:04:40"}, {22, "500 m"}, {23, "510 m"}, {26, "0:00:10"}, {28, "40.0 km/h"},
          {32, "0:00:10"}, {201, "10 m"}, {202, "5 m"}, {203, "0:00:10"}, {204, "40.0 km/h"}}},
        {"a track over several days",
         makeTrack({{47.0, 8.0, 500, t0, "2026-02-18T18:04:30Z"},
                    {47.001, 8.0, 510, t0 + 6384592, "2026-05-03T15:34:22Z"}}),
         {{20, "2026-02-18 18:04:30"}, {21, "2026-05-03 15:34:22"}, {26, "1773:29:52"}}},
    };
    for (const Case& c : cases) {
        // The markers sit on the first and last point, so the A-B rows cover the whole track and
        // must agree with its own figures, such as 0.22 km in both 27 and 33.
        const int last = c.track->getWayPointCount() - 1;
        const auto v = valuesById(buildInfoRows(gpx, *c.track, 0, last, same));
        for (const auto& [id, value] : c.expected) {
            // Has to come before at(), which throws for an absent id; the assertion names the case
            // and row instead.
            ASSERT_EQ(v.count(id), 1u) << c.what << " row " << id;
            EXPECT_EQ(v.at(id), value) << c.what << " row " << id;
        }
    }
}

TEST(InfoRows, CursorStatusLine)
{
    // The last two points share the stamp 160, so the stretch between them has a length but no
    // duration.
    const auto track = makeTrack({{47.000, 8.0, 612.25, 100}, {47.001, 8.0, 615, 160}, {47.002, 8.0, 620, 160}});
    CursorStatus s;
    s.fileName = "walk.gpx";
    s.track = track.get();
    s.cursor = 1;
    EXPECT_EQ(cursorStatusText(s, bracket), "walk.gpx  |  [point] 2/3  |  615 m");
    s.cursor = 0;
    EXPECT_EQ(cursorStatusText(s, same), "walk.gpx  |  point 1/3  |  612.25 m");
    // With one marker set, the other reads as a dash and the A-B part stays away.
    s.markA = 2;
    EXPECT_EQ(cursorStatusText(s, same), "walk.gpx  |  point 1/3  |  612.25 m  |  A: 3  B: –");
    // B now lies before A. Distance and time still come out positive: 0.002 degrees are 222 m, and
    // the stamps 160 and 100 give 60 s.
    s.markB = 0;
    EXPECT_EQ(cursorStatusText(s, same), "walk.gpx  |  point 1/3  |  612.25 m  |  A: 3  B: 1  |  A-B: 222 m, 60 s");
    s.markB = 1;
    EXPECT_EQ(cursorStatusText(s, same), "walk.gpx  |  point 1/3  |  612.25 m  |  A: 3  B: 2  |  A-B: 111 m")
        << "no seconds for equal stamps";
    // The free cursor takes the place of the point, its height and the marker part, although both
    // markers are still set.
    s.freeCursor = true;
    s.freeLatitude = 47.5;
    s.freeLongitude = -8.25;
    EXPECT_EQ(cursorStatusText(s, bracket), "walk.gpx  |  [free cursor]  |  47.500000, -8.250000");
    // Without a current point the line is empty, even while the free cursor is on.
    s.cursor = -1;
    EXPECT_EQ(cursorStatusText(s, same), "");
}

TEST(InfoRows, CursorStatusLeavesOutMissingData)
{
    // Here a missing part is dropped from the line along with its separator, unlike the tree,
    // which shows a dash.
    const auto route = makeTrack({{47.000, 8.0}, {47.001, 8.0}, {47.002, 8.0, 700}});
    CursorStatus s;
    s.fileName = "plan.gpx";
    s.track = route.get();
    s.cursor = 1;
    s.markA = 0;
    s.markB = 2;
    EXPECT_EQ(cursorStatusText(s, same), "plan.gpx  |  point 2/3  |  A: 1  B: 3  |  A-B: 222 m")
        << "no height at the point, no time on the stretch";
    s.cursor = 2;
    EXPECT_EQ(cursorStatusText(s, same), "plan.gpx  |  point 3/3  |  700 m  |  A: 1  B: 3  |  A-B: 222 m");

    // A stretch whose end lacks its time counts the seconds between its timed points.
    const auto cut = makeTrack({{47.000, 8.0, 1, 1000}, {47.001, 8.0, 1, 1030}, {47.002, 8.0, 1, 0}});
    // The cursor and both markers carry over from above, so the stretch still runs from point 1 to
    // point 3. Its length takes in all three points, 222 m, but the time only the two stamped
    // ones, 1030 - 1000 = 30 s.
    s.track = cut.get();
    EXPECT_EQ(cursorStatusText(s, same), "plan.gpx  |  point 3/3  |  1 m  |  A: 1  B: 3  |  A-B: 222 m, 30 s");
}
