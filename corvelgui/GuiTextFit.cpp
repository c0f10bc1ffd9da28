#include "GuiTextFit.h"

#include <SDL.h>

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Whole characters from `from` within `width` pixels: their count and width.
bool measure(TTF_Font* font, const std::string& text, size_t from, int width, int& extent, int& count)
{
    if (TTF_MeasureUTF8(font, text.c_str() + from, width, &extent, &count) != 0) {
        SDL_Log("TTF_MeasureUTF8 failed: %s", TTF_GetError());
        return false;
    }
    return true;
}

} // namespace

size_t GuiUtf8Bytes(const std::string& text, size_t from, int count)
{
    size_t i = from;
    for (int n = 0; n < count && i < text.size(); ++n) {
        ++i;
        while (i < text.size() && isContinuation(static_cast<unsigned char>(text[i])))
            ++i;
    }
    return i - from;
}

GuiTextSpan GuiFitTextSpan(TTF_Font* font, const std::string& text, int skip, int width)
{
    GuiTextSpan span;
    if (!font || text.empty() || width <= 0)
        return span;
    int extent = 0;
    int count = 0;
    if (skip > 0) {
        if (!measure(font, text, 0, skip, extent, count))
            return span;
        span.begin = GuiUtf8Bytes(text, 0, count);
        span.offset = extent;
    }
    if (span.begin >= text.size() || !measure(font, text, span.begin, width, extent, count))
        return span;
    span.length = GuiUtf8Bytes(text, span.begin, count);
    return span;
}
