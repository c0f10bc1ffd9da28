// The GPX reader: libtidy clean-up, Mini-XML tree, then a walk that hands the
// elements to the model builder (GpxModelBuilder.h), which fills a Gpx with
// tracks, then routes, then one single-point track per way point. Input that
// is well-formed, or broken only by end tags, takes the fast path of
// GpxDirectReader.h to the same model.
// It reports through the debug log; callers see a Gpx or null.
#pragma once

#include <mxml.h>
#include <tidy/tidy.h>

#include <cstddef>

class Gpx;
class Track;

// The document read from a file or from NUL-terminated text, or null; the
// caller owns the result.
Gpx* AnalyzeXmlFile(const char* filename);
Gpx* AnalyzeXmlBuf(const char* text);

// The libtidy path alone on size bytes of data, as AnalyzeXmlFile (logging a
// missing gpx element) or AnalyzeXmlBuf reads input that is not well-formed.
Gpx* GpxReadRepaired(const char* data, size_t size, bool logMissingGpx);

// The cleaned, well-formed UTF-8 XML form of a file or text, NUL-terminated,
// allocated with new[] (the caller delete[]s it); null when nothing came back.
char* TidyFile(const char* filename);
char* TidyBuf(const char* text);
// Applies the clean-up settings to a libtidy document; always true.
bool SetTidyDefaults(TidyDoc doc);

// A number from the start of text (fixed or scientific notation, no leading
// blank or plus); 0.0 for null, no number, out of range or not finite.
double ParseXmlDouble(const char* text);

// The walk over the node's subtree (the gpx element) into gpx, each for its
// own group: the tracks, the routes, the way points. Each returns true.
bool AnalyzeTracks(Gpx* gpx, mxml_node_t* node);
bool AnalyzeRoutes(Gpx* gpx, mxml_node_t* node);
bool AnalyzeWaypoints(Gpx* gpx, mxml_node_t* node);
