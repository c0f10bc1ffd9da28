// Index: GpxPrescan (a model of libtidy's XML lexer, one character at a time),
// GpxPrescanText/GpxPrescanFile, GpxCheckTidyTree.
#include "GpxLimits.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace
{
bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f'; }

// Characters libtidy accepts right after '<' as the start of an element name.
bool isNameStart(unsigned char c)
{
    // The range is tested on unsigned bytes, so each byte of a multi-byte UTF-8 character is 0x80
    // or more and can start a name.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c >= 0x80;
}

// True while head can still grow into word: an empty head fits any word, a head longer than word
// fits none. step asks after each character, so it learns at the first mismatch that a construct
// is not one of the known ones.
bool isPrefixOf(const std::string& head, const char* word, bool ignoreCase)
{
    if (head.size() > std::strlen(word))
        return false;
    return ignoreCase ? strncasecmp(head.c_str(), word, head.size()) == 0
                      : std::strncmp(head.c_str(), word, head.size()) == 0;
}

// Depth is tested first, so input beyond both limits is reported for its depth. A value equal to
// its limit passes, and the empty string means no problem.
std::string limitProblem(int depth, int attributes)
{
    char text[128];
    if (depth > kGpxMaxDepth)
        snprintf(text, sizeof text, "Elements nested deeper than %d levels", kGpxMaxDepth);
    else if (attributes > kGpxMaxAttributes)
        snprintf(text, sizeof text, "More than %d attributes on one element", kGpxMaxAttributes);
    else
        return std::string();
    return text;
}
} // namespace

std::string GpxPrescan::problem() const { return limitProblem(mMaxDepth, mMaxAttributes); }

// Everything the scan knows lives in members, so the input may arrive in chunks cut anywhere, even
// inside a tag or a terminator.
void GpxPrescan::feed(const char* data, size_t size)
{
    for (size_t i = 0; i < size; ++i)
    {
        // Past a limit the verdict is settled; the rest need not be read.
        if (mMaxDepth > kGpxMaxDepth || mMaxAttributes > kGpxMaxAttributes)
            return;
        step(static_cast<unsigned char>(data[i]));
    }
}

// Every way out of a start tag ends here. A self-closed element is not pushed and adds no level:
// for "<a><b/><c>" the stack holds a, then a and c, and mMaxDepth is 2.
void GpxPrescan::startTagDone(bool selfClosing)
{
    if (!selfClosing)
    {
        mOpen.push_back(mName);
        if (static_cast<int>(mOpen.size()) > mMaxDepth)
            mMaxDepth = static_cast<int>(mOpen.size());
    }
    mAttributes = 0;
    mState = State::Text;
}

// Set mTerminator before calling. The replay is needed because head may already hold the end: in
// "<!>" the head is ">", which matches the terminator, so the skip is over at once.
void GpxPrescan::skipFrom(const std::string& head)
{
    // The characters read while deciding belong to the skipped construct.
    const std::string replay = head;
    // This also empties head when the caller passed mHead itself, as PiHead does, which is why the
    // loop runs on a copy.
    mHead.clear();
    mState = State::Skip;
    for (char h : replay)
        step(static_cast<unsigned char>(h));
}

// One transition per character. A state that cannot use c switches to another state and calls step
// again, so that c is judged there and is not lost.
void GpxPrescan::step(unsigned char c)
{
    switch (mState)
    {
    case State::Text:
        if (c == '<')
            mState = State::Open;
        return;

    case State::Open:
        // Another '<' keeps this state, so "<<a>" still opens a; any other character that cannot
        // begin markup makes the '<' plain text.
        mHead.clear();
        if (c == '/')
        {
            mName.clear();
            mState = State::EndName;
        }
        else if (c == '!')
            mState = State::Bang;
        else if (c == '?')
            mState = State::PiHead;
        else if (c == '%' || c == '#')
        {
            mTerminator = c == '%' ? "%>" : "#>";
            mState = State::Skip;
        }
        else if (isNameStart(c))
        {
            mName.assign(1, static_cast<char>(c));
            mAttributes = 0;
            mState = State::StartName;
        }
        else if (c != '<')
            mState = State::Text;
        return;

    case State::Bang:
        // mHead grows until it equals one of the three known openings or can no longer become one;
        // "DOC" waits for more, "-x" does not.
        mHead += static_cast<char>(c);
        if (mHead == "--")
        {
            mTerminator = "-->";
            // Emptied so that the opening dashes cannot count towards the end: "<!-->" leaves the
            // comment open, "<!---->" closes it.
            mHead.clear();
            mState = State::Skip;
        }
        else if (mHead == "[CDATA[")
        {
            mTerminator = "]]>";
            mHead.clear();
            mState = State::Skip;
        }
        else if (strcasecmp(mHead.c_str(), "DOCTYPE") == 0)
        {
            mQuote = 0;
            mInSubset = false;
            mDoctype = true;
            mState = State::Declaration;
        }
        else if (!isPrefixOf(mHead, "--", false) && !isPrefixOf(mHead, "[CDATA[", false) &&
                 !isPrefixOf(mHead, "DOCTYPE", true))
        {
            // Any other "<!" or "<![" construct: replay what was read into the skip.
            const std::string head = mHead[0] == '[' ? mHead.substr(1) : mHead;
            // "<![x" replays "x" and skips to "]>"; "<!E" replays "E" and skips to '>'.
            mTerminator = mHead[0] == '[' ? "]>" : ">";
            skipFrom(head);
        }
        return;

    case State::PiHead:
        // "<?xml" and a blank start the XML declaration, which ends at '>'
        // outside quotes; any other processing instruction ends at "?>".
        mHead += static_cast<char>(c);
        // The fourth character decides: "xml" followed by '-' is another instruction, such as
        // xml-stylesheet, and goes to the branch below.
        if (mHead.size() == 4 && mHead.compare(0, 3, "xml") == 0 && isBlank(c))
        {
            mQuote = 0;
            mInSubset = false;
            mDoctype = false;
            mState = State::Declaration;
        }
        else if (mHead.size() == 4 || !isPrefixOf(mHead, "xml", false))
        {
            mTerminator = "?>";
            skipFrom(mHead);
        }
        return;

    case State::Skip:
        // mHead is a sliding window no longer than the terminator, so a repeated character cannot
        // hide the end: "--->" passes through "---" and then "-->".
        mHead += static_cast<char>(c);
        if (mHead.size() > mTerminator.size())
            mHead.erase(0, mHead.size() - mTerminator.size());
        if (mHead == mTerminator)
        {
            mHead.clear();
            mState = State::Text;
        }
        return;

    case State::Declaration:
        // Inside the brackets of a doctype only ']' matters, so the '>' of an entity declaration
        // there does not end the doctype.
        if (mInSubset)
        {
            if (c == ']')
                mInSubset = false;
        }
        else if (mQuote)
        {
            if (c == mQuote)
                mQuote = 0;
        }
        else if (c == '"' || c == '\'')
            mQuote = static_cast<char>(c);
        else if (c == '[' && mDoctype)
            mInSubset = true;
        else if (c == '>')
            mState = State::Text;
        return;

    case State::StartName:
        if (isBlank(c))
            mState = State::InTag;
        else if (c == '>')
            startTagDone(false);
        else if (c == '/')
            mState = State::Slash;
        else if (c == '<')
        {
            // A '<' ends a tag that lacks its '>': "<a<b>" opens a and then b inside it.
            startTagDone(false);
            mState = State::Open;
        }
        else if (c == '=' || c == '"' || c == '\'')
        {
            // These end the name without a blank. InTag takes '=' as the lead to a value and a
            // quote as the start of an attribute.
            mState = State::InTag;
            step(c);
        }
        else
            mName += static_cast<char>(c);
        return;

    case State::InTag:
        if (isBlank(c))
            return;
        if (c == '>')
            startTagDone(false);
        else if (c == '/')
            mState = State::Slash;
        else if (c == '<')
        {
            startTagDone(false);
            mState = State::Open;
        }
        else if (c == '=')
            mState = State::BeforeValue;
        else
        {
            // Counted at its first character, with or without a value, so feed can stop inside a
            // huge tag. '<a b c="1">' counts two.
            if (++mAttributes > mMaxAttributes)
                mMaxAttributes = mAttributes;
            mState = State::AttrName;
        }
        return;

    case State::AttrName:
        if (isBlank(c))
            mState = State::AfterAttrName;
        else if (c == '=')
            mState = State::BeforeValue;
        else if (c == '>' || c == '/' || c == '<')
        {
            mState = State::InTag;
            step(c);
        }
        return;

    case State::AfterAttrName:
        if (isBlank(c))
            return;
        if (c == '=')
            mState = State::BeforeValue;
        else
        {
            // No '=' came, so the attribute has no value and c belongs to whatever follows it in
            // the tag.
            mState = State::InTag;
            step(c);
        }
        return;

    case State::BeforeValue:
        if (isBlank(c))
            return;
        if (c == '"' || c == '\'')
        {
            mQuote = static_cast<char>(c);
            mState = State::QuotedValue;
        }
        else if (c == '>')
            startTagDone(false);
        else
            mState = State::UnquotedValue; // even '<' belongs to an unquoted value here
        return;

    case State::QuotedValue:
        // Only the quote that opened the value closes it; '<', '>' and the other kind of quote
        // pass as content.
        if (c == mQuote)
            mState = State::InTag;
        return;

    case State::UnquotedValue:
        // A '/' does not end the value: in "<a b=c/>" it belongs to the value, so a is pushed as
        // an open element.
        if (isBlank(c))
            mState = State::InTag;
        else if (c == '>' || c == '<')
        {
            mState = State::InTag;
            step(c);
        }
        return;

    case State::Slash:
        if (c == '>')
            startTagDone(true);
        else
        {
            // A slash without '>' right after it has no effect, and c is read as ordinary tag
            // content.
            mState = State::InTag;
            step(c);
        }
        return;

    case State::EndName:
        if (mName.empty() && !isNameStart(c))
        {
            // "</" without a name is text to libtidy.
            mState = State::Text;
            step(c);
        }
        else if (c == '>' || isBlank(c))
        {
            mState = State::EndRest;
            step(c);
        }
        else
            mName += static_cast<char>(c);
        return;

    case State::EndRest:
        if (c == '>')
        {
            // Only the innermost element can be closed. After "<a><b></a>" both a and b stay open,
            // so the next start tag reaches depth 3.
            if (!mOpen.empty() && mOpen.back() == mName)
                mOpen.pop_back();
            mState = State::Text;
        }
        return;
    }
}

std::string GpxPrescanText(const char* text)
{
    GpxPrescan scan;
    scan.feed(text, std::strlen(text));
    return scan.problem();
}

// A file that cannot be opened gives the same empty string as one within the limits, with
// *fileSize left at 0.
std::string GpxPrescanFile(const char* filename, size_t* fileSize)
{
    *fileSize = 0;
    FILE* file = fopen(filename, "rb");
    if (!file)
        return std::string();
    GpxPrescan scan;
    char chunk[1 << 16];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
    {
        *fileSize += got;
        // Past a limit feed returns at once, but the loop reads on, so *fileSize still counts the
        // bytes that follow.
        scan.feed(chunk, got);
    }
    fclose(file);
    return scan.problem();
}

std::string GpxCheckTidyTree(TidyDoc doc, size_t inputSize)
{
    // Iterative walk: the tree may be as deep as the input allows.
    int depth = 0;
    int maxDepth = 0;
    int maxAttributes = 0;
    size_t indent = 0;
    // The walk starts below the document root, which therefore takes no level; its children have
    // depth 0 and level 1.
    TidyNode node = tidyGetChild(tidyGetRoot(doc));
    while (node)
    {
        const TidyNodeType type = tidyNodeGetType(node);
        if (type == TidyNode_Start || type == TidyNode_StartEnd)
        {
            const int level = depth + 1;
            if (level > maxDepth)
                maxDepth = level;
            // The sum grows with the square of the depth: three elements nested in each other add
            // 4, 8 and 12, together 24.
            indent += 4 * static_cast<size_t>(level);
            int attributes = 0;
            for (TidyAttr attr = tidyAttrFirst(node); attr; attr = tidyAttrNext(attr))
                ++attributes;
            if (attributes > maxAttributes)
                maxAttributes = attributes;
        }
        if (TidyNode child = tidyGetChild(node))
        {
            ++depth;
            node = child;
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling, taking back one depth per step. Past
        // the root node is null, which ends the walk.
        while (node && !tidyGetNext(node))
        {
            node = tidyGetParent(node);
            --depth;
        }
        if (node)
            node = tidyGetNext(node);
    }
    std::string problem = limitProblem(maxDepth, maxAttributes);
    // Judged only when both limits hold. With 2 per input byte and an allowance of 16 MiB, 1 MiB
    // of input may carry 18 MiB of indentation.
    if (problem.empty() && indent > kGpxIndentPerInputByte * inputSize + kGpxIndentAllowance)
        problem = "Markup nested too deeply for its size";
    return problem;
}
