#pragma once
// Front elision of file paths for labels: "…" followed by the longest tail that
// fits, moved forward to start at a path separator when there is one.
#include "GuiTextMeasure.h"

#include <string>

std::string GuiElidePathFront(const std::string& text, int maxWidth, const GuiTextMeasure& measure);
std::string GuiElidePathFront(const std::string& text, int maxWidth, TTF_Font* font);
