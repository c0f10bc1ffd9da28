#pragma once
// GuiButton: a push, toggle or auto-repeating button with a centred text label.
// Push buttons send the `button` command on a click released inside them and,
// with GUI_BUTTON_AUTOREPEAT, repeatedly while held; toggle buttons flip on each
// press and report through mCallbacks only.
#include "GuiKeptText.h"
#include "GuiObject.h"

#include <SDL_ttf.h>

#include <functional>
#include <string>
#include <vector>

enum GuiButtonFlags
{
    GUI_BUTTON_TOGGLE = 1,
    GUI_BUTTON_AUTOREPEAT = 2
};

class GuiButton : public GuiObject
{
public:
    using Callback = std::function<void(GuiButton*, bool)>;

    static constexpr Uint32 kDefaultRepeatDelay = 400;
    static constexpr Uint32 kDefaultRepeatInterval = 60;
    // Repeats one update may catch up on after a stalled frame.
    static constexpr int kMaxRepeatsPerUpdate = 20;

    GuiButton(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color, std::string label,
              TTF_Font* font, int flags);

    // An opaque colour replaces the bevel with a flat face.
    void setBackgroundColor(SDL_Color c);
    // Milliseconds from the press to the first repeat, and between repeats.
    void setRepeatTiming(Uint32 delayMs, Uint32 intervalMs);

    bool getPressedValue(std::string& out) const;
    // Parses "1"/"0"/"true"/"false"; a change is stored and reported to the callbacks.
    bool setPressedValue(const std::string& text);

    bool getValueText(std::string& out) const override;
    bool setValueText(const std::string& text) override;
    bool wantsRenderCache() const override;
    const char* className() const override;
    void update(unsigned int nowMs) override;
    void render(SDL_Renderer* renderer) override;
    void handleEvent(GuiEvent& ev) override;

    // The outline and the bevel (or flat face) without the label.
    void renderFrame(SDL_Renderer* renderer);
    // Pixels the label may take; a longer one is cut with an ellipsis.
    virtual int captionRoom() const;

    std::string mLabel;
    bool mPressed = false;
    int mFlags;
    TTF_Font* mFont;
    SDL_Color mFaceColor;
    Uint32 mRepeatDelay = kDefaultRepeatDelay;
    Uint32 mRepeatInterval = kDefaultRepeatInterval;
    std::vector<Callback> mCallbacks;
    GuiKeptText mCaption;
    Uint32 mPressTime = 0;
    Uint32 mLastRepeat = 0;
    bool mRepeated = false;

protected:
    bool isToggle() const { return (mFlags & GUI_BUTTON_TOGGLE) != 0; }
    // A press trace on standard output (it lands in the log file with --log).
    static void logPress();
    // Flips a toggle or holds a push button down, then tells the callbacks.
    void press(Uint32 now);
    void notifyCallbacks();
    void sendButtonCommand();
};
