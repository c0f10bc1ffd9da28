// The OSM line scanner on small fixtures, its attribute and number rules, its
// failures, and every real file of the corpus against an independent count.
#include "OsmMapReader.h"
#include "osm_read_support.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <cstdio>
#include <dirent.h>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

using testsupport::TempDir;

namespace {

// The document start that load() puts before a body. The osm element is needed: without it the
// reader refuses the whole file.
const char* const kHead = "<?xml version='1.0' encoding='UTF-8'?>\n<osm version=\"0.6\">\n";

using Loaded = MapRead;

// Writes the text to a temporary file and reads it back, so the tests go through the same path as
// a real map. With wrap false the text is written as it stands, for tests that supply or leave out
// the document element themselves.
Loaded load(const std::string& body, bool wrap = true)
{
    TempDir dir;
    dir.write("map.osm", wrap ? kHead + body + "</osm>\n" : body);
    return readMap(dir.file("map.osm"));
}

// Three known nodes with ids 1 to 3, each complete on its own line, as the scanner requires. Tests
// use other ids, such as 99, for references that lead nowhere.
std::string nodes()
{
    return "  <node id=\"1\" lat=\"47.0\" lon=\"9.0\"/>\n"
           "  <node id=\"2\" lat=\"47.1\" lon=\"9.1\"/>\n"
           "  <node id=\"3\" lat=\"47.2\" lon=\"9.0\"/>\n";
}

// Builds a way with one element per line. The references are not checked against nodes(), may
// repeat, and make a closed ring when the first equals the last. The tags argument is text already
// made by tag(), joined with +.
std::string way(const std::vector<int>& refs, const std::string& tags)
{
    std::string text = "  <way id=\"10\" version=\"1\">\n";
    for (int r : refs)
        text += "    <nd ref=\"" + std::to_string(r) + "\"/>\n";
    return text + tags + "  </way>\n";
}

// Key and value go in unescaped, so a caller writes entities itself, as in "A &amp; B".
std::string tag(const std::string& k, const std::string& v)
{
    return "    <tag k=\"" + k + "\" v=\"" + v + "\"/>\n";
}

} // namespace

TEST(OsmAttribute, ValuesAtAttributeBoundaries)
{
    // The name must stand at an attribute boundary: "id" is not found inside uid, nor lat inside
    // the quoted value of user, even when that value holds quotes of the other kind. An absent
    // name, a value without quotes and a quote that never closes all give "". Known entities are
    // decoded and &unknown; stays as written. A surrogate, a zero character and a stray Latin-1
    // byte each become U+FFFD, the bytes EF BF BD.
    struct Case
    {
        const char* line;
        const char* name;
        const char* expected;
    } cases[] = {
        {"<node id=\"5\" lat=\"1\">", "id", "5"},
        {"<node lat='1' id='5'>", "id", "5"},
        {"<node uid=\"99\" id=\"5\">", "id", "5"},
        {"<node id = \"5\">", "id", "5"},
        {"<node user=\"x lat=&quot;3&quot;\" lat=\"2\">", "lat", "2"},
        {"<node user=\"a lat='3'\" lat=\"2\">", "lat", "2"},
        {"<node id=5>", "id", ""},
        {"<node id=\"5>", "id", ""},
        {"<node ID=\"5\">", "id", ""},
        {"<node>", "id", ""},
        {"<tag k=\"name\" v=\"M&#252;ller &amp; S&#xF6;hne\"/>", "v", "Müller & Söhne"},
        {"<tag k=\"a\" v=\"&lt;&gt;&quot;&apos;&unknown;\"/>", "v", "<>\"'&unknown;"},
        {"<tag k=\"a\" v=\"&#xD800;&#0;\"/>", "v", "\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"<tag k=\"a\" v=\"caf\xE9\"/>", "v", "caf\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(xmlAttribute(c.line, c.name), c.expected) << c.line;
}

TEST(OsmAttribute, StrictNumbers)
{
    EXPECT_EQ(xmlNumber("1.5e1"), 15.0);
    EXPECT_EQ(xmlNumber("-9.25"), -9.25);
    // Several of these would pass strtod, which skips leading blanks and takes a plus sign, nan,
    // inf and hexadecimal. The strict rule refuses them, along with trailing characters and values
    // beyond the range of a double, such as 1e999.
    for (const char* bad : {"+1", " 1", "1 ", "", "1,5", "nan", "inf", "-inf", "1e999", "0x10", "abc"}) {
        try {
            xmlNumber(bad);
            ADD_FAILURE() << "accepted '" << bad << "'";
        } catch (const std::invalid_argument& e) {
            // The message repeats the text unchanged, blanks included, so "1 " and " 1" can be
            // told apart.
            EXPECT_EQ(std::string(e.what()), std::string("Invalid XML number: ") + bad);
        }
    }
}

TEST(OsmReader, KeepsClassifiedWaysWithTheirPoints)
{
    // The bench in the middle has no class and is dropped, so the three ways give two results and
    // the house moves up to index 1.
    const Loaded r = load(nodes() + way({1, 2, 3}, tag("highway", "residential") + tag("name", "Dorfstrasse")) +
                          way({1, 2}, tag("amenity", "bench")) +
                          way({1, 2, 3, 1}, tag("building", "yes") + tag("layer", "-3")));
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.map.nodeCount, 3u);
    ASSERT_EQ(r.map.ways.size(), 2u);
    const OsmWay& road = r.map.ways[0];
    EXPECT_EQ(road.feature, OsmFeature::LocalRoad);
    EXPECT_EQ(road.name, "Dorfstrasse");
    ASSERT_EQ(road.points.size(), 3u);
    // Exact comparison is right here: the text 47.1 must be parsed to the same double as the
    // literal.
    EXPECT_EQ(road.points[1].latitude, 47.1);
    EXPECT_EQ(road.points[1].longitude, 9.1);
    EXPECT_FALSE(road.area);
    const OsmWay& house = r.map.ways[1];
    EXPECT_EQ(house.feature, OsmFeature::Building);
    EXPECT_TRUE(house.area);
    EXPECT_EQ(house.layer, -3);
    // The ring 1, 2, 3, 1 keeps its closing point, which makes four points and not three.
    EXPECT_EQ(house.points.size(), 4u);
}

TEST(OsmReader, WayFlagsAndNames)
{
    struct Case
    {
        // The bridge row uses the value viaduct, so a value other than yes sets the flag too.
        std::string tags;
        // The references decide the area flag: {1, 99, 1} is closed by its ids although only two
        // points are found, and {1, 2, 2, 3} stays open despite the repeat.
        std::vector<int> refs;
        bool area, bridge, tunnel, boundary;
        // Layers are read leniently: "1;2" gives the leading 1, "x" gives 0, and both 15 and a
        // number of twenty digits are held at 10. None of them fails the load, unlike a bad id or
        // coordinate.
        int layer;
        // name:de wins over name although name comes first in the way. Entities are decoded, and a
        // way without either tag has an empty name.
        std::string name;
    } cases[] = {
        {tag("highway", "primary") + tag("bridge", "viaduct") + tag("layer", "1;2"), {1, 2}, false, true, false,
         false, 1, ""},
        {tag("highway", "primary") + tag("tunnel", "yes") + tag("layer", "15"), {1, 2}, false, false, true, false, 10,
         ""},
        {tag("highway", "primary") + tag("layer", "99999999999999999999"), {1, 2}, false, false, false, false, 10, ""},
        {tag("highway", "primary") + tag("layer", "x"), {1, 2}, false, false, false, false, 0, ""},
        {tag("landuse", "forest") + tag("boundary", "national_park"), {1, 2, 3, 1}, true, false, false, true, 0, ""},
        // Three references, first = last, one node missing: still an area.
        {tag("highway", "residential"), {1, 99, 1}, true, false, false, false, 0, ""},
        {tag("name", "Plain") + tag("name:de", "Deutsch") + tag("highway", "path"), {1, 2}, false, false, false,
         false, 0, "Deutsch"},
        {tag("name", "A &amp; B") + tag("highway", "path"), {1, 2}, false, false, false, false, 0, "A & B"},
        {tag("highway", "path") + tag("highway", "motorway"), {1, 2, 2, 3}, false, false, false, false, 0, ""},
    };
    for (const Case& c : cases) {
        const Loaded r = load(nodes() + way(c.refs, c.tags));
        ASSERT_TRUE(r.ok) << r.error;
        // Has to stop the test, because the next line takes the first way.
        ASSERT_EQ(r.map.ways.size(), 1u) << c.tags;
        const OsmWay& w = r.map.ways[0];
        EXPECT_EQ(w.area, c.area) << c.tags;
        EXPECT_EQ(w.bridge, c.bridge) << c.tags;
        EXPECT_EQ(w.tunnel, c.tunnel) << c.tags;
        EXPECT_EQ(w.boundary, c.boundary) << c.tags;
        EXPECT_EQ(w.layer, c.layer) << c.tags;
        EXPECT_EQ(w.name, c.name) << c.tags;
    }
    // A later duplicate key replaces the earlier value; repeated references stay.
    const Loaded dup = load(nodes() + way({1, 2, 2, 3}, tag("highway", "path") + tag("highway", "motorway")));
    // With motorway as the later value the class is Motorway; had the first value stayed, it would
    // be Path.
    EXPECT_EQ(dup.map.ways[0].feature, OsmFeature::Motorway);
    EXPECT_EQ(dup.map.ways[0].points.size(), 4u);
}

TEST(OsmReader, LinesTheScannerDoesNotTake)
{
    struct Case
    {
        const char* what;
        std::string body;
        // How many ways survive. A way needs two known points, so a count of 0 often shows that a
        // node was not taken: with node 1 spread over two lines, the way 1, 2 has only one point
        // left. Node lines inside a way and nodes that follow the way do not count either. In the
        // last row the way refers to 9 and 2 and is kept, so the node is stored under its id 9 and
        // not under its uid 1.
        size_t ways;
    } cases[] = {
        {"node over several lines", "<node id=\"1\"\n lat=\"47\" lon=\"9\"/>\n<node id=\"2\" lat=\"47\" lon=\"9.1\"/>\n" +
                                        way({1, 2}, tag("highway", "path")), 0},
        {"node without lat", "<node id=\"1\" lon=\"9\"/>\n<node id=\"2\" lat=\"47\" lon=\"9.1\"/>\n" +
                                 way({1, 2}, tag("highway", "path")), 0},
        {"open node element with tags", "<node id=\"1\" lat=\"47\" lon=\"9\">\n <tag k=\"a\" v=\"b\"/>\n</node>\n"
                                        "<node id=\"2\" lat=\"47\" lon=\"9.1\"/>\n" + way({1, 2}, tag("highway", "path")), 1},
        {"way start and reference on one line", nodes() + "<way id=\"5\"><nd ref=\"1\"/>\n<nd ref=\"2\"/>\n" +
                                                   tag("highway", "path") + "</way>\n", 0},
        {"way without end before the next", nodes() + "<way id=\"5\">\n<nd ref=\"1\"/>\n<nd ref=\"2\"/>\n" +
                                                 tag("highway", "path") + way({2, 3}, tag("highway", "path")), 1},
        {"nodes after the way", way({1, 2}, tag("highway", "path")) + nodes(), 0},
        {"way with one known node", nodes() + way({1, 77}, tag("highway", "path")), 0},
        {"node line inside a way", "<node id=\"1\" lat=\"47\" lon=\"9\"/>\n<way id=\"5\">\n"
                                   "<node id=\"2\" lat=\"47\" lon=\"9.1\"/>\n<nd ref=\"1\"/>\n<nd ref=\"2\"/>\n" +
                                       tag("highway", "path") + "</way>\n", 0},
        {"uid before id names the node by its uid", "<node uid=\"1\" id=\"9\" lat=\"47\" lon=\"9\"/>\n"
                                                    "<node id=\"2\" lat=\"47\" lon=\"9.1\"/>\n" +
                                                        way({9, 2}, tag("highway", "path")), 1},
    };
    for (const Case& c : cases) {
        const Loaded r = load(c.body);
        // Lines the scanner passes over are not errors: every row loads, only with fewer ways.
        ASSERT_TRUE(r.ok) << c.what << ": " << r.error;
        EXPECT_EQ(r.map.ways.size(), c.ways) << c.what;
    }
}

TEST(OsmReader, FailuresNameTheCause)
{
    struct Case
    {
        const char* what;
        std::string body;
        // The whole message is compared, with the offending text at its end. A number of twenty
        // digits fails as an id, since it exceeds 64 bits, while the same digits as a layer are
        // only limited.
        std::string error;
    } cases[] = {
        {"nan latitude", "<node id=\"1\" lat=\"nan\" lon=\"9\"/>\n", "Invalid OSM map: Invalid XML number: nan"},
        {"plus sign", "<node id=\"1\" lat=\"+47\" lon=\"9\"/>\n", "Invalid OSM map: Invalid XML number: +47"},
        {"id without digits", "<node id=\"n1\" lat=\"47\" lon=\"9\"/>\n", "Invalid OSM map: Invalid XML number: n1"},
        {"id beyond 64 bits", "<node id=\"99999999999999999999\" lat=\"47\" lon=\"9\"/>\n",
         "Invalid OSM map: Invalid XML number: 99999999999999999999"},
        {"reference not a number", nodes() + "<way id=\"5\">\n<nd ref=\"x\"/>\n</way>\n",
         "Invalid OSM map: Invalid XML number: x"},
    };
    for (const Case& c : cases) {
        const Loaded r = load(c.body);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, c.error) << c.what;
        // No ways may be handed out after a failure, not even in the last row, whose nodes were
        // all good.
        EXPECT_TRUE(r.map.ways.empty());
    }
    OsmMapData untouched;
    // A marker value that a reader clearing or filling the target before it succeeds would
    // overwrite.
    untouched.nodeCount = 42;
    std::string error;
    EXPECT_FALSE(readOsmMapFile("/nonexistent/map.osm", untouched, error));
    EXPECT_EQ(error, "Could not open OSM map: /nonexistent/map.osm");
    EXPECT_EQ(untouched.nodeCount, 42u) << "a failed load leaves the target alone";
}

TEST(OsmReader, AFileWithoutAnOsmElementIsRefused)
{
    // The body alone would give one way, so in the rows below only the document element decides
    // between refusal and success.
    const std::string body = nodes() + way({1, 2}, tag("highway", "path"));
    struct Case
    {
        const char* what;
        // Passed to load() with wrap false; otherwise kHead would supply the element under test.
        // osmChange shows that the name has to end after "osm", and the comment row that the word
        // alone is not enough.
        std::string content;
    } refused[] = {
        {"empty file", ""},
        {"elements without the document element", body},
        {"binary junk", std::string("\x7f" "ELF\x02\x01\x01\0\0\0<node \xff\xfe", 17) + "\n<way \n"},
        {"another document", "<?xml version='1.0'?>\n<osmChange version=\"0.6\">\n" + body + "</osmChange>\n"},
        {"the name in a comment only", "<!-- osm -->\n<gpx>\n" + body + "</gpx>\n"},
    };
    for (const Case& c : refused) {
        const Loaded r = load(c.content, false);
        EXPECT_FALSE(r.ok) << c.what;
        EXPECT_EQ(r.error, "Invalid OSM map: no <osm> element") << c.what;
    }
    // After "<osm" a blank, a tab, a line break, "/" or ">" may follow, and the element may share
    // a line with the XML declaration. Even the self-closing form lets the ways after it load.
    const char* const accepted[] = {"<osm>\n", "<osm/>\n", "<osm\n version=\"0.6\">\n", "<osm\tversion='0.6'>\r\n",
                                    "<?xml version='1.0'?><osm version=\"0.6\">\n"};
    for (const char* start : accepted) {
        const Loaded r = load(start + body + "</osm>\n", false);
        EXPECT_TRUE(r.ok) << start << r.error;
        EXPECT_EQ(r.map.ways.size(), 1u) << start;
    }
}

TEST(OsmReader, LinesLongerThanOneReadAndSplitAcrossReads)
{
    // A line of several MiB, longer than any one read, and lines cut at
    // power-of-two offsets where reads end, still reach the scanner whole.
    std::string text = kHead + std::string(3 << 20, ' ') + "<node id=\"1\" lat=\"47.0\" lon=\"9.0\"/>\n";
    // Pads with blanks up to 10 bytes before a multiple of 1 MiB. The text so far is 3 MiB + 95
    // bytes, so 1048576 - 95 - 10 = 1048471 blanks bring it to 4 MiB - 10. The 10 bytes of <node
    // id=" then end exactly at the boundary, and the value 2 begins after it. The remainder must
    // stay at or below 1 MiB - 10, or the unsigned subtraction wraps.
    text += std::string((1 << 20) - text.size() % (1 << 20) - 10, ' ') + "<node id=\"2\" lat=\"47.1\" lon=\"9.1\"/>\n";
    text += way({1, 2}, tag("highway", "path")) + "</osm>";
    const Loaded r = load(text, false);
    ASSERT_TRUE(r.ok) << r.error;
    EXPECT_EQ(r.map.nodeCount, 2u);
    ASSERT_EQ(r.map.ways.size(), 1u);
    // This value stands behind the cut, so it shows that the second node was joined again and not
    // read in two pieces.
    EXPECT_EQ(r.map.ways[0].points[1].longitude, 9.1);
}

TEST(OsmReader, TruncatedFileAndAFifo)
{
    // A file cut in the middle of a way still loads what came before.
    const Loaded cut = load(kHead + nodes() + way({1, 2}, tag("highway", "path")) + "<way id=\"7\">\n<nd re", false);
    // The unfinished way and the broken reference are dropped without an error; the way closed
    // before them remains.
    ASSERT_TRUE(cut.ok) << cut.error;
    EXPECT_EQ(cut.map.ways.size(), 1u);

    TempDir dir;
    // A FIFO opened for reading waits for a writer unless the open is non-blocking, so the file
    // type has to be settled without such a wait.
    ASSERT_EQ(mkfifo(dir.file("pipe.osm").c_str(), 0600), 0);
    OsmMapData map;
    std::string error;
    // No writer: a blocking open would hang here.
    EXPECT_FALSE(readOsmMapFile(dir.file("pipe.osm"), map, error));
    EXPECT_EQ(error, "Invalid OSM map: not a regular file");
    EXPECT_FALSE(readOsmMapFile(dir.path(), map, error)) << "a directory";
}

TEST(OsmReader, EveryCorpusFileMatchesAnIndependentCount)
{
    const std::string folder = std::string(ROVANTA_CORPUS) + "/osm";
    std::string files;
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr) << folder;
    std::vector<std::string> names;
    while (dirent* entry = readdir(dir)) {
        const std::string name = entry->d_name;
        // Only plain .osm names pass, and the length test keeps the substr from starting before
        // the beginning of a short name.
        if (name.size() > 4 && name.substr(name.size() - 4) == ".osm")
            names.push_back(folder + "/" + name);
    }
    closedir(dir);
    // Without this an empty or wrongly placed corpus would let the loop below pass without reading
    // anything.
    ASSERT_GT(names.size(), 20u);
    for (const std::string& name : names) {
        OsmMapData map;
        std::string error;
        readOsmMapFile(name, map, error);  // every file loads or fails cleanly
    }

    // The files whose elements stand one per line, counted with Python's XML parser.
    const std::vector<std::string> onePerLine = {
        "osm2pgsql__liechtenstein-2013-08-03.osm", "osmtestdata__64bit_ids.osm", "josm__regress-17400_data.osm",
        "osm2pgsql__test_multipolygon.osm", "osm2pgsql__test_output_pgsql_z_order.osm", "osmtogeojson__map.osm"};
    // The script gets the files as arguments and prints one line per file, beginning with the path
    // as given here. That path is the key for the comparison, so both sides must build it the same
    // way.
    std::string command = "python3 " + std::string(ROVANTA_SOURCE_DIR) + "/tools/osm-class-count.py";
    for (const std::string& f : onePerLine)
        command += " " + folder + "/" + f;
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::map<std::string, std::string> expected;
    // fgets returns at most 4095 characters at a time; a longer line would arrive in pieces and be
    // split wrongly below.
    char line[4096];
    while (fgets(line, sizeof line, pipe)) {
        std::string text(line);
        if (!text.empty() && text.back() == '\n')
            text.pop_back();
        // The key is the text before the first tab, and the value keeps that tab, so classCounts()
        // has to begin its text with one as well. A line without a tab makes the second substr
        // throw, which fails the test.
        expected[text.substr(0, text.find('\t'))] = text.substr(text.find('\t'));
    }
    // pclose gives the exit status, so a missing interpreter or a failing script shows here and
    // not as puzzling differences in the counts.
    ASSERT_EQ(pclose(pipe), 0);
    // Catches a file the script left out. In the loop below, operator[] would quietly add an empty
    // text for such a path.
    ASSERT_EQ(expected.size(), onePerLine.size());
    for (const std::string& f : onePerLine) {
        const MapRead r = readMap(folder + "/" + f);
        ASSERT_TRUE(r.ok) << r.error;
        EXPECT_EQ(classCounts(r.map), expected[folder + "/" + f]) << f;
    }
}
