// The fast path of the GPX reader: one pass over the text straight into the
// model, without libtidy, Mini-XML or a tree. It gives exactly what the
// clean-up, load and walk give (tracks, routes, way points, fields, log lines),
// so it takes only input whose clean-up it knows for certain: well-formed XML,
// and markup broken only by missing or stray end tags, which libtidy repairs
// in a known way. Anything else, from other broken markup to a declared
// encoding other than UTF-8, it leaves to the libtidy path.
#pragma once

#include <cstddef>
#include <string>

class Gpx;
class GpxInputFile;

// Reads size bytes of data. *handled tells whether the input was taken: when
// false, nothing was logged and the result is null. When true, the result is
// the document, or null for input without a gpx element (logged as "No <gpx>
// tag found!" when logMissingGpx); *repaired, when given, tells whether end
// tags were missing or stray.
Gpx* GpxReadDirect(const char* data, size_t size, bool logMissingGpx, bool* handled, bool* repaired = nullptr);

// The same on the file opened in input, read piece by piece so that the
// whole file is never in memory at once. *handled false with an empty
// *problem leaves the file to the reader of the whole text; a *problem is
// why the file could not be read.
Gpx* GpxReadDirectFile(GpxInputFile* input, bool* handled, bool* repaired, std::string* problem);
