// Every form a map comes in: real extracts converted at test time with osmium
// (PBF, gzip and bzip2 XML) and compressed with gzip and bzip2 keep exactly the
// ways of the plain XML file, whatever the file is called; broken compressed
// and PBF data is refused with its reason.
#include "osm_read_support.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

namespace {

const std::string kCorpus = std::string(ROVANTA_CORPUS) + "/osm/";
const char* const kLiechtenstein = "osm2pgsql__liechtenstein-2013-08-03.osm";

std::string bytesOf(const std::string& path)
{
    return readWholeFile(path);
}

// The file cut to its first `keep` bytes, or with the byte at `at` flipped.
std::string cutTo(const std::string& bytes, size_t keep)
{
    return bytes.substr(0, keep);
}

// The first block of a PBF file: its header's length, the header, the block.
std::string firstBlock(const std::string& pbf)
{
    const auto byte = [&](size_t i) { return static_cast<size_t>(static_cast<unsigned char>(pbf[i])); };
    const size_t header = byte(0) << 24 | byte(1) << 16 | byte(2) << 8 | byte(3);
    // The header ends in the block size, field 3: tag 0x18 and a varint.
    size_t at = 4 + header - 1;
    while (at > 4 && byte(at - 1) & 0x80)
        --at;
    size_t size = 0;
    for (size_t i = 4 + header - 1; i + 1 > at; --i)
        size = size << 7 | (byte(i) & 0x7f);
    return pbf.substr(0, 4 + header + size);
}

std::string flipped(std::string bytes, size_t at)
{
    bytes[at] = static_cast<char>(bytes[at] ^ 0x55);
    return bytes;
}

} // namespace

TEST(OsmFormats, EveryFormOfARealExtractKeepsTheSameWays)
{
    for (const char* name : {kLiechtenstein, "osmtogeojson__map.osm", "osm2pgsql__test_multipolygon.osm"}) {
        const std::string xml = kCorpus + name;
        const MapRead plain = readMap(xml);
        ASSERT_TRUE(plain.ok) << plain.error;
        ASSERT_FALSE(plain.map.ways.empty()) << name;
        TempDir dir;
        // osmium writes coordinates in steps of 1e-7 degrees, in every format.
        struct Form
        {
            const char* file;
            std::string make;
            double tolerance;
        } forms[] = {
            {"map.osm.pbf", "osmium cat -f pbf " + xml + " -o ", 1e-7},
            {"map.osm.gz", "osmium cat -f osm.gz " + xml + " -o ", 1e-7},
            {"map.osm.bz2", "osmium cat -f osm.bz2 " + xml + " -o ", 1e-7},
            {"gzip.osm.gz", "gzip -c " + xml + " > ", 0.0},
            {"bzip2.osm.bz2", "bzip2 -c " + xml + " > ", 0.0},
            // Told by content, not by name.
            {"pbf-named.osm", "cp " + dir.file("map.osm.pbf") + " ", 1e-7},
            {"gzip-named.osm", "cp " + dir.file("gzip.osm.gz") + " ", 0.0},
            {"bzip2-named.map", "cp " + dir.file("bzip2.osm.bz2") + " ", 0.0},
            // Members or streams one after the other read as one.
            {"two-members.osm.gz", "(head -c 4000 " + xml + " | gzip -c; tail -c +4001 " + xml + " | gzip -c) > ", 0.0},
            {"two-streams.osm.bz2", "(head -c 4000 " + xml + " | bzip2 -c; tail -c +4001 " + xml + " | bzip2 -c) > ",
             0.0},
        };
        for (const Form& form : forms) {
            ASSERT_EQ(shell(form.make + dir.file(form.file)), "");
            const MapRead r = readMap(dir.file(form.file));
            ASSERT_TRUE(r.ok) << form.file << ": " << r.error;
            EXPECT_EQ(classCounts(r.map), classCounts(plain.map)) << name << " as " << form.file;
            EXPECT_EQ(r.map.nodeCount, plain.map.nodeCount) << name << " as " << form.file;
            EXPECT_TRUE(sameWays(r.map.ways, plain.map.ways, form.tolerance)) << name << " as " << form.file;
        }
    }
}

TEST(OsmFormats, BrokenDataIsRefusedWithItsReason)
{
    const std::string xml = kCorpus + "osm2pgsql__test_multipolygon.osm";
    TempDir dir;
    ASSERT_EQ(shell("gzip -c " + xml + " > " + dir.file("map.osm.gz")), "");
    ASSERT_EQ(shell("bzip2 -c " + xml + " > " + dir.file("map.osm.bz2")), "");
    ASSERT_EQ(shell("osmium cat -f pbf " + xml + " -o " + dir.file("map.osm.pbf")), "");
    ASSERT_EQ(shell("head -c 20000000 /dev/zero | gzip -c > " + dir.file("zeros.osm.gz")), "");
    const std::string gz = bytesOf(dir.file("map.osm.gz"));
    const std::string bz2 = bytesOf(dir.file("map.osm.bz2"));
    const std::string pbf = bytesOf(dir.file("map.osm.pbf"));
    // The first block's header declares a data size of 2 GiB.
    const std::string hugeBlock = std::string("\0\0\0\x11\x0a\x09OSMHeader\x18\xff\xff\xff\xff\x07", 21);
    struct Case
    {
        const char* what;
        std::string bytes;
        std::string error;  // the start of the message
    } cases[] = {
        {"gzip ended early", cutTo(gz, gz.size() / 2), "Invalid OSM map: the compressed data ended early"},
        {"bzip2 ended early", cutTo(bz2, bz2.size() / 2), "Invalid OSM map: the compressed data ended early"},
        {"gzip corrupt", flipped(gz, gz.size() / 2), "Invalid OSM map: corrupt compressed data"},
        {"bzip2 corrupt", flipped(bz2, bz2.size() / 2), "Invalid OSM map: corrupt compressed data"},
        {"gzip header only", cutTo(gz, 10), "Invalid OSM map: the compressed data ended early"},
        {"gzip bomb", bytesOf(dir.file("zeros.osm.gz")), "Invalid OSM map: the compressed data expands too much"},
        {"pbf ended early", cutTo(pbf, pbf.size() / 2), "Invalid OSM map: bad PBF data: the file ends inside a block"},
        {"pbf ended inside a header", cutTo(pbf, 17), "Invalid OSM map: bad PBF data: the file ends inside a block"},
        // The header block as osmium wrote it, then a block whose header has a
        // size but no type (found by fuzz_osm: libosmium compared the missing
        // type through a null pointer).
        {"pbf block without a type", firstBlock(pbf) + std::string("\0\0\0\x02\x18\x05" "12345", 11),
         "Invalid OSM map: bad PBF data: a block of unknown type"},
        {"pbf header block missing", cutTo(pbf, 0) + std::string("\0\0\0\x02\x18\x05" "12345", 11),
         "Invalid OSM map: no <osm> element"},
        {"pbf corrupt block", flipped(pbf, pbf.size() / 2), "Invalid OSM map: bad PBF data: "},
        {"pbf huge declared block", hugeBlock, "Invalid OSM map: bad PBF data: a block of 2147483647 bytes"},
        {"pbf huge declared header", firstBlock(pbf) + "\x7f\xff\xff\xff\x0a\x07OSMData",
         "Invalid OSM map: bad PBF data: a block header of 2147483647 bytes"},
    };
    for (const Case& c : cases) {
        dir.write("bad", c.bytes);
        OsmMapData untouched;
        untouched.nodeCount = 7;
        std::string error;
        EXPECT_FALSE(readOsmMapFile(dir.file("bad"), untouched, error)) << c.what;
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what << ": " << error;
        EXPECT_EQ(untouched.nodeCount, 7u) << c.what;
        EXPECT_FALSE(readOsmMapBytes(c.bytes, untouched, error)) << c.what;
        EXPECT_EQ(error.substr(0, c.error.size()), c.error) << c.what << " in memory: " << error;
    }
}

// A PBF file is read at the size it had when it was opened, as an XML file
// is: blocks or junk another program appends meanwhile are not read, and a
// file cut shorter is an error, also at a block's end.
TEST(OsmFormats, APbfFileIsReadAtTheSizeItHadWhenOpened)
{
    const std::string xml = kCorpus + "osm2pgsql__test_multipolygon.osm";
    TempDir dir;
    ASSERT_EQ(shell("osmium cat -f pbf " + xml + " -o " + dir.file("map.osm.pbf")), "");
    const std::string pbf = bytesOf(dir.file("map.osm.pbf"));
    const MapRead whole = readMap(dir.file("map.osm.pbf"));
    ASSERT_TRUE(whole.ok) << whole.error;
    ASSERT_FALSE(whole.map.ways.empty());
    const std::string dataBlocks = pbf.substr(firstBlock(pbf).size());
    ASSERT_FALSE(dataBlocks.empty());
    struct Change
    {
        const char* what;
        std::string appended;  // or, when empty, cut to the header block
    } changes[] = {
        {"its data blocks appended again", dataBlocks},
        {"junk appended", std::string(5000, '\x7f')},
        {"cut to its header block", ""},
    };
    for (const Change& change : changes) {
        dir.write("grows.osm.pbf", pbf);
        bool opened = false;
        const OsmFileSource source(dir.file("grows.osm.pbf"), opened);
        ASSERT_TRUE(opened);
        if (change.appended.empty()) {
            std::filesystem::resize_file(dir.file("grows.osm.pbf"), firstBlock(pbf).size());
        } else {
            std::ofstream grow(dir.file("grows.osm.pbf"), std::ios::binary | std::ios::app);
            grow << change.appended;
        }
        OsmWholeMap sink;
        try {
            scanOsmPbf(source, sink);
            ASSERT_FALSE(change.appended.empty()) << "a shorter file read as if whole";
            const OsmMapData map = sink.take();
            EXPECT_EQ(map.nodeCount, whole.map.nodeCount) << change.what;
            EXPECT_TRUE(sameWays(map.ways, whole.map.ways)) << change.what;
        } catch (const std::runtime_error& e) {
            EXPECT_TRUE(change.appended.empty()) << change.what << ": " << e.what();
            EXPECT_STREQ(e.what(), "the file became shorter while it was read") << change.what;
        }
    }
}
