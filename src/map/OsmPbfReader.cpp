// .osm.pbf through libosmium, which decodes the blocks on its own threads.
// Nodes and ways reach the sink as the XML scanner hands them over, so both
// formats keep the same ways. The file's framing (each block a header length,
// a header naming the block's type and size, the block) is checked here
// first, so libosmium only meets well-framed blocks of bounded size.
#include "OsmMapReader.h"

#include "OsmText.h"

#include <osmium/io/pbf_input.hpp>
#include <osmium/io/reader.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>
#include <protozero/pbf_message.hpp>

#include <cstdint>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

namespace {

const uint32_t kMaxBlockHeader = 64 << 10;
const int64_t kMaxBlock = 32 << 20;

enum class BlockHeaderField : protozero::pbf_tag_type
{
    type = 1,
    datasize = 3,
};

// Every block's header names its type, "OSMHeader" for the first and
// "OSMData" after it, and a size within bounds, and the last block ends at
// the end of the bytes.
void checkFraming(const OsmSource& source)
{
    const char* const early = osmTr("the file ends inside a block");
    const std::unique_ptr<OsmInput> input = source.open();
    uint64_t left = source.size();
    std::string header;
    for (bool first = true; left > 0; first = false) {
        unsigned char length[4];
        if (left < sizeof length)
            throw std::runtime_error(early);
        input->readExactly(reinterpret_cast<char*>(length), sizeof length, early);
        left -= sizeof length;
        const uint32_t size = uint32_t(length[0]) << 24 | uint32_t(length[1]) << 16 | uint32_t(length[2]) << 8 | length[3];
        if (size == 0 || size > kMaxBlockHeader)
            throw std::runtime_error(osmTr("a block header of ") + std::to_string(size) + osmTr(" bytes"));
        if (size > left)
            throw std::runtime_error(early);
        header.resize(size);
        input->readExactly(header.data(), size, early);
        left -= size;
        protozero::pbf_message<BlockHeaderField> fields(header);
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
        if (type != (first ? "OSMHeader" : "OSMData"))
            throw std::runtime_error(osmTr("a block of unknown type"));
        if (blockSize <= 0 || blockSize > kMaxBlock)
            throw std::runtime_error(osmTr("a block of ") + std::to_string(blockSize) + osmTr(" bytes"));
        if (static_cast<uint64_t>(blockSize) > left)
            throw std::runtime_error(early);
        input->skip(static_cast<uint64_t>(blockSize));
        left -= static_cast<uint64_t>(blockSize);
    }
}

osmium::io::File pbfFile(const OsmSource& source)
{
    const std::string path = source.path();
    if (path.empty())
        return osmium::io::File(source.bytes().data(), source.bytes().size(), "pbf");
    return osmium::io::File(path, "pbf");
}

void scan(const OsmSource& source, OsmElementSink& sink)
{
    // Neither the objects' metadata nor relations are looked at.
    const osmium::osm_entity_bits::type types =
        sink.wantsWays() ? osmium::osm_entity_bits::node | osmium::osm_entity_bits::way : osmium::osm_entity_bits::node;
    osmium::io::Reader reader(pbfFile(source), types, osmium::io::read_meta::no);
    std::vector<int64_t> refs;
    OsmTags tags;
    while (const osmium::memory::Buffer buffer = reader.read()) {
        for (const osmium::OSMObject& object : buffer.select<osmium::OSMObject>()) {
            if (object.type() == osmium::item_type::node) {
                const osmium::Location location = static_cast<const osmium::Node&>(object).location();
                if (location.is_defined())
                    sink.node(object.id(), OsmPoint{location.lat_without_check(), location.lon_without_check()});
                continue;
            }
            refs.clear();
            for (const osmium::NodeRef& ref : static_cast<const osmium::Way&>(object).nodes())
                refs.push_back(ref.ref());
            if (!sink.wantsWay(refs)) {
                if (sink.done())
                    break;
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
        if (sink.done())
            break;
    }
    reader.close();
}

} // namespace

void scanOsmPbf(const OsmSource& source, OsmElementSink& sink)
{
    try {
        checkFraming(source);
        scan(source, sink);
    } catch (const std::bad_alloc&) {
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
