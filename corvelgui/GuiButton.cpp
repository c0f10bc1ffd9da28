#include "GuiButton.h"

#include "GuiEngine.h"
#include "GuiTicks.h"

#include "GuiBevel.h"
#include "GuiWindow.h"

#include <cstdio>
#include <utility>

namespace {

const SDL_Color kOutline{0, 0, 0, 255};
const SDL_Color kLabelColor{0, 0, 0, 255};
// The label stays inside the outline and bevel.
const int kFaceInset = 2;

} // namespace

GuiButton::GuiButton(GuiObject* parent, int id, int x, int y, int w, int h, SDL_Color color, std::string label,
                     TTF_Font* font, int flags)
    : GuiObject(parent, id, x, y, w, h, color), mLabel(std::move(label)), mFlags(flags), mFont(font),
      mFaceColor(color)
{
    mColor.a = 0;
}

void GuiButton::setBackgroundColor(SDL_Color c)
{
    mColor = c;
    invalidate();
}

void GuiButton::setRepeatTiming(Uint32 delayMs, Uint32 intervalMs)
{
    mRepeatDelay = delayMs;
    mRepeatInterval = intervalMs;
}

bool GuiButton::getPressedValue(std::string& out) const
{
    out = mPressed ? "1" : "0";
    return true;
}

bool GuiButton::setPressedValue(const std::string& text)
{
    bool value = false;
    if (!parseValue(text, value))
        return false;
    if (value != mPressed) {
        mPressed = value;
        invalidate();
        notifyCallbacks();
    }
    return true;
}

bool GuiButton::getValueText(std::string& out) const
{
    return isToggle() && getPressedValue(out);
}

bool GuiButton::setValueText(const std::string& text)
{
    return isToggle() && setPressedValue(text);
}

bool GuiButton::wantsRenderCache() const
{
    return true;
}

const char* GuiButton::className() const
{
    return "GuiButton";
}

void GuiButton::logPress()
{
    std::fputs("BUTTON DOWN\n", stdout);
    std::fflush(stdout);
}

void GuiButton::press(Uint32 now)
{
    if (isToggle()) {
        mPressed = !mPressed;
    } else {
        mPressed = true;
        mRepeated = false;
        mPressTime = mLastRepeat = now;
    }
    invalidate();
    notifyCallbacks();
}

void GuiButton::notifyCallbacks()
{
    // A callback may append to the list (a group joining) and so move the others:
    // index instead of iterating, and call a copy of the one running.
    for (size_t i = 0; i < mCallbacks.size(); ++i) {
        const Callback callback = mCallbacks[i];
        callback(this, mPressed);
    }
}

void GuiButton::sendButtonCommand()
{
    if (mWindow)
        mWindow->dispatchCommand(button, mId, 0, this);
}

void GuiButton::handleEvent(GuiEvent& ev)
{
    if (!ev.raw)
        return;
    switch (ev.raw->type) {
    case SDL_MOUSEBUTTONDOWN:
        logPress();
        press(GuiGetTicks());
        break;
    case SDL_MOUSEBUTTONUP: {
        if (isToggle())
            break;
        // A release reaches the focused button also after a press elsewhere;
        // only a release that ends this button's own press is a click.
        const bool wasPressed = mPressed;
        mPressed = false;
        invalidate();
        const int x = ev.raw->button.x;
        const int y = ev.raw->button.y;
        const bool inside = mX < x && x < mX + mW && mY < y && y < mY + mH;
        if (wasPressed && !mRepeated && inside)
            sendButtonCommand();
        break;
    }
    default:
        break;
    }
}

void GuiButton::update(unsigned int nowMs)
{
    if (!(mFlags & GUI_BUTTON_AUTOREPEAT) || isToggle() || !mPressed)
        return;
    // Repeats keep to the clock, not to the frames: a slow frame is followed
    // by the repeats that fell due meanwhile, up to a bound after a stall.
    const Uint32 now = nowMs;
    Uint32 due = mRepeated ? mLastRepeat + mRepeatInterval : mPressTime + mRepeatDelay;
    int sent = 0;
    while (mPressed && static_cast<Sint32>(now - due) >= 0) {
        if (sent == kMaxRepeatsPerUpdate) {
            mLastRepeat = now;
            due = now + mRepeatInterval;
            break;
        }
        mRepeated = true;
        mLastRepeat = due;
        due += mRepeatInterval;
        ++sent;
        sendButtonCommand();
    }
    if (mPressed)
        GuiEngine::wakeAt(due);
}

void GuiButton::renderFrame(SDL_Renderer* renderer)
{
    const SDL_Rect r{mX, mY, mW, mH};
    GuiDrawRoundedOutline(renderer, r, kOutline);
    if (mColor.a != 0) {
        const SDL_Rect face{mX + 2, mY + 2, mW - 3, mH - 3};
        GuiSetDrawColor(renderer, mColor);
        SDL_RenderFillRect(renderer, &face);
        return;
    }
    GuiDrawBevel(renderer, r, mPressed);
}

int GuiButton::captionRoom() const
{
    return mW - 2 * kFaceInset;
}

void GuiButton::render(SDL_Renderer* renderer)
{
    if (!renderer)
        return;
    renderFrame(renderer);
    const GuiTextTexture& text = mCaption.texture(renderer, mFont, mLabel, kLabelColor, captionRoom());
    if (text)
        text.copyTo(mX + (mW - text.width()) / 2, mY + (mH - text.height()) / 2 + (mPressed ? 1 : 0));
}
