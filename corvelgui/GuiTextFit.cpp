#include "GuiTextFit.h"

#include <SDL.h>

namespace {

bool isContinuation(unsigned char c)
{
    return (c & 0xC0) == 0x80;
}

// Continuation bytes a lead byte takes, decoded as SDL_ttf decodes: a stray
// continuation or an invalid byte stands alone.
int continuationsOf(unsigned char lead)
{
    if (lead >= 0xFC)
        return (lead & 0xFE) == 0xFC ? 5 : 0;
    if (lead >= 0xF8)
        return 4;
    if (lead >= 0xF0)
        return 3;
    if (lead >= 0xE0)
        return 2;
    if (lead >= 0xC0)
        return 1;
    return 0;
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

int widthOf(TTF_Font* font, const std::string& text)
{
    int w = 0;
    return TTF_SizeUTF8(font, text.c_str(), &w, nullptr) == 0 ? w : 0;
}

// Byte length of the text from `from` without its last character.
size_t withoutLast(const std::string& text, size_t from, size_t length)
{
    size_t end = from + length;
    while (end > from) {
        --end;
        if (!isContinuation(static_cast<unsigned char>(text[end])))
            break;
    }
    return end - from;
}

} // namespace

size_t GuiUtf8Bytes(const std::string& text, size_t from, int count)
{
    size_t i = from;
    for (int n = 0; n < count && i < text.size(); ++n) {
        int left = continuationsOf(static_cast<unsigned char>(text[i]));
        ++i;
        while (left-- > 0 && i < text.size() && isContinuation(static_cast<unsigned char>(text[i])))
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
    // Shaping may count characters otherwise than bytes decode; the width is what must hold.
    while (span.length > 0 && widthOf(font, text.substr(span.begin, span.length)) > width)
        span.length = withoutLast(text, span.begin, span.length);
    return span;
}

std::string GuiElideTextEnd(TTF_Font* font, const std::string& text, int width)
{
    static const std::string kEllipsis = "\xE2\x80\xA6";
    if (!font || text.empty() || width <= 0)
        return std::string();
    int full = 0;
    if (TTF_SizeUTF8(font, text.c_str(), &full, nullptr) == 0 && full <= width)
        return text;
    const int ellipsis = widthOf(font, kEllipsis);
    if (ellipsis <= 0 || ellipsis > width)
        return text.substr(0, GuiFitTextSpan(font, text, 0, width).length);
    // Kerning against the ellipsis may add a pixel or two: give up room until it fits.
    for (int room = width - ellipsis; room >= 0; --room) {
        const std::string cut = text.substr(0, GuiFitTextSpan(font, text, 0, room).length) + kEllipsis;
        if (widthOf(font, cut) <= width)
            return cut;
    }
    return kEllipsis;
}
