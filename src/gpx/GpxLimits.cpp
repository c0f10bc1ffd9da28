/*
 * Judges the cost of input from its raw bytes before libtidy parses it, and measures the parsed
 * tree afterwards. The byte scans build nothing and run in one pass. The tree check compares
 * depth, attributes and indentation with limits, of which the depth limit follows from the stack
 * budget of GpxTidySource.
 */
#include "GpxLimits.h"

#include "GpxTidySource.h"

#include <cstring>

double GpxTidyTimeBudget(size_t size)
{
    // For 10 MiB this gives 30 + 2 * 10 = 50 seconds.
    return kGpxTidySeconds + kGpxTidySecondsPerMiB * static_cast<double>(size) / (1024.0 * 1024.0);
}

size_t GpxTidyWork(const char* data, size_t size)
{
    size_t work = size;
    const char* end = data + size;
    for (const char* p = data; (p = static_cast<const char*>(std::memchr(p, '<', static_cast<size_t>(end - p))));) {
        // A tag ends at the first '>' outside a quoted value; its attributes
        // are its '=' signs outside them.
        size_t attributes = 0;
        char quote = 0;
        // A '<' outside quotes also ends the tag, and p stays on it so that the next memchr()
        // takes it as the start of a new one.
        for (++p; p < end && (quote || *p != '>'); ++p) {
            if (quote)
                quote = *p == quote ? 0 : quote;
            else if (*p == '"' || *p == '\'')
                quote = *p;
            else if (*p == '=')
                ++attributes;
            else if (*p == '<')
                break;
        }
        // The 15 bytes <a b="1" c="2"> count 15 + 2 * 2 = 19 steps.
        work += attributes * attributes;
    }
    return work;
}

bool GpxTidyWorkAllowed(const char* data, size_t size)
{
    // One tag with 8192 attributes costs 64 << 20 steps, as much as the whole allowance.
    return GpxTidyWork(data, size) <= kGpxTidyWorkAllowance + kGpxTidyWorkPerByte * size;
}

bool GpxMayHoldGpx(const char* data, size_t size)
{
    const unsigned char* p = reinterpret_cast<const unsigned char*>(data);
    const unsigned char* end = p + size;
    static const char kLetters[] = "gpx";
    while ((p = static_cast<const unsigned char*>(std::memchr(p, '<', static_cast<size_t>(end - p))))) {
        const unsigned char* q = ++p;
        while (q < end && *q <= ' ')
            ++q;
        int matched = 0;
        while (q < end && matched < 3) {
            // Control characters between the letters are passed over, a blank or another letter
            // ends the try. What follows the x is not looked at, so <gpxfoo also answers true.
            if (*q == static_cast<unsigned char>(kLetters[matched]))
                ++matched;
            else if (*q >= ' ')
                break;
            ++q;
        }
        if (matched == 3)
            return true;
    }
    return false;
}

namespace {
int attributeCount(TidyNode node)
{
    int attributes = 0;
    for (TidyAttr attr = tidyAttrFirst(node); attr; attr = tidyAttrNext(attr))
        ++attributes;
    return attributes;
}
} // namespace

GpxTreeMeasure GpxMeasureTidyTree(TidyDoc doc)
{
    // Iterative walk: the tree may be as deep as the stack guard allows.
    GpxTreeMeasure measure;
    int depth = 0;
    TidyNode node = tidyGetChild(tidyGetRoot(doc));
    while (node) {
        const TidyNodeType type = tidyNodeGetType(node);
        if (type == TidyNode_XmlDecl || type == TidyNode_Start || type == TidyNode_StartEnd) {
            const int attributes = attributeCount(node);
            if (attributes > measure.maxAttributes)
                measure.maxAttributes = attributes;
        }
        if (type == TidyNode_Start || type == TidyNode_StartEnd) {
            const int level = depth + 1;
            if (level > measure.maxDepth)
                measure.maxDepth = level;
            // The sum grows with the square of the depth: a chain of 1000 nested elements adds 4 *
            // (1 + ... + 1000) = 2002000.
            measure.indent += 4 * static_cast<size_t>(level);
        }
        if (TidyNode child = tidyGetChild(node)) {
            ++depth;
            node = child;
            continue;
        }
        // Climbs to the nearest ancestor with a next sibling. The root has neither sibling nor
        // parent, so node becomes null there and ends the walk.
        while (node && !tidyGetNext(node)) {
            node = tidyGetParent(node);
            --depth;
        }
        if (node)
            node = tidyGetNext(node);
    }
    return measure;
}

int GpxMaxTidyDepth()
{
    // A budget of 1 MiB would allow 1048576 / 192 = 5461 levels.
    return static_cast<int>(GpxTidySource::stackBudget() / kGpxTidyStackPerLevel);
}

std::string GpxCheckTidyTree(TidyDoc doc, size_t inputSize, bool* indent)
{
    const GpxTreeMeasure measure = GpxMeasureTidyTree(doc);
    *indent = measure.indent <= kGpxIndentPerInputByte * inputSize + kGpxIndentAllowance;
    if (measure.maxDepth > GpxMaxTidyDepth())
        return "Elements nested deeper than " + std::to_string(GpxMaxTidyDepth()) + " levels";
    if (measure.maxAttributes > kGpxMaxAttributes)
        return "More than " + std::to_string(kGpxMaxAttributes) + " attributes on one element";
    return std::string();
}
