#pragma once
// GuiLabel: one line of static black text, centred or left-aligned, always
// centred vertically. With GUI_LABEL_ELIDE_PATH a text wider than the label is
// shortened at the front ("…/tail"), recomputed only when text or width change.
#include "GuiKeptText.h"
#include "GuiObject.h"

#include <SDL_ttf.h>

#include <string>

enum GuiLabelFlags
{
    GUI_LABEL_LEFT = 1,
    GUI_LABEL_ELIDE_PATH = 2
};

class GuiLabel : public GuiObject
{
public:
    GuiLabel(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color, std::string text, TTF_Font* font,
             int flags);

    // The text as drawn: mText, or its shortened form with GUI_LABEL_ELIDE_PATH.
    const std::string& displayText();

    bool getValueText(std::string& out) const override;
    bool setValueText(const std::string& text) override;
    void handleEvent(GuiEvent& ev) override;
    const char* className() const override;
    void render(SDL_Renderer* renderer) override;
    // Its text is public and set without invalidate(): a look changed is one
    // whose text or font differ from those drawn last.
    bool lookChanged() const override;

    std::string mText;
    TTF_Font* mFont;
    SDL_Color mTextColor;
    int mFlags;
    std::string mElideSource;
    std::string mDisplayText;
    int mElideWidth = -1;
    GuiKeptText mCaption;
    std::string mDrawnText;
    TTF_Font* mDrawnFont = nullptr;
    int mDrawnFlags = 0;
};
