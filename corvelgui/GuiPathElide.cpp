#include "GuiPathElide.h"

#include <vector>

namespace {

const char kEllipsis[] = "\xE2\x80\xA6";

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

} // namespace

std::string GuiElidePathFront(const std::string& text, int maxWidth, const GuiTextMeasure& measure)
{
    int width = 0;
    if (measure(text, width) && width <= maxWidth)
        return text;
    const size_t length = text.size();
    // Cutting inside a multi-byte character would leave invalid UTF-8.
    std::vector<size_t> starts;
    for (size_t i = 1; i < length; ++i)
        if (!isContinuationByte(text[i]))
            starts.push_back(i);
    // Tails narrow as they start later, so the first one that fits is found by
    // halving: a 5,000-byte path costs a dozen measurements, not thousands.
    size_t lo = 0;
    size_t hi = starts.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (measure(kEllipsis + text.substr(starts[mid]), width) && width <= maxWidth)
            hi = mid;
        else
            lo = mid + 1;
    }
    if (lo == starts.size())
        return kEllipsis;
    size_t cut = starts[lo];
    const size_t sep = text.find_first_of("/\\", cut);
    if (sep != std::string::npos && sep + 1 < length)
        cut = sep;
    return kEllipsis + text.substr(cut);
}

std::string GuiElidePathFront(const std::string& text, int maxWidth, TTF_Font* font)
{
    return GuiElidePathFront(text, maxWidth, GuiFontMeasure(font));
}
