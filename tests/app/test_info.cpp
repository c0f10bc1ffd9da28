// rovanta-info run as a process on small GPX fixtures.
#include "test_data.h"
#include "test_startup_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using testsupport::fixture;

// Nineteen columns, which every expected row must match tab for tab: a missing value leaves its
// cell empty but keeps its tab, or the later figures would slide under the wrong heading.
const std::string kHeader = "file\ttrack\tname\tnumber\tpoints\tstart\tstop\tbad_times\tmin_ele_m\tmax_ele_m"
                            "\tmin_speed_kmh\tmax_speed_kmh\tduration_s\tdistance_m\taverage_kmh"
                            "\tascent_m\tdescent_m\tmoving_s\tmoving_average_kmh";

// Standard output, standard error and the exit status come back separately, which lets the tests
// tell table, messages and outcome apart.
ProgramRun info(const std::vector<std::string>& args)
{
    ProgramLaunch launch;
    launch.program = buildPath("rovanta-info");
    launch.args = args;
    return runProgram(launch);
}

// The newline at the end of the text adds no entry, but a blank line in the middle gives an empty
// one, so the size checks below also catch stray blank lines. Empty text gives an empty list.
std::vector<std::string> lines(const std::string& text)
{
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(RovantaInfo, OneLinePerTrackAfterTheHeader)
{
    const std::string file = fixture("info/three-tracks.gpx");
    const ProgramRun run = info({file});
    EXPECT_EQ(run.status, 0) << run.err;
    // The first row's figures hang together: 16:26:23 to 16:27:00 is 37 s, and 269.184 m / 37 s *
    // 3.6 gives 26.1909 km/h. Comparing the whole list also catches a surplus or missing row.
    const std::vector<std::string> expected{
        kHeader,
        // Figures worked out by hand with the haversine formula. The unreadable
        // time (-1) is no time: no step touching it has a speed, and the
        // duration and average span the two timed points. Two metres up stay
        // inside the climb's hysteresis; no step moved, so no moving average.
        file + "\t0\tMorning loop\t3\t3\t2009-03-06T16:26:23Z\t2009-03-06T16:27:00Z\t1"
               "\t600\t602\t\t\t37\t269.184\t26.1909\t0\t0\t0\t",
        // No heights and no times: only the length.
        file + "\t1\tEvening walk\t0\t3\t\t\t2\t\t\t\t\t\t26886.555\t\t\t\t\t",
        file + "\t2\tNo points\t0\t0\t\t\t0\t\t\t\t\t\t\t\t\t\t\t",
    };
    EXPECT_EQ(lines(run.out), expected);
}

// Columns for data the file does not have stay empty; speeds and durations
// come from timed points only, so a file cut off in its last point keeps the
// duration of its timed points instead of decades.
TEST(RovantaInfo, EmptyColumnsForMissingData)
{
    const std::string gaps = fixture("info/missing-data.gpx");
    const std::string cut = fixture("info/cut-off-mid-point.gpx");
    const ProgramRun run = info({gaps, cut});
    EXPECT_EQ(run.status, 0) << run.err;
    // Each timed step of 111.195 m in 10 s gives 40.0302 km/h. The cut-off track shows why the
    // average can't use the full length: 222.390 m over its 10 s would give about 80 km/h, but
    // only 111.195 m lie between its timed points. Length and climb still include the last,
    // untimed point.
    const std::vector<std::string> expected{
        kHeader,
        gaps + "\t0\tNo heights\t0\t3\t2026-02-18T18:04:30Z\t2026-02-18T18:04:50Z\t0"
               "\t\t\t40.0302\t40.0302\t20\t222.390\t40.0302\t\t\t20\t40.0302",
        // 500, 510, 505, 520 m: up 10, down 5 (a full band), up 15; only the
        // last step has two times.
        gaps + "\t1\tGap in the middle\t0\t4\t2026-02-18T18:04:30Z\t2026-02-18T18:05:00Z\t0"
               "\t500\t520\t40.0302\t40.0302\t30\t333.585\t40.0302\t25\t5\t10\t40.0302",
        gaps + "\t2\tPlanned\t0\t2\t\t\t0\t\t\t\t\t\t111.195\t\t\t\t\t",
        cut + "\t0\tCut off\t0\t3\t2026-02-18T18:04:30Z\t2026-02-18T18:04:40Z\t0"
              "\t500\t530\t40.0302\t40.0302\t10\t222.390\t40.0302\t30\t0\t10\t40.0302",
    };
    EXPECT_EQ(lines(run.out), expected);
}

// A way point is a track of one point: its height is its lowest and highest.
TEST(RovantaInfo, WayPointsShowTheirHeight)
{
    const std::string file = fixture("gpx/mixed-document.gpx");
    const ProgramRun run = info({file});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> out = lines(run.out);
    // The header and six rows; stopping here on a mismatch keeps the indexing below within the
    // list.
    ASSERT_EQ(out.size(), 7u) << run.out;
    // The summit has no height, so its ascent and descent stay empty too, whereas the next way
    // point, at 900 m, shows 0 for both. A single point still has a length, 0.000.
    EXPECT_EQ(out[4], file + "\t3\tWP: Summit\t0\t1\t\t\t0\t\t\t\t\t\t0.000\t\t\t\t\t");
    EXPECT_EQ(out[5], file + "\t4\tWP:\t0\t1\t\t\t0\t900\t900\t\t\t\t0.000\t\t0\t0\t\t");
}

TEST(RovantaInfo, BuiltInSampleTrack)
{
    // Checked against an independent haversine sum over the file's points;
    // the walk climbs and drops 60.1 m with no wobble inside the band and
    // never stops.
    const std::string sampleFigures =
        "\t591.6\t636.3\t3.55412\t5.42452\t4515\t5637.464\t4.49499\t60.1\t60.1\t4515\t4.49499";
    // The sample comes from the build tree, so it must have been generated before this test runs.
    // Its start and stop are 1 h 15 min 15 s apart, the expected 4515 s, and 5637.464 m over that
    // time gives 4.49499 km/h.
    const std::string file = buildPath("gen/sample.gpx");
    const ProgramRun run = info({file});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(lines(run.out),
              (std::vector<std::string>{
                  kHeader, file + "\t0\tACTIVE LOG\t9\t730\t2009-03-06T16:26:23Z\t2009-03-06T17:41:38Z\t0" +
                               sampleFigures}));
}

TEST(RovantaInfo, TabsAndLineBreaksInTheFileNameBecomeBlanks)
{
    TempDir dir;
    const std::string odd = dir.file("two\twords\nand a line.gpx");
    fs::copy_file(fixture("info/three-tracks.gpx"), odd);
    const ProgramRun run = info({odd});
    EXPECT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> out = lines(run.out);
    // The header and three tracks. A line break printed as it stands would split each row in two
    // and give seven lines.
    ASSERT_EQ(out.size(), 4u) << run.out;
    // No file of this name exists; it is just the text the first cell should show. The extra
    // character compared below is the tab that ends the cell.
    const std::string flat = dir.file("two words and a line.gpx");
    EXPECT_EQ(out[1].substr(0, flat.size() + 1), flat + "\t");
}

TEST(RovantaInfo, BadFilesAreNamedAndTheOthersStillPrint)
{
    const std::string good = fixture("info/three-tracks.gpx");
    const std::vector<std::string> bad{fixture("info/missing.gpx"), fixture("info/not-gpx.txt"), fixture("info/no-tracks.gpx"),
                                       fixture("info/")};
    // The good file stands second, after a missing one and before the others, so the run must
    // carry on past a failure and still remember it for the exit status.
    const ProgramRun run = info({bad[0], good, bad[1], bad[2], bad[3]});
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), 4u) << run.out;
    EXPECT_EQ(out[0], kHeader);
    // The three extra characters are the tab, the track index 0 and the tab after it.
    EXPECT_EQ(out[1].substr(0, good.size() + 3), good + "\t0\t");
    for (const std::string& file : bad) {
        std::size_t mentions = 0;
        for (const std::string& line : lines(run.err))
            mentions += line.find("rovanta-info: " + file + ":") == 0;
        EXPECT_EQ(mentions, 1u) << file << "\n" << run.err;
    }
}

TEST(RovantaInfo, ReaderInfoLinesOnlyWhenVerbose)
{
    const std::string file = fixture("info/three-tracks.gpx");
    const ProgramRun quiet = info({file});
    const ProgramRun verbose = info({"--verbose", file});
    EXPECT_EQ(quiet.err.find("info: "), std::string::npos) << quiet.err;
    EXPECT_NE(verbose.err.find("info: Got 3 track(s) from the XML-data"), std::string::npos) << verbose.err;
    // The log never mixes into the table.
    EXPECT_EQ(verbose.out, quiet.out);
}

TEST(RovantaInfo, ReaderErrorsGoToStandardError)
{
    const ProgramRun run = info({fixture("info/not-gpx.txt")});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find("error: No <gpx> tag found!"), std::string::npos) << run.err;
    // The header is printed even when no file could be read, so the table is empty but well
    // formed.
    EXPECT_EQ(lines(run.out), std::vector<std::string>{kHeader});
}

// onStdout says which stream must carry the usage text: standard output when help was asked for,
// standard error when the arguments were wrong.
struct UsageCase {
    std::vector<std::string> args;
    int status;
    bool onStdout;
};

// GoogleTest finds this function by argument-dependent lookup, so it must stay in the namespace of
// UsageCase. Without it a failing case would be reported as raw bytes instead of its arguments.
void PrintTo(const UsageCase& c, std::ostream* os)
{
    *os << "args:";
    for (const std::string& arg : c.args)
        *os << ' ' << arg;
}


class RovantaInfoUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(RovantaInfoUsage, ShowsUsage)
{
    const UsageCase& c = GetParam();
    const ProgramRun run = info(c.args);
    EXPECT_EQ(run.status, c.status);
    const std::string& shown = c.onStdout ? run.out : run.err;
    // rfind with position 0 can match at the start alone, which makes this a test that the text
    // begins with the usage line.
    EXPECT_EQ(shown.rfind("Usage: rovanta-info [--verbose] FILE...\n", 0), 0u) << shown;
    if (!c.onStdout) {
        EXPECT_EQ(run.out, "") << "no table without files";
    }
}

// Help wins with or without a file and exits with 0. No arguments, --verbose without a file and
// the unknown --columns are all usage errors with status 2, the last even though a readable file
// follows.
INSTANTIATE_TEST_SUITE_P(Table, RovantaInfoUsage,
                         ::testing::Values(UsageCase{{"--help"}, 0, true},
                                           UsageCase{{"--help", fixture("info/three-tracks.gpx")}, 0, true},
                                           UsageCase{{}, 2, false},
                                           UsageCase{{"--verbose"}, 2, false},
                                           UsageCase{{"--columns", fixture("info/three-tracks.gpx")}, 2, false}));

} // namespace

namespace {

TEST(RovantaInfoMap, CountsPerFeatureClassAndStatus)
{
    TempDir dir;
    // One way of each of two kinds: highway=track must be counted under Path and railway=rail
    // under Railway, with the other fourteen classes at 0.
    dir.write("small.osm", "<osm>\n<node id=\"1\" lat=\"47\" lon=\"9\"/>\n<node id=\"2\" lat=\"47.1\" lon=\"9\"/>\n"
                           "<way id=\"3\">\n<nd ref=\"1\"/>\n<nd ref=\"2\"/>\n<tag k=\"railway\" v=\"rail\"/>\n</way>\n"
                           "<way id=\"4\">\n<nd ref=\"1\"/>\n<nd ref=\"2\"/>\n<tag k=\"highway\" v=\"track\"/>\n</way>\n"
                           "</osm>\n");
    dir.write("bad.osm", "<osm>\n<node id=\"1\" lat=\"inf\" lon=\"9\"/>\n</osm>\n");
    const ProgramRun run = info({"--map", dir.file("small.osm"), dir.file("bad.osm")});
    // One bad map is enough for status 1, though the good map's row is still complete; the run
    // with the good map alone, further down, gives 0.
    EXPECT_EQ(run.status, 1);
    const std::vector<std::string> out = lines(run.out);
    ASSERT_EQ(out.size(), 3u) << run.out;
    EXPECT_EQ(out[0], "file\tnodes\tways\tMotorway\tPrimaryRoad\tSecondaryRoad\tLocalRoad\tServiceRoad\tPath\tRailway"
                      "\tWaterway\tWaterArea\tBoundary\tForest\tGrass\tResidentialArea\tIndustrialArea\tParking\tBuilding"
                      "\tstatus");
    EXPECT_EQ(out[1], dir.file("small.osm") + "\t2\t2\t0\t0\t0\t0\t0\t1\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\tok");
    // A refused map keeps its row, with every count at 0, and the status cell carries the reason
    // instead of ok.
    EXPECT_EQ(out[2], dir.file("bad.osm") + "\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0"
                                            "\tInvalid OSM map: Invalid XML number: inf");
    EXPECT_NE(run.err.find("Invalid XML number: inf"), std::string::npos) << run.err;

    const ProgramRun ok = info({"--map", dir.file("small.osm")});
    EXPECT_EQ(ok.status, 0);
    const ProgramRun help = info({"--help"});
    EXPECT_NE(help.out.find("rovanta-info --map [--around TRACK.gpx] MAP..."), std::string::npos) << help.out;
}

// Everything of a line but the file name.
std::string countsOf(const std::string& line)
{
    // The result starts with the first tab, so the file name itself must not contain one. A line
    // without any tab would make substr throw.
    return line.substr(line.find('\t'));
}

TEST(RovantaInfoMap, EveryFormAndTheAreaAroundATrack)
{
    const std::string extract = std::string(ROVANTA_CORPUS) + "/osm/osm2pgsql__liechtenstein-2013-08-03.osm";
    TempDir dir;
    ProgramLaunch convert;
    convert.program = "/bin/sh";
    // Both conversions hang on one &&, so a failure of either, or a machine without osmium or
    // bzip2, stops the test at the status check below.
    convert.args = {"-c", "osmium cat -f pbf " + extract + " -o " + dir.file("li.osm.pbf") + " && bzip2 -c " +
                              extract + " > " + dir.file("li.osm.bz2")};
    ASSERT_EQ(runProgram(convert).status, 0);
    // A short walk in Vaduz, north of the middle of the extract.
    dir.write("vaduz.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"tests\"><trk><trkseg>"
                           "<trkpt lat=\"47.138\" lon=\"9.520\"/><trkpt lat=\"47.142\" lon=\"9.525\"/>"
                           "</trkseg></trk></gpx>\n");
    const std::vector<std::string> maps = {extract, dir.file("li.osm.pbf"), dir.file("li.osm.bz2")};
    std::vector<std::string> args = {"--map"};
    args.insert(args.end(), maps.begin(), maps.end());
    const ProgramRun whole = info(args);
    ASSERT_EQ(whole.status, 0) << whole.err;
    // --around and its track go in right after --map and ahead of the maps, so both runs list the
    // maps in the same order and their rows can be compared one to one.
    args.insert(args.begin() + 1, {"--around", dir.file("vaduz.gpx")});
    const ProgramRun around = info(args);
    ASSERT_EQ(around.status, 0) << around.err;
    const std::vector<std::string> w = lines(whole.out);
    const std::vector<std::string> a = lines(around.out);
    ASSERT_EQ(w.size(), 4u) << whole.out;
    ASSERT_EQ(a.size(), 4u) << around.out;
    // Row 0 is the header, so row i belongs to maps[i - 1]. The names differ by form, which is why
    // they are checked apart and the rest is compared with the first map's row.
    for (size_t i = 1; i < 4; ++i) {
        EXPECT_EQ(w[i].substr(0, maps[i - 1].size()), maps[i - 1]);
        EXPECT_EQ(countsOf(w[i]), countsOf(w[1])) << "the same ways in every form";
        EXPECT_EQ(countsOf(a[i]), countsOf(a[1])) << "the same area in every form";
    }
    // Per class, the area holds some of the whole map's ways, and fewer nodes.
    std::istringstream wholeCounts(countsOf(w[1])), aroundCounts(countsOf(a[1]));
    long long wholeNodes = 0, aroundNodes = 0, wholeWays = 0, aroundWays = 0;
    // Extraction skips the tabs, so the first two numbers are nodes and ways, and the class counts
    // are left for the loop below.
    wholeCounts >> wholeNodes >> wholeWays;
    aroundCounts >> aroundNodes >> aroundWays;
    // The lower bound keeps an almost empty cut from passing, since that would satisfy the two
    // comparisons that follow.
    EXPECT_GT(aroundWays, 500);
    EXPECT_LT(aroundWays, wholeWays);
    EXPECT_LT(aroundNodes, wholeNodes);
    // The loop ends by itself at the status cell, because the word ok can't be read as a number.
    for (long long total, part; wholeCounts >> total && aroundCounts >> part;)
        EXPECT_LE(part, total);

    dir.write("empty.gpx", "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\" creator=\"tests\"></gpx>\n");
    // This document is valid GPX but holds no track, so the failure concerns its content and gives
    // status 1, unlike the misuse of options below, which gives 2.
    const ProgramRun noTrack = info({"--map", "--around", dir.file("empty.gpx"), extract});
    EXPECT_EQ(noTrack.status, 1);
    EXPECT_NE(noTrack.err.find("no track with points to cut the map around"), std::string::npos) << noTrack.err;
    // A track file that is not there is named as unreadable, not as one without points.
    const ProgramRun missing = info({"--map", "--around", dir.file("missing.gpx"), extract});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find(dir.file("missing.gpx") + ": cannot be read"), std::string::npos) << missing.err;
    EXPECT_EQ(info({"--around", dir.file("vaduz.gpx"), extract}).status, 2) << "--around belongs to --map";
    // Here --around is the last argument and has no track file after it.
    EXPECT_EQ(info({"--map", extract, "--around"}).status, 2);
}

} // namespace
