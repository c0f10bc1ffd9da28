#include "GuiTextTexture.h"

#include "GuiEngine.h"

#include <vector>

namespace {

const char kEllipsis[] = "\xE2\x80\xA6";

bool isContinuationByte(char c)
{
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Byte lengths of the heads that end on a character boundary, shortest first.
std::vector<size_t> headLengths(const std::string& text)
{
    std::vector<size_t> lengths;
    for (size_t i = 1; i <= text.size(); ++i)
        if (i == text.size() || !isContinuationByte(text[i]))
            lengths.push_back(i);
    return lengths;
}

bool fits(const std::string& text, int maxWidth, const GuiTextMeasure& measure)
{
    int width = 0;
    return measure(text, width) && width <= maxWidth;
}

// The longest head that fits with the given tail; 0 when none does. Widths
// grow with the head, so a binary search keeps a 5,000-byte text cheap.
size_t longestHead(const std::string& text, const std::string& tail, int maxWidth, const GuiTextMeasure& measure)
{
    const std::vector<size_t> lengths = headLengths(text);
    size_t lo = 0;
    size_t hi = lengths.size();
    while (lo < hi) {
        const size_t mid = lo + (hi - lo) / 2;
        if (fits(text.substr(0, lengths[mid]) + tail, maxWidth, measure))
            lo = mid + 1;
        else
            hi = mid;
    }
    return lo == 0 ? 0 : lengths[lo - 1];
}

} // namespace

std::string GuiElideTextEnd(const std::string& text, int maxWidth, const GuiTextMeasure& measure)
{
    if (fits(text, maxWidth, measure))
        return text;
    if (fits(kEllipsis, maxWidth, measure))
        return text.substr(0, longestHead(text, kEllipsis, maxWidth, measure)) + kEllipsis;
    return text.substr(0, longestHead(text, "", maxWidth, measure));
}

std::string GuiElideTextEnd(const std::string& text, int maxWidth, TTF_Font* font)
{
    return GuiElideTextEnd(text, maxWidth, [font](const std::string& s, int& w) {
        int h = 0;
        return TTF_SizeUTF8(font, s.c_str(), &w, &h) == 0;
    });
}

GuiTextTexture::GuiTextTexture(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, SDL_Color color,
                               int maxWidth)
    : mRenderer(renderer)
{
    if (!renderer || !font || text.empty() || maxWidth <= 0)
        return;
    const std::string shown = GuiElideTextEnd(text, maxWidth, font);
    if (shown.empty())
        return;
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, shown.c_str(), color);
    if (!surface) {
        SDL_Log("Text konnte nicht gesetzt werden (%zu Bytes): %s", shown.size(), TTF_GetError());
        return;
    }
    mTexture = SDL_CreateTextureFromSurface(renderer, surface);
    if (mTexture) {
        mW = surface->w;
        mH = surface->h;
    } else {
        SDL_Log("Texttextur %dx%d konnte nicht erzeugt werden: %s", surface->w, surface->h, SDL_GetError());
    }
    SDL_FreeSurface(surface);
}

GuiTextTexture::~GuiTextTexture()
{
    if (mTexture)
        retireTexture(mRenderer, mTexture);
}

void GuiTextTexture::copyTo(int x, int y) const
{
    if (!mTexture)
        return;
    const SDL_Rect dst{x, y, mW, mH};
    SDL_RenderCopy(mRenderer, mTexture, nullptr, &dst);
}
