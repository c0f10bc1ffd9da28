#pragma once
// The toolkit's default font: SDL2_ttf for labels and lists, a FreeType face
// for the text field; opened by the engine from memory or from the data folder.
#include <SDL_ttf.h>
#include <ft2build.h>
#include FT_FREETYPE_H

extern const unsigned char* GuiDefaultFontMemory;
extern unsigned GuiDefaultFontMemorySize;
extern TTF_Font* GuiDefaultFont;
extern FT_Face GuiDefaultFace;
extern FT_Library ft;

void GuiSetDefaultFontMemory(const unsigned char* data, unsigned size);
TTF_Font* GuiOpenFontAtSize(int size);
