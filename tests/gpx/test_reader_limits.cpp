// Bounds on hostile input: nesting, attribute counts and indentation are
// refused before the libraries choke on them, libtidy's parser never runs out
// of stack, and the pre-scan counts markup as libtidy reads it.
#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "GpxLimits.h"
#include "GpxTidyAllocator.h"
#include "GpxTidySource.h"
#include "Track.h"
#include "cvDebug.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <dirent.h>
#include <memory>
#include <string>

namespace
{
std::string nested(int depth)
{
    std::string text = "<gpx>";
    for (int i = 0; i < depth; ++i)
        text += "<a>";
    text += "x";
    for (int i = 0; i < depth; ++i)
        text += "</a>";
    return text + "</gpx>";
}

std::string withAttributes(int count)
{
    std::string text = "<gpx><trk ";
    for (int i = 0; i < count; ++i)
        text += "a" + std::to_string(i) + "=\"1\" ";
    return text + "/></gpx>";
}

// Runs the reader on text with the log captured; returns the document.
std::unique_ptr<Gpx> readQuietly(const std::string& text, std::string* log)
{
    FILE* file = tmpfile();
    FILE* old = corvel_debug_out;
    cvSetDebugOut(file);
    std::unique_ptr<Gpx> gpx(AnalyzeXmlBuf(text.c_str()));
    cvSetDebugOut(old);
    rewind(file);
    log->clear();
    for (int c = fgetc(file); c != EOF; c = fgetc(file))
        *log += static_cast<char>(c);
    fclose(file);
    return gpx;
}

GpxPrescan scanned(const std::string& text)
{
    GpxPrescan scan;
    scan.feed(text.data(), text.size());
    return scan;
}
} // namespace

TEST(GpxLimits, NestingAndAttributesAreBounded)
{
    struct Case
    {
        std::string text;
        bool refused;
        const char* message;
    };
    const Case cases[] = {
        {nested(kGpxMaxDepth - 2), false, ""},
        {nested(kGpxMaxDepth), true, "error: Elements nested deeper than 1000 levels, not reading the GPX data"},
        {nested(200000), true, "error: Elements nested deeper than 1000 levels"},
        {withAttributes(kGpxMaxAttributes), false, ""},
        {withAttributes(kGpxMaxAttributes + 1), true, "error: More than 1000 attributes on one element"},
        {withAttributes(50000), true, "error: More than 1000 attributes on one element"},
        {"<gpx><\xc3\xa9l\xc3\xa9ment/></gpx>", true, "error: A non-ASCII character right after '<'"},
    };
    for (const Case& c : cases)
    {
        std::string log;
        const std::unique_ptr<Gpx> gpx = readQuietly(c.text, &log);
        SCOPED_TRACE(c.text.substr(0, 40));
        EXPECT_EQ(!gpx, c.refused);
        EXPECT_NE(log.find(c.message), std::string::npos) << log;
        if (c.refused)
        {
            EXPECT_EQ(log.find("tidyme"), std::string::npos) << "libtidy saw the input";
        }
    }
}

TEST(GpxLimits, DeepButShortMarkupIsRefusedBeforeTheCleanUp)
{
    // Every chain is within the nesting limit, but together they would make
    // libtidy's indented output hundreds of times the input.
    std::string chains = "<gpx>";
    for (int i = 0; i < 50; ++i)
        chains += nested(900);
    chains += "</gpx>";
    EXPECT_TRUE(scanned(chains).problem().empty());
    std::string log;
    EXPECT_FALSE(readQuietly(chains, &log));
    EXPECT_NE(log.find("error: Markup nested too deeply for its size, not reading the GPX data"), std::string::npos)
        << log.substr(0, 2000);
    EXPECT_EQ(log.find("tidyCleanAndRepair"), std::string::npos);

    GpxTidyAllocator allocator;
    TidyDoc doc = tidyCreateWithAllocator(allocator.get());
    SetTidyDefaults(doc);
    tidyParseString(doc, nested(900).c_str());
    const GpxTreeMeasure measure = GpxMeasureTidyTree(doc);
    EXPECT_EQ(measure.maxDepth, 901);
    EXPECT_EQ(measure.maxAttributes, 0);
    EXPECT_EQ(measure.indent, 4u * (901u * 902u / 2u));
    EXPECT_EQ(GpxCheckTidyTree(doc, 1000), "");
    tidyRelease(doc);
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
    std::string log;
    const std::unique_ptr<Gpx> gpx = readQuietly(text, &log);
    ASSERT_TRUE(gpx);
    ASSERT_EQ(gpx->getTrackCount(), 1);
    EXPECT_EQ(gpx->getTrack(0)->getWayPointCount(), 2000);
}

TEST(GpxLimits, LibtidyParserStopsBeforeTheStackRunsOut)
{
    // Straight to libtidy, past the pre-scan: 300,000 levels overflow the
    // stack of an unguarded parse.
    const std::string text = nested(300000);
    GpxTidyAllocator allocator;
    TidyDoc doc = tidyCreateWithAllocator(allocator.get());
    SetTidyDefaults(doc);
    GpxTidySource source(nullptr, text.c_str(), reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
    tidyParseSource(doc, source.get());
    EXPECT_TRUE(source.tooDeep());
    EXPECT_FALSE(GpxCheckTidyTree(doc, text.size()).empty());
    tidyRelease(doc);

    const std::string shallowText = nested(50);
    GpxTidySource shallow(nullptr, shallowText.c_str(), reinterpret_cast<uintptr_t>(__builtin_frame_address(0)));
    TidyDoc small = tidyCreateWithAllocator(allocator.get());
    SetTidyDefaults(small);
    tidyParseSource(small, shallow.get());
    EXPECT_FALSE(shallow.tooDeep());
    EXPECT_EQ(GpxMeasureTidyTree(small).maxDepth, 51);
    tidyRelease(small);
}

TEST(GpxLimits, PrescanFollowsLibtidysLexer)
{
    struct Case
    {
        const char* text;
        int depth;
        int attributes;
    };
    const Case cases[] = {
        {"<a><b/><c></c></a>", 2, 0},
        {"<a><b></a><a><b></a>", 4, 0},             // an end tag closes only the element it names
        {"<a><!-- <b><c><d> --></a>", 1, 0},        // comment
        {"<a><!-- --y> <b> --></a>", 1, 0},         // only "-->" ends a comment
        {"<a><![CDATA[ <b> ]]><c/></a>", 2, 0},     // CDATA
        {"<a><![ x ]> <b/></a>", 2, 0},             // other section
        {"<a><?pi > <b> ?><c/></a>", 2, 0},         // instruction ends at "?>"
        {"<?xml version=\">\" ?><a><b/></a>", 2, 1}, // declaration ends like a tag
        {"<!DOCTYPE x [ <!ENTITY y \"<b>\"> ]><a/>", 1, 0},
        {"<!DOCTYPE x \"> <a><b>", 0, 0},           // unterminated quoted part hides the rest
        {"<a x=\">\"/><a x='<b>'/>", 1, 1},         // quoted values hold '<' and '>'
        {"<a b c d=e f='g'>", 1, 4},
        {"<a\n<b>x</b></a>", 2, 0},                 // '<' ends an open tag
        {"<a b <c><d>", 3, 1},
        {"<a<c>", 1, 1},                            // right after the name '<' is dropped
        {"<a x=<b>", 1, 1},                         // a value may start with '<'
        {"<a x=a<b>", 2, 1},
        {"<a U/><b>", 2, 1},                        // "U/" is a name: not an empty element
        {"<r></x <b></x <b>", 1, 0},                // end tags run to '>'
        {"<r></<a>", 1, 0},                         // "</" without a name is text
        {"<r><% <a> %><# <b> #></r>", 1, 0},
        {"<r><x <?\?> y><b>", 3, 1},                // an empty block ends the tag
        {"<r>a < b<c/></r>", 2, 0},
        {"<\x01x\x01 y=1>", 1, 1},                  // control characters are dropped
        {"<r><!><?x> <e>y", 2, 0},                  // "<!>" runs to the next '>'
        {"<r><![x]--> <a>y", 2, 0},                 // a section may end like a conditional comment
        {"<r><?a ?\?> <b>x", 1, 0},                 // "??>" does not end an instruction
        {"<r><g <% a %%> z><b>x", 2, 1},            // nor "%%>" a block among attributes
    };
    for (const Case& c : cases)
    {
        const GpxPrescan scan = scanned(c.text);
        EXPECT_EQ(scan.maxDepth(), c.depth) << c.text;
        EXPECT_EQ(scan.maxAttributes(), c.attributes) << c.text;
        // Never below what libtidy builds (it adds up to two attributes to
        // an XML declaration of its own accord).
        GpxTidyAllocator allocator;
        TidyDoc doc = tidyCreateWithAllocator(allocator.get());
        SetTidyDefaults(doc);
        tidyParseString(doc, c.text);
        const GpxTreeMeasure measure = GpxMeasureTidyTree(doc);
        tidyRelease(doc);
        EXPECT_GE(scan.maxDepth(), measure.maxDepth) << c.text;
        EXPECT_GE(scan.maxAttributes() + 2, measure.maxAttributes) << c.text;
    }
}

TEST(GpxLimits, OnlyRegularFilesAreRead)
{
    for (const char* path : {"/dev/zero", "/dev/null", ROVANTA_TEST_DATA})
    {
        FILE* sink = tmpfile();
        FILE* old = corvel_debug_out;
        cvSetDebugOut(sink);
        Gpx* gpx = AnalyzeXmlFile(path);
        cvSetDebugOut(old);
        std::string log;
        rewind(sink);
        for (int c = fgetc(sink); c != EOF; c = fgetc(sink))
            log += static_cast<char>(c);
        fclose(sink);
        EXPECT_EQ(gpx, nullptr) << path;
        delete gpx;
        EXPECT_NE(log.find("error: Not a regular file, not reading the GPX data"), std::string::npos) << log;
    }
}

TEST(GpxLimits, TidyEntryPointsRefuseToo)
{
    char* cleaned = TidyBuf(nested(5000).c_str());
    EXPECT_EQ(cleaned, nullptr);
    delete[] cleaned;
    cleaned = TidyBuf("<gpx><trk/></gpx>");
    ASSERT_NE(cleaned, nullptr);
    EXPECT_NE(std::string(cleaned).find("<trk />"), std::string::npos) << cleaned;
    delete[] cleaned;
}

// Inputs that once crashed, hung or leaked stay here as fixtures.
TEST(GpxLimits, KeptFuzzFindingsReadCleanly)
{
    const std::string folder = std::string(ROVANTA_TEST_DATA) + "/gpx";
    DIR* dir = opendir(folder.c_str());
    ASSERT_NE(dir, nullptr);
    int seen = 0;
    while (dirent* entry = readdir(dir))
    {
        const std::string name = entry->d_name;
        if (name.rfind("fuzz-", 0) != 0)
            continue;
        ++seen;
        const std::string path = folder + "/" + name;
        FILE* sink = tmpfile();
        FILE* old = corvel_debug_out;
        cvSetDebugOut(sink);
        delete AnalyzeXmlFile(path.c_str());
        cvSetDebugOut(old);
        fclose(sink);
    }
    closedir(dir);
    EXPECT_GT(seen, 0);
}
