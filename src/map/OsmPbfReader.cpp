// .osm.pbf through libosmium, which decodes the blocks on its own threads.
// Nodes and ways reach the sink as the XML scanner hands them over, so both
// formats keep the same ways.
#include "OsmMapReader.h"

#include "OsmText.h"

#include <osmium/io/pbf_input.hpp>
#include <osmium/io/reader.hpp>
#include <osmium/osm/node.hpp>
#include <osmium/osm/way.hpp>

#include <new>
#include <stdexcept>
#include <vector>

namespace {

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
