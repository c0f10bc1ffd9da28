// Index: clean-up (SetTidyDefaults, TidyFile, TidyBuf), numbers (ParseXmlDouble),
// field search, walk (AnalyzeTracks ... AnalyzeWaypoints), reading (AnalyzeXmlFile,
// AnalyzeXmlBuf).
#include "GpxAnalyzer.h"

#include "Gpx.h"
#include "GpxDirectReader.h"
#include "GpxInputFile.h"
#include "GpxLimits.h"
#include "GpxTidyAllocator.h"
#include "GpxTidySource.h"
#include "GpxTime.h"
#include "Track.h"
#include "WayPoint.h"
#include "cvDebug.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <new>
#include <string>

// ---- clean-up ------------------------------------------------------------

bool SetTidyDefaults(TidyDoc doc)
{
    tidyOptSetBool(doc, TidyXmlTags, yes);
    tidyOptSetBool(doc, TidyMakeClean, yes);
    tidyOptSetInt(doc, TidyIndentContent, TidyAutoState);
    tidyOptSetInt(doc, TidyWrapLen, 0);
    tidyOptSetInt(doc, TidyVertSpace, no);
    tidyOptSetBool(doc, TidyLiteralAttribs, yes);
    tidyOptSetBool(doc, TidyQuiet, yes);
    tidyOptSetBool(doc, TidyShowWarnings, no);
    tidyOptSetInt(doc, TidyShowErrors, 0);
    // Without it libtidy writes nothing at all once it counted an error, and
    // repairing malformed markup is the point of this stage.
    tidyOptSetBool(doc, TidyForceOutput, yes);
    tidySetCharEncoding(doc, "utf8");
    tidySetReportFilter(doc, nullptr);
    return true;
}

namespace
{
// libtidy's output, written once into a buffer that grows as it fills.
class GrowingSink
{
public:
    GrowingSink() { tidyInitSink(&mSink, this, &GrowingSink::put); }
    ~GrowingSink() { delete[] mBuffer; }
    GrowingSink(const GrowingSink&) = delete;
    GrowingSink& operator=(const GrowingSink&) = delete;

    TidyOutputSink* get() { return &mSink; }
    bool failed() const { return mFailed; }
    size_t size() const { return mSize; }
    // The text with a NUL after it, allocated with new[]; the sink lets it go.
    char* release()
    {
        if (!reserve(mSize + 1))
            return nullptr;
        mBuffer[mSize] = '\0';
        char* text = mBuffer;
        mBuffer = nullptr;
        return text;
    }

private:
    static void put(void* data, byte value)
    {
        GrowingSink* sink = static_cast<GrowingSink*>(data);
        if (sink->mSize == sink->mCapacity && !sink->reserve(sink->mSize + 1))
            return;
        sink->mBuffer[sink->mSize++] = static_cast<char>(value);
    }
    bool reserve(size_t needed)
    {
        if (needed <= mCapacity)
            return true;
        if (mFailed)
            return false;
        const size_t capacity = needed < (size_t(1) << 16) ? size_t(1) << 16 : needed + needed / 2;
        char* bigger = new (std::nothrow) char[capacity];
        if (!bigger)
        {
            mFailed = true;
            return false;
        }
        if (mSize)
            std::memcpy(bigger, mBuffer, mSize);
        delete[] mBuffer;
        mBuffer = bigger;
        mCapacity = capacity;
        return true;
    }

    TidyOutputSink mSink;
    char* mBuffer = nullptr;
    size_t mSize = 0;
    size_t mCapacity = 0;
    bool mFailed = false;
};

// What libtidy writes that Mini-XML would misread: a reference to character 0
// comes out as a NUL byte, which would cut the text short there and cost the
// rest of the file; a reference to a lone surrogate comes out as its invalid
// UTF-8 encoding (ED A0..BF xx), which becomes U+FFFD like any other invalid
// character.
void repairOutput(char* text, size_t size)
{
    unsigned char* p = reinterpret_cast<unsigned char*>(text);
    for (size_t i = 0; i < size; ++i)
    {
        if (p[i] == 0)
            p[i] = '?';
        else if (p[i] == 0xed && i + 2 < size && p[i + 1] >= 0xa0 && p[i + 1] <= 0xbf && (p[i + 2] & 0xc0) == 0x80)
        {
            p[i] = 0xef;
            p[i + 1] = 0xbf;
            p[i + 2] = 0xbd;
            i += 2;
        }
    }
}

// The clean-up of size bytes of data, within the bounds of GpxLimits.h.
// *refused tells a refusal (already logged) from an allocation failure.
char* tidyInput(const char* data, size_t size, bool* refused, const char* caller)
{
    *refused = false;
    CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_INFO, "tidyme");
    GpxTidyAllocator allocator;
    TidyDoc doc = tidyCreateWithAllocator(allocator.get());
    SetTidyDefaults(doc);
    const double seconds = GpxTidyTimeBudget(size);
    GpxTidySource source(data, size, reinterpret_cast<uintptr_t>(__builtin_frame_address(0)), seconds);
    const int parsed = tidyParseSource(doc, source.get());
    CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_INFO, "tidyParseFile: %d", parsed);

    bool indent = true;
    std::string problem;
    if (source.tooDeep())
        problem = "Elements nested too deeply for libtidy";
    else if (source.outOfTime())
        problem = "Repairing the markup took longer than " + std::to_string(static_cast<int>(seconds)) + " s";
    else
        problem = GpxCheckTidyTree(doc, size, &indent);
    if (!problem.empty())
    {
        CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_ERROR, "%s, not reading the GPX data", problem.c_str());
        tidyRelease(doc);
        *refused = true;
        return nullptr;
    }
    if (!indent)
    {
        CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_INFO, "Markup nested too deeply to indent, writing it flat");
        tidyOptSetInt(doc, TidyIndentSpaces, 0);
    }

    const int repaired = tidyCleanAndRepair(doc);
    CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_INFO, "tidyCleanAndRepair: %d", repaired);

    GrowingSink sink;
    const int saved = tidySaveSink(doc, sink.get());
    tidyRelease(doc);
    CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_INFO, "tidySaveString: %d", saved);
    CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_INFO, "tidySaveString (buflen): %zu", sink.size());
    const size_t written = sink.size();
    char* buffer = sink.failed() ? nullptr : sink.release();
    if (!buffer)
    {
        CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_ERROR, "Out of memory");
        return nullptr;
    }
    repairOutput(buffer, written);
    CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_INFO, "tidyme - end");
    return buffer;
}

// The clean-up of a whole file; null (logged) when it is not read.
char* tidyFile(const char* filename, bool* refused, const char* caller)
{
    GpxInputFile input;
    const std::string problem = input.load(filename);
    if (!problem.empty())
    {
        CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_ERROR, "%s, not reading the GPX data", problem.c_str());
        *refused = true;
        return nullptr;
    }
    return tidyInput(input.data(), input.size(), refused, caller);
}
} // namespace

char* TidyFile(const char* filename)
{
    bool refused = false;
    return tidyFile(filename, &refused, __func__);
}

char* TidyBuf(const char* text)
{
    bool refused = false;
    return tidyInput(text, std::strlen(text), &refused, __func__);
}

// ---- numbers -------------------------------------------------------------

double ParseXmlDouble(const char* text)
{
    if (!text)
        return 0.0;
    double value = 0.0;
    const auto result = std::from_chars(text, text + std::strlen(text), value, std::chars_format::general);
    // "nan" and "inf" read as numbers, but would poison every figure and view.
    if (result.ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

// ---- field search --------------------------------------------------------

namespace
{
bool isWhiteSpace(const char* text)
{
    for (; *text; ++text)
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    return true;
}

bool isElement(mxml_node_t* node, const char* name)
{
    const char* element = mxmlGetType(node) == MXML_ELEMENT ? mxmlGetElement(node) : nullptr;
    return element && std::strcmp(element, name) == 0;
}

// The node after node's subtree in document order, staying below top.
mxml_node_t* afterSubtree(mxml_node_t* node, mxml_node_t* top)
{
    while (node != top && !mxmlGetNextSibling(node))
        node = mxmlGetParent(node);
    return node == top ? nullptr : mxmlGetNextSibling(node);
}

bool isPoint(mxml_node_t* node)
{
    return isElement(node, "trkpt") || isElement(node, "rtept") || isElement(node, "wpt");
}

// The first element called name below a point, outside the points nested in
// it: their fields are theirs. A broken file nests every point in the one
// before, and searching inside would read the rest of the file per point.
mxml_node_t* ownField(mxml_node_t* point, const char* name)
{
    mxml_node_t* node = mxmlGetFirstChild(point);
    while (node)
    {
        if (isElement(node, name))
            return node;
        mxml_node_t* child = isPoint(node) ? nullptr : mxmlGetFirstChild(node);
        node = child ? child : afterSubtree(node, point);
    }
    return nullptr;
}

// Whether field exists and has a child node; *text receives its text.
// A CDATA section is what it stands for: the clean-up puts it on a line of
// its own, and the blanks around it are then indentation, not text.
bool fieldText(mxml_node_t* field, std::string* text)
{
    if (!field || !mxmlGetFirstChild(field))
        return false;
    bool hasCdata = false;
    for (mxml_node_t* child = mxmlGetFirstChild(field); child; child = mxmlGetNextSibling(child))
        if (mxmlGetCDATA(child))
            hasCdata = true;
    text->clear();
    if (!hasCdata)
    {
        mxml_node_t* child = mxmlGetFirstChild(field);
        const char* first = mxmlGetType(child) == MXML_OPAQUE ? mxmlGetOpaque(child) : nullptr;
        if (first)
            *text = first;
        return true;
    }
    for (mxml_node_t* child = mxmlGetFirstChild(field); child; child = mxmlGetNextSibling(child))
    {
        if (const char* cdata = mxmlGetCDATA(child))
            *text += cdata;
        else if (mxmlGetType(child) == MXML_OPAQUE && !isWhiteSpace(mxmlGetOpaque(child)))
            *text += mxmlGetOpaque(child);
    }
    return true;
}

// A track's or route's field is the first of its name anywhere below it.
bool containerField(mxml_node_t* element, const char* name, std::string* text)
{
    return fieldText(mxmlFindElement(element, element, name, nullptr, nullptr, MXML_DESCEND), text);
}

bool pointField(mxml_node_t* point, const char* name, std::string* text)
{
    return fieldText(ownField(point, name), text);
}

mxml_node_t* nextBelow(mxml_node_t* previous, mxml_node_t* top, const char* name)
{
    return mxmlFindElement(previous, top, name, nullptr, nullptr, MXML_DESCEND);
}

// Like nextBelow, but without looking inside elements called owner, whose
// content belongs to them, nor (unless intoHits) inside the hits themselves.
// Broken files nest segments, tracks or routes when end tags are missing;
// searching inside would read every point once per enclosing level.
mxml_node_t* nextOwn(mxml_node_t* previous, mxml_node_t* top, const char* name, const char* owner, bool intoHits)
{
    mxml_node_t* node = nullptr;
    if (previous == top)
        node = mxmlGetFirstChild(top);
    else if (intoHits && mxmlGetFirstChild(previous))
        node = mxmlGetFirstChild(previous);
    else
        node = afterSubtree(previous, top);
    while (node)
    {
        if (isElement(node, name))
            return node;
        mxml_node_t* child = isElement(node, owner) ? nullptr : mxmlGetFirstChild(node);
        node = child ? child : afterSubtree(node, top);
    }
    return nullptr;
}

// lat and lon are stored only as a pair; either missing leaves both 0.0.
void readPosition(WayPoint* point, mxml_node_t* element)
{
    const char* latitude = mxmlElementGetAttr(element, "lat");
    const char* longitude = mxmlElementGetAttr(element, "lon");
    if (latitude && longitude)
    {
        point->setLatitude(ParseXmlDouble(latitude));
        point->setLongitude(ParseXmlDouble(longitude));
    }
}

void readNameAndNumber(Track* track, mxml_node_t* element)
{
    std::string text;
    if (containerField(element, "name", &text))
        track->setTrackName(text);
    if (containerField(element, "number", &text))
        track->setTrackNumber(text);
}

void readElevation(WayPoint* point, mxml_node_t* element)
{
    std::string text;
    if (pointField(element, "ele", &text))
        point->setElevation(ParseXmlDouble(text.c_str()));
}
} // namespace

// ---- walk ----------------------------------------------------------------

bool AnalyzeTrackPoints(Track* track, mxml_node_t* node)
{
    int count = 0;
    // Points of a track nested in this one are that track's.
    for (mxml_node_t* trkpt = nextOwn(node, node, "trkpt", "trk", true); trkpt;
         trkpt = nextOwn(trkpt, node, "trkpt", "trk", true))
    {
        WayPoint* point = new WayPoint();
        readPosition(point, trkpt);
        readElevation(point, trkpt);
        std::string time;
        if (pointField(trkpt, "time", &time))
        {
            point->setTime(time);
            point->setSecond(ParseGpxTime(time));
        }
        track->addWayPoint(point);
        ++count;
    }
    CV_DEBUG_INFO("Found %d trackpoint(s) in the current track-segment", count);
    return true;
}

bool AnalyzeTrackSegments(Track* track, mxml_node_t* node)
{
    const std::string name = cvDebugEscape(track->getTrackName());
    int count = 0;
    // A segment nested in a segment is read with the outer one.
    for (mxml_node_t* trkseg = nextOwn(node, node, "trkseg", "trk", false); trkseg;
         trkseg = nextOwn(trkseg, node, "trkseg", "trk", false))
    {
        CV_DEBUG_INFO("Found track-segment for track \"%s\"", name.c_str());
        AnalyzeTrackPoints(track, trkseg);
        ++count;
    }
    CV_DEBUG_INFO("%d track-segment(s) for track \"%s\"", count, name.c_str());
    return true;
}

bool AnalyzeTracks(Gpx* gpx, mxml_node_t* node)
{
    int count = 0;
    for (mxml_node_t* trk = nextBelow(node, node, "trk"); trk; trk = nextBelow(trk, node, "trk"))
    {
        Track* track = new Track();
        readNameAndNumber(track, trk);
        CV_DEBUG_INFO("Found track: \"%s\" (%ld)", cvDebugEscape(track->getTrackName()).c_str(),
                      track->getTrackNumber());
        AnalyzeTrackSegments(track, trk);
        gpx->addTrack(track);
        ++count;
    }
    CV_DEBUG_INFO("Got %d track(s) from the XML-data", count);
    return true;
}

bool AnalyzeRoutePoints(Track* track, mxml_node_t* node)
{
    int count = 0;
    for (mxml_node_t* rtept = nextOwn(node, node, "rtept", "rte", true); rtept;
         rtept = nextOwn(rtept, node, "rtept", "rte", true))
    {
        WayPoint* point = new WayPoint();
        readPosition(point, rtept);
        readElevation(point, rtept);
        track->addWayPoint(point);
        ++count;
    }
    CV_DEBUG_INFO("Found %d routepoint(s) in the current route", count);
    return true;
}

bool AnalyzeRoutes(Gpx* gpx, mxml_node_t* node)
{
    int count = 0;
    for (mxml_node_t* rte = nextBelow(node, node, "rte"); rte; rte = nextBelow(rte, node, "rte"))
    {
        Track* track = new Track();
        readNameAndNumber(track, rte);
        CV_DEBUG_INFO("Found route: \"%s\" (%ld)", cvDebugEscape(track->getTrackName()).c_str(),
                      track->getTrackNumber());
        AnalyzeRoutePoints(track, rte);
        gpx->addTrack(track);
        ++count;
    }
    CV_DEBUG_INFO("Got %d route(s) from the XML-data", count);
    return true;
}

bool AnalyzeWaypoints(Gpx* gpx, mxml_node_t* node)
{
    for (mxml_node_t* wpt = nextBelow(node, node, "wpt"); wpt; wpt = nextBelow(wpt, node, "wpt"))
    {
        WayPoint* point = new WayPoint();
        readPosition(point, wpt);
        std::string text;
        if (pointField(wpt, "name", &text))
        {
            CV_DEBUG_INFO("Name: %s", cvDebugEscape(text).c_str());
            point->setName(text);
        }
        if (pointField(wpt, "cmt", &text))
        {
            CV_DEBUG_INFO("Cmt: %s", cvDebugEscape(text).c_str());
            point->setComment(text);
        }
        if (pointField(wpt, "desc", &text))
        {
            CV_DEBUG_INFO("Desc: %s", cvDebugEscape(text).c_str());
            point->setDescription(text);
        }
        Track* track = new Track();
        track->setTrackName("WP: " + point->getName());
        track->addWayPoint(point);
        gpx->addTrack(track);
    }
    return true;
}

// ---- reading -------------------------------------------------------------

namespace
{
// Stand-ins for bytes Mini-XML cannot take, so that one bad character does not
// cost the rest of the file: FE and FF never occur in UTF-8, yet Mini-XML takes
// the pair for a UTF-16 byte-order mark wherever it stands and then reads past
// the end of the text (a lone one ends its input early); control characters
// other than tab and line ends make it stop with an error.
void replaceUnreadableBytes(char* text)
{
    for (char* p = text; *p; ++p)
    {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == 0xfe || c == 0xff || (c < 0x20 && c != '\t' && c != '\n' && c != '\r'))
            *p = '?';
    }
}

// The end of the construct starting at p that runs up to close (a section,
// comment or instruction), or of a tag, whose quoted values may hold '>'.
const char* constructEnd(const char* p, const char* close)
{
    if (close)
    {
        const char* end = std::strstr(p, close);
        return end ? end + std::strlen(close) : p + std::strlen(p);
    }
    char quote = 0;
    for (++p; *p; ++p)
    {
        if (quote)
            quote = *p == quote ? 0 : quote;
        else if (*p == '"' || *p == '\'')
            quote = *p;
        else if (*p == '>')
            return p + 1;
    }
    return p;
}

// Mini-XML takes the empty comment "<!---->", which is well-formed, for one
// that never ends and loses the rest of the document; a comment holding a
// blank means the same to the walk. Sections, instructions, other comments
// and tags are copied as they are, so text that merely looks like an empty
// comment inside them stays. Returns the text, or a new[] copy in its place.
char* fillEmptyComments(char* text)
{
    static const char kEmpty[] = "<!---->";
    if (!std::strstr(text, kEmpty))
        return text;
    std::string out;
    for (const char* p = text; *p;)
    {
        const char* end = nullptr;
        if (*p != '<')
        {
            const char* next = std::strchr(p, '<');
            end = next ? next : p + std::strlen(p);
        }
        else if (std::strncmp(p, kEmpty, sizeof kEmpty - 1) == 0)
        {
            out += "<!-- -->";
            p += sizeof kEmpty - 1;
            continue;
        }
        else if (std::strncmp(p, "<![CDATA[", 9) == 0)
            end = constructEnd(p + 9, "]]>");
        else if (std::strncmp(p, "<!--", 4) == 0)
            end = constructEnd(p + 4, "-->");
        else if (std::strncmp(p, "<?", 2) == 0)
            end = constructEnd(p + 2, "?>");
        else
            end = constructEnd(p, nullptr);
        out.append(p, static_cast<size_t>(end - p));
        p = end;
    }
    delete[] text;
    char* copy = new char[out.size() + 1];
    std::memcpy(copy, out.c_str(), out.size() + 1);
    return copy;
}

// Mini-XML's own complaints about the text, as warnings in the reader's log
// rather than bare lines on standard error; they quote the file's names.
void logMxmlError(const char* message)
{
    CV_DEBUG_WARN("%s", cvDebugEscape(message).c_str());
}

// Stages 2 and 3 on the cleaned text, which it frees; logs as caller.
Gpx* readCleaned(char* cleaned, bool logMissingGpx, const char* caller)
{
    replaceUnreadableBytes(cleaned);
    cleaned = fillEmptyComments(cleaned);
    mxmlSetErrorCallback(logMxmlError);
    // A synthetic top node takes every top-level node, so comments before or
    // after <gpx> in a file without declaration do not make the load fail.
    mxml_node_t* top = mxmlNewElement(MXML_NO_PARENT, "document");
    mxmlLoadString(top, cleaned, MXML_OPAQUE_CALLBACK);
    mxml_node_t* gpxNode = mxmlFindElement(top, top, "gpx", nullptr, nullptr, MXML_DESCEND);
    if (!gpxNode)
    {
        if (logMissingGpx)
            CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_ERROR, "No <gpx> tag found!");
        mxmlDelete(top);
        delete[] cleaned;
        return nullptr;
    }

    Gpx* gpx = new Gpx();
    if (const char* creator = mxmlElementGetAttr(gpxNode, "creator"))
        gpx->setCreator(creator);
    if (const char* version = mxmlElementGetAttr(gpxNode, "version"))
        gpx->setVersion(version);

    if (mxml_node_t* bounds = mxmlFindElement(gpxNode, gpxNode, "bounds", nullptr, nullptr, MXML_DESCEND))
    {
        CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_INFO, "Found boundaries in GPX-header");
        if (const char* value = mxmlElementGetAttr(bounds, "minlat"))
            gpx->setMinLatitude(ParseXmlDouble(value));
        if (const char* value = mxmlElementGetAttr(bounds, "minlon"))
            gpx->setMinLongitude(ParseXmlDouble(value));
        if (const char* value = mxmlElementGetAttr(bounds, "maxlat"))
            gpx->setMaxLatitude(ParseXmlDouble(value));
        if (const char* value = mxmlElementGetAttr(bounds, "maxlon"))
            gpx->setMaxLongitude(ParseXmlDouble(value));
    }

    AnalyzeTracks(gpx, gpxNode);
    AnalyzeRoutes(gpx, gpxNode);
    AnalyzeWaypoints(gpx, gpxNode);

    mxmlDelete(top);
    delete[] cleaned;
    return gpx;
}

// The libtidy path: clean-up, Mini-XML's load and the walk.
Gpx* readRepaired(const char* data, size_t size, bool logMissingGpx, const char* caller)
{
    bool refused = false;
    char* cleaned = tidyInput(data, size, &refused, logMissingGpx ? "TidyFile" : "TidyBuf");
    if (!cleaned)
    {
        if (!refused)
            CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_ERROR, "Out of memory");
        return nullptr;
    }
    Gpx* gpx = readCleaned(cleaned, logMissingGpx, caller);
    // libtidy's and Mini-XML's trees were many small blocks; give the pages
    // they leave free back to the system rather than keep them resident.
    malloc_trim(0);
    return gpx;
}

// Both paths on size bytes of data, as caller: input in which no gpx element
// can arise is refused at once, well-formed XML is read directly, anything
// else is repaired by libtidy first.
Gpx* readInput(const char* data, size_t size, bool logMissingGpx, const char* caller)
{
    // Whichever path reads, Mini-XML complains into the reader's log from now on.
    mxmlSetErrorCallback(logMxmlError);
    if (!GpxMayHoldGpx(data, size))
    {
        if (logMissingGpx)
            CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_ERROR, "No <gpx> tag found!");
        return nullptr;
    }
    bool handled = false;
    Gpx* gpx = GpxReadDirect(data, size, logMissingGpx, &handled);
    if (handled)
    {
        CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_INFO, "Read as well-formed XML, without libtidy");
        return gpx;
    }
    CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_INFO, "Not well-formed XML, repairing it with libtidy");
    return readRepaired(data, size, logMissingGpx, caller);
}
} // namespace

Gpx* GpxReadRepaired(const char* data, size_t size, bool logMissingGpx)
{
    return readRepaired(data, size, logMissingGpx, logMissingGpx ? "AnalyzeXmlFile" : "AnalyzeXmlBuf");
}

Gpx* AnalyzeXmlFile(const char* filename)
{
    CV_DEBUG_INFO("Loading XML/GPX file \"%s\"", cvDebugEscape(filename).c_str());
    GpxInputFile input;
    const std::string problem = input.load(filename);
    if (!problem.empty())
    {
        CV_DEBUG_ERROR("%s, not reading the GPX data", problem.c_str());
        return nullptr;
    }
    return readInput(input.data(), input.size(), true, __func__);
}

Gpx* AnalyzeXmlBuf(const char* text)
{
    CV_DEBUG_INFO("Loading XML/GPX buffer");
    if (!text)
        return nullptr;
    return readInput(text, std::strlen(text), false, __func__);
}
