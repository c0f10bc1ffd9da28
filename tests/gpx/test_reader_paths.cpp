// The two paths of the reader against each other: on every well-formed file
// the direct pass must give exactly the model (and the walk's log lines) that
// libtidy's clean-up, Mini-XML's load and the walk give. Run on every real
// file (shared corpus and the project's fixtures) and on generated documents
// that mix every construct the direct pass takes.
#include "GpxAnalyzer.h"
#include "GpxDirectReader.h"
#include "cvDebug.h"
#include "debug_log_capture.h"
#include "gpx_model_text.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace
{
// An unreadable file gives an empty string, the same as an empty file, so callers cannot tell the
// two apart. Binary mode keeps carriage returns, which the readers under test must see as they are
// on disk.
std::string readWhole(const std::string& path)
{
    std::string text;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return text;
    char chunk[1 << 16];
    size_t got = 0;
    // fread returns 0 both at the end and on an error, so either ends the loop. Only the first got
    // bytes of the chunk are new; the rest is left over from the round before.
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
        text.append(chunk, got);
    fclose(file);
    return text;
}

// Looks in the folder itself, not below it, and returns paths in whatever order readdir gives. A
// folder that cannot be opened yields an empty list, so a test that relies on the files has to
// check the count.
std::vector<std::string> gpxFiles(const std::string& folder)
{
    std::vector<std::string> paths;
    DIR* dir = opendir(folder.c_str());
    if (!dir)
        return paths;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        // The size test comes first because size() - 4 would wrap round for a shorter name and
        // compare would throw. It also leaves out a file called just ".gpx".
        if (name.size() > 4 && name.compare(name.size() - 4, 4, ".gpx") == 0)
            paths.push_back(folder + "/" + name);
    }
    closedir(dir);
    return paths;
}

// The walk's own lines of a log: the message after the level, without the
// time stamp and location, and without the clean-up's lines.
std::string walkLines(const std::string& log)
{
    // A message counts as the walk's when one of these stands anywhere in it. A new log line of
    // the walk is compared only once a piece of it is listed here.
    static const char* const kWalk[] = {"Found ", "Got ", "Name: ", "Cmt: ", "Desc: ", " track-segment(s) ",
                                        "No <gpx>"};
    std::string lines;
    size_t start = 0;
    while (start < log.size())
    {
        size_t end = log.find('\n', start);
        if (end == std::string::npos)
            end = log.size();
        const std::string line = log.substr(start, end - start);
        // For a last line without a line end this sets start to one past the log's size, which
        // ends the loop.
        start = end + 1;
        size_t level = line.find(" info: ");
        if (level == std::string::npos)
            level = line.find(" error: ");
        if (level == std::string::npos)
            continue;
        // level is the index of the blank before the level's name, so the search from level + 1
        // finds the colon that closes it. In "x info: Got 3" level is 1, the colon is at 6 and the
        // message starts at 8 with "Got 3".
        const std::string message = line.substr(line.find(": ", level + 1) + 2);
        for (const char* mark : kWalk)
            if (message.find(mark) != std::string::npos)
            {
                lines += message + "\n";
                // One match is enough: without the break a message holding two of the marks would
                // be listed twice.
                break;
            }
    }
    return lines;
}

// What one path made of a text, in a form that compares as strings. handled starts as true because
// only the direct pass is given the flag to change; the repaired path's lambda ignores it.
struct Reading
{
    std::string model;
    std::string log;
    bool handled = true;
};

template <typename Read> Reading logged(Read read)
{
    // The capture has to exist before read runs, or the lines of the reading are missed.
    testsupport::DebugLogCapture capture;
    Reading reading;
    const std::unique_ptr<Gpx> gpx(read(&reading.handled));
    // The log is taken before the model is written out, so nothing logged by GpxModelText can get
    // into the comparison. The pointer may be null here, and is passed on as it is.
    reading.log = capture.text();
    reading.model = GpxModelText(gpx.get());
    return reading;
}

// Both paths on text; false when the direct pass left it to libtidy.
bool sameOnBothPaths(const std::string& text, const std::string& label)
{
    const Reading direct =
        logged([&](bool* handled) { return GpxReadDirect(text.data(), text.size(), true, handled); });
    // Nothing has been compared at this point. Each caller decides whether a text left to libtidy
    // is a failure, a number to count or of no interest.
    if (!direct.handled)
        return false;
    // From here on the result is true even if the expectations below fail: it says that the direct
    // pass took the text, not that the models agree. Differences are reported by the expectations
    // themselves, under the label.
    const Reading repaired = logged([&](bool*) { return GpxReadRepaired(text.data(), text.size(), true); });
    EXPECT_EQ(direct.model, repaired.model) << label;
    EXPECT_EQ(walkLines(direct.log), walkLines(repaired.log)) << label;
    return true;
}

// Well-formed documents built from every construct the direct pass takes:
// the containers in odd places and nestings, fields with blanks, entities,
// character references and CDATA, comments, attributes in both quotes.
class Generator
{
public:
    // One seed gives the same document on every run of a build. Another compiler may give a
    // different one, since the operands of + may be evaluated in any order and many of them draw
    // from mRandom.
    explicit Generator(unsigned seed) : mRandom(seed) {}

    std::string document()
    {
        std::string text;
        if (chance(2))
            text += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
        if (chance(4))
            text += "<!-- before -->\n";
        text += "<gpx" + attribute("version", "1.1") + attribute("creator", words()) + ">" + blanks();
        if (chance(3))
            text += "<metadata><name>" + words() + "</name><bounds" + attribute("minlat", number()) +
                    attribute("maxlon", number()) + "/></metadata>";
        content(&text, 0);
        text += "</gpx>" + blanks();
        return text;
    }

private:
    // True once in so many draws: chance(4) holds for a quarter of them. Neither this nor pick may
    // be given 0, which would be a division by zero.
    bool chance(int in) { return mRandom() % static_cast<unsigned>(in) == 0; }
    // Gives 0 to count - 1. The callers write the length of their table as a plain number, so an
    // entry added to a table is drawn only after that number is raised too.
    int pick(int count) { return static_cast<int>(mRandom() % static_cast<unsigned>(count)); }

    std::string blanks()
    {
        static const char* const kBlanks[] = {"", " ", "\n", "\n  ", "\t", "\r\n", "  \n\t "};
        return kBlanks[pick(7)];
    }

    // Joins none to three entries, so the result may be empty. The entries are already escaped for
    // XML, and callers put them into text or attributes unchanged; a new entry must not hold a
    // bare ampersand, less-than sign or apostrophe.
    std::string words()
    {
        static const char* const kWords[] = {"Run", "a&amp;b", "&lt;x&gt;", "caf\xc3\xa9", "&#233;t&#xE9;",
                                             "&quot;q&apos;", "12", "2009-03-06T16:26:23Z", "-3.5e1m", "\xe2\x82\xac",
                                             "&#x1F600;", ">", "x  y", "tab\there"};
        std::string text;
        const int count = pick(4);
        for (int i = 0; i < count; ++i)
            text += (i ? blanks() + " " : std::string()) + kWords[pick(14)];
        return text;
    }

    // Besides plain numbers there are values that are none, one too large for a double, a
    // hexadecimal one, one with a unit and one whose first digit is a character reference
    // ("&#49;2" reads as 12). Both paths have to convert, or fail to convert, each of them alike.
    std::string number()
    {
        static const char* const kNumbers[] = {"47.1", "-8.25", "1e3", " 5", "+5", "abc", "0x10", "12.5m",
                                               "&#49;2", "nan", "9e999"};
        return kNumbers[pick(11)];
    }

    // Leaves the attribute out once in five calls, so points without lat or lon occur as well.
    // Single quotes are safe because no caller passes a raw apostrophe.
    std::string attribute(const char* name, const std::string& value)
    {
        if (chance(5))
            return "";
        if (value.find_first_of("\"\t\r") == std::string::npos && chance(2))
            return std::string(" ") + name + "='" + value + "'";
        // Tabs and carriage returns in values are the clean-up's to rewrite.
        std::string escaped;
        for (char c : value)
            escaped += c == '"' ? std::string("&quot;") : c == '\t' || c == '\r' ? std::string(" ") : std::string(1, c);
        return std::string(" ") + name + blanks() + "=" + "\"" + escaped + "\"";
    }

    std::string fieldValue()
    {
        // Cases 4 and 5 share the default, so a third of the values are numbers. The value is
        // drawn without regard to the field's name: an ele may hold a time, and a time may hold
        // words.
        switch (pick(6))
        {
        case 0:
            return "";
        case 1:
        {
            static const char* const kSections[] = {" a <b> & c ", "x\ny", "CR LF\r\nline\r\n"};
            return blanks() + "<![CDATA[" + kSections[pick(3)] + "]]>" + blanks();
        }
        case 2:
            return blanks() + words() + blanks();
        case 3:
            return "2021-06-0" + std::to_string(1 + pick(9)) + "T12:0" + std::to_string(pick(10)) + ":00Z";
        default:
            return blanks() + number() + blanks();
        }
    }

    void field(std::string* text)
    {
        static const char* const kFields[] = {"name", "number", "ele", "time", "cmt", "desc"};
        const char* name = kFields[pick(6)];
        if (chance(8))
            *text += std::string("<") + name + "/>";
        else
            *text += std::string("<") + name + ">" + fieldValue() + "</" + name + ">";
        *text += blanks();
    }

    // Appends the children of one element and calls itself for containers. Up to five children are
    // drawn at depths 0 to 2 and up to two below, which keeps documents small. The tests are tried
    // in turn, so a child is a field in 1 of 3 cases and a container in about 47 of 100 (2/3 x
    // 9/10 x 11/12 x 14/15 x 11/12).
    void content(std::string* text, int depth)
    {
        static const char* const kContainers[] = {"trk", "trkseg", "trkpt", "rte", "rtept", "wpt", "extensions",
                                                  "gpx", "gpxtpx:hr", "bounds"};
        const int count = pick(depth < 3 ? 6 : 3);
        for (int i = 0; i < count; ++i)
        {
            if (chance(3))
            {
                field(text);
                continue;
            }
            if (chance(10))
            {
                *text += "<!-- c <trk> -->" + blanks();
                continue;
            }
            if (chance(12))
            {
                *text += "text &amp; more" + blanks();
                continue;
            }
            if (chance(15))
            {
                *text += "<?pi some data?>" + blanks();
                continue;
            }
            if (chance(12))
            {
                // The smallest forms of each construct.
                static const char* const kMinimal[] = {"<!---->", "<?x?>", "<x/>", "<![CDATA[]]>", "<!-- -->"};
                *text += kMinimal[pick(5)] + blanks();
                continue;
            }
            // From depth 6 on only the first six names are drawn, so the order of the table
            // matters.
            const char* name = kContainers[pick(depth < 6 ? 10 : 6)];
            std::string attributes;
            if (std::string(name) == "trkpt" || std::string(name) == "rtept" || std::string(name) == "wpt")
                attributes = attribute("lat", number()) + attribute("lon", number());
            else if (std::string(name) == "bounds")
                attributes = attribute("minlat", number()) + attribute("minlon", number());
            // Line ends and tabs, as references and as raw characters, reach the readers only
            // through these two attributes; attribute() turns raw tabs into blanks.
            if (chance(4))
                attributes += " key='&#xA; a&#9;b &#xD;' value=\"\n\t\"";
            *text += std::string("<") + name + attributes;
            if (chance(6))
            {
                *text += "/>" + blanks();
                continue;
            }
            *text += ">" + blanks();
            // Containers at depth 7 stay empty, which ends the recursion.
            if (depth < 7)
                content(text, depth + 1);
            *text += std::string("</") + name + ">" + blanks();
        }
    }

    // Shared by all the methods, so one draw more or less anywhere changes what every seed
    // produces from there on.
    std::mt19937 mRandom;
};
} // namespace

TEST(GpxReaderPaths, EveryRealFileReadsTheSameOnBothPaths)
{
    std::vector<std::string> paths = gpxFiles(std::string(ROVANTA_CORPUS) + "/gpx");
    const std::vector<std::string> fixtures = gpxFiles(std::string(ROVANTA_TEST_DATA) + "/gpx");
    paths.insert(paths.end(), fixtures.begin(), fixtures.end());
    // Without this a wrong folder would give an empty list and the test would pass with nothing
    // compared.
    ASSERT_GT(fixtures.size(), 10u);
    int direct = 0;
    for (const std::string& path : paths)
        if (sameOnBothPaths(readWhole(path), path))
            ++direct;
    // Most real files are well-formed; the direct pass must take them.
    EXPECT_GT(direct, static_cast<int>(paths.size()) / 2);
}

TEST(GpxReaderPaths, GeneratedDocumentsReadTheSameOnBothPaths)
{
    for (unsigned seed = 1; seed <= 1000; ++seed)
    {
        Generator generator(seed);
        const std::string text = generator.document();
        // The generator writes well-formed text only, so here a document left to libtidy is a
        // failure too. The whole text is in the message, to reproduce it without the generator.
        EXPECT_TRUE(sameOnBothPaths(text, "seed " + std::to_string(seed) + ":\n" + text))
            << "not taken directly, seed " << seed << ":\n"
            << text;
    }
}

namespace
{
// A generated document with some end tags taken out: those of points and
// fields (the shapes a logger cut short writes), or any at all.
std::string withoutEndTags(const std::string& text, unsigned seed, bool anyTag)
{
    static const char* const kShapes[] = {"</trkpt>", "</rtept>", "</wpt>", "</ele>", "</time>",
                                          "</name>",  "</cmt>",   "</desc>", "</number>"};
    std::mt19937 random(seed);
    std::string out;
    size_t from = 0;
    while (from < text.size())
    {
        const size_t tag = text.find("</", from);
        if (tag == std::string::npos)
            break;
        // Every "</" must have a ">" after it, as in a whole generated document. With none, end +
        // 1 would wrap to 0 and the loop would start over from the beginning.
        const size_t end = text.find('>', tag);
        const std::string name = text.substr(tag, end + 1 - tag);
        bool shaped = anyTag;
        for (const char* shape : kShapes)
            shaped = shaped || name == shape;
        out += text.substr(from, tag - from);
        // Drops about one in three of the eligible tags. Other tags are kept without a draw, so
        // the two values of anyTag take out different tags for the same seed.
        if (!shaped || random() % 3 != 0)
            out += name;
        from = end + 1;
    }
    return out + text.substr(from);
}
} // namespace

TEST(GpxReaderPaths, DocumentsWithoutSomeEndTagsReadTheSameOnBothPaths)
{
    for (bool anyTag : {false, true})
    {
        int direct = 0;
        for (unsigned seed = 1; seed <= 600; ++seed)
        {
            Generator generator(seed);
            const std::string text = withoutEndTags(generator.document(), seed, anyTag);
            if (sameOnBothPaths(text, "seed " + std::to_string(seed) + ":\n" + text))
                ++direct;
        }
        // libtidy lays out some texts beside a missing end tag in its own
        // way (sections, text after the tag that cut a field short); the
        // rest is the direct pass's.
        EXPECT_GT(direct, 600 * 3 / 5) << direct << (anyTag ? " with any end tags missing" : "");
    }
}

TEST(GpxReaderPaths, CutShortDocumentsReadTheSameOnBothPaths)
{
    for (unsigned seed = 1; seed <= 300; ++seed)
    {
        Generator generator(seed);
        const std::string whole = generator.document();
        // Keeps 1/11 to 10/11 of the document, never all of it: with seed 3 and 1,100 bytes the
        // first 400 remain. The cut may fall inside a tag, a reference or a multi-byte character.
        const std::string text = whole.substr(0, whole.size() * (seed % 10 + 1) / 11);
        // The result is ignored on purpose: either path may take such a text, and only a
        // difference between them fails.
        sameOnBothPaths(text, "seed " + std::to_string(seed) + ":\n" + text);
    }
}

TEST(GpxReaderPaths, LoggerShapesReadTheSameOnBothPaths)
{
    const char* const shapes[] = {
        "<trkpt lat=\"47.1\" lon=\"8.%d\"><ele>%d</ele>\n",
        "<trkpt lat=\"47.1\" lon=\"8.%d\"><ele>%d</trkpt>\n",
        "<trkpt lat=\"47.1\" lon=\"8.%d\"><ele>%d\n",
        "<trkpt lat=\"47.1\" lon=\"8.%d\"><ele>%d<time>2021-06-01T10:00:00Z</time>\n",
        "<trkpt lat=\"47.1\" lon=\"8.%d\"><name>p %d</trkpt>\n",
        "<trkpt lat=\"47.1\" lon=\"8.%d\"><time>2021-06-01T10:00:%02dZ</trkseg>\n",
    };
    for (const char* shape : shapes)
    {
        std::string text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><name>cut</name><trkseg>\n";
        char point[128];
        for (int i = 0; i < 300; ++i)
        {
            // Every shape takes two integers. The second stays below 60 because one shape uses it
            // as seconds: point 75 gets lon 8.75 and the value 15.
            std::snprintf(point, sizeof point, shape, i, i % 60);
            text += point;
        }
        // The way point after the track brings into the comparison how each path gets out of the
        // points left open.
        text += "</trkseg></trk><wpt lat=\"1\" lon=\"2\"><name>after</name></wpt></gpx>\n";
        EXPECT_TRUE(sameOnBothPaths(text, shape)) << shape;
    }
}

// Two paths that agree could still both be wrong, so this test also states the elevation expected.
TEST(GpxReaderPaths, WayPointElevationsReadTheSameOnBothPaths)
{
    struct Case
    {
        const char* wayPoint;
        bool hasElevation;
    };
    const Case cases[] = {
        {"<wpt lat=\"1\" lon=\"2\"><ele>812.5</ele><name>a</name></wpt>", true},
        {"<wpt lat=\"1\" lon=\"2\"><name>a</name>\n  <ele>812.5</ele>\n</wpt>", true},
        {"<wpt lat=\"1\" lon=\"2\"><ele><![CDATA[812.5]]></ele></wpt>", true},
        // The point's own ele, not that of a point nested in it.
        {"<wpt lat=\"1\" lon=\"2\"><wpt lat=\"3\" lon=\"4\"><ele>7</ele></wpt><ele>812.5</ele></wpt>", true},
        // Cut short by a logger: the ele or the point left open.
        {"<wpt lat=\"1\" lon=\"2\"><ele>812.5</wpt>", true},
        {"<wpt lat=\"1\" lon=\"2\"><ele>812.5</ele>\n", true},
        {"<wpt lat=\"1\" lon=\"2\"><ele/><name>a</name></wpt>", false},
        {"<wpt lat=\"1\" lon=\"2\"><name>a</name></wpt>", false},
    };
    for (const Case& c : cases)
    {
        // The second way point has no ele, so an elevation carried over from the first would show.
        const std::string text =
            std::string("<gpx version=\"1.1\">") + c.wayPoint + "<wpt lat=\"5\" lon=\"6\"><name>next</name></wpt></gpx>";
        EXPECT_TRUE(sameOnBothPaths(text, text)) << "not taken directly: " << text;
        const std::unique_ptr<Gpx> gpx(GpxReadRepaired(text.data(), text.size(), false));
        ASSERT_TRUE(gpx) << text;
        // At least two, not exactly two: the case with a nested point holds three. Below, only the
        // first and the last track are looked at.
        ASSERT_GE(gpx->getTrackCount(), 2) << text;
        const WayPoint* point = gpx->getTrack(0)->getWayPoint(0);
        EXPECT_EQ(point->hasElevation(), c.hasElevation) << text;
        // 812.5 has an exact binary form, so comparing for equality is sound. A point without
        // elevation still returns 0, which is why hasElevation is checked separately.
        EXPECT_EQ(point->getElevation(), c.hasElevation ? 812.5 : 0.0) << text;
        EXPECT_FALSE(gpx->getTrack(gpx->getTrackCount() - 1)->getWayPoint(0)->hasElevation()) << text;
    }
}
