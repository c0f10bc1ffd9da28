/*
 * Keeps lists that pair a main font or face with its fallback, and uses the font pairs to cut a
 * string into runs. Measuring and rendering walk the same runs, so the measured width matches the
 * drawn one. An empty run list tells both to make one plain SDL2_ttf call. The fallback opened
 * from a path lives in two file-level handles, separate from the pairs that refer to it.
 */
#include "GuiFontFallback.h"

#include "GuiFonts.h"
#include "GuiUtf8.h"

#include <algorithm>
#include <utility>
#include <vector>

const char* const kGuiFallbackFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

namespace {

// A program has one or two fonts: a short list beats a map.
template <typename Font>
std::vector<std::pair<Font, Font>>& pairings()
{
    static std::vector<std::pair<Font, Font>> list;
    return list;
}

// Any old pair of this font goes first, so a font has at most one fallback; a null fallback
// therefore just removes the pair.
template <typename Font>
void setPairing(Font font, Font fallback)
{
    auto& list = pairings<Font>();
    list.erase(std::remove_if(list.begin(), list.end(), [font](const auto& p) { return p.first == font; }),
               list.end());
    if (font && fallback)
        list.emplace_back(font, fallback);
}

template <typename Font>
Font pairingOf(Font font)
{
    for (const auto& p : pairings<Font>())
        if (p.first == font)
            return p.second;
    return nullptr;
}

// Only GuiOpenDefaultFallback fills these two, and GuiCloseDefaultFallback closes just them; fonts
// paired by other callers stay theirs.
TTF_Font* sOpenedFont = nullptr;
FT_Face sOpenedFace = nullptr;

// A half-open range of bytes, not characters, so it can go straight to substr.
struct Run
{
    size_t begin;
    size_t end;
    TTF_Font* font;
};

bool isAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return (static_cast<unsigned char>(c) & 0x80) == 0; });
}

// The text's runs of one font; empty when the main font draws all of it.
std::vector<Run> fontRuns(TTF_Font* font, const std::string& text)
{
    std::vector<Run> runs;
    TTF_Font* fallback = GuiFallbackFont(font);
    // ASCII never goes to the fallback in the loop below, so skipping it here changes no result
    // and saves the decoding.
    if (!font || !fallback || isAscii(text))
        return runs;
    bool anyFallback = false;
    const unsigned len = static_cast<unsigned>(text.size());
    // The loop ends only if each decoded step is at least one byte.
    for (unsigned pos = 0; pos < len;) {
        unsigned long cp = 0;
        const unsigned step = read_utf8_char(text.data() + pos, len - pos, &cp);
        const Uint32 c = static_cast<Uint32>(cp);
        // With "aěb" and a main font lacking "ě", the runs are bytes 0-1 main, 1-3 fallback, 3-4
        // main. A character neither font has stays with the main font.
        TTF_Font* use = cp >= 0x80 && !TTF_GlyphIsProvided32(font, c) && TTF_GlyphIsProvided32(fallback, c)
                            ? fallback
                            : font;
        anyFallback = anyFallback || use == fallback;
        if (!runs.empty() && runs.back().font == use)
            runs.back().end = pos + step;
        else
            runs.push_back(Run{pos, pos + step, use});
        pos += step;
    }
    if (!anyFallback)
        runs.clear();
    return runs;
}

} // namespace

void GuiSetFallbackFont(TTF_Font* font, TTF_Font* fallback)
{
    setPairing(font, fallback);
}

TTF_Font* GuiFallbackFont(TTF_Font* font)
{
    return pairingOf(font);
}

void GuiSetFallbackFace(FT_Face face, FT_Face fallback)
{
    setPairing(face, fallback);
}

FT_Face GuiFallbackFace(FT_Face face)
{
    return pairingOf(face);
}

bool GuiOpenDefaultFallback(const char* path, int size)
{
    // Each handle holds one object, so the earlier pair is closed before the variables are
    // overwritten.
    GuiCloseDefaultFallback();
    TTF_Font* font = TTF_OpenFont(path, size);
    if (!font)
        return false;
    sOpenedFont = font;
    GuiSetFallbackFont(GuiDefaultFont, font);
    // The face is optional: if it cannot be opened, the font pairing stands and the result is
    // still true.
    if (ft && GuiDefaultFace && FT_New_Face(ft, path, 0, &sOpenedFace) == 0) {
        FT_Select_Charmap(sOpenedFace, FT_ENCODING_UNICODE);
        FT_Set_Pixel_Sizes(sOpenedFace, 0, static_cast<FT_UInt>(size));
        GuiSetFallbackFace(GuiDefaultFace, sOpenedFace);
    } else {
        sOpenedFace = nullptr;
    }
    return true;
}

void GuiCloseDefaultFallback()
{
    // Pairs go before the handles close, so no lookup can return a closed font. This drops every
    // pair, including those set by other callers.
    pairings<TTF_Font*>().clear();
    pairings<FT_Face>().clear();
    if (sOpenedFace) {
        FT_Done_Face(sOpenedFace);
        sOpenedFace = nullptr;
    }
    if (sOpenedFont) {
        TTF_CloseFont(sOpenedFont);
        sOpenedFont = nullptr;
    }
}

bool GuiSizeText(TTF_Font* font, const std::string& text, int* width, int* height)
{
    const std::vector<Run> runs = fontRuns(font, text);
    if (runs.empty())
        return font && TTF_SizeUTF8(font, text.c_str(), width, height) == 0;
    // Widths simply add up, so there is no kerning across a run boundary.
    int total = 0;
    for (const Run& run : runs) {
        int w = 0;
        if (TTF_SizeUTF8(run.font, text.substr(run.begin, run.end - run.begin).c_str(), &w, nullptr) != 0)
            return false;
        total += w;
    }
    if (width)
        *width = total;
    // The main font's height counts even where a fallback run is taller, matching the surface made
    // in GuiRenderTextBlended.
    if (height)
        *height = TTF_FontHeight(font);
    return true;
}

SDL_Surface* GuiRenderTextBlended(TTF_Font* font, const std::string& text, SDL_Color color)
{
    const std::vector<Run> runs = fontRuns(font, text);
    if (runs.empty())
        return TTF_RenderUTF8_Blended(font, text.c_str(), color);
    std::vector<SDL_Surface*> parts;
    int width = 0;
    for (const Run& run : runs) {
        SDL_Surface* part = TTF_RenderUTF8_Blended(run.font, text.substr(run.begin, run.end - run.begin).c_str(), color);
        if (!part) {
            for (SDL_Surface* done : parts)
                SDL_FreeSurface(done);
            return nullptr;
        }
        parts.push_back(part);
        width += part->w;
    }
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, width, TTF_FontHeight(font), 32, SDL_PIXELFORMAT_ARGB8888);
    if (out) {
        // Transparent in the text's colour, as SDL2_ttf leaves the space between glyphs.
        SDL_FillRect(out, nullptr, SDL_MapRGBA(out->format, color.r, color.g, color.b, 0));
        int x = 0;
        for (size_t i = 0; i < parts.size(); ++i) {
            // Copies the glyph pixels with their alpha unchanged instead of blending them into the
            // transparent target.
            SDL_SetSurfaceBlendMode(parts[i], SDL_BLENDMODE_NONE);
            // Lines up the baselines: with ascents of 12 for the main font and 14 for the
            // fallback, y is -2 and the blit clips the top two rows.
            SDL_Rect dst{x, TTF_FontAscent(font) - TTF_FontAscent(runs[i].font), parts[i]->w, parts[i]->h};
            SDL_BlitSurface(parts[i], nullptr, out, &dst);
            // Advances by the part's own width, because the blit may rewrite dst with the clipped
            // size.
            x += parts[i]->w;
        }
    } else {
        // Callers read failures through SDL2_ttf's error, so SDL's message is passed on there.
        TTF_SetError("%s", SDL_GetError());
    }
    for (SDL_Surface* part : parts)
        SDL_FreeSurface(part);
    return out;
}
