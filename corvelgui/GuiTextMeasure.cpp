#include "GuiTextMeasure.h"

GuiTextMeasure GuiFontMeasure(TTF_Font* font)
{
    return [font](const std::string& text, int& width) {
        int height = 0;
        return font && TTF_SizeUTF8(font, text.c_str(), &width, &height) == 0;
    };
}
