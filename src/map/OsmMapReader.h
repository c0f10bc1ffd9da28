// Reading OpenStreetMap files: OSM XML (plain, gzip or bzip2) and .osm.pbf,
// told apart by their content. Only ways that classify as a map feature are
// kept. A large map can be cut to the area around a track.
//
// The XML reader is a line scanner, not an XML parser: each line is tested for
// one node, way start, node reference, tag or way end; everything else is
// ignored.
#pragma once

#include "OsmCollect.h"
#include "OsmInput.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct OsmReadOptions
{
    std::optional<OsmBox> track;  // the selected track's box
    uint64_t cutAbove = kOsmCutAbove;  // cut larger files when there is a track
};

// Reads the file at `path`. On failure `error` is the status text ("Could not
// open OSM map: ..." or "Invalid OSM map: ...") and `out` is left untouched.
bool readOsmMapFile(const std::string& path, OsmMapData& out, std::string& error,
                    const OsmReadOptions& options = {});
// The same for a map held in memory (the error names no file).
bool readOsmMapBytes(std::string_view bytes, OsmMapData& out, std::string& error,
                     const OsmReadOptions& options = {});

// The .osm.pbf reader (libosmium): every node and way of the source to the
// sink, until it is done. Throws what the decoder throws on bad data.
void scanOsmPbf(const OsmSource& source, OsmElementSink& sink);

// The XML line scanner: every line of the stream to the sink, until it is
// done. Throws std::runtime_error when the stream held no <osm> element, or
// what the conversions throw.
void scanOsmXml(OsmInput& input, OsmElementSink& sink);

// The value of attribute `name` in `line`, decoded, or "" when it is absent.
// The name must stand at an attribute boundary (after a blank or tab), with
// optional blanks around '=' and a quote after them.
std::string xmlAttribute(const std::string& line, const char* name);
// Strict decimal conversion of the whole text; throws std::invalid_argument
// ("Invalid XML number: " and the text) otherwise, also for nan and inf.
double xmlNumber(const std::string& text);
// Character and entity references decoded to UTF-8, bad UTF-8 replaced by U+FFFD.
std::string xmlDecodeText(const std::string& raw);
// Bad UTF-8 replaced by U+FFFD, '&' left alone: the texts of binary formats.
std::string osmValidUtf8(std::string_view text);
