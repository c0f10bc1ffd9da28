#pragma once
// Glyphs the main font lacks (Vera has no "ě", no Greek, no Cyrillic) are drawn
// from a fallback font of the same pixel size, one glyph at a time: a character
// comes from the fallback only when the main font has no glyph for it and the
// fallback has one. Without a fallback every text is drawn as the main font
// alone would draw it.
#include <SDL.h>
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <string>

// Where the toolkit looks for its fallback font (Debian's fonts-dejavu-core).
extern const char* const kGuiFallbackFontPath;

// Pairs `font` with `fallback` (nullptr takes the pairing away); the caller keeps both open.
void GuiSetFallbackFont(TTF_Font* font, TTF_Font* fallback);
TTF_Font* GuiFallbackFont(TTF_Font* font);
void GuiSetFallbackFace(FT_Face face, FT_Face fallback);
FT_Face GuiFallbackFace(FT_Face face);

// Opens the font file at `path` at `size` pixels for GuiDefaultFont and
// GuiDefaultFace; false (and nothing changed) when the file cannot be opened.
bool GuiOpenDefaultFallback(const char* path, int size);
// Takes the pairings away and closes what GuiOpenDefaultFallback opened.
void GuiCloseDefaultFallback();

// TTF_SizeUTF8 and TTF_RenderUTF8_Blended with the glyphs of the fallback font:
// the text is cut into runs of one font, each measured or rendered by SDL2_ttf,
// set side by side on the main font's baseline.
bool GuiSizeText(TTF_Font* font, const std::string& text, int* width, int* height);
SDL_Surface* GuiRenderTextBlended(TTF_Font* font, const std::string& text, SDL_Color color);
