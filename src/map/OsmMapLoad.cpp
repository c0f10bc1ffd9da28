// The entry points of the map reader: the format told by the first bytes,
// the whole map or the area around the track, failures as status texts.
#include "OsmMapReader.h"

#include "OsmText.h"

#include <exception>

namespace {

enum class OsmFormat
{
    Xml,
};

OsmFormat detectFormat(const std::string&)
{
    return OsmFormat::Xml;
}

// One pass over the source's elements.
void scan(const OsmSource& source, OsmElementSink& sink)
{
    switch (detectFormat(source.head(16))) {
    case OsmFormat::Xml: {
        const std::unique_ptr<OsmInput> input = source.open();
        scanOsmXml(*input, sink);
        break;
    }
    }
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
