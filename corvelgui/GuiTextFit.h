#pragma once
// Cutting one line of text to whole UTF-8 characters before it is rendered, so
// that SDL_ttf is never asked for a texture wider than the control drawing it.
#include <SDL_ttf.h>

#include <string>

struct GuiTextSpan
{
    size_t begin = 0;  // first byte of the part to draw
    size_t length = 0; // its length in bytes
    int offset = 0;    // pixel width of the characters before `begin`
};

// Byte length of the first `count` UTF-8 characters of text from `from`.
size_t GuiUtf8Bytes(const std::string& text, size_t from, int count);

// The characters of `text` that lie wholly right of pixel `skip` and fit, from
// there, in `width` pixels. Without a font, or when measuring fails, the span
// is empty.
GuiTextSpan GuiFitTextSpan(TTF_Font* font, const std::string& text, int skip, int width);

// `text` when it fits in `width` pixels, else its longest head of whole
// characters followed by "…" that does; without room for "…" the longest head
// that fits alone. Empty without a font or room for one character.
std::string GuiElideTextEnd(TTF_Font* font, const std::string& text, int width);
