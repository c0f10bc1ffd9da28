#pragma once
// Front elision of file paths for labels: "…" followed by the longest tail that
// fits, moved forward to start at a path separator when there is one.
#include <functional>
#include <string>

#include <SDL_ttf.h>

// Measures the pixel width of a UTF-8 text; false when it cannot be measured.
using GuiTextMeasure = std::function<bool(const std::string& text, int& width)>;

std::string GuiElidePathFront(const std::string& text, int maxWidth, const GuiTextMeasure& measure);
std::string GuiElidePathFront(const std::string& text, int maxWidth, TTF_Font* font);
