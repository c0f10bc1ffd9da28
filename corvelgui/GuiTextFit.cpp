/*
 * Cuts a line of text at character boundaries so that only the part inside a horizontal strip
 * remains. GuiFitTextSpan first drops the characters that end left of the strip, then trims what
 * is left to the room on the right; both cuts use one binary search over measured prefixes.
 * GuiFitTextRange runs that cut twice, once for the scrolled-off start and once for the width, and
 * turns the results into byte offsets.
 */
#include "GuiTextFit.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace {

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte offsets of every character start, and the text's end.
std::vector<size_t> characterBounds(const std::string& text)
{
    std::vector<size_t> bounds;
    for (size_t i = 0; i < text.size(); ++i)
        if (!isContinuationByte(text[i]))
            bounds.push_back(i);
    bounds.push_back(text.size());
    return bounds;
}

// The most characters whose prefix is at most `limit` pixels wide (prefix widths
// grow with the length), and that prefix's width.
bool longestPrefixWithin(const std::string& text, const std::vector<size_t>& bounds, int limit,
                         const GuiTextMeasure& measure, size_t& count, int& width)
{
    size_t lo = 0;
    size_t hi = bounds.size() - 1;
    width = 0;
    while (lo < hi) {
        // Rounds up: with lo = 0 and hi = 1, rounding down would measure mid = 0 again and again,
        // as lo = mid would not advance.
        const size_t mid = (lo + hi + 1) / 2;
        int w = 0;
        if (!measure(text.substr(0, bounds[mid]), w))
            return false;
        if (w <= limit) {
            lo = mid;
            width = w;
        } else {
            hi = mid - 1;
        }
    }
    count = lo;
    return true;
}

} // namespace

bool GuiFitTextSpan(const std::string& text, int x, int clipLeft, int clipRight, const GuiTextMeasure& measure,
                    GuiTextSpan& out)
{
    out = GuiTextSpan{std::string(), x};
    if (text.empty() || clipRight <= clipLeft)
        return true;
    std::string rest = text;
    if (x < clipLeft) {
        const std::vector<size_t> bounds = characterBounds(rest);
        size_t dropped = 0;
        int droppedWidth = 0;
        if (!longestPrefixWithin(rest, bounds, clipLeft - x, measure, dropped, droppedWidth))
            return false;
        // A character that straddles the edge stays: with 4 pixels each and clipLeft - x = 10, two
        // go and the text starts at x + 8.
        rest.erase(0, bounds[dropped]);
        out.x = x + droppedWidth;
    }
    const int room = clipRight - out.x;
    if (rest.empty() || room <= 0)
        return true;
    int width = 0;
    if (!measure(rest, width))
        return false;
    if (width <= room) {
        out.text = rest;
        return true;
    }
    const std::vector<size_t> bounds = characterBounds(rest);
    size_t kept = 0;
    if (!longestPrefixWithin(rest, bounds, room, measure, kept, width))
        return false;
    out.text = rest.substr(0, bounds[kept]);
    return true;
}

GuiTextRange GuiFitTextRange(TTF_Font* font, const std::string& text, int skip, int width)
{
    GuiTextRange range;
    if (!font || text.empty() || width <= 0)
        return range;
    const GuiTextMeasure measure = GuiFontMeasure(font);
    GuiTextSpan rest;
    // INT_MAX leaves the right side open, so only the front is cut and the size difference below
    // is the number of bytes skipped.
    if (!GuiFitTextSpan(text, 0, std::max(skip, 0), INT_MAX, measure, rest) || rest.text.empty())
        return range;
    GuiTextSpan head;
    if (!GuiFitTextSpan(rest.text, 0, 0, width, measure, head))
        return range;
    range.begin = text.size() - rest.text.size();
    range.length = head.text.size();
    range.offset = rest.x;
    return range;
}
