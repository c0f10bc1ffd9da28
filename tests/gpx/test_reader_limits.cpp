// Bounds on hostile input and what they must never refuse: real files of any
// size and shape are read (long tracks with missing end tags, non-ASCII names);
// too many attributes, runaway nesting, input that cannot hold a gpx element,
// oversized files and markup that costs libtidy too much time are refused with
// an error line and a null result.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "GpxLimits.h"
#include "GpxTidyAllocator.h"
#include "GpxTidySource.h"
#include "Track.h"
#include "WayPoint.h"
#include "cvDebug.h"
#include "debug_log_capture.h"
#include "test_data.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <memory>
#include <random>
#include <string>
#include <unistd.h>

namespace
{

std::string nested(int depth, bool closed)
{
    std::string text = "<gpx>";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += "x";
    for (int i = 0; closed && i < depth; ++i)
        text += "</a>";
    return text + (closed ? "</gpx>" : "");
}

std::string withAttributes(int count, bool closed)
{
    std::string text = "<gpx><trk ";
    for (int i = 0; i < count; ++i)
        text += "a" + std::to_string(i) + "=\"1\" ";
    return text + (closed ? "/></gpx>" : ">");
}

// The same markup with an unquoted attribute on the gpx element, which only
// libtidy repairs: the bounds of the libtidy path are what it meets.
std::string forLibtidy(std::string text)
{
    const size_t gpx = text.find("<gpx");
    return gpx == std::string::npos ? text : text.replace(gpx, 4, "<gpx v=1");
}

// A track whose points each lack their end tag, as a logger cut short writes it.
std::string brokenTrack(int points)
{
    std::string text = "<?xml version=\"1.0\"?>\n<gpx version=\"1.1\"><trk><name>cut</name><trkseg>\n";
    for (int i = 0; i < points; ++i)
        text += "<trkpt lat=\"47." + std::to_string(i) + "\" lon=\"8\"><ele>" + std::to_string(i) +
                "</ele><time>2021-06-01T10:00:00Z</time>\n";
    return text + "</trkseg></trk></gpx>\n";
}

struct Reading
{
    std::unique_ptr<Gpx> gpx;
    std::string log;
};

template <typename Read> Reading logged(Read read)
{
    testsupport::DebugLogCapture capture;
    Reading reading;
    reading.gpx.reset(read());
    reading.log = capture.text();
    return reading;
}

Reading readText(const std::string& text)
{
    return logged([&] { return AnalyzeXmlBuf(text.c_str()); });
}

Reading readFile(const std::string& path)
{
    return logged([&] { return AnalyzeXmlFile(path.c_str()); });
}

bool has(const Reading& reading, const char* text) { return reading.log.find(text) != std::string::npos; }
} // namespace

TEST(GpxLimits, BrokenAndUnusualRealFilesAreRead)
{
    struct Case
    {
        const char* file;
        int points;
        const char* how;
    };
    const char* const kRepaired = "info: Read without libtidy, with the end tags libtidy would drop or add";
    const Case cases[] = {
        // <trkpt ...><ele>1</trkpt> 600 times: libtidy drops the point's end
        // tag, and the next point nests in the elevation.
        {"unclosed-ele.gpx", 600, kRepaired},
        // 1,001 points without </trkpt>: each nests in the one before.
        {"unclosed-trkpt.gpx", 1001, kRepaired},
        // Well-formed, with a non-ASCII element name in the extensions,
        // which only libtidy decides how to read.
        {"non-ascii-extension.gpx", 3, "info: Not well-formed XML, repairing it with libtidy"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.file);
        const Reading r = readFile(testsupport::fixture(std::string("gpx/") + c.file));
        ASSERT_TRUE(r.gpx) << r.log.substr(0, 3000);
        ASSERT_EQ(r.gpx->getTrackCount(), 1);
        const Track* track = r.gpx->getTrack(0);
        ASSERT_EQ(track->getWayPointCount(), c.points);
        EXPECT_TRUE(has(r, c.how)) << r.log.substr(0, 3000);
        EXPECT_FALSE(has(r, "error: "));
        // Every point keeps its own elevation and time.
        for (int i = 0; i < c.points; ++i)
        {
            EXPECT_DOUBLE_EQ(track->getWayPoint(i)->getElevation(), i + 1) << i;
            EXPECT_EQ(track->getWayPoint(i)->getTime(), "2021-06-01T10:00:00Z") << i;
        }
    }
}

TEST(GpxLimits, LongTrackWithoutPointEndTagsIsRead)
{
    // A day of one-second logging would nest 86,400 levels deep; this many
    // show that depth alone is no reason to refuse.
    const int points = 20000;
    const Reading r = readText(brokenTrack(points));
    ASSERT_TRUE(r.gpx) << r.log.substr(0, 3000);
    ASSERT_EQ(r.gpx->getTrackCount(), 1);
    const Track* track = r.gpx->getTrack(0);
    ASSERT_EQ(track->getWayPointCount(), points);
    EXPECT_EQ(track->getTrackName(), "cut");
    EXPECT_DOUBLE_EQ(track->getWayPoint(points - 1)->getElevation(), points - 1);
    EXPECT_DOUBLE_EQ(track->getWayPoint(points - 1)->getLatitude(), std::stod("47." + std::to_string(points - 1)));
    EXPECT_NE(track->getWayPoint(points - 1)->getSecond(), -1);
    EXPECT_TRUE(has(r, "info: Read without libtidy, with the end tags libtidy would drop or add"));
    // Through libtidy the indented output would grow with the square of the depth.
    const Reading repaired = readText(forLibtidy(brokenTrack(points)));
    ASSERT_TRUE(repaired.gpx);
    EXPECT_EQ(repaired.gpx->getTrack(0)->getWayPointCount(), points);
    EXPECT_TRUE(has(repaired, "info: Markup nested too deeply to indent, writing it flat"))
        << repaired.log.substr(0, 3000);
}

TEST(GpxLimits, HostileInputIsRefusedOrRead)
{
    std::mt19937 random(7);
    std::string noise(1 << 20, '\0');
    for (char& c : noise)
    {
        c = static_cast<char>(random());
        if (c == '<' || c == '\0')
            c = 'x';
    }
    struct Case
    {
        const char* label;
        std::string text;
        bool read;
        const char* message;
    };
    const Case cases[] = {
        // Well-formed, so read directly whatever their shape.
        {"many attributes", withAttributes(100000, true), true, "Read as well-formed XML"},
        {"deep nesting", nested(200000, true), true, "Read as well-formed XML"},
        // Broken, so left to libtidy and its bounds.
        {"many attributes, broken", forLibtidy(withAttributes(1001, false)), false,
         "error: More than 1000 attributes on one element, not reading the GPX data"},
        {"deep nesting, broken", forLibtidy(nested(1000000, false)), false,
         "error: Elements nested too deeply for libtidy, not reading the GPX data"},
        {"no gpx at all", noise, false, "Loading XML/GPX buffer"},
        // libtidy drops the controls and makes a gpx element of it.
        {"a gpx tag spelt with controls", "<\x01g\x02p\x03x>", true, "tidyme"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        const Reading r = readText(c.text);
        EXPECT_EQ(static_cast<bool>(r.gpx), c.read);
        EXPECT_TRUE(has(r, c.message)) << r.log.substr(0, 3000);
    }
    // Noise never reaches libtidy, and through a file it says why.
    EXPECT_FALSE(has(readText(noise), "tidyme"));
    char name[] = "/tmp/gpx_noise_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(write(fd, noise.data(), noise.size()), static_cast<ssize_t>(noise.size()));
    close(fd);
    const Reading file = readFile(name);
    unlink(name);
    EXPECT_FALSE(file.gpx);
    EXPECT_TRUE(has(file, "error: No <gpx> tag found!")) << file.log;
    EXPECT_FALSE(has(file, "tidyme"));
}

TEST(GpxLimits, TreesTooDeepForLibtidysLaterStagesAreRefused)
{
    // The parse gets through, but the clean-up would recurse off the stack.
    const int depth = GpxMaxTidyDepth() + 100;
    ASSERT_GT(GpxMaxTidyDepth(), 20000);
    const Reading r = readText(forLibtidy(nested(depth, false)));
    EXPECT_FALSE(r.gpx);
    EXPECT_TRUE(has(r, ("error: Elements nested deeper than " + std::to_string(GpxMaxTidyDepth()) +
                        " levels, not reading the GPX data")
                           .c_str()))
        << r.log.substr(0, 2000);
    EXPECT_FALSE(has(r, "tidyCleanAndRepair"));
}

TEST(GpxLimits, CostlyMarkupIsRefusedBeforeLibtidy)
{
    // libtidy checks attributes pairwise: 100,000 take it most of a minute.
    // The work they ask is known from the bytes, on any machine.
    const std::string text = forLibtidy(withAttributes(100000, false));
    EXPECT_GE(GpxTidyWork(text.data(), text.size()), size_t(100000) * 100000);
    const Reading r = readText(text);
    EXPECT_FALSE(r.gpx);
    EXPECT_TRUE(has(r, "error: Too many attributes on the elements to repair the markup, not reading the GPX data"))
        << r.log;
    EXPECT_FALSE(has(r, "tidyme"));
}

TEST(GpxLimits, WorkOfTheMarkup)
{
    struct Case {
        std::string text;
        size_t work;
    };
    const Case cases[] = {
        {"<gpx a=1 b='=>' c=\"x\">", 22 + 9},
        {"<gpx><trk a='1'/><trk a='1' b='2'></gpx>", 40 + 1 + 4},
        {"<a b=1 <c d=2>", 14 + 1 + 1},
        {"no tags = none", 14},
        {"<a b=1 c=2", 10 + 4},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GpxTidyWork(c.text.data(), c.text.size()), c.work) << c.text;
    // Many elements of many attributes add up; a long file of ordinary
    // markup never comes near the bound.
    std::string track = "<gpx><trk><trkseg>";
    for (int i = 0; i < 20000; ++i)
        track += "<trkpt lat=\"1\" lon=\"2\"><ele>3</ele>";
    EXPECT_TRUE(GpxTidyWorkAllowed(track.data(), track.size()));
    std::string wide = "<gpx>";
    for (int e = 0; e < 100; ++e)
        wide += withAttributes(999, true).substr(5);
    EXPECT_FALSE(GpxTidyWorkAllowed(wide.data(), wide.size()));
}

TEST(GpxLimits, TimeFuseStopsLibtidysParse)
{
    // A fuse already burnt: the parse sees the input end at once.
    const std::string text = "<gpx><trk><name>x</name></trk></gpx>";
    GpxTidyAllocator allocator;
    TidyDoc doc = tidyCreateWithAllocator(allocator.get());
    SetTidyDefaults(doc);
    GpxTidySource source(text.data(), text.size(), reinterpret_cast<uintptr_t>(__builtin_frame_address(0)), -1.0);
    tidyParseSource(doc, source.get());
    EXPECT_TRUE(source.outOfTime());
    tidyRelease(doc);
    // The fuse grows with the input and is far beyond what libtidy needs.
    EXPECT_GT(GpxTidyTimeBudget(size_t(37) << 20), 4 * 4.2 * 4);
}

TEST(GpxLimits, GpxTagSearch)
{
    struct Case
    {
        std::string text;
        bool mayHold;
    };
    const Case cases[] = {
        {"<gpx>", true},
        {"xx<gpx", true},
        {"< gpx", true},
        {"<\x01gp\x02x", true},
        {std::string("<\0g\0p\0x\0", 8), true}, // UTF-16
        {"gpx", false},
        {"<gp x", false},
        {"<GPX>", false},
        {"<g<px", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GpxMayHoldGpx(c.text.data(), c.text.size()), c.mayHold) << c.text;
}

TEST(GpxLimits, OnlyRegularFilesOfBoundedSizeAreRead)
{
    char name[] = "/tmp/gpx_huge_XXXXXX";
    const int fd = mkstemp(name);
    ASSERT_GE(fd, 0);
    // Sparse: no disk space is used, and nothing may be read from it.
    ASSERT_EQ(ftruncate(fd, static_cast<off_t>(kGpxMaxFileSize) + 1), 0);
    close(fd);
    struct Case
    {
        std::string path;
        const char* message;
    };
    const Case cases[] = {
        {"/dev/zero", "error: Not a regular file, not reading the GPX data"},
        {ROVANTA_TEST_DATA, "error: Not a regular file, not reading the GPX data"},
        {name, "error: File larger than 1024 MiB, not reading the GPX data"},
        {"/nonexistent/x.gpx", "error: Cannot open the file (No such file or directory), not reading the GPX data"},
    };
    for (const Case& c : cases)
    {
        const Reading r = readFile(c.path);
        EXPECT_FALSE(r.gpx) << c.path;
        EXPECT_TRUE(has(r, c.message)) << r.log;
        EXPECT_FALSE(has(r, "tidyme")) << c.path;
        char* cleaned = TidyFile(c.path.c_str());
        EXPECT_EQ(cleaned, nullptr) << c.path;
        delete[] cleaned;
    }
    unlink(name);
}

TEST(GpxLimits, LoneSurrogateBecomesReplacementCharacter)
{
    // Both as a reference and as the bytes themselves; the missing end tags
    // send the text through libtidy.
    for (const char* spelling : {"&#xD800;", "&#xdfff;", "\xed\xa0\x80"})
    {
        const Reading r = readText(std::string("<gpx><wpt lat=\"1\" lon=\"2\"><name>a") + spelling + "b</name>");
        ASSERT_TRUE(r.gpx) << spelling;
        ASSERT_EQ(r.gpx->getTrackCount(), 1);
        EXPECT_EQ(r.gpx->getTrack(0)->getWayPoint(0)->getName(), "a\xef\xbf\xbd" "b") << spelling;
    }
}

TEST(GpxLimits, TreeMeasure)
{
    GpxTidyAllocator allocator;
    TidyDoc doc = tidyCreateWithAllocator(allocator.get());
    SetTidyDefaults(doc);
    tidyParseString(doc, nested(900, true).c_str());
    const GpxTreeMeasure measure = GpxMeasureTidyTree(doc);
    EXPECT_EQ(measure.maxDepth, 901);
    EXPECT_EQ(measure.maxAttributes, 0);
    EXPECT_EQ(measure.indent, 4u * (901u * 902u / 2u));
    bool indent = false;
    EXPECT_EQ(GpxCheckTidyTree(doc, 1000, &indent), "");
    EXPECT_TRUE(indent);
    EXPECT_EQ(GpxCheckTidyTree(doc, 1000, &indent), "");
    tidyRelease(doc);

    TidyDoc wide = tidyCreateWithAllocator(allocator.get());
    SetTidyDefaults(wide);
    tidyParseString(wide, withAttributes(kGpxMaxAttributes + 1, true).c_str());
    EXPECT_EQ(GpxCheckTidyTree(wide, 1000, &indent), "More than 1000 attributes on one element");
    tidyRelease(wide);
}

TEST(GpxLimits, LibtidyParserStopsBeforeTheStackRunsOut)
{
    // Straight to libtidy: a million levels overflow the stack of an
    // unguarded parse.
    const std::string text = nested(1000000, false);
    GpxTidyAllocator allocator;
    TidyDoc doc = tidyCreateWithAllocator(allocator.get());
    SetTidyDefaults(doc);
    GpxTidySource source(text.data(), text.size(), reinterpret_cast<uintptr_t>(__builtin_frame_address(0)), 60);
    tidyParseSource(doc, source.get());
    EXPECT_TRUE(source.tooDeep());
    EXPECT_FALSE(source.outOfTime());
    tidyRelease(doc);

    const std::string shallowText = nested(50, false);
    GpxTidySource shallow(shallowText.data(), shallowText.size(),
                          reinterpret_cast<uintptr_t>(__builtin_frame_address(0)), 60);
    TidyDoc small = tidyCreateWithAllocator(allocator.get());
    SetTidyDefaults(small);
    tidyParseSource(small, shallow.get());
    EXPECT_FALSE(shallow.tooDeep());
    EXPECT_EQ(GpxMeasureTidyTree(small).maxDepth, 51);
    tidyRelease(small);
}

TEST(GpxLimits, NestedSegmentsDoNotMultiplyPoints)
{
    // Segments that never end nest in one another; read level by level each
    // point would come back once per enclosing segment.
    std::string text = "<gpx><trk>";
    for (int level = 0; level < 100; ++level)
    {
        text += "<trkseg>";
        for (int p = 0; p < 20; ++p)
            text += "<trkpt lat=\"1\" lon=\"2\"/>";
    }
    text += "</trk></gpx>";
    const Reading r = readText(text);
    ASSERT_TRUE(r.gpx);
    ASSERT_EQ(r.gpx->getTrackCount(), 1);
    EXPECT_EQ(r.gpx->getTrack(0)->getWayPointCount(), 2000);
}

TEST(GpxLimits, TidyEntryPointsWriteTheOutputOnce)
{
    const Reading r = logged([] {
        char* cleaned = TidyBuf("<gpx><trk/></gpx>");
        EXPECT_NE(cleaned, nullptr);
        if (cleaned)
        {
            EXPECT_NE(std::string(cleaned).find("<trk />"), std::string::npos) << cleaned;
        }
        delete[] cleaned;
        return nullptr;
    });
    EXPECT_FALSE(has(r, "(-12 = ok)")) << r.log;
    EXPECT_TRUE(has(r, "info: tidySaveString: 0")) << r.log;
    char* refused = TidyBuf(withAttributes(2000, false).c_str());
    EXPECT_EQ(refused, nullptr);
    delete[] refused;
}

// Inputs that once crashed, hung or leaked stay here as fixtures.
TEST(GpxLimits, KeptFuzzFindingsReadCleanly)
{
    const std::string folder = testsupport::fixture("gpx");
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr);
    int seen = 0;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name.rfind("fuzz-", 0) != 0)
            continue;
        ++seen;
        readFile(folder + "/" + name);
    }
    closedir(dir);
    EXPECT_GT(seen, 0);
}

// The shapes loggers cut short write, at sizes the nesting bound of the
// libtidy path refused: every point is read, without libtidy.
TEST(GpxLimits, BrokenShapesOfAnySizeAreReadWhole)
{
    struct Case {
        const char* label;
        const char* point; // %d: the point's index
        int points;
    };
    const Case cases[] = {
        {"points without </trkpt> and without times", "<trkpt lat=\"47.1\" lon=\"8.%d\"><ele>%d</ele>\n", 50000},
        {"points with an open <ele>", "<trkpt lat=\"47.1\" lon=\"8.%d\"><ele>%d</trkpt>\n", 17000},
        {"points with an open <ele> and no </trkpt>", "<trkpt lat=\"47.1\" lon=\"8.%d\"><ele>%d\n", 20000},
        {"route points without </rtept>", "<rtept lat=\"47.1\" lon=\"8.%d\"><ele>%d</ele>\n", 30000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const bool route = std::strstr(c.point, "rtept") != nullptr;
        std::string text = std::string("<?xml version=\"1.0\"?>\n<gpx version=\"1.1\">") +
                           (route ? "<rte><name>cut</name>\n" : "<trk><name>cut</name><trkseg>\n");
        char point[128];
        for (int i = 0; i < c.points; ++i) {
            std::snprintf(point, sizeof point, c.point, i, i);
            text += point;
        }
        text += route ? "</rte></gpx>\n" : "</trkseg></trk></gpx>\n";
        const Reading r = readText(text);
        ASSERT_TRUE(r.gpx);
        ASSERT_EQ(r.gpx->getTrackCount(), 1);
        const Track* track = r.gpx->getTrack(0);
        ASSERT_EQ(track->getWayPointCount(), c.points);
        for (int i = 0; i < c.points; i += 997)
            EXPECT_EQ(track->getWayPoint(i)->getElevation(), i) << i;
        EXPECT_EQ(track->getWayPoint(c.points - 1)->getElevation(), c.points - 1);
        EXPECT_TRUE(has(r, "info: Read without libtidy, with the end tags libtidy would drop or add"));
        EXPECT_FALSE(has(r, "tidyme"));
    }
}
