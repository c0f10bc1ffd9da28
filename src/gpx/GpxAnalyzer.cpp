// Index: clean-up (SetTidyDefaults, TidyFile, TidyBuf), numbers (ParseXmlDouble),
// walk (AnalyzeTracks ... AnalyzeWaypoints), reading (AnalyzeXmlFile,
// AnalyzeXmlBuf).
#include "GpxAnalyzer.h"

#include "Gpx.h"
#include "GpxDirectReader.h"
#include "GpxInputFile.h"
#include "GpxLimits.h"
#include "GpxModelBuilder.h"
#include "GpxNumber.h"
#include "GpxTidyAllocator.h"
#include "GpxTidySource.h"
#include "cvDebug.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <malloc.h>
#include <new>
#include <string>
#include <string_view>
#include <vector>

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

namespace {
// libtidy's output, written once into a buffer that grows as it fills.
class GrowingSink {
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
        if (!bigger) {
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
    for (size_t i = 0; i < size; ++i) {
        if (p[i] == 0)
            p[i] = '?';
        else if (p[i] == 0xed && i + 2 < size && p[i + 1] >= 0xa0 && p[i + 1] <= 0xbf && (p[i + 2] & 0xc0) == 0x80) {
            p[i] = 0xef;
            p[i + 1] = 0xbf;
            p[i + 2] = 0xbd;
            i += 2;
        }
    }
}

// libtidy drops the whole document at a comment that holds a byte-order mark
// and nothing else; with a blank after the mark it reads on. Returns the data
// to give libtidy: the input itself, or the copy in *copy when it had to mend.
std::string_view mendedForLibtidy(const char* data, size_t size, std::string* copy)
{
    static const std::string_view kLoneMark = "<!--\xef\xbb\xbf-->";
    const std::string_view input(data, size);
    if (input.find(kLoneMark) == std::string_view::npos)
        return input;
    copy->assign(input);
    for (size_t at = copy->find(kLoneMark); at != std::string::npos; at = copy->find(kLoneMark, at))
        copy->insert(at + kLoneMark.size() - 3, " ");
    return *copy;
}

// The encoding named by a declaration at the very start, lower-cased; empty
// without one.
std::string declaredEncoding(std::string_view input)
{
    if (input.substr(0, 5) != "<?xml")
        return "";
    const std::string_view declaration = input.substr(0, input.find("?>"));
    size_t p = declaration.find("encoding");
    if (p == std::string_view::npos)
        return "";
    p += 8;
    const auto blanks = [&] {
        while (p < declaration.size() && std::isspace(static_cast<unsigned char>(declaration[p])))
            ++p;
    };
    blanks();
    if (p >= declaration.size() || declaration[p] != '=')
        return "";
    ++p;
    blanks();
    if (p >= declaration.size() || (declaration[p] != '"' && declaration[p] != '\''))
        return "";
    const size_t close = declaration.find(declaration[p], p + 1);
    if (close == std::string_view::npos)
        return "";
    std::string name(declaration.substr(p + 1, close - p - 1));
    for (char& c : name)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// libtidy's name for the single-byte encoding a file declares, null for any
// other (UTF-8 and UTF-16 it tells itself). Windows-1252 agrees with
// ISO-8859-1 except in 0x80..0x9F, where ISO-8859-1 has only control
// characters, so both are read as Windows-1252.
const char* singleByteEncoding(const std::string& declared)
{
    for (const char* name : {"iso-8859-1", "iso8859-1", "latin1", "windows-1252", "cp1252"})
        if (declared == name)
            return "win1252";
    return nullptr;
}

// The clean-up of size bytes of data, within the bounds of GpxLimits.h.
// *refused tells a refusal (already logged) from an allocation failure.
char* tidyInput(const char* data, size_t size, bool* refused, const char* caller)
{
    *refused = false;
    if (!GpxTidyWorkAllowed(data, size)) {
        CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_ERROR,
                           "Too many attributes on the elements to repair the markup, not reading the GPX data");
        *refused = true;
        return nullptr;
    }
    CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_INFO, "tidyme");
    std::string mended;
    const std::string_view input = mendedForLibtidy(data, size, &mended);
    data = input.data();
    size = input.size();
    GpxTidyAllocator allocator;
    TidyDoc doc = tidyCreateWithAllocator(allocator.get());
    SetTidyDefaults(doc);
    // Read as what it declares, written as UTF-8 like every other input.
    if (const char* single = singleByteEncoding(declaredEncoding(input)))
        tidySetInCharEncoding(doc, single);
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
    if (!problem.empty()) {
        CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_ERROR, "%s, not reading the GPX data", problem.c_str());
        tidyRelease(doc);
        *refused = true;
        return nullptr;
    }
    if (!indent) {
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
    if (!buffer) {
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
    if (!problem.empty()) {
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
    double value = 0.0;
    if (!text || !GpxReadNumber(text, &value))
        return 0.0;
    return value;
}

// ---- walk -------------------------------------------------------------------

namespace {

bool isWhiteSpace(const char* text)
{
    for (; *text; ++text) {
        if (!std::isspace(static_cast<unsigned char>(*text)))
            return false;
    }
    return true;
}

// Whether the field element has a child node; *text receives its text. A
// CDATA section is what it stands for: the clean-up puts it on a line of its
// own, and the blanks around it are then indentation, not text. Blanks that
// end a text followed by more nodes are the indentation of what follows.
bool fieldText(mxml_node_t* field, std::string* text)
{
    mxml_node_t* first = mxmlGetFirstChild(field);
    if (!first)
        return false;
    bool hasCdata = false;
    for (mxml_node_t* child = first; child; child = mxmlGetNextSibling(child)) {
        if (mxmlGetCDATA(child))
            hasCdata = true;
    }
    text->clear();
    if (!hasCdata) {
        const char* opaque = mxmlGetType(first) == MXML_OPAQUE ? mxmlGetOpaque(first) : nullptr;
        if (opaque)
            *text = opaque;
        if (mxmlGetNextSibling(first)) {
            while (!text->empty() && std::isspace(static_cast<unsigned char>(text->back())))
                text->pop_back();
        }
        return true;
    }
    for (mxml_node_t* child = first; child; child = mxmlGetNextSibling(child)) {
        if (const char* cdata = mxmlGetCDATA(child))
            *text += cdata;
        else if (mxmlGetType(child) == MXML_OPAQUE && !isWhiteSpace(mxmlGetOpaque(child)))
            *text += mxmlGetOpaque(child);
    }
    return true;
}

// Tells the builder about an element: a field with its text, any other
// element with the attributes the model reads. True when an end follows.
bool enter(GpxModelBuilder* builder, mxml_node_t* node)
{
    int field = -1;
    const GpxElement element = builder->elementAt(mxmlGetElement(node), &field);
    if (element == GpxElement::Field) {
        std::string text;
        const bool present = fieldText(node, &text);
        builder->field(field, text, present);
        return false;
    }
    GpxAttributeValues attributes;
    for (int attribute = 0; attribute < kGpxAttributeCount; ++attribute) {
        if (GpxAttributeOf(element, GpxAttributeName(attribute)) != attribute)
            continue;
        if (const char* value = mxmlElementGetAttr(node, GpxAttributeName(attribute)))
            attributes.values[attribute] = value;
    }
    builder->start(element, attributes);
    return true;
}

// The elements of node's subtree (node included) in document order, each
// started and ended around its content; the fields' content is walked too.
void walk(GpxModelBuilder* builder, mxml_node_t* root)
{
    // Whether each open element awaits an end: the tree may be as deep as
    // the clean-up allows, so no recursion.
    std::vector<bool> ends;
    mxml_node_t* node = root;
    while (node) {
        const bool element = mxmlGetType(node) == MXML_ELEMENT;
        ends.push_back(element && enter(builder, node));
        if (mxml_node_t* child = mxmlGetFirstChild(node)) {
            node = child;
            continue;
        }
        for (;;) {
            if (ends.back())
                builder->end();
            ends.pop_back();
            if (node == root)
                return;
            if (mxml_node_t* next = mxmlGetNextSibling(node)) {
                node = next;
                break;
            }
            node = mxmlGetParent(node);
        }
    }
}

} // namespace

bool AnalyzeTracks(Gpx* gpx, mxml_node_t* node)
{
    GpxModelBuilder builder;
    walk(&builder, node);
    builder.moveTracks(gpx);
    return true;
}

bool AnalyzeRoutes(Gpx* gpx, mxml_node_t* node)
{
    GpxModelBuilder builder;
    walk(&builder, node);
    builder.moveRoutes(gpx);
    return true;
}

bool AnalyzeWaypoints(Gpx* gpx, mxml_node_t* node)
{
    GpxModelBuilder builder;
    walk(&builder, node);
    builder.moveWayPoints(gpx);
    return true;
}

// ---- reading -------------------------------------------------------------

namespace {
// Stand-ins for bytes Mini-XML cannot take, so that one bad character does not
// cost the rest of the file: FE and FF never occur in UTF-8, yet Mini-XML takes
// the pair for a UTF-16 byte-order mark wherever it stands and then reads past
// the end of the text (a lone one ends its input early); control characters
// other than tab and line ends make it stop with an error.
void replaceUnreadableBytes(char* text)
{
    for (char* p = text; *p; ++p) {
        const unsigned char c = static_cast<unsigned char>(*p);
        if (c == 0xfe || c == 0xff || (c < 0x20 && c != '\t' && c != '\n' && c != '\r'))
            *p = '?';
    }
}

// The end of the construct starting at p that runs up to close (a section,
// comment or instruction), or of a tag, whose quoted values may hold '>'.
const char* constructEnd(const char* p, const char* close)
{
    if (close) {
        const char* end = std::strstr(p, close);
        return end ? end + std::strlen(close) : p + std::strlen(p);
    }
    char quote = 0;
    for (++p; *p; ++p) {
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
    for (const char* p = text; *p;) {
        const char* end = nullptr;
        if (*p != '<') {
            const char* next = std::strchr(p, '<');
            end = next ? next : p + std::strlen(p);
        } else if (std::strncmp(p, kEmpty, sizeof kEmpty - 1) == 0) {
            out += "<!-- -->";
            p += sizeof kEmpty - 1;
            continue;
        } else if (std::strncmp(p, "<![CDATA[", 9) == 0)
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
    GpxModelBuilder builder;
    for (mxml_node_t* node = mxmlGetFirstChild(top); node; node = mxmlGetNextSibling(node))
        walk(&builder, node);
    mxmlDelete(top);
    delete[] cleaned;
    return builder.takeDocument(logMissingGpx, caller);
}

// The libtidy path: clean-up, Mini-XML's load and the walk.
Gpx* readRepaired(const char* data, size_t size, bool logMissingGpx, const char* caller)
{
    bool refused = false;
    char* cleaned = tidyInput(data, size, &refused, logMissingGpx ? "TidyFile" : "TidyBuf");
    if (!cleaned) {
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

void logReadDirectly(bool repaired, const char* caller)
{
    CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_INFO,
                       repaired ? "Read without libtidy, with the end tags libtidy would drop or add"
                                : "Read as well-formed XML, without libtidy");
}

// Both paths on size bytes of data, as caller: input in which no gpx element
// can arise is refused at once, well-formed XML is read directly, anything
// else is repaired by libtidy first.
Gpx* readInput(const char* data, size_t size, bool logMissingGpx, const char* caller)
{
    // Whichever path reads, Mini-XML complains into the reader's log from now on.
    mxmlSetErrorCallback(logMxmlError);
    if (!GpxMayHoldGpx(data, size)) {
        if (logMissingGpx)
            CV_DEBUG_LINE_FROM(caller, CV_DEBUG_LEVEL_ERROR, "No <gpx> tag found!");
        return nullptr;
    }
    bool handled = false;
    bool repaired = false;
    Gpx* gpx = GpxReadDirect(data, size, logMissingGpx, &handled, &repaired);
    if (handled) {
        logReadDirectly(repaired, caller);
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
    std::string problem = input.open(filename);
    if (problem.empty()) {
        // Most files are read directly, a window at a time; only those it
        // leaves are read whole for the paths that need the whole text.
        mxmlSetErrorCallback(logMxmlError);
        bool handled = false;
        bool repaired = false;
        Gpx* gpx = GpxReadDirectFile(&input, &handled, &repaired, &problem);
        if (handled) {
            logReadDirectly(repaired, __func__);
            return gpx;
        }
        if (problem.empty())
            problem = input.read();
    }
    if (!problem.empty()) {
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
