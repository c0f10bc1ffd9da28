/*
 * Holds one rendered text texture and compares the arguments of a new request with those of the
 * last render, so equal requests get the same object back.
 */
#include "GuiKeptText.h"

const GuiTextTexture& GuiKeptText::texture(SDL_Renderer* renderer, TTF_Font* font, const std::string& text,
                                           SDL_Color color, int maxWidth)
{
    // Only the pointer is tested, so a texture that tests false is kept too and not rendered again
    // until an input changes.
    const bool same = mTexture && renderer == mRenderer && font == mFont && maxWidth == mMaxWidth &&
                      color.r == mColor.r && color.g == mColor.g && color.b == mColor.b && color.a == mColor.a &&
                      text == mText;
    if (!same) {
        mTexture = std::make_unique<GuiTextTexture>(renderer, font, text, color, maxWidth);
        mRenderer = renderer;
        mFont = font;
        mText = text;
        mColor = color;
        mMaxWidth = maxWidth;
        ++mRendered;
    }
    return *mTexture;
}
