// The entry points of the map reader: the format told by the first bytes,
// the whole map or the area around the track, failures as status texts.
#include "OsmMapReader.h"

#include "OsmDecompress.h"
#include "OsmText.h"

#include <exception>
#include <memory>
#include <utility>

namespace {

enum class OsmFormat
{
    Xml,
    Gzip,
    Bzip2,
    Pbf,
};

// A PBF file starts with the length of its first block's header (four bytes,
// big-endian, under 64 KiB) and that header's type field, "OSMHeader".
bool isPbfHead(const std::string& head)
{
    static const char kType[] = "\x0a\x09OSMHeader";
    return head.size() >= 15 && head[0] == 0 && head[1] == 0 && head.compare(4, 11, kType, 11) == 0;
}

OsmFormat detectFormat(const std::string& head)
{
    if (isPbfHead(head))
        return OsmFormat::Pbf;
    if (head.size() >= 2 && head[0] == '\x1f' && head[1] == '\x8b')
        return OsmFormat::Gzip;
    if (head.size() >= 4 && head.compare(0, 3, "BZh") == 0 && head[3] >= '1' && head[3] <= '9')
        return OsmFormat::Bzip2;
    return OsmFormat::Xml;
}

// One pass over the source's elements.
void scan(const OsmSource& source, OsmElementSink& sink)
{
    const OsmFormat format = detectFormat(source.head(16));
    if (format == OsmFormat::Pbf) {
        scanOsmPbf(source, sink);
        return;
    }
    std::unique_ptr<OsmInput> input = source.open();
    if (format == OsmFormat::Gzip)
        input = gunzipInput(std::move(input));
    else if (format == OsmFormat::Bzip2)
        input = bunzip2Input(std::move(input));
    scanOsmXml(*input, sink);
}

OsmMapData readSource(const OsmSource& source, const OsmReadOptions& options)
{
    if (options.track && source.size() > options.cutAbove) {
        OsmAreaCut cut(osmAreaAround(*options.track));
        scan(source, cut);
        if (cut.needsSecondPass()) {
            cut.startSecondPass();
            scan(source, cut);
        }
        return cut.take();
    }
    OsmWholeMap whole;
    scan(source, whole);
    return whole.take();
}

std::string invalid(const std::exception& e)
{
    return std::string(osmTr("Invalid OSM map: ")) + e.what();
}

} // namespace

bool readOsmMapFile(const std::string& path, OsmMapData& out, std::string& error, const OsmReadOptions& options)
{
    try {
        bool opened = false;
        const OsmFileSource source(path, opened);
        if (!opened) {
            error = std::string(osmTr("Could not open OSM map: ")) + path;
            return false;
        }
        out = readSource(source, options);
        return true;
    } catch (const std::exception& e) {
        error = invalid(e);
        return false;
    }
}

bool readOsmMapBytes(std::string_view bytes, OsmMapData& out, std::string& error, const OsmReadOptions& options)
{
    try {
        out = readSource(OsmMemorySource(bytes), options);
        return true;
    } catch (const std::exception& e) {
        error = invalid(e);
        return false;
    }
}
