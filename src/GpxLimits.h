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

// Follows the markup as libtidy's XML lexer does (tags, end tags that close
// only the open element they name, comments, CDATA, declarations, processing
// instructions, quoted values) and records the deepest nesting and the most
// attributes on one start tag.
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
        Open,        // after '<'
        Bang,        // after "<!", deciding which kind of declaration
        PiHead,      // after "<?", telling the XML declaration from other instructions
        Skip,        // until mTerminator
        Declaration, // <!DOCTYPE ...> with quotes and an internal subset
        StartName,
        EndName,
        EndRest,
        InTag,
        AttrName,
        AfterAttrName,
        BeforeValue,
        QuotedValue,
        UnquotedValue,
        Slash,
    };

    void startTagDone(bool selfClosing);
    void skipFrom(const std::string& head);
    void step(unsigned char c);

    State mState = State::Text;
    std::string mHead;       // first characters after "<!" or "<?"
    std::string mTerminator; // what ends the construct being skipped
    size_t mMatched = 0;     // how much of mTerminator the last characters match
    std::string mName;
    char mQuote = 0;
    bool mInSubset = false;
    bool mDoctype = false; // a DOCTYPE may have an internal subset in brackets
    int mAttributes = 0;
    std::vector<std::string> mOpen;
    int mMaxDepth = 0;
    int mMaxAttributes = 0;
};

// Pre-scans text or a file; empty when within the limits or when the file
// cannot be read (libtidy then reports that), else the problem.
std::string GpxPrescanText(const char* text);
std::string GpxPrescanFile(const char* filename, size_t* fileSize);

// Checks libtidy's parsed tree against the limits and the indentation budget
// for inputSize bytes of input; empty when within them, else the problem.
std::string GpxCheckTidyTree(TidyDoc doc, size_t inputSize);
