#pragma once
// Cutting one line of text to the strip of the screen where it shows, so that a
// control never asks SDL2_ttf for a texture wider than its own box.
#include "GuiTextMeasure.h"

#include <SDL_ttf.h>

#include <string>

struct GuiTextSpan
{
    std::string text; // whole UTF-8 characters of the original
    int x = 0;        // where the cut text starts
};

// The part of `text`, drawn from `x`, that lies inside [clipLeft, clipRight):
// the characters that end left of clipLeft are dropped (x moves right by their
// width), then the rest is cut to the longest prefix that ends by clipRight.
// False when the text cannot be measured.
bool GuiFitTextSpan(const std::string& text, int x, int clipLeft, int clipRight, const GuiTextMeasure& measure,
                    GuiTextSpan& out);

// The same cut for a line drawn `skip` pixels scrolled to the left, by byte
// range: the characters wholly right of `skip`, then as many as fit in `width`
// pixels from where they start (offset: the width of those skipped). Empty
// without a font or when measuring fails.
struct GuiTextRange
{
    size_t begin = 0;
    size_t length = 0;
    int offset = 0;
};

GuiTextRange GuiFitTextRange(TTF_Font* font, const std::string& text, int skip, int width);
