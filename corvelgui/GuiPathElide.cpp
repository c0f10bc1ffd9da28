/*
 * Tries ever shorter tails of the path from the left, so the first one that fits is the longest.
 */
#include "GuiPathElide.h"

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
    for (size_t i = 1; i < length; ++i) {
        // Cutting inside a multi-byte character would leave invalid UTF-8.
        if (isContinuationByte(text[i]))
            continue;
        if (!measure(kEllipsis + text.substr(i), width) || width > maxWidth)
            continue;
        // If "/home/docs/a.txt" first fits at i = 3, the separator at 5 gives "…/docs/a.txt". A
        // separator that ends the text is ignored.
        size_t cut = i;
        const size_t sep = text.find_first_of("/\\", i);
        if (sep != std::string::npos && sep + 1 < length)
            cut = sep;
        return kEllipsis + text.substr(cut);
    }
    // Returned without a width check when no tail fits.
    return kEllipsis;
}

std::string GuiElidePathFront(const std::string& text, int maxWidth, TTF_Font* font)
{
    return GuiElidePathFront(text, maxWidth, GuiFontMeasure(font));
}
