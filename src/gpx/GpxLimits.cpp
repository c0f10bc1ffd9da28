// Index: GpxPrescan (a model of libtidy's XML lexer, one character at a time),
// GpxPrescanText/GpxPrescanFile, GpxMeasureTidyTree, GpxCheckTidyTree.
#include "GpxLimits.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

namespace
{
bool isBlank(unsigned char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// libtidy's reader drops the other control characters but escape before lexing.
bool isDropped(unsigned char c) { return c < 0x20 && !isBlank(c) && c != 0x1b; }

// ASCII characters libtidy takes for an element name, also for its first one.
bool isAsciiNameChar(unsigned char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == ':' || c == '.' || c == '-';
}

// Inside a name a non-ASCII character either continues it or is dropped after
// it; the lexing that follows is the same either way.
bool isNameChar(unsigned char c) { return isAsciiNameChar(c) || c >= 0x80; }

bool endsWith(const std::string& text, const char* tail)
{
    const size_t length = std::strlen(tail);
    return text.size() >= length && text.compare(text.size() - length, length, tail) == 0;
}

bool isPrefixOf(const std::string& head, const char* word)
{
    return head.size() <= std::strlen(word) && std::strncmp(head.c_str(), word, head.size()) == 0;
}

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

std::string GpxPrescan::problem() const
{
    if (mNonAsciiTag)
        return "A non-ASCII character right after '<'";
    return limitProblem(mMaxDepth, mMaxAttributes);
}

void GpxPrescan::feed(const char* data, size_t size)
{
    for (size_t i = 0; i < size; ++i)
    {
        // Past a limit the verdict is settled; the rest need not be read.
        if (mNonAsciiTag || mMaxDepth > kGpxMaxDepth || mMaxAttributes > kGpxMaxAttributes)
            return;
        const unsigned char c = static_cast<unsigned char>(data[i]);
        // libtidy reads ahead after a carriage return and puts the character
        // back past its filter, so that one is never dropped (nor, when it is
        // a carriage return itself, read ahead after).
        const bool raw = mAfterReturn;
        mAfterReturn = c == '\r' && !raw;
        if (raw && c == '\f')
            step(' '); // libtidy takes a form feed that gets through for a blank
        else if (!isDropped(c) || raw)
            step(c);
    }
}

void GpxPrescan::startTag(unsigned char first)
{
    mName.assign(1, static_cast<char>(first));
    mAttributes = 0;
    mXmlDeclaration = false;
    mState = State::StartName;
    // Counted at once: libtidy makes an element even of a tag the input cuts
    // off, and an empty element still stands one level below the open ones.
    const int depth = static_cast<int>(mOpen.size()) + 1;
    if (depth > mMaxDepth)
        mMaxDepth = depth;
}

void GpxPrescan::addAttribute()
{
    if (++mAttributes > mMaxAttributes)
        mMaxAttributes = mAttributes;
}

void GpxPrescan::startTagDone(bool empty)
{
    mState = State::Text;
    if (mXmlDeclaration)
        mXmlDeclaration = false;
    else if (!empty)
        mOpen.push_back(mName);
}

void GpxPrescan::skip(const char* terminator, std::string replay, bool section)
{
    // The characters read while deciding belong to the skipped construct
    // (replay is a copy: it is often mHead itself).
    mTerminator = terminator;
    mSection = section;
    mPeeking = false;
    mPendingMark = false;
    mHead.clear();
    mState = State::Skip;
    for (char c : replay)
        step(static_cast<unsigned char>(c));
}

void GpxPrescan::step(unsigned char c)
{
    switch (mState)
    {
    case State::Text:
        if (c == '<')
            mState = State::Open;
        return;

    case State::Open:
        mHead.clear();
        if (c == '/')
            mState = State::EndOpen;
        else if (c == '!')
            mState = State::Bang;
        else if (c == '?')
            mState = State::PiHead;
        else if (c == '%')
            skip("%>", std::string());
        else if (c == '#')
            skip("#>", std::string());
        else if (isAsciiNameChar(c))
            startTag(c);
        else if (c >= 0x80)
            mNonAsciiTag = true;
        else if (c != '<')
            mState = State::Text;
        return;

    case State::EndOpen:
        if (isAsciiNameChar(c))
        {
            mName.assign(1, static_cast<char>(c));
            mState = State::EndName;
        }
        else if (c >= 0x80)
            mNonAsciiTag = true;
        else
            mState = State::Text; // "</" without a name is text, and so is this character
        return;

    case State::EndName:
        if (isNameChar(c))
        {
            mName += static_cast<char>(c);
            return;
        }
        mState = State::EndRest;
        step(c);
        return;

    case State::EndRest:
        // An end tag closes the open element only when it names that one.
        if (c == '>')
        {
            if (!mOpen.empty() && mOpen.back() == mName)
                mOpen.pop_back();
            mState = State::Text;
        }
        return;

    case State::Bang:
        mHead += static_cast<char>(c);
        if (mHead == "--")
            skip("-->", std::string());
        else if (mHead == "[CDATA[")
            skip("]]>", std::string());
        else if (mHead == "D" || mHead == "d")
        {
            // libtidy takes any "<!D" for a DOCTYPE and skips the rest of the word.
            mDoctype = DoctypePart::Word;
            mState = State::Doctype;
        }
        else if (!isPrefixOf(mHead, "--") && !isPrefixOf(mHead, "[CDATA["))
        {
            // Any other declaration runs to the next '>' after the one or two
            // characters libtidy looked at, so "<!>" does not end at its own '>'.
            if (mHead[0] == '[')
                skip("]>", mHead.substr(1), true);
            else
                skip(">", std::string());
        }
        return;

    case State::PiHead:
        // "<?xml" and a blank start the XML declaration, whose pseudo-attributes
        // libtidy reads like a tag's; any other instruction ends at "?>".
        mHead += static_cast<char>(c);
        if (mHead.size() == 4 && mHead.compare(0, 3, "xml") == 0 && isBlank(c))
        {
            mXmlDeclaration = true;
            mAttributes = 0;
            mState = State::InTag;
        }
        else if (mHead.size() == 4 || !isPrefixOf(mHead, "xml"))
        {
            const std::string head = mHead;
            skip("?>", std::string());
            mPeeking = true;
            for (char h : head)
                step(static_cast<unsigned char>(h));
        }
        return;

    case State::Skip:
    case State::SkipInTag:
    {
        ++mSkipped;
        if (mPeeking)
        {
            // libtidy ends these at '?' or '%' followed by '>', and the
            // character after a '?' or '%' is used up: "??>" does not end one.
            const bool ends = mPendingMark && c == '>';
            mPendingMark = !mPendingMark && c == static_cast<unsigned char>(mTerminator[0]);
            if (!ends)
                return;
        }
        else
        {
            // A "<![" section also ends at "]-->", the close of a conditional comment.
            mHead += static_cast<char>(c);
            const size_t keep = mSection ? 4 : mTerminator.size();
            if (mHead.size() > keep)
                mHead.erase(0, mHead.size() - keep);
            if (!endsWith(mHead, mTerminator.c_str()) && !(mSection && endsWith(mHead, "]-->")))
                return;
        }
        mHead.clear();
        if (mState == State::Skip)
            mState = State::Text;
        else if (mSkipped == mTerminator.size())
            startTagDone(false); // an empty block such as "<??>" ends the tag
        else
            mState = State::InTag;
        return;
    }

    case State::Doctype:
        switch (mDoctype)
        {
        case DoctypePart::Word:
            if (isBlank(c))
                mDoctype = DoctypePart::Blanks;
            else if (c == '>')
                mState = State::Text;
            return;
        case DoctypePart::Blanks:
            if (isBlank(c))
                return;
            mDoctype = DoctypePart::Name;
            step(c);
            return;
        case DoctypePart::Name:
            if (isBlank(c))
                mDoctype = DoctypePart::Between;
            else if (c == '>' || c == '[')
            {
                mDoctype = DoctypePart::Between;
                step(c);
            }
            return;
        case DoctypePart::Between:
            if (c == '>')
                mState = State::Text;
            else if (c == '[')
                mDoctype = DoctypePart::Subset;
            else if (c == '"' || c == '\'')
            {
                mQuote = static_cast<char>(c);
                mDoctype = DoctypePart::Quoted;
            }
            else if (c == 'P' || c == 'p' || c == 'S' || c == 's')
                mDoctype = DoctypePart::Keyword;
            return;
        case DoctypePart::Keyword:
            if (isBlank(c))
                mDoctype = DoctypePart::Between;
            else if (c == '>')
                mState = State::Text;
            return;
        case DoctypePart::Quoted:
            if (c == mQuote)
                mDoctype = DoctypePart::Between;
            return;
        case DoctypePart::Subset:
            if (c == ']')
                mDoctype = DoctypePart::Between;
            return;
        }
        return;

    case State::StartName:
        // The character that ends the name is dropped unless it is '>' or '/'.
        if (isNameChar(c))
            mName += static_cast<char>(c);
        else if (c == '>')
            startTagDone(false);
        else if (c == '/')
            mState = State::Slash;
        else
            mState = State::InTag;
        return;

    case State::InTag:
        if (c == '?' && mXmlDeclaration)
            mState = State::DeclQuestion;
        else if (c == '>')
            startTagDone(false);
        else if (c == '/')
            mState = State::Slash;
        else if (c == '<')
            mState = State::InTagLt;
        else if (isBlank(c) || c == '=' || c == '"' || c == '\'')
            return; // stray '=' and quotes before a name are skipped
        else
        {
            addAttribute();
            mLastWasDash = c == '-';
            mAttrLength = 1;
            mState = State::AttrName;
        }
        return;

    case State::InTagLt:
        // "<%" and "<?" among the attributes are blocks libtidy keeps as one
        // more attribute; any other '<' ends the tag and starts what follows.
        if ((c == '%' || c == '?') && mXmlDeclaration)
        {
            // In the XML declaration such a block ends the declaration.
            mXmlDeclaration = false;
            skip(c == '%' ? "%>" : "?>", std::string());
            mPeeking = true;
        }
        else if (c == '%' || c == '?')
        {
            addAttribute();
            mTerminator = c == '%' ? "%>" : "?>";
            mSection = false;
            mPeeking = true;
            mPendingMark = false;
            mHead.clear();
            mSkipped = 0;
            mState = State::SkipInTag;
        }
        else
        {
            startTagDone(false);
            mState = State::Open;
            step(c);
        }
        return;

    case State::DeclQuestion:
        // In the XML declaration a '?' is no name; "?>" ends it.
        if (c == '>')
            startTagDone(false);
        else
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
            // A '/' not followed by '>' starts an attribute name.
            addAttribute();
            mLastWasDash = false;
            mAttrLength = 1;
            mState = State::AttrName;
            step(c);
        }
        return;

    case State::AttrName:
        if (c == '=' || c == '>' || c == '<')
        {
            mState = State::AfterAttrName;
            step(c);
        }
        else if (isBlank(c))
            mState = State::AfterAttrName;
        else if (mLastWasDash && (c == '"' || c == '\''))
        {
            // libtidy drops the '-' and ends the name before the quote; a name
            // left empty ends the tag, and the quote becomes text.
            if (mAttrLength == 1)
            {
                --mAttributes;
                startTagDone(false);
            }
            else
            {
                mState = State::AfterAttrName;
                step(c);
            }
        }
        else
        {
            mLastWasDash = c == '-';
            ++mAttrLength;
        }
        return;

    case State::AfterAttrName:
        if (isBlank(c))
            return;
        if (c == '=' || c == '"' || c == '\'')
            mState = State::ValueStart; // a quote here stands for the '=' and is dropped
        else
        {
            mState = State::InTag;
            step(c);
        }
        return;

    case State::ValueStart:
        if (isBlank(c))
            return;
        if (c == '"' || c == '\'')
        {
            mQuote = static_cast<char>(c);
            mState = State::QuotedValue;
        }
        else if (c == '<')
            mState = State::ServerFirst;
        else
        {
            mState = State::UnquotedValue;
            step(c);
        }
        return;

    case State::QuotedValue:
        if (c == mQuote)
            mState = State::InTag;
        return;

    case State::UnquotedValue:
        // Taken as not empty even before "/>": libtidy keeps the '/' in URL
        // values, and one level too many costs nothing.
        if (c == '>')
            startTagDone(false);
        else if (isBlank(c))
            mState = State::InTag;
        else if (c == '<')
        {
            startTagDone(false);
            mState = State::Open;
        }
        return; // quotes, too, are part of an unquoted value

    case State::ServerFirst:
        // libtidy expands a tab into blanks, and the second one ends the value.
        mServerRule = c == '%' || c == '?' || c == '@';
        mState = c == '\t' ? State::InTag : State::ServerValue;
        return;

    case State::ServerValue:
        if (c == '>')
        {
            if (mServerRule)
                mState = State::InTag;
            else
                startTagDone(false);
        }
        else if (!mServerRule && isBlank(c))
            mState = State::InTag;
        else if (c == '"' || c == '\'')
        {
            mQuote = static_cast<char>(c);
            mState = State::ServerQuoted;
        }
        return;

    case State::ServerQuoted:
        // A quoted part inside such a value stops at '>', which then ends the tag.
        if (c == '>')
            startTagDone(false);
        else if (c == mQuote)
            mState = State::ServerValue;
        return;
    }
}

std::string GpxPrescanText(const char* text)
{
    GpxPrescan scan;
    scan.feed(text, std::strlen(text));
    return scan.problem();
}

std::string GpxPrescanFile(const char* filename, size_t* fileSize)
{
    *fileSize = 0;
    FILE* file = fopen(filename, "rb");
    if (!file)
        return std::string();
    // A device such as /dev/zero or a pipe would be read for ever.
    struct stat info = {};
    if (fstat(fileno(file), &info) != 0 || !S_ISREG(info.st_mode))
    {
        fclose(file);
        return "Not a regular file";
    }
    GpxPrescan scan;
    char chunk[1 << 16];
    size_t got = 0;
    while ((got = fread(chunk, 1, sizeof chunk, file)) > 0)
    {
        *fileSize += got;
        scan.feed(chunk, got);
    }
    fclose(file);
    return scan.problem();
}

GpxTreeMeasure GpxMeasureTidyTree(TidyDoc doc)
{
    // Iterative walk: the tree may be as deep as the input allows.
    GpxTreeMeasure measure;
    int depth = 0;
    TidyNode node = tidyGetChild(tidyGetRoot(doc));
    while (node)
    {
        const TidyNodeType type = tidyNodeGetType(node);
        if (type == TidyNode_XmlDecl)
        {
            int attributes = 0;
            for (TidyAttr attr = tidyAttrFirst(node); attr; attr = tidyAttrNext(attr))
                ++attributes;
            if (attributes > measure.maxAttributes)
                measure.maxAttributes = attributes;
        }
        if (type == TidyNode_Start || type == TidyNode_StartEnd)
        {
            const int level = depth + 1;
            if (level > measure.maxDepth)
                measure.maxDepth = level;
            measure.indent += 4 * static_cast<size_t>(level);
            int attributes = 0;
            for (TidyAttr attr = tidyAttrFirst(node); attr; attr = tidyAttrNext(attr))
                ++attributes;
            if (attributes > measure.maxAttributes)
                measure.maxAttributes = attributes;
        }
        if (TidyNode child = tidyGetChild(node))
        {
            ++depth;
            node = child;
            continue;
        }
        while (node && !tidyGetNext(node))
        {
            node = tidyGetParent(node);
            --depth;
        }
        if (node)
            node = tidyGetNext(node);
    }
    return measure;
}

std::string GpxCheckTidyTree(TidyDoc doc, size_t inputSize)
{
    const GpxTreeMeasure measure = GpxMeasureTidyTree(doc);
    std::string problem = limitProblem(measure.maxDepth, measure.maxAttributes);
    if (problem.empty() && measure.indent > kGpxIndentPerInputByte * inputSize + kGpxIndentAllowance)
        problem = "Markup nested too deeply for its size";
    return problem;
}
