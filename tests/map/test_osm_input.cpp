// A map file is read at the size it had when it was opened: what is appended
// later is not read, a file cut shorter is an error.
#include "OsmInput.h"

#include "temp_dir.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>

#include <unistd.h>

using testsupport::TempDir;

namespace {

// Reads to the end through a buffer of 7 bytes, so that even the 14 byte fixture takes several
// reads and the position must carry over between them. A read of 0 ends the loop. Appending by
// length keeps zero bytes.
std::string readAll(OsmInput& input)
{
    std::string all;
    char buffer[7];
    for (size_t got; (got = input.read(buffer, sizeof buffer)) > 0;)
        all.append(buffer, got);
    return all;
}

} // namespace

TEST(OsmFileSource, StopsAtTheSizeTheFileHadWhenOpened)
{
    TempDir dir;
    dir.write("map.osm", "<osm>\n<node/>\n");
    bool opened = false;
    const OsmFileSource source(dir.file("map.osm"), opened);
    ASSERT_TRUE(opened);
    {
        // The inner block closes the stream, which writes the appended bytes out before the source
        // is read.
        std::ofstream grow(dir.file("map.osm"), std::ios::binary | std::ios::app);
        grow << "<node id=\"2\"/>\n</osm>\n";
    }
    // "<osm>" and "<node/>" with their newlines are 6 + 8 = 14 bytes, the size before the append.
    EXPECT_EQ(source.size(), 14u);
    EXPECT_EQ(readAll(*source.open()), "<osm>\n<node/>\n");
    EXPECT_EQ(readAll(*source.open()), "<osm>\n<node/>\n") << "every pass starts at the first byte";
    EXPECT_EQ(source.head(4), "<osm");
    // Asking for more than there is gives the 14 bytes, without the appended ones.
    EXPECT_EQ(source.head(100), "<osm>\n<node/>\n");
}

TEST(OsmFileSource, AFileCutShorterIsAnError)
{
    TempDir dir;
    dir.write("map.osm", std::string(100, 'x'));
    bool opened = false;
    const OsmFileSource source(dir.file("map.osm"), opened);
    ASSERT_TRUE(opened);
    // The cut comes after the constructor has taken the size of 100 and before open(), so the
    // reader meets the end at 30.
    ASSERT_EQ(truncate(dir.file("map.osm").c_str(), 30), 0);
    const std::unique_ptr<OsmInput> input = source.open();
    try {
        readAll(*input);
        ADD_FAILURE() << "a shorter file read as if whole";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "the file became shorter while it was read");
    }
}

TEST(OsmFileSource, OnlyRegularFiles)
{
    TempDir dir;
    // Starts as true, so that the false checked below must have been set by the constructor.
    bool opened = true;
    const OsmFileSource missing(dir.file("none.osm"), opened);
    EXPECT_FALSE(opened);
    // A directory throws, whereas the missing file above is only reported through the flag.
    EXPECT_THROW(OsmFileSource(dir.path(), opened), std::runtime_error);
}

TEST(OsmMemorySource, ReadsTheBytesEachPass)
{
    // The length is given because a string built from the bare literal would end at the zero byte.
    const std::string bytes("a\0b", 3);
    const OsmMemorySource source(bytes);
    EXPECT_EQ(readAll(*source.open()), bytes);
    EXPECT_EQ(readAll(*source.open()), bytes);
    EXPECT_EQ(source.head(2), std::string("a\0", 2));
    EXPECT_EQ(source.head(9), bytes);
}
