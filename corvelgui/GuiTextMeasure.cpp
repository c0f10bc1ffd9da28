/*
 * Wraps GuiSizeText for one font, which must outlive the measure.
 */
#include "GuiTextMeasure.h"

#include "GuiFontFallback.h"

GuiTextMeasure GuiFontMeasure(TTF_Font* font)
{
    return [font](const std::string& text, int& width) { return GuiSizeText(font, text, &width, nullptr); };
}
