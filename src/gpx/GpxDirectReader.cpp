// Index: the reading rules (which element feeds which track or point), the
// byte-level checks (UTF-8, references), the parser (declaration, tags, field
// content, the element loop), and the model with its log lines.
//
// The rules mirror the walk over the cleaned tree: tracks, routes and way
// points are taken at any depth below the first gpx element; a track point
// belongs to its innermost track when a segment lies between them; a route
// point to its innermost route; a field (name, number) of a track or route
// is the first one in document order anywhere below it, a field (name, ele,
// time, cmt, desc) of a point the first below it outside nested points. The
// clean-up collapses each run of blanks in text to one and trims the ends,
// keeps CDATA sections as they are and attribute values literally.
#include "GpxDirectReader.h"

#include "Gpx.h"
#include "GpxAnalyzer.h"
#include "GpxTime.h"
#include "Track.h"
#include "WayPoint.h"
#include "cvDebug.h"

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace
{
// ---- reading rules -------------------------------------------------------

enum class Kind : unsigned char
{
    Other,
    Gpx,
    Bounds,
    Trk,
    Trkseg,
    Trkpt,
    Rte,
    Rtept,
    Wpt,
    Field,
};

// The fields an element may take from below it.
enum Slot
{
    kName,
    kNumber,
    kEle,
    kTime,
    kCmt,
    kDesc,
    kSlotCount,
};

bool nameIs(const char* name, size_t length, const char* word)
{
    return std::strlen(word) == length && std::memcmp(name, word, length) == 0;
}

Kind kindOf(const char* name, size_t length, int* slot)
{
    static const struct
    {
        const char* word;
        Kind kind;
        int slot;
    } kNames[] = {
        {"gpx", Kind::Gpx, -1},      {"bounds", Kind::Bounds, -1}, {"trk", Kind::Trk, -1},
        {"trkseg", Kind::Trkseg, -1}, {"trkpt", Kind::Trkpt, -1},   {"rte", Kind::Rte, -1},
        {"rtept", Kind::Rtept, -1},  {"wpt", Kind::Wpt, -1},       {"name", Kind::Field, kName},
        {"number", Kind::Field, kNumber}, {"ele", Kind::Field, kEle}, {"time", Kind::Field, kTime},
        {"cmt", Kind::Field, kCmt},  {"desc", Kind::Field, kDesc},
    };
    for (const auto& entry : kNames)
        if (nameIs(name, length, entry.word))
        {
            *slot = entry.slot;
            return entry.kind;
        }
    return Kind::Other;
}

// Elements in which the clean-up keeps white space as it stands.
bool keepsWhiteSpace(const char* name, size_t length)
{
    static const char* const kPreserving[] = {"pre", "script", "style", "xsl:text", "listing", "xmp", "plaintext",
                                              "textarea"};
    for (const char* word : kPreserving)
        if (std::strlen(word) == length && strncasecmp(name, word, length) == 0)
            return true;
    return false;
}

// The attributes the model reads, each with the kinds it is read on.
enum Attribute
{
    kLat,
    kLon,
    kCreator,
    kVersion,
    kMinLat,
    kMinLon,
    kMaxLat,
    kMaxLon,
    kAttributeCount,
};

int attributeOf(Kind kind, const char* name, size_t length)
{
    if (kind == Kind::Trkpt || kind == Kind::Rtept || kind == Kind::Wpt)
    {
        if (nameIs(name, length, "lat"))
            return kLat;
        if (nameIs(name, length, "lon"))
            return kLon;
    }
    else if (kind == Kind::Gpx)
    {
        if (nameIs(name, length, "creator"))
            return kCreator;
        if (nameIs(name, length, "version"))
            return kVersion;
    }
    else if (kind == Kind::Bounds)
    {
        static const char* const kBounds[] = {"minlat", "minlon", "maxlat", "maxlon"};
        for (int i = 0; i < 4; ++i)
            if (nameIs(name, length, kBounds[i]))
                return kMinLat + i;
    }
    return -1;
}

// ---- byte checks ---------------------------------------------------------

bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Names libtidy reads as they stand: it takes only ASCII letters after '<',
// and mangles names with non-ASCII characters.
bool isNameStart(unsigned char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool isNameChar(unsigned char c)
{
    return isNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == ':';
}

// Characters whose clean-up is not a plain copy: controls (dropped or
// replaced), C1 controls, surrogates, non-characters, byte-order marks.
bool isPlainCodePoint(uint32_t c)
{
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
        return false;
    if (c >= 0xd800 && c <= 0xdfff)
        return false;
    if (c == 0xfeff || c == 0xfffe || c == 0xffff || c > 0x10ffff)
        return false;
    return true;
}

// Length of the valid, plain UTF-8 sequence at p (first byte 0x80 or above),
// 0 when invalid.
size_t utf8Length(const unsigned char* p, const unsigned char* end)
{
    const unsigned char c = *p;
    size_t length = 0;
    uint32_t value = 0;
    uint32_t least = 0;
    if (c >= 0xc2 && c <= 0xdf)
    {
        length = 2;
        value = c & 0x1f;
        least = 0x80;
    }
    else if (c >= 0xe0 && c <= 0xef)
    {
        length = 3;
        value = c & 0x0f;
        least = 0x800;
    }
    else if (c >= 0xf0 && c <= 0xf4)
    {
        length = 4;
        value = c & 0x07;
        least = 0x10000;
    }
    else
        return 0;
    if (static_cast<size_t>(end - p) < length)
        return 0;
    for (size_t i = 1; i < length; ++i)
    {
        if ((p[i] & 0xc0) != 0x80)
            return 0;
        value = (value << 6) | (p[i] & 0x3f);
    }
    return value >= least && isPlainCodePoint(value) ? length : 0;
}

void appendUtf8(std::string* out, uint32_t c)
{
    if (c < 0x80)
        *out += static_cast<char>(c);
    else if (c < 0x800)
    {
        *out += static_cast<char>(0xc0 | (c >> 6));
        *out += static_cast<char>(0x80 | (c & 0x3f));
    }
    else if (c < 0x10000)
    {
        *out += static_cast<char>(0xe0 | (c >> 12));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        *out += static_cast<char>(0x80 | (c & 0x3f));
    }
    else
    {
        *out += static_cast<char>(0xf0 | (c >> 18));
        *out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        *out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        *out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

// ---- model being built ---------------------------------------------------

struct TrackBuild
{
    Track* track;
    std::vector<int> segmentPoints; // points per segment, for the log
};

struct Frame
{
    const char* name;
    size_t nameLength;
    int track;
    int segment;
    int route;
    bool endsGpx;
    bool endsPoint;
    uint32_t marks[kSlotCount]; // tracks and routes waiting for a field
    WayPoint* point;            // for a point: the enclosing point, whose
    unsigned pointWaits;        // fields are read again after this one
};

// ---- parser --------------------------------------------------------------

class DirectReader
{
public:
    DirectReader(const char* data, size_t size)
        : mP(reinterpret_cast<const unsigned char*>(data)), mEnd(mP + size)
    {
    }
    ~DirectReader();

    // Whether the whole input is well-formed XML of the kind this reader takes.
    bool parse();
    // The document (null without a gpx element), logged as the walk logs it.
    Gpx* takeDocument(bool logMissingGpx);

private:
    bool startsWith(const char* word) const
    {
        const size_t length = std::strlen(word);
        return static_cast<size_t>(mEnd - mP) >= length && std::memcmp(mP, word, length) == 0;
    }
    void skipBlanks()
    {
        while (mP < mEnd && isBlank(*mP))
            ++mP;
    }
    bool declaration();
    bool comment();
    bool cdata(std::string* content);
    bool reference(std::string* out, bool anyCharacter = false);
    bool instruction();
    bool text();
    bool name(const char** start, size_t* length);
    bool attributeValue(std::string* out);
    bool startTag(bool* opened);
    bool endTag(const char* expected, size_t expectedLength);
    bool fieldContent(const char* fieldName, size_t fieldLength, std::string* value, bool* present);

    void open(Kind kind, const char* elementName, size_t length, const std::string* values, const bool* given);
    void close();
    void fill(int slot, const std::string& value, bool present);
    void readPosition(WayPoint* point, const std::string* values, const bool* given) const;

    const unsigned char* mP;
    const unsigned char* mEnd;
    std::vector<Frame> mStack;

    std::unique_ptr<Gpx> mGpx;
    bool mGpxSeen = false;
    bool mInGpx = false;
    bool mBoundsSeen = false;
    int mTrack = -1;
    int mSegment = -1;
    int mRoute = -1;
    std::vector<TrackBuild> mTracks;
    std::vector<TrackBuild> mRoutes;
    std::vector<WayPoint*> mWayPoints;
    // Tracks and routes still waiting for a field; a field below them is
    // theirs at any depth.
    std::vector<Track*> mWaiting[kSlotCount];
    // The innermost open point (null when it is not read) and the slots it
    // still waits for: a point's fields are its own, not those of a point
    // nested in it.
    WayPoint* mPoint = nullptr;
    unsigned mPointWaits = 0;
};

DirectReader::~DirectReader()
{
    // What is still here was never handed to a document.
    for (const TrackBuild& build : mTracks)
        delete build.track;
    for (const TrackBuild& build : mRoutes)
        delete build.track;
    for (WayPoint* point : mWayPoints)
        delete point;
}

// <?xml version="..." encoding="..." standalone="..."?>, strictly in that
// form: only its encoding matters, which must be UTF-8.
bool DirectReader::declaration()
{
    mP += 5;
    static const char* const kPseudo[] = {"version", "encoding", "standalone"};
    bool first = true;
    for (const char* pseudo : kPseudo)
    {
        const unsigned char* before = mP;
        skipBlanks();
        if (mP == before || !startsWith(pseudo))
        {
            if (first)
                return false; // the version comes first and must be there
            mP = before;
            continue;
        }
        mP += std::strlen(pseudo);
        skipBlanks();
        if (mP >= mEnd || *mP != '=')
            return false;
        ++mP;
        skipBlanks();
        if (mP >= mEnd || (*mP != '"' && *mP != '\''))
            return false;
        const unsigned char quote = *mP++;
        const unsigned char* value = mP;
        while (mP < mEnd && *mP != quote && isNameChar(*mP))
            ++mP;
        if (mP >= mEnd || *mP != quote)
            return false;
        const std::string text(reinterpret_cast<const char*>(value), static_cast<size_t>(mP - value));
        ++mP;
        if (pseudo == kPseudo[1] && strcasecmp(text.c_str(), "utf-8") != 0 && strcasecmp(text.c_str(), "utf8") != 0)
            return false;
        first = false;
    }
    skipBlanks();
    if (!startsWith("?>"))
        return false;
    mP += 2;
    return true;
}

// <?target ...?> other than a second declaration: a node of its own that no
// search matches.
bool DirectReader::instruction()
{
    mP += 2;
    const char* target = nullptr;
    size_t length = 0;
    if (!name(&target, &length) || (length == 3 && strncasecmp(target, "xml", 3) == 0))
        return false;
    const void* close = memmem(mP, static_cast<size_t>(mEnd - mP), "?>", 2);
    if (!close)
        return false;
    const unsigned char* stop = static_cast<const unsigned char*>(close);
    if (mP < stop && !isBlank(*mP))
        return false;
    // Plain characters only, and no markup that libtidy might take for a tag;
    // libtidy drops the whole document at an instruction ending in "??>".
    for (const unsigned char* q = mP; q < stop;)
    {
        if ((*q < 0x20 && !isBlank(*q)) || *q == 0x7f || *q == '<' || (*q == '?' && q + 1 == stop))
            return false;
        const size_t bytes = *q < 0x80 ? 1 : utf8Length(q, stop);
        if (!bytes)
            return false;
        q += bytes;
    }
    mP = stop + 2;
    return true;
}

bool DirectReader::comment()
{
    mP += 4;
    for (;;)
    {
        const void* dashes = memmem(mP, static_cast<size_t>(mEnd - mP), "--", 2);
        if (!dashes)
            return false;
        const unsigned char* at = static_cast<const unsigned char*>(dashes);
        for (const unsigned char* q = mP; q < at; ++q)
            if ((*q < 0x20 && !isBlank(*q)) || *q == 0x7f)
                return false;
        // "--" may only end a comment.
        if (at + 2 >= mEnd || at[2] != '>')
            return false;
        mP = at + 3;
        return true;
    }
}

// A CDATA section; its content goes to content when given, with its line
// ends as libtidy reads them (CR LF becomes LF).
bool DirectReader::cdata(std::string* content)
{
    mP += 9;
    const void* close = memmem(mP, static_cast<size_t>(mEnd - mP), "]]>", 3);
    if (!close)
        return false;
    const unsigned char* stop = static_cast<const unsigned char*>(close);
    for (const unsigned char* q = mP; q < stop;)
    {
        // Tabs are expanded by the clean-up.
        if (*q < 0x20 ? *q != '\n' && *q != '\r' : *q == 0x7f)
            return false;
        if (*q == '\r')
        {
            // libtidy's reading of carriage returns not followed by LF varies.
            if (q + 1 >= stop || q[1] != '\n')
                return false;
            if (content)
                *content += '\n';
            q += 2;
            continue;
        }
        const size_t length = *q < 0x80 ? 1 : utf8Length(q, stop);
        if (!length)
            return false;
        if (content)
            content->append(reinterpret_cast<const char*>(q), length);
        q += length;
    }
    mP = stop + 3;
    return true;
}

// One of the five XML entities or a character reference to a plain character
// other than a blank (anyCharacter: to any character XML allows); its
// character goes to out when given.
bool DirectReader::reference(std::string* out, bool anyCharacter)
{
    const unsigned char* start = mP + 1;
    const unsigned char* semicolon = start;
    while (semicolon < mEnd && semicolon - start < 12 && *semicolon != ';')
        ++semicolon;
    if (semicolon >= mEnd || *semicolon != ';')
        return false;
    const std::string body(reinterpret_cast<const char*>(start), static_cast<size_t>(semicolon - start));
    mP = semicolon + 1;
    static const struct
    {
        const char* entity;
        char value;
    } kEntities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& entry : kEntities)
        if (body == entry.entity)
        {
            if (out)
                *out += entry.value;
            return true;
        }
    if (body.size() < 2 || body[0] != '#')
        return false;
    const bool hex = body[1] == 'x';
    const size_t first = hex ? 2 : 1;
    if (first >= body.size())
        return false;
    uint32_t value = 0;
    for (size_t i = first; i < body.size(); ++i)
    {
        const char c = body[i];
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (hex && c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (hex && c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            return false;
        value = value * (hex ? 16 : 10) + static_cast<uint32_t>(digit);
        if (value > 0x10ffff)
            return false;
    }
    const bool allowed = anyCharacter ? value == '\t' || value == '\n' || value == '\r' || isPlainCodePoint(value)
                                      : isPlainCodePoint(value) && value != ' ';
    if (!allowed)
        return false;
    if (out)
        appendUtf8(out, value);
    return true;
}

// Character data up to the next '<' or the end, checked and skipped.
bool DirectReader::text()
{
    while (mP < mEnd)
    {
        const unsigned char c = *mP;
        if (c == '<')
            return true;
        if (c == '&')
        {
            if (!reference(nullptr))
                return false;
        }
        else if (c < 0x80)
        {
            if ((c < 0x20 && !isBlank(c)) || c == 0x7f)
                return false;
            ++mP;
        }
        else
        {
            const size_t length = utf8Length(mP, mEnd);
            if (!length)
                return false;
            mP += length;
        }
    }
    return true;
}

bool DirectReader::name(const char** start, size_t* length)
{
    const unsigned char* first = mP;
    if (mP >= mEnd || !isNameStart(*mP))
        return false;
    while (mP < mEnd && isNameChar(*mP))
        ++mP;
    *start = reinterpret_cast<const char*>(first);
    *length = static_cast<size_t>(mP - first);
    return true;
}

// A quoted value, kept literally but for its references; out may be null.
bool DirectReader::attributeValue(std::string* out)
{
    if (mP >= mEnd || (*mP != '"' && *mP != '\''))
        return false;
    const unsigned char quote = *mP++;
    while (mP < mEnd && *mP != quote)
    {
        const unsigned char c = *mP;
        if (c == '<')
            return false;
        if (c == '&')
        {
            // Only the values the model reads must come out as they are written.
            if (!reference(out, !out))
                return false;
            continue;
        }
        if (c < 0x80)
        {
            // The clean-up rewrites tabs and carriage returns in values.
            if (c < 0x20 && !(out ? c == '\n' : isBlank(c)))
                return false;
            if (c == 0x7f)
                return false;
            if (out)
                *out += static_cast<char>(c);
            ++mP;
            continue;
        }
        const size_t length = utf8Length(mP, mEnd);
        if (!length)
            return false;
        if (out)
            out->append(reinterpret_cast<const char*>(mP), length);
        mP += length;
    }
    if (mP >= mEnd)
        return false;
    ++mP;
    return true;
}

bool DirectReader::endTag(const char* expected, size_t expectedLength)
{
    mP += 2;
    const char* start = nullptr;
    size_t length = 0;
    if (!name(&start, &length) || length != expectedLength || std::memcmp(start, expected, length) != 0)
        return false;
    skipBlanks();
    if (mP >= mEnd || *mP != '>')
        return false;
    ++mP;
    return true;
}

// The content of a field element up to its end tag: text with references, or
// CDATA sections with blanks around them; anything else is left to libtidy.
bool DirectReader::fieldContent(const char* fieldName, size_t fieldLength, std::string* value, bool* present)
{
    std::string collapsed;
    std::string sections;
    bool hasSection = false;
    bool blankPending = false;
    for (;;)
    {
        if (mP >= mEnd)
            return false;
        const unsigned char c = *mP;
        if (c == '<')
        {
            if (startsWith("<![CDATA["))
            {
                const size_t before = sections.size();
                if (!cdata(&sections) || sections.size() == before)
                    return false;
                hasSection = true;
                continue;
            }
            if (mP + 1 < mEnd && mP[1] == '/')
            {
                if (!endTag(fieldName, fieldLength))
                    return false;
                break;
            }
            return false;
        }
        if (isBlank(c))
        {
            blankPending = !collapsed.empty();
            ++mP;
            continue;
        }
        if (blankPending)
            collapsed += ' ';
        blankPending = false;
        if (c == '&')
        {
            if (!reference(&collapsed))
                return false;
        }
        else if (c < 0x80)
        {
            if (c < 0x20 || c == 0x7f)
                return false;
            collapsed += static_cast<char>(c);
            ++mP;
        }
        else
        {
            const size_t length = utf8Length(mP, mEnd);
            if (!length)
                return false;
            collapsed.append(reinterpret_cast<const char*>(mP), length);
            mP += length;
        }
    }
    if (hasSection)
    {
        // Text beside a section would be split into lines by the clean-up.
        if (!collapsed.empty())
            return false;
        *value = sections;
        *present = true;
        return true;
    }
    *value = collapsed;
    *present = !collapsed.empty();
    return true;
}

bool DirectReader::startTag(bool* opened)
{
    ++mP;
    const char* elementName = nullptr;
    size_t length = 0;
    if (!name(&elementName, &length) || keepsWhiteSpace(elementName, length))
        return false;
    int slot = -1;
    Kind kind = kindOf(elementName, length, &slot);
    if ((kind == Kind::Gpx && mGpxSeen) || (kind != Kind::Gpx && !mInGpx))
        kind = Kind::Other;

    std::string values[kAttributeCount];
    bool given[kAttributeCount] = {};
    bool empty = false;
    for (;;)
    {
        const unsigned char* before = mP;
        skipBlanks();
        if (mP >= mEnd)
            return false;
        if (*mP == '>')
        {
            ++mP;
            break;
        }
        if (*mP == '/')
        {
            if (mP + 1 >= mEnd || mP[1] != '>')
                return false;
            mP += 2;
            empty = true;
            break;
        }
        if (mP == before)
            return false; // attributes are separated by blanks
        const char* attribute = nullptr;
        size_t attributeLength = 0;
        if (!name(&attribute, &attributeLength))
            return false;
        if (nameIs(attribute, attributeLength, "xml:space"))
            return false;
        skipBlanks();
        if (mP >= mEnd || *mP != '=')
            return false;
        ++mP;
        skipBlanks();
        const int index = attributeOf(kind, attribute, attributeLength);
        if (index >= 0 && given[index])
            return false; // a repeated attribute is not well-formed
        if (!attributeValue(index >= 0 ? &values[index] : nullptr))
            return false;
        if (index >= 0)
            given[index] = true;
    }

    *opened = false;
    if (kind == Kind::Field)
    {
        std::string value;
        bool present = false;
        if (!empty && !fieldContent(elementName, length, &value, &present))
            return false;
        fill(slot, value, present);
        return true;
    }
    open(kind, elementName, length, values, given);
    if (empty)
        close();
    else
        *opened = true;
    return true;
}

bool DirectReader::parse()
{
    if (startsWith("\xef\xbb\xbf"))
        mP += 3;
    if (startsWith("<?xml") && mP + 5 < mEnd && isBlank(mP[5]) && !declaration())
        return false;
    bool rootSeen = false;
    for (;;)
    {
        if (mStack.empty())
        {
            skipBlanks();
            if (mP >= mEnd)
                return rootSeen;
            if (*mP != '<')
                return false;
        }
        else
        {
            if (!text())
                return false;
            if (mP >= mEnd)
                return false;
        }
        if (startsWith("</"))
        {
            if (mStack.empty() || !endTag(mStack.back().name, mStack.back().nameLength))
                return false;
            close();
            continue;
        }
        if (startsWith("<!--"))
        {
            if (!comment())
                return false;
            continue;
        }
        if (startsWith("<![CDATA["))
        {
            if (mStack.empty() || !cdata(nullptr))
                return false;
            continue;
        }
        if (startsWith("<?"))
        {
            if (!instruction())
                return false;
            continue;
        }
        if (startsWith("<!") || (mStack.empty() && rootSeen))
            return false;
        bool opened = false;
        if (!startTag(&opened))
            return false;
        rootSeen = true;
    }
}

// ---- model ---------------------------------------------------------------

void DirectReader::readPosition(WayPoint* point, const std::string* values, const bool* given) const
{
    if (given[kLat] && given[kLon])
    {
        point->setLatitude(ParseXmlDouble(values[kLat].c_str()));
        point->setLongitude(ParseXmlDouble(values[kLon].c_str()));
    }
}

void DirectReader::open(Kind kind, const char* elementName, size_t length, const std::string* values,
                        const bool* given)
{
    Frame frame{elementName, length, mTrack, mSegment, mRoute, false, false, {}, mPoint, mPointWaits};
    if (kind == Kind::Trkpt || kind == Kind::Rtept || kind == Kind::Wpt)
    {
        frame.endsPoint = true;
        mPoint = nullptr;
        mPointWaits = 0;
    }
    for (int slot = 0; slot < kSlotCount; ++slot)
        frame.marks[slot] = static_cast<uint32_t>(mWaiting[slot].size());
    switch (kind)
    {
    case Kind::Gpx:
        mGpxSeen = true;
        mInGpx = true;
        frame.endsGpx = true;
        mGpx.reset(new Gpx());
        if (given[kCreator])
            mGpx->setCreator(values[kCreator]);
        if (given[kVersion])
            mGpx->setVersion(values[kVersion]);
        break;
    case Kind::Bounds:
        if (mBoundsSeen)
            break;
        mBoundsSeen = true;
        if (given[kMinLat])
            mGpx->setMinLatitude(ParseXmlDouble(values[kMinLat].c_str()));
        if (given[kMinLon])
            mGpx->setMinLongitude(ParseXmlDouble(values[kMinLon].c_str()));
        if (given[kMaxLat])
            mGpx->setMaxLatitude(ParseXmlDouble(values[kMaxLat].c_str()));
        if (given[kMaxLon])
            mGpx->setMaxLongitude(ParseXmlDouble(values[kMaxLon].c_str()));
        break;
    case Kind::Trk:
        mTracks.push_back({new Track(), {}});
        mTrack = static_cast<int>(mTracks.size()) - 1;
        mSegment = -1;
        mWaiting[kName].push_back(mTracks.back().track);
        mWaiting[kNumber].push_back(mTracks.back().track);
        break;
    case Kind::Trkseg:
        if (mTrack >= 0 && mSegment < 0)
        {
            mTracks[mTrack].segmentPoints.push_back(0);
            mSegment = static_cast<int>(mTracks[mTrack].segmentPoints.size()) - 1;
        }
        break;
    case Kind::Trkpt:
        if (mTrack >= 0 && mSegment >= 0)
        {
            WayPoint* point = new WayPoint();
            readPosition(point, values, given);
            mTracks[mTrack].track->addWayPoint(point);
            ++mTracks[mTrack].segmentPoints[mSegment];
            mPoint = point;
            mPointWaits = 1u << kEle | 1u << kTime;
        }
        break;
    case Kind::Rte:
        mRoutes.push_back({new Track(), {0}});
        mRoute = static_cast<int>(mRoutes.size()) - 1;
        mWaiting[kName].push_back(mRoutes.back().track);
        mWaiting[kNumber].push_back(mRoutes.back().track);
        break;
    case Kind::Rtept:
        if (mRoute >= 0)
        {
            WayPoint* point = new WayPoint();
            readPosition(point, values, given);
            mRoutes[mRoute].track->addWayPoint(point);
            ++mRoutes[mRoute].segmentPoints[0];
            mPoint = point;
            mPointWaits = 1u << kEle;
        }
        break;
    case Kind::Wpt:
    {
        WayPoint* point = new WayPoint();
        readPosition(point, values, given);
        mWayPoints.push_back(point);
        mPoint = point;
        mPointWaits = 1u << kName | 1u << kCmt | 1u << kDesc;
        break;
    }
    case Kind::Other:
    case Kind::Field:
        break;
    }
    mStack.push_back(frame);
}

void DirectReader::close()
{
    const Frame& frame = mStack.back();
    mTrack = frame.track;
    mSegment = frame.segment;
    mRoute = frame.route;
    if (frame.endsPoint)
    {
        mPoint = frame.point;
        mPointWaits = frame.pointWaits;
    }
    // Whatever still waits from this element on has no such field.
    for (int slot = 0; slot < kSlotCount; ++slot)
        if (mWaiting[slot].size() > frame.marks[slot])
            mWaiting[slot].resize(frame.marks[slot]);
    if (frame.endsGpx)
        mInGpx = false;
    mStack.pop_back();
}

// The field is the first of its name below every track or route still
// waiting for one, and the innermost point's own when it waits for it; a
// field without content still is that first one.
void DirectReader::fill(int slot, const std::string& value, bool present)
{
    std::vector<Track*>& waiting = mWaiting[slot];
    if (present)
        for (Track* track : waiting)
        {
            if (slot == kName)
                track->setTrackName(value);
            else
                track->setTrackNumber(value);
        }
    waiting.clear();
    if (!(mPointWaits & 1u << slot))
        return;
    mPointWaits &= ~(1u << slot);
    if (!present)
        return;
    switch (slot)
    {
    case kName:
        mPoint->setName(value);
        break;
    case kEle:
        mPoint->setElevation(ParseXmlDouble(value.c_str()));
        break;
    case kTime:
        mPoint->setTime(value);
        mPoint->setSecond(ParseGpxTime(value));
        break;
    case kCmt:
        mPoint->setComment(value);
        break;
    case kDesc:
        mPoint->setDescription(value);
        break;
    }
}

Gpx* DirectReader::takeDocument(bool logMissingGpx)
{
    if (!mGpx)
    {
        if (logMissingGpx)
            CV_DEBUG_LINE_FROM("AnalyzeXmlFile", CV_DEBUG_LEVEL_ERROR, "No <gpx> tag found!");
        return nullptr;
    }
    const char* reading = logMissingGpx ? "AnalyzeXmlFile" : "AnalyzeXmlBuf";
    if (mBoundsSeen)
        CV_DEBUG_LINE_FROM(reading, CV_DEBUG_LEVEL_INFO, "Found boundaries in GPX-header");
    Gpx* gpx = mGpx.release();
    for (const TrackBuild& build : mTracks)
    {
        const std::string name = cvDebugEscape(build.track->getTrackName());
        CV_DEBUG_LINE_FROM("AnalyzeTracks", CV_DEBUG_LEVEL_INFO, "Found track: \"%s\" (%ld)", name.c_str(),
                           build.track->getTrackNumber());
        for (int points : build.segmentPoints)
        {
            CV_DEBUG_LINE_FROM("AnalyzeTrackSegments", CV_DEBUG_LEVEL_INFO, "Found track-segment for track \"%s\"",
                               name.c_str());
            CV_DEBUG_LINE_FROM("AnalyzeTrackPoints", CV_DEBUG_LEVEL_INFO,
                               "Found %d trackpoint(s) in the current track-segment", points);
        }
        CV_DEBUG_LINE_FROM("AnalyzeTrackSegments", CV_DEBUG_LEVEL_INFO, "%d track-segment(s) for track \"%s\"",
                           static_cast<int>(build.segmentPoints.size()), name.c_str());
        gpx->addTrack(build.track);
    }
    CV_DEBUG_LINE_FROM("AnalyzeTracks", CV_DEBUG_LEVEL_INFO, "Got %d track(s) from the XML-data",
                       static_cast<int>(mTracks.size()));
    for (const TrackBuild& build : mRoutes)
    {
        CV_DEBUG_LINE_FROM("AnalyzeRoutes", CV_DEBUG_LEVEL_INFO, "Found route: \"%s\" (%ld)",
                           cvDebugEscape(build.track->getTrackName()).c_str(), build.track->getTrackNumber());
        CV_DEBUG_LINE_FROM("AnalyzeRoutePoints", CV_DEBUG_LEVEL_INFO, "Found %d routepoint(s) in the current route",
                           build.segmentPoints[0]);
        gpx->addTrack(build.track);
    }
    CV_DEBUG_LINE_FROM("AnalyzeRoutes", CV_DEBUG_LEVEL_INFO, "Got %d route(s) from the XML-data",
                       static_cast<int>(mRoutes.size()));
    for (WayPoint* point : mWayPoints)
    {
        // A field that was found always has content here, so a text that is
        // set is a field that was found.
        if (!point->getName().empty())
            CV_DEBUG_LINE_FROM("AnalyzeWaypoints", CV_DEBUG_LEVEL_INFO, "Name: %s",
                               cvDebugEscape(point->getName()).c_str());
        if (!point->getComment().empty())
            CV_DEBUG_LINE_FROM("AnalyzeWaypoints", CV_DEBUG_LEVEL_INFO, "Cmt: %s",
                               cvDebugEscape(point->getComment()).c_str());
        if (!point->getDescription().empty())
            CV_DEBUG_LINE_FROM("AnalyzeWaypoints", CV_DEBUG_LEVEL_INFO, "Desc: %s",
                               cvDebugEscape(point->getDescription()).c_str());
        Track* track = new Track();
        track->setTrackName("WP: " + point->getName());
        track->addWayPoint(point);
        gpx->addTrack(track);
    }
    mTracks.clear();
    mRoutes.clear();
    mWayPoints.clear();
    return gpx;
}
} // namespace

Gpx* GpxReadDirect(const char* data, size_t size, bool logMissingGpx, bool* handled)
{
    DirectReader reader(data, size);
    *handled = reader.parse();
    if (!*handled)
        return nullptr;
    return reader.takeDocument(logMissingGpx);
}
