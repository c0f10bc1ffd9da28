#pragma once
// The text measure that elision and cutting take as a parameter, so that they
// can be tested without fonts.
#include <SDL_ttf.h>

#include <functional>
#include <string>

// Measures the pixel width of a UTF-8 text; false when it cannot be measured.
using GuiTextMeasure = std::function<bool(const std::string& text, int& width)>;

// The measure of SDL2_ttf for one font.
GuiTextMeasure GuiFontMeasure(TTF_Font* font);
