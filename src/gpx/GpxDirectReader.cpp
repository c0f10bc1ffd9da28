// Index: byte classes, the tokenizer (declaration, comments, sections,
// references, instructions, text, tags, field content), the element loop with
// its repairs, and the entry point.
//
// The tokenizer only reads markup; what the elements mean is the model
// builder's (GpxModelBuilder.h). It takes the input only where it knows for
// certain what libtidy's clean-up and Mini-XML's load would make of it: the
// clean-up collapses each run of blanks in text to one and trims the ends,
// keeps CDATA sections as they are and attribute values literally. Of broken
// markup it takes what libtidy repairs in a known way: an end tag that does
// not close the innermost open element is dropped, elements still open at
// the end of the input end there, and a field whose end tag is missing holds
// its text and everything after it, as libtidy nests them.
#include "GpxDirectReader.h"

#include "Gpx.h"
#include "GpxInputFile.h"
#include "GpxLimits.h"
#include "GpxModelBuilder.h"
#include "cvUtf8.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// ---- byte classes -----------------------------------------------------------

// The classes the scanning loops test, one table look-up per byte.
enum : unsigned char {
    kBlankByte = 1,
    kNameByte = 2,
    kPlainValueByte = 4,     // printable ASCII other than the blank, '<' and '&'
    kPlainAttributeByte = 8, // the same and the blank
};

struct ByteClasses {
    unsigned char of[256] = {};
    constexpr ByteClasses()
    {
        for (int c = 0; c < 256; ++c) {
            const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r';
            const bool name = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                              c == '-' || c == '.' || c == '_' || c == ':';
            const bool plain = c > 0x20 && c < 0x7f && c != '<' && c != '&';
            of[c] = static_cast<unsigned char>((blank ? kBlankByte : 0) | (name ? kNameByte : 0) |
                                               (plain ? kPlainValueByte | kPlainAttributeByte : 0) |
                                               (c == ' ' ? kPlainAttributeByte : 0));
        }
    }
};

constexpr ByteClasses kByteClasses;

bool isBlank(unsigned char c)
{
    return kByteClasses.of[c] & kBlankByte;
}

// Names libtidy reads as they stand: it takes only ASCII letters after '<',
// and mangles names with non-ASCII characters.
bool isNameStart(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isNameChar(unsigned char c)
{
    return kByteClasses.of[c] & kNameByte;
}

// Characters whose clean-up is not a plain copy: controls (dropped or
// replaced), C1 controls, surrogates, non-characters, byte-order marks.
bool isPlainCodePoint(uint32_t c)
{
    if (c < 0x20 || (c >= 0x7f && c <= 0x9f))
        return false;
    if (c >= 0xd800 && c <= 0xdfff)
        return false;
    return c != 0xfeff && c != 0xfffe && c != 0xffff && c <= 0x10ffff;
}

// Length of the valid UTF-8 sequence of a plain character at p (first byte
// 0x80 or above), 0 when there is none.
size_t plainSequenceLength(const unsigned char* p, const unsigned char* end)
{
    uint32_t value = 0;
    const size_t length = cvUtf8SequenceLength(reinterpret_cast<const char*>(p), static_cast<size_t>(end - p), &value);
    return length && isPlainCodePoint(value) ? length : 0;
}

// Runs of indentation and of values are mostly longer than a few bytes, and a
// test per byte costs more than the reading: the runs are scanned sixteen
// bytes at a time where so many lie within the input.

// The end of the run of blanks from p on.
const unsigned char* longBlanksEnd(const unsigned char* p, const unsigned char* end)
{
#if defined(__SSE2__)
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i carriageReturn = _mm_set1_epi8('\r');
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i blank = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, space), _mm_cmpeq_epi8(bytes, tab)),
                                           _mm_or_si128(_mm_cmpeq_epi8(bytes, newline),
                                                        _mm_cmpeq_epi8(bytes, carriageReturn)));
        const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(blank)) & 0xffff;
        if (other)
            return p + __builtin_ctz(other);
    }
#endif
    while (p < end && isBlank(*p))
        ++p;
    return p;
}

// Between the parts of a tag there is mostly no blank or one: that is told
// in line.
inline const unsigned char* blanksEnd(const unsigned char* p, const unsigned char* end)
{
    if (p < end && !isBlank(*p))
        return p;
    if (p + 1 < end && !isBlank(p[1]))
        return p + 1;
    return longBlanksEnd(p, end);
}

// The end of the run of printable ASCII other than '<', '&' and quote from p
// on, with the blank when blankToo.
const unsigned char* plainEnd(const unsigned char* p, const unsigned char* end, bool blankToo, unsigned char quote)
{
#if defined(__SSE2__)
    // As signed bytes, everything from 0x80 on lies below the lowest.
    const __m128i lowest = _mm_set1_epi8(blankToo ? 0x1f : 0x20);
    const __m128i del = _mm_set1_epi8(0x7f);
    const __m128i less = _mm_set1_epi8('<');
    const __m128i ampersand = _mm_set1_epi8('&');
    const __m128i quotes = _mm_set1_epi8(static_cast<char>(quote));
    for (; end - p >= 16; p += 16) {
        const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, del), _mm_cmpeq_epi8(bytes, less)),
                                          _mm_or_si128(_mm_cmpeq_epi8(bytes, ampersand), _mm_cmpeq_epi8(bytes, quotes)));
        const __m128i plain = _mm_andnot_si128(stop, _mm_cmpgt_epi8(bytes, lowest));
        const unsigned other = ~static_cast<unsigned>(_mm_movemask_epi8(plain)) & 0xffff;
        if (other)
            return p + __builtin_ctz(other);
    }
#endif
    const unsigned char kind = blankToo ? kPlainAttributeByte : kPlainValueByte;
    while (p < end && (kByteClasses.of[*p] & kind) && *p != quote)
        ++p;
    return p;
}

// Names are short: comparing them in line beats a call.
bool sameName(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (a[i] != b[i])
            return false;
    }
    return true;
}

// Whether the name is that of an attribute the model reads on the element,
// written with other capitals.
bool spelledOtherwise(GpxElement element, std::string_view name)
{
    char lower[8];
    if (name.size() > sizeof lower)
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        lower[i] = static_cast<char>(name[i] >= 'A' && name[i] <= 'Z' ? name[i] + ('a' - 'A') : name[i]);
    return GpxAttributeOf(element, std::string_view(lower, name.size())) >= 0;
}

// The name in any capitals is word, of the same length.
bool sameCaseless(std::string_view name, const char* word)
{
    return (name[0] | 0x20) == word[0] && strncasecmp(name.data(), word, name.size()) == 0;
}

// Elements in which the clean-up keeps white space as it stands; by length,
// as every start tag asks.
bool keepsWhiteSpace(std::string_view name)
{
    switch (name.size()) {
    case 3:
        return sameCaseless(name, "pre") || sameCaseless(name, "xmp");
    case 5:
        return sameCaseless(name, "style");
    case 6:
        return sameCaseless(name, "script");
    case 7:
        return sameCaseless(name, "listing");
    case 8:
        return sameCaseless(name, "xsl:text") || sameCaseless(name, "textarea");
    case 9:
        return sameCaseless(name, "plaintext");
    default:
        return false;
    }
}

// ---- tokenizer --------------------------------------------------------------

// A file is read through a window of this size, carried along as the
// reading goes on; what lies before the reading position is done with.
constexpr size_t kWindowSize = size_t(4) << 20;
// The window is carried along when less than this is left: a construct up to
// this long is always read within it, a longer one may leave the file to the
// reader of the whole text. Small, so that little is moved each time.
constexpr ptrdiff_t kWindowRefill = kWindowSize / 8;
// Past its first fill the window takes the file a piece of this size at a
// time, shortly before the reading reaches it, so that the bytes are still in
// the processor's cache then; what is left is moved to the window's start
// only when a piece no longer fits behind it.
constexpr size_t kReadPiece = size_t(256) << 10;
// Within this many bytes of the window's end a construct may have been read
// differently than the whole file would read it: the longest look ahead (a
// reference, a CDATA opening, a UTF-8 sequence) is shorter.
constexpr ptrdiff_t kWindowMargin = 64;

class DirectReader {
public:
    DirectReader(const char* data, size_t size, GpxModelBuilder* builder)
        : mBegin(reinterpret_cast<const unsigned char*>(data)), mP(mBegin), mEnd(mBegin + size), mBuilder(builder)
    {
    }
    // Reads the file opened in input through a window; start() fills it.
    DirectReader(GpxInputFile* input, GpxModelBuilder* builder)
        : mBegin(nullptr), mP(nullptr), mEnd(nullptr), mBuilder(builder), mInput(input),
          mWindow(new unsigned char[kWindowSize]), mAtEnd(false)
    {
    }

    // Fills the window with the file's start: false when a read failed
    // (problem()) or when the start shows no gpx element.
    bool start();
    // Whether the whole input was read: well-formed XML of the kind this
    // reader takes, or broken only in the ways it repairs. Read through a
    // window, false may also mean that a construct ran on past the window or
    // that a read failed (problem()).
    bool parse();
    bool repaired() const { return mRepaired; }
    const std::string& problem() const { return mProblem; }

private:
    // An element whose end tag has not come yet; its name lies in mOpenNames.
    struct Open {
        uint32_t nameOffset;
        uint32_t nameLength;
        bool field; // a field without end tag: not an element of the builder's
    };

    template <size_t N> bool startsWith(const char (&word)[N]) const
    {
        if (static_cast<size_t>(mEnd - mP) < N - 1)
            return false;
        for (size_t i = 0; i + 1 < N; ++i) {
            if (mP[i] != static_cast<unsigned char>(word[i]))
                return false;
        }
        return true;
    }
    void skipBlanks() { mP = blanksEnd(mP, mEnd); }
    // Whether "</name>" stands here, the common form of an end tag, which is
    // then read; a false leaves the general reading to tell.
    bool endTagOf(std::string_view name)
    {
        const size_t length = name.size() + 3;
        if (static_cast<size_t>(mEnd - mP) < length || mP[0] != '<' || mP[1] != '/' || mP[length - 1] != '>' ||
            !sameName(std::string_view(reinterpret_cast<const char*>(mP + 2), name.size()), name))
            return false;
        mP += length;
        return true;
    }
    std::string_view openName(const Open& open) const
    {
        return {mOpenNames.data() + open.nameOffset, open.nameLength};
    }
    void pushOpen(std::string_view name, bool field)
    {
        mOpen.push_back({static_cast<uint32_t>(mOpenNames.size()), static_cast<uint32_t>(name.size()), field});
        mOpenNames.append(name);
    }
    // Whether the construct just read came so close to the window's end that
    // the rest of the file might have changed it.
    bool cutByWindow() const { return !mAtEnd && mEnd - mP < kWindowMargin; }
    // Reads up to `piece` more bytes of the file behind what is left.
    bool refill(size_t piece);

    bool declaration();
    bool comment();
    bool cdata(std::string* content);
    bool reference(std::string* out, bool anyCharacter = false);
    bool instruction();
    bool text(bool* plain);
    bool name(std::string_view* out);
    bool attributeValue(std::string_view* out, std::string* scratch);
    bool startTag();
    bool endTagName(std::string_view* out);
    bool endTag();
    bool plainFieldContent(std::string_view fieldName, int field);
    bool fieldText(std::string_view fieldName, bool* closed, bool* hasSection);
    bool fieldContent(std::string_view fieldName, int field);
    void closeElement();

    const unsigned char* mBegin;
    const unsigned char* mP;
    const unsigned char* mEnd;
    GpxModelBuilder* mBuilder;
    std::vector<Open> mOpen;
    std::string mOpenNames;
    bool mRepaired = false;
    GpxInputFile* mInput = nullptr;
    std::unique_ptr<unsigned char[]> mWindow;
    size_t mFileOffset = 0; // of the window's end
    bool mAtEnd = true;     // the window reaches the end of the input
    std::string mProblem;
    // Decoded attribute values, one per attribute the model reads, and the
    // text of a field: reused so that reading allocates nothing per element.
    GpxAttributeValues mAttributes;
    unsigned mGiven = 0;
    std::string mValues[kGpxAttributeCount];
    std::string mText;
    std::string mSections;
};

// <?xml version="..." encoding="..." standalone="..."?>, strictly in that
// form: only its encoding matters, which must be UTF-8.
bool DirectReader::declaration()
{
    mP += 5;
    static const char* const kPseudo[] = {"version", "encoding", "standalone"};
    bool first = true;
    for (const char* pseudo : kPseudo) {
        const unsigned char* before = mP;
        skipBlanks();
        const size_t length = std::strlen(pseudo);
        if (mP == before || static_cast<size_t>(mEnd - mP) < length || std::memcmp(mP, pseudo, length) != 0) {
            if (first)
                return false; // the version comes first and must be there
            mP = before;
            continue;
        }
        mP += length;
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
    std::string_view target;
    if (!name(&target) || (target.size() == 3 && strncasecmp(target.data(), "xml", 3) == 0))
        return false;
    const void* close = memmem(mP, static_cast<size_t>(mEnd - mP), "?>", 2);
    if (!close)
        return false;
    const unsigned char* stop = static_cast<const unsigned char*>(close);
    if (mP < stop && !isBlank(*mP))
        return false;
    // Plain characters only, and no markup that libtidy might take for a tag;
    // libtidy drops the whole document at an instruction ending in "??>".
    for (const unsigned char* q = mP; q < stop;) {
        if ((*q < 0x20 && !isBlank(*q)) || *q == 0x7f || *q == '<' || (*q == '?' && q + 1 == stop))
            return false;
        const size_t bytes = *q < 0x80 ? 1 : plainSequenceLength(q, stop);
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
    const void* dashes = memmem(mP, static_cast<size_t>(mEnd - mP), "--", 2);
    if (!dashes)
        return false;
    const unsigned char* at = static_cast<const unsigned char*>(dashes);
    // Plain characters only: libtidy drops the whole document at some others,
    // such as a byte-order mark.
    for (const unsigned char* q = mP; q < at;) {
        if ((*q < 0x20 && !isBlank(*q)) || *q == 0x7f)
            return false;
        const size_t bytes = *q < 0x80 ? 1 : plainSequenceLength(q, at);
        if (!bytes)
            return false;
        q += bytes;
    }
    // "--" may only end a comment.
    if (at + 2 >= mEnd || at[2] != '>')
        return false;
    mP = at + 3;
    return true;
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
    for (const unsigned char* q = mP; q < stop;) {
        // Tabs are expanded by the clean-up.
        if (*q < 0x20 ? *q != '\n' && *q != '\r' : *q == 0x7f)
            return false;
        if (*q == '\r') {
            // libtidy's reading of carriage returns not followed by LF varies.
            if (q + 1 >= stop || q[1] != '\n')
                return false;
            if (content)
                *content += '\n';
            q += 2;
            continue;
        }
        const size_t length = *q < 0x80 ? 1 : plainSequenceLength(q, stop);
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
    const std::string_view body(reinterpret_cast<const char*>(start), static_cast<size_t>(semicolon - start));
    mP = semicolon + 1;
    static const struct {
        const char* entity;
        char value;
    } kEntities[] = {{"amp", '&'}, {"lt", '<'}, {"gt", '>'}, {"quot", '"'}, {"apos", '\''}};
    for (const auto& entry : kEntities) {
        if (body == entry.entity) {
            if (out)
                *out += entry.value;
            return true;
        }
    }
    if (body.size() < 2 || body[0] != '#')
        return false;
    const bool hex = body[1] == 'x';
    const size_t first = hex ? 2 : 1;
    if (first >= body.size())
        return false;
    uint32_t value = 0;
    for (size_t i = first; i < body.size(); ++i) {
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
        cvAppendUtf8(*out, value);
    return true;
}

// Character data up to the next '<' or the end, checked and skipped; *plain
// tells whether it was all blanks. The loop runs on a local pointer (as name()
// does): a byte read through mP may alias any member, so the compiler would
// store mP back at every byte.
bool DirectReader::text(bool* plain)
{
    // Between elements there is mostly indentation.
    const unsigned char* p = blanksEnd(mP, mEnd);
    const unsigned char* const end = mEnd;
    bool blank = true;
    while (p < end) {
        const unsigned char c = *p;
        if (c == '<')
            break;
        if (!isBlank(c))
            blank = false;
        if (c == '&') {
            mP = p;
            if (!reference(nullptr))
                return false;
            p = mP;
        } else if (c < 0x80) {
            if ((c < 0x20 && !isBlank(c)) || c == 0x7f)
                return false;
            ++p;
        } else {
            const size_t length = plainSequenceLength(p, end);
            if (!length)
                return false;
            p += length;
        }
    }
    mP = p;
    *plain = blank;
    return true;
}

inline bool DirectReader::name(std::string_view* out)
{
    const unsigned char* const first = mP;
    const unsigned char* const end = mEnd;
    if (first >= end || !isNameStart(*first))
        return false;
    const unsigned char* p = first + 1;
    while (p < end && isNameChar(*p))
        ++p;
    mP = p;
    *out = std::string_view(reinterpret_cast<const char*>(first), static_cast<size_t>(p - first));
    return true;
}

// A quoted value, kept literally but for its references. With out, the value
// is one the model reads: *out is it, in the input or in scratch.
bool DirectReader::attributeValue(std::string_view* out, std::string* scratch)
{
    if (mP >= mEnd || (*mP != '"' && *mP != '\''))
        return false;
    const unsigned char quote = *mP++;
    const unsigned char* start = mP;
    // Plain printable ASCII, as nearly every value is, stays where it is.
    mP = plainEnd(start, mEnd, true, quote);
    if (mP < mEnd && *mP == quote) {
        if (out)
            *out = std::string_view(reinterpret_cast<const char*>(start), static_cast<size_t>(mP - start));
        ++mP;
        return true;
    }
    if (out)
        scratch->assign(reinterpret_cast<const char*>(start), static_cast<size_t>(mP - start));
    std::string* decoded = out ? scratch : nullptr;
    while (mP < mEnd && *mP != quote) {
        const unsigned char c = *mP;
        if (c == '<')
            return false;
        if (c == '&') {
            // Only the values the model reads must come out as they are written.
            if (!reference(decoded, !decoded))
                return false;
            continue;
        }
        if (c < 0x80) {
            // The clean-up rewrites tabs and carriage returns in values, and
            // drops a backslash that stands before a line end.
            if (c < 0x20 && !(decoded ? c == '\n' : isBlank(c)))
                return false;
            if (decoded && c == '\n' && mP > start && mP[-1] == '\\')
                return false;
            if (c == 0x7f)
                return false;
            if (decoded)
                *decoded += static_cast<char>(c);
            ++mP;
            continue;
        }
        const size_t length = plainSequenceLength(mP, mEnd);
        if (!length)
            return false;
        if (decoded)
            decoded->append(reinterpret_cast<const char*>(mP), length);
        mP += length;
    }
    if (mP >= mEnd)
        return false;
    ++mP;
    if (out)
        *out = *scratch;
    return true;
}

// "</name>" with blanks before the '>'.
bool DirectReader::endTagName(std::string_view* out)
{
    mP += 2;
    if (!name(out))
        return false;
    skipBlanks();
    if (mP >= mEnd || *mP != '>')
        return false;
    ++mP;
    return true;
}

void DirectReader::closeElement()
{
    if (!mOpen.back().field)
        mBuilder->end();
    mOpenNames.resize(mOpen.back().nameOffset);
    mOpen.pop_back();
}

// An end tag closes the innermost open element when it names it; any other
// end tag is dropped, as libtidy drops it.
bool DirectReader::endTag()
{
    if (mOpen.empty())
        return false;
    std::string_view closing;
    if (!endTagOf(openName(mOpen.back()))) {
        if (!endTagName(&closing))
            return false;
        if (!sameName(closing, openName(mOpen.back()))) {
            mRepaired = true;
            return true;
        }
    }
    closeElement();
    return true;
}

// The common content of a field, a number or a time right up to the end tag:
// true when that is what follows (the field is then read), else nothing is.
bool DirectReader::plainFieldContent(std::string_view fieldName, int field)
{
    const unsigned char* const start = mP;
    const unsigned char* const stop = plainEnd(start, mEnd, false, 0);
    mP = stop;
    std::string_view closing;
    if (endTagOf(fieldName) ||
        (mEnd - mP > 2 && mP[0] == '<' && mP[1] == '/' && endTagName(&closing) && sameName(closing, fieldName))) {
        const std::string_view value(reinterpret_cast<const char*>(start), static_cast<size_t>(stop - start));
        mBuilder->field(field, value, !value.empty());
        return true;
    }
    mP = start;
    return false;
}

// A field's text up to its end tag (*closed) or another tag: the text with
// its blanks collapsed into mText, its CDATA sections into mSections.
bool DirectReader::fieldText(std::string_view fieldName, bool* closed, bool* hasSection)
{
    mText.clear();
    mSections.clear();
    *closed = false;
    *hasSection = false;
    bool blankPending = false;
    while (mP < mEnd) {
        const unsigned char c = *mP;
        if (c == '<') {
            if (startsWith("<![CDATA[")) {
                const size_t before = mSections.size();
                if (!cdata(&mSections) || mSections.size() == before)
                    return false;
                *hasSection = true;
                continue;
            }
            if (startsWith("<!") || startsWith("<?"))
                return false;
            if (mP + 1 < mEnd && mP[1] == '/') {
                const unsigned char* tag = mP;
                std::string_view closing;
                if (!endTagName(&closing))
                    return false;
                *closed = sameName(closing, fieldName);
                if (!*closed)
                    mP = tag;
            }
            return true;
        }
        if (isBlank(c)) {
            blankPending = !mText.empty();
            ++mP;
            continue;
        }
        if (blankPending)
            mText += ' ';
        blankPending = false;
        if (c == '&') {
            if (!reference(&mText))
                return false;
        } else if (c < 0x80) {
            if (c < 0x20 || c == 0x7f)
                return false;
            mText += static_cast<char>(c);
            ++mP;
        } else {
            const size_t length = plainSequenceLength(mP, mEnd);
            if (!length)
                return false;
            mText.append(reinterpret_cast<const char*>(mP), length);
            mP += length;
        }
    }
    return true;
}

// The content of a field element up to its end tag: text with references, or
// CDATA sections with blanks around them; anything else is left to libtidy.
// A field cut short by a tag keeps the text before it, and the rest of the
// input up to its end tag lies inside it.
bool DirectReader::fieldContent(std::string_view fieldName, int field)
{
    if (plainFieldContent(fieldName, field))
        return true;
    bool closed = false;
    bool hasSection = false;
    if (!fieldText(fieldName, &closed, &hasSection))
        return false;
    if (!closed) {
        // Without its end tag the field holds what follows; libtidy writes
        // its text with the indentation of what follows after it, which the
        // walk leaves out. A field without text before that, or with
        // sections, is libtidy's to lay out.
        if (hasSection || mText.empty())
            return false;
        mRepaired = true;
        pushOpen(fieldName, true);
    }
    if (hasSection) {
        // Text beside a section would be split into lines by the clean-up.
        if (!mText.empty())
            return false;
        mBuilder->field(field, mSections, true);
        return true;
    }
    mBuilder->field(field, mText, !mText.empty());
    return true;
}

bool DirectReader::startTag()
{
    ++mP;
    std::string_view elementName;
    if (!name(&elementName))
        return false;
    int field = -1;
    const GpxElement element = mBuilder->elementAt(elementName, &field);
    // No GPX name is one of those.
    if (element == GpxElement::Other && keepsWhiteSpace(elementName))
        return false;

    // One set of values for every element, cleared where it was filled.
    GpxAttributeValues& attributes = mAttributes;
    for (int index = 0; mGiven; ++index, mGiven >>= 1) {
        if (mGiven & 1)
            attributes.values[index] = std::string_view();
    }
    bool empty = false;
    for (;;) {
        const unsigned char* before = mP;
        skipBlanks();
        if (mP >= mEnd)
            return false;
        if (*mP == '>') {
            ++mP;
            break;
        }
        if (*mP == '/') {
            if (mP + 1 >= mEnd || mP[1] != '>')
                return false;
            mP += 2;
            empty = true;
            break;
        }
        if (mP == before)
            return false; // attributes are separated by blanks
        std::string_view attribute;
        if (!name(&attribute) || attribute == "xml:space")
            return false;
        skipBlanks();
        if (mP >= mEnd || *mP != '=')
            return false;
        ++mP;
        skipBlanks();
        const int index = GpxAttributeOf(element, attribute);
        // libtidy takes attribute names that differ only in case for one
        // repeated, and which of them it keeps is its own affair.
        if (index < 0 && spelledOtherwise(element, attribute))
            return false;
        if (index >= 0 && attributes.values[index].data())
            return false; // a repeated attribute is not well-formed
        if (!attributeValue(index >= 0 ? &attributes.values[index] : nullptr, index >= 0 ? &mValues[index] : nullptr))
            return false;
        if (index >= 0)
            mGiven |= 1u << index;
    }

    if (element == GpxElement::Field) {
        if (empty) {
            mBuilder->field(field, std::string_view(), false);
            return true;
        }
        return fieldContent(elementName, field);
    }
    mBuilder->start(element, attributes);
    if (empty)
        mBuilder->end();
    else
        pushOpen(elementName, false);
    return true;
}

// ---- element loop -----------------------------------------------------------

bool DirectReader::refill(size_t piece)
{
    unsigned char* const window = mWindow.get();
    if (static_cast<size_t>(window + kWindowSize - mEnd) < piece) {
        const size_t kept = static_cast<size_t>(mEnd - mP);
        std::memmove(window, mP, kept);
        mP = window;
        mEnd = window + kept;
    }
    const size_t count = std::min({piece, static_cast<size_t>(window + kWindowSize - mEnd),
                                   mInput->fileSize() - mFileOffset});
    unsigned char* const free = window + (mEnd - window);
    mProblem = mInput->readAt(mFileOffset, reinterpret_cast<char*>(free), count);
    if (!mProblem.empty())
        return false;
    mFileOffset += count;
    mAtEnd = mFileOffset == mInput->fileSize();
    mEnd += count;
    return true;
}

bool DirectReader::start()
{
    mBegin = mP = mEnd = mWindow.get();
    return refill(kWindowSize) && GpxMayHoldGpx(reinterpret_cast<const char*>(mBegin), static_cast<size_t>(mEnd - mBegin));
}

bool DirectReader::parse()
{
    // Offsets into the open names are kept in 32 bits.
    if (mEnd - mBegin > INT32_MAX)
        return false;
    if (startsWith("\xef\xbb\xbf"))
        mP += 3;
    if (startsWith("<?xml") && mP + 5 < mEnd && isBlank(mP[5]) && !declaration())
        return false;
    bool rootSeen = false;
    for (;;) {
        if (cutByWindow() || (!mAtEnd && mEnd - mP < kWindowRefill && !refill(kReadPiece)))
            return false;
        if (mOpen.empty()) {
            skipBlanks();
            if (cutByWindow())
                return false;
            if (mP >= mEnd)
                return rootSeen;
            if (*mP != '<')
                return false;
        } else {
            bool plain = true;
            if (!text(&plain) || cutByWindow())
                return false;
            // Text after the text of a field without end tag would join it.
            if (!plain && mOpen.back().field)
                return false;
            if (mP >= mEnd) {
                // libtidy ends what is still open at the end of the input.
                mRepaired = true;
                while (!mOpen.empty())
                    closeElement();
                return true;
            }
        }
        // Here *mP is '<'; most often a start or end tag follows.
        const unsigned char next = mP + 1 < mEnd ? mP[1] : 0;
        if (isNameStart(next)) {
            if (mOpen.empty() && rootSeen)
                return false;
            if (!startTag())
                return false;
            rootSeen = true;
            continue;
        }
        if (next == '/') {
            if (!endTag())
                return false;
            continue;
        }
        if (startsWith("<!--")) {
            if (!comment())
                return false;
            continue;
        }
        if (startsWith("<![CDATA[")) {
            // A section in a field without end tag would join its text.
            if (mOpen.empty() || mOpen.back().field || !cdata(nullptr))
                return false;
            continue;
        }
        if (startsWith("<?")) {
            if (!instruction())
                return false;
            continue;
        }
        return false;
    }
}

} // namespace

Gpx* GpxReadDirect(const char* data, size_t size, bool logMissingGpx, bool* handled, bool* repaired)
{
    GpxModelBuilder builder;
    DirectReader reader(data, size, &builder);
    *handled = reader.parse();
    if (repaired)
        *repaired = *handled && reader.repaired();
    if (!*handled)
        return nullptr;
    return builder.takeDocument(logMissingGpx, logMissingGpx ? "AnalyzeXmlFile" : "AnalyzeXmlBuf");
}

Gpx* GpxReadDirectFile(GpxInputFile* input, bool* handled, bool* repaired, std::string* problem)
{
    GpxModelBuilder builder;
    DirectReader reader(input, &builder);
    *handled = reader.start() && reader.parse();
    *repaired = *handled && reader.repaired();
    *problem = reader.problem();
    if (!*handled)
        return nullptr;
    return builder.takeDocument(true, "AnalyzeXmlFile");
}
