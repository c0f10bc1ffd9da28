/*
 * Draws one line of text from public fields that callers may change directly. render takes the
 * string from displayText, gets its texture from mCaption and notes what it drew; lookChanged
 * compares against those notes to tell whether another draw is due.
 */
#include "GuiLabel.h"

#include "GuiPathElide.h"
#include "GuiTextTexture.h"

#include <utility>

namespace {

const SDL_Color kTextColor{0, 0, 0, 255};

} // namespace

GuiLabel::GuiLabel(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color, std::string text,
                   TTF_Font* font, int flags)
    : GuiObject(parent, id, x, y, w, h, color), mText(std::move(text)), mFont(font), mTextColor(color), mFlags(flags)
{
}

const std::string& GuiLabel::displayText()
{
    if (!(mFlags & GUI_LABEL_ELIDE_PATH) || !mFont)
        return mText;
    // The elided text is reused while both the source text and the width match; mElideWidth starts
    // at -1, so the first call computes it.
    if (mElideWidth == mW && mElideSource == mText)
        return mDisplayText;
    mElideSource = mText;
    mElideWidth = mW;
    mDisplayText = GuiElidePathFront(mText, mW, mFont);
    return mDisplayText;
}

bool GuiLabel::getValueText(std::string& out) const
{
    out = mText;
    return true;
}

bool GuiLabel::setValueText(const std::string& text)
{
    mText = text;
    return true;
}

void GuiLabel::handleEvent(GuiEvent&) {}

const char* GuiLabel::className() const
{
    return "GuiLabel";
}

bool GuiLabel::lookChanged() const
{
    return mDirty || mText != mDrawnText || mFont != mDrawnFont || mFlags != mDrawnFlags;
}

void GuiLabel::render(SDL_Renderer* renderer)
{
    if (!renderer)
        return;
    // Noted before the texture test, so a blank text also counts as drawn.
    mDrawnText = mText;
    mDrawnFont = mFont;
    mDrawnFlags = mFlags;
    const GuiTextTexture& text = mCaption.texture(renderer, mFont, displayText(), kTextColor, mW);
    if (!text)
        return;
    // Centring halves the spare width: a 40 wide text in a 100 wide label starts at mX + 30.
    const int x = (mFlags & GUI_LABEL_LEFT) ? mX : mX + (mW - text.width()) / 2;
    text.copyTo(x, mY + (mH - text.height()) / 2);
}
