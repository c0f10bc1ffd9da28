// .osm.pbf through libosmium's block decoder, on its threads. libosmium's
// reader would open the file again by its name and read it to whatever end it
// finds, so the blocks are read here from the source's own stream: a file is
// read at the size it had when it was opened, as the XML reader reads it;
// what another program appends meanwhile is not read, a file that became
// shorter is an error. Each block's framing (a header length, a header
// naming the block's type and size, the block) is checked before libosmium
// meets the block, so it only decodes well-framed blocks of bounded size.
// Nodes and ways reach the sink in file order, as the XML scanner hands them
// over, so both formats keep the same ways.
#include "OsmMapReader.h"

#include "OsmText.h"

#include <osmium/io/detail/pbf_decoder.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>
#include <osmium/thread/pool.hpp>
#include <protozero/pbf_message.hpp>

#include <algorithm>
#include <cstdint>
#include <deque>
#include <future>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

const uint32_t kMaxBlockHeader = 64 << 10;
const int64_t kMaxBlock = 32 << 20;

// A failure of the stream itself (a read error, a file that became shorter):
// the file's, not bad data.
struct StreamError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

enum class BlockHeaderField : protozero::pbf_tag_type
{
    type = 1,
    datasize = 3,
};

// The blocks of the source one after the other: "OSMHeader" first, "OSMData"
// after it, each of a size within bounds, the last ending at the source's end.
class BlockReader
{
public:
    explicit BlockReader(const OsmSource& source) : mInput(source.open()), mLeft(source.size()) {}

    // The next block into `data`; false after the last one.
    bool next(std::string& data);

private:
    void read(char* buffer, size_t size);

    std::unique_ptr<OsmInput> mInput;
    uint64_t mLeft;
    bool mFirst = true;
    std::string mHeader;
};

// The sizes are checked against what is left, so the stream has the bytes.
void BlockReader::read(char* buffer, size_t size)
{
    try {
        mInput->readExactly(buffer, size, osmTr("the file ends inside a block"));
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const std::exception& e) {
        throw StreamError(e.what());
    }
}

bool BlockReader::next(std::string& data)
{
    if (mLeft == 0)
        return false;
    const char* const early = osmTr("the file ends inside a block");
    unsigned char length[4];
    if (mLeft < sizeof length)
        throw std::runtime_error(early);
    read(reinterpret_cast<char*>(length), sizeof length);
    mLeft -= sizeof length;
    const uint32_t size = uint32_t(length[0]) << 24 | uint32_t(length[1]) << 16 | uint32_t(length[2]) << 8 | length[3];
    if (size == 0 || size > kMaxBlockHeader)
        throw std::runtime_error(osmCountText(size, "a block header of %d byte", "a block header of %d bytes"));
    if (size > mLeft)
        throw std::runtime_error(early);
    mHeader.resize(size);
    read(mHeader.data(), size);
    mLeft -= size;
    protozero::pbf_message<BlockHeaderField> fields(mHeader);
    std::string type;
    int64_t blockSize = 0;
    while (fields.next()) {
        if (fields.tag_and_type() ==
            protozero::tag_and_type(BlockHeaderField::type, protozero::pbf_wire_type::length_delimited))
            type = fields.get_string();
        else if (fields.tag_and_type() ==
                 protozero::tag_and_type(BlockHeaderField::datasize, protozero::pbf_wire_type::varint))
            blockSize = fields.get_int32();
        else
            fields.skip();
    }
    if (type != (mFirst ? "OSMHeader" : "OSMData"))
        throw std::runtime_error(osmTr("a block of unknown type"));
    mFirst = false;
    if (blockSize <= 0 || blockSize > kMaxBlock)
        throw std::runtime_error(osmCountText(blockSize, "a block of %d byte", "a block of %d bytes"));
    if (static_cast<uint64_t>(blockSize) > mLeft)
        throw std::runtime_error(early);
    data.resize(static_cast<size_t>(blockSize));
    read(data.data(), data.size());
    mLeft -= static_cast<uint64_t>(blockSize);
    return true;
}

// The nodes and ways of one decoded block to the sink; false when it is done.
bool handOver(const osmium::memory::Buffer& buffer, OsmElementSink& sink)
{
    std::vector<int64_t> refs;
    OsmTags tags;
    for (const osmium::OSMObject& object : buffer.select<osmium::OSMObject>()) {
        if (object.type() == osmium::item_type::node) {
            const osmium::Location location = static_cast<const osmium::Node&>(object).location();
            if (location.is_defined())
                sink.node(object.id(), OsmPoint{location.lat_without_check(), location.lon_without_check()});
            continue;
        }
        if (object.type() != osmium::item_type::way)
            continue;
        refs.clear();
        for (const osmium::NodeRef& ref : static_cast<const osmium::Way&>(object).nodes())
            refs.push_back(ref.ref());
        if (!sink.wantsWay(refs)) {
            if (sink.done())
                return false;
            continue;
        }
        tags.clear();
        for (const osmium::Tag& tag : object.tags()) {
            std::string key = osmValidUtf8(tag.key());
            if (!key.empty())
                tags[std::move(key)] = osmValidUtf8(tag.value());
        }
        sink.way(refs, tags);
    }
    return !sink.done();
}

// A block that outgrew its first buffer decodes into a chain of them, the
// most deeply nested holding its first objects.
bool handOverBlock(osmium::memory::Buffer& block, OsmElementSink& sink)
{
    while (block.has_nested_buffers()) {
        const std::unique_ptr<osmium::memory::Buffer> first = block.get_last_nested();
        if (!handOver(*first, sink))
            return false;
    }
    return handOver(block, sink);
}

void scan(const OsmSource& source, OsmElementSink& sink)
{
    BlockReader blocks(source);
    std::string data;
    if (!blocks.next(data))
        return;
    // Refuses files that need features the decoder lacks.
    osmium::io::detail::decode_header(data);
    // Neither the objects' metadata nor relations are looked at.
    const osmium::osm_entity_bits::type types =
        sink.wantsWays() ? osmium::osm_entity_bits::node | osmium::osm_entity_bits::way : osmium::osm_entity_bits::node;
    osmium::thread::Pool& pool = osmium::thread::Pool::default_instance();
    // Enough blocks decoding ahead to keep every thread busy, few enough that
    // the decoded ones waiting for the sink stay small.
    const size_t ahead = static_cast<size_t>(std::max(pool.num_threads(), 1)) * 2;
    std::deque<std::future<osmium::memory::Buffer>> decoding;
    bool more = true;
    for (;;) {
        while (more && decoding.size() < ahead) {
            more = blocks.next(data);
            if (more)
                decoding.push_back(pool.submit(
                    osmium::io::detail::PBFDataBlobDecoder(std::move(data), types, osmium::io::read_meta::no)));
        }
        if (decoding.empty())
            return;
        osmium::memory::Buffer block = decoding.front().get();
        decoding.pop_front();
        if (!handOverBlock(block, sink))
            return;
    }
}

} // namespace

void scanOsmPbf(const OsmSource& source, OsmElementSink& sink)
{
    try {
        scan(source, sink);
    } catch (const std::bad_alloc&) {
        throw;
    } catch (const StreamError&) {
        throw;
    } catch (const std::exception& e) {
        // libosmium's texts, under a name of ours.
        std::string text = e.what();
        const std::string prefix = "PBF error: ";
        if (text.compare(0, prefix.size(), prefix) == 0)
            text.erase(0, prefix.size());
        throw std::runtime_error(std::string(osmTr("bad PBF data: ")) + text);
    }
}
