// Bounds on GPX input that keep libtidy and Mini-XML from running out of stack,
// time or memory: a pre-scan of the raw text before libtidy sees it, and an
// exact check of libtidy's tree before it is cleaned, saved and re-parsed.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include <tidy/tidy.h>

// Real GPX nests seven or eight levels (gpx, trk, trkseg, trkpt, extensions and
// two levels of a device's extension) and carries at most a few dozen
// attributes (name spaces, schema locations) on one element. libtidy recurses
// once per level (a few hundred thousand levels overflow the stack) and checks
// attributes pairwise (tens of thousands take seconds), and its indented output
// grows with the square of the depth. The limits sit a hundredfold above real
// files and far below where the libraries get slow.
constexpr int kGpxMaxDepth = 1000;
constexpr int kGpxMaxAttributes = 1000;
// The indentation libtidy adds (two blanks per level, on opening and closing
// lines) may at most be this many times the input, plus a fixed allowance.
constexpr size_t kGpxIndentPerInputByte = 8;
constexpr size_t kGpxIndentAllowance = 64u << 20;

// Follows the markup as libtidy's XML lexer reads it (start tags and their
// attributes, end tags that close only the open element they name, comments,
// CDATA and other sections, DOCTYPE, processing instructions, server-page
// blocks) and records the deepest nesting and the most attributes on one tag.
// A '<' or "</" followed by a non-ASCII byte is refused outright: whether
// libtidy takes it for a tag depends on Unicode name tables, and reading it
// the other way could hide the rest of the input from the count.
class GpxPrescan
{
public:
    void feed(const char* data, size_t size);
    // Empty while the input is within the limits, else what exceeded them.
    std::string problem() const;
    int maxDepth() const { return mMaxDepth; }
    int maxAttributes() const { return mMaxAttributes; }

private:
    enum class State
    {
        Text,
        Open,          // after '<'
        EndOpen,       // after "</"
        EndName,
        EndRest,       // up to the '>' of an end tag
        Bang,          // after "<!", deciding which kind of declaration
        PiHead,        // after "<?", telling the XML declaration from other instructions
        Skip,          // up to and including mTerminator
        Doctype,       // in the part mDoctype of a DOCTYPE
        StartName,
        InTag,         // before an attribute
        InTagLt,       // '<' before an attribute
        SkipInTag,     // "<?...?>" or "<%...%>" among the attributes, up to mTerminator
        Slash,         // '/' before an attribute
        DeclQuestion,  // '?' in the XML declaration
        AttrName,
        AfterAttrName, // blanks after a name, before a possible '='
        ValueStart,    // after '=', blanks before the value
        QuotedValue,
        UnquotedValue,
        ServerFirst,   // after "=<": the first character of a server-page value
        ServerValue,
        ServerQuoted,
    };
    enum class DoctypePart
    {
        Word,    // the rest of the word after "<!D"
        Blanks,  // before the name
        Name,
        Between, // between the parts
        Keyword, // PUBLIC or SYSTEM
        Quoted,
        Subset,  // the internal subset in brackets
    };

    void startTag(unsigned char first);
    void addAttribute();
    void startTagDone(bool empty);
    void skip(const char* terminator, std::string replay, bool section = false);
    void step(unsigned char c);

    State mState = State::Text;
    DoctypePart mDoctype = DoctypePart::Word;
    std::string mHead;       // characters after "<!" or "<?", or the last ones of a skip
    std::string mTerminator; // what ends the construct being skipped
    size_t mSkipped = 0; // characters read in a block among the attributes
    std::string mName;
    char mQuote = 0;
    bool mSection = false;        // the skip is a "<![" section
    bool mPeeking = false;        // the skip ends at mark and '>' read as libtidy does
    bool mPendingMark = false;    // the last character was that mark
    bool mServerRule = false;     // a server-page value of "<%", "<?" or "<@" ends at '>'
    bool mXmlDeclaration = false; // the tag being read is <?xml ...>
    bool mLastWasDash = false;    // in an attribute name: a quote after '-' ends it
    size_t mAttrLength = 0;
    bool mNonAsciiTag = false;
    bool mAfterReturn = false;
    int mAttributes = 0;
    std::vector<std::string> mOpen;
    int mMaxDepth = 0;
    int mMaxAttributes = 0;
};

// Pre-scans text or a file; empty when within the limits or when the file
// cannot be opened (libtidy then reports that), else the problem (also for
// anything but a regular file).
std::string GpxPrescanText(const char* text);
std::string GpxPrescanFile(const char* filename, size_t* fileSize);

// Measures libtidy's parsed tree: deepest element, most attributes on one
// element, and the indentation its indented output will carry.
struct GpxTreeMeasure
{
    int maxDepth = 0;
    int maxAttributes = 0;
    size_t indent = 0;
};
GpxTreeMeasure GpxMeasureTidyTree(TidyDoc doc);

// Checks libtidy's parsed tree against the limits and the indentation budget
// for inputSize bytes of input; empty when within them, else the problem.
std::string GpxCheckTidyTree(TidyDoc doc, size_t inputSize);
