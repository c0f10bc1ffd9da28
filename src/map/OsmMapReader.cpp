/*
 * Reads OSM XML line by line, without a full XML parser, and passes nodes and ways to a sink.
 * scanOsmXml() cuts the input into lines in a LineBuffer, Scanner recognises the element on a line
 * and collects a way's references and tags until its end tag, and rawAttribute() and decode() get
 * the values. Views into the buffer hold only until its contents move or it grows, so Scanner
 * copies what it keeps. Numbers that do not parse throw std::invalid_argument.
 */
#include "OsmMapReader.h"

#include "OsmText.h"
#include "cvUtf8.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <stdexcept>
#include <string_view>
#include <vector>

namespace {

const size_t kReadChunk = 1 << 16;

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// Decodes one reference starting at s[i] == '&'; false when it is not one
// (the '&' then stands for itself).
bool decodeReference(std::string_view s, size_t& i, std::string& out)
{
    // The limit keeps a stray '&' from pairing with a distant ';'. "&#x10FFFF;" needs only 9.
    const size_t semi = s.find(';', i);
    if (semi == std::string_view::npos || semi - i > 12)
        return false;
    const std::string_view body = s.substr(i + 1, semi - i - 1);
    static const std::pair<std::string_view, char> kEntities[] = {
        {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& [name, c] : kEntities) {
        if (body == name) {
            out += c;
            i = semi + 1;
            return true;
        }
    }
    if (body.size() < 2 || body[0] != '#')
        return false;
    const bool hex = body[1] == 'x' || body[1] == 'X';
    const std::string_view digits = body.substr(hex ? 2 : 1);
    uint32_t cp = 0;
    const auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
    // A number out of range still leaves end behind its last digit, so it is not refused here:
    // "&#9999999999;" exceeds 32 bits and becomes U+FFFD below.
    if (digits.empty() || end != digits.data() + digits.size())
        return false;
    cvAppendUtf8(out, ec == std::errc() ? cp : 0xFFFD);
    i = semi + 1;
    return true;
}

// Bad UTF-8 replaced by U+FFFD; with `references` also character and entity
// references decoded.
std::string decode(std::string_view raw, bool references = true)
{
    bool plain = true;
    for (char c : raw)
        if ((references && c == '&') || static_cast<unsigned char>(c) >= 0x80) {
            plain = false;
            break;
        }
    if (plain)
        return std::string(raw);
    std::string out;
    out.reserve(raw.size());
    for (size_t i = 0; i < raw.size();) {
        // Decoded output is not looked at again, so "&amp;lt;" gives "&lt;" and not "<".
        if (references && raw[i] == '&' && decodeReference(raw, i, out))
            continue;
        const size_t len = cvUtf8SequenceLength(raw.data() + i, raw.size() - i);
        if (len == 0) {
            cvAppendUtf8(out, 0xFFFD);
            // Steps one byte only, so a valid sequence right after the bad byte is still found.
            ++i;
        } else {
            out.append(raw.substr(i, len));
            i += len;
        }
    }
    return out;
}

// The raw value of attribute `name`: searched outside quoted values only, at
// an attribute boundary.
std::string_view rawAttribute(std::string_view line, std::string_view name)
{
    const size_t n = line.size();
    for (size_t pos = 0; pos < n; ++pos) {
        const char c = line[pos];
        // Jumps over quoted values, so text such as v="a k='b'" cannot pass for an attribute k.
        if (c == '"' || c == '\'') {
            const size_t close = line.find(c, pos + 1);
            if (close == std::string_view::npos)
                return {};
            pos = close;
            continue;
        }
        // The blank before the name keeps "id" from matching inside "uid"; the test for '=' below
        // keeps it from matching "idx".
        if (pos == 0 || !isBlank(line[pos - 1]) || line.compare(pos, name.size(), name) != 0)
            continue;
        size_t j = pos + name.size();
        while (j < n && isBlank(line[j]))
            ++j;
        if (j >= n || line[j] != '=')
            continue;
        ++j;
        while (j < n && isBlank(line[j]))
            ++j;
        if (j >= n || (line[j] != '"' && line[j] != '\''))
            continue;
        const size_t close = line.find(line[j], j + 1);
        if (close == std::string_view::npos)
            return {};
        return line.substr(j + 1, close - j - 1);
    }
    return {};
}

[[noreturn]] void throwBadNumber(std::string_view text)
{
    throw std::invalid_argument(std::string(osmTr("Invalid XML number: ")) + std::string(text));
}

// Base-10 64-bit id: leading blanks and a sign allowed, conversion stops at
// the first non-digit; no digits or out of range throws.
int64_t parseId(std::string_view text)
{
    size_t i = 0;
    while (i < text.size() && isBlank(text[i]))
        ++i;
    // from_chars takes a minus but neither blanks nor a plus, so those are passed over by hand: "
    // +42" gives 42.
    if (i < text.size() && text[i] == '+')
        ++i;
    int64_t value = 0;
    const auto [end, ec] = std::from_chars(text.data() + i, text.data() + text.size(), value);
    if (ec != std::errc())
        throwBadNumber(text);
    (void)end;
    return value;
}

double parseNumber(std::string_view text)
{
    double value = 0.0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be used up, so "12.5x" throws. from_chars also accepts "inf" and "nan",
    // which isfinite() turns away.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value))
        throwBadNumber(text);
    return value;
}

bool contains(std::string_view line, std::string_view what)
{
    return line.find(what) != std::string_view::npos;
}

// Room for the lines of one read and the unfinished line before them. It
// grows by realloc, which moves large blocks by remapping their pages, so a
// line of hundreds of megabytes is neither copied nor held twice.
class LineBuffer
{
public:
    LineBuffer() { grow(); }
    ~LineBuffer() { std::free(mData); }
    LineBuffer(const LineBuffer&) = delete;
    LineBuffer& operator=(const LineBuffer&) = delete;

    char* data() { return mData; }
    size_t size() const { return mSize; }
    void grow()
    {
        const size_t size = mSize == 0 ? kReadChunk : mSize * 2;
        // On failure realloc leaves the old block alone, and mData still points to it for the
        // destructor to free.
        char* data = static_cast<char*>(std::realloc(mData, size));
        if (!data)
            throw std::bad_alloc();
        mData = data;
        mSize = size;
    }

private:
    char* mData = nullptr;
    size_t mSize = 0;
};

// Turns lines into elements for the sink.
class Scanner
{
public:
    explicit Scanner(OsmElementSink& sink) : mSink(sink) {}

    // Takes at most one element from a line. Tags outside a way, such as those of nodes and
    // relations, are ignored because mInWay is false. A way without an end tag is dropped when the
    // next "<way " clears the lists.
    void line(std::string_view text)
    {
        if (!mSawOsm && isOsmStart(text))
            mSawOsm = true;
        if (!mInWay && contains(text, "<node ")) {
            node(text);
        } else if (contains(text, "<way ")) {
            mInWay = true;
            mReferences.clear();
            mTags.clear();
        } else if (mInWay && contains(text, "<nd ")) {
            const std::string_view ref = rawAttribute(text, "ref");
            if (!ref.empty())
                mReferences.push_back(parseId(ref));
        } else if (mInWay && contains(text, "<tag ")) {
            std::string key = decode(rawAttribute(text, "k"));
            // A repeated key keeps its last value.
            if (!key.empty())
                mTags[std::move(key)] = decode(rawAttribute(text, "v"));
        } else if (mInWay && contains(text, "</way>")) {
            // The sink can decline a way by its references alone, before the tags are handed over.
            if (mSink.wantsWay(mReferences))
                mSink.way(mReferences, mTags);
            mInWay = false;
        }
    }

    bool sawOsm() const { return mSawOsm; }

private:
    // The document element: "<osm" then a blank, '>', '/' or the line's end.
    static bool isOsmStart(std::string_view text)
    {
        // Looks further after a near miss, since "<osmChange" also begins with "<osm". The '\r' is
        // for lines ending in CRLF.
        for (size_t at = text.find("<osm"); at != std::string_view::npos; at = text.find("<osm", at + 1)) {
            const size_t next = at + 4;
            if (next == text.size() || isBlank(text[next]) || text[next] == '>' || text[next] == '/' ||
                text[next] == '\r')
                return true;
        }
        return false;
    }

    void node(std::string_view text)
    {
        const std::string_view id = rawAttribute(text, "id");
        const std::string_view lat = rawAttribute(text, "lat");
        const std::string_view lon = rawAttribute(text, "lon");
        // A node lacking one of these is passed over, while a malformed number ends the scan with
        // an exception.
        if (id.empty() || lat.empty() || lon.empty())
            return;
        const int64_t key = parseId(id);
        OsmPoint point;
        point.latitude = parseNumber(lat);
        point.longitude = parseNumber(lon);
        mSink.node(key, point);
    }

    OsmElementSink& mSink;
    std::vector<int64_t> mReferences;
    OsmTags mTags;
    bool mInWay = false;
    bool mSawOsm = false;
};

} // namespace

std::string xmlAttribute(const std::string& line, const char* name)
{
    return decode(rawAttribute(line, name));
}

double xmlNumber(const std::string& text)
{
    return parseNumber(text);
}

std::string xmlDecodeText(const std::string& raw)
{
    return decode(raw);
}

std::string osmValidUtf8(std::string_view text)
{
    // References are left alone, so "&amp;" stays as it is.
    return decode(text, false);
}

void scanOsmXml(OsmInput& input, OsmElementSink& sink)
{
    Scanner scanner(sink);
    LineBuffer buffer;
    size_t kept = 0;      // bytes of an unfinished line at the front
    size_t searched = 0;  // of them, known to hold no line break
    while (!sink.done()) {
        // Keeps at least 32 KiB free for each read: with 40,000 of 65,536 bytes kept, 25,536 are
        // left and the buffer doubles to 131,072.
        if (buffer.size() - kept < kReadChunk / 2)
            buffer.grow();  // a long line: room grows, the search goes on
        const size_t got = input.read(buffer.data() + kept, buffer.size() - kept);
        if (got == 0)
            break;
        const std::string_view text(buffer.data(), kept + got);
        size_t start = 0;
        // Searches from searched, not from start, so the bytes of a line spread over many reads
        // are searched once.
        for (size_t nl; !sink.done() && (nl = text.find('\n', searched)) != std::string_view::npos;
             searched = start = nl + 1)
            scanner.line(text.substr(start, nl - start));
        kept = text.size() - start;
        // The two regions can overlap, hence memmove; the lines before start have been handled by
        // now.
        if (start > 0)
            std::memmove(buffer.data(), buffer.data() + start, kept);
        searched = kept;
    }
    // The last line may lack a line break; after an early stop the rest is not wanted.
    if (kept > 0 && !sink.done())
        scanner.line(std::string_view(buffer.data(), kept));
    // Checked after the scan, so the sink may already hold elements when this throws.
    if (!scanner.sawOsm())
        throw std::runtime_error(osmTr("no <osm> element"));
}
