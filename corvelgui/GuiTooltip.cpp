// Tooltip timing (500 ms on the same target) and drawing near the pointer.
#include "GuiWindow.h"

#include "GuiEngine.h"
#include "GuiFontFallback.h"
#include "GuiFonts.h"
#include "GuiTextFit.h"
#include "GuiTextTexture.h"

#include <algorithm>

namespace {
const Uint32 kTooltipDelayMs = 500;
const int kOffsetX = 14;
const int kOffsetY = 18;
const int kPadX = 6;
const int kPadY = 3;
} // namespace

void GuiWindow::updateTooltip(unsigned int nowMs)
{
    const bool wasShown = mTooltipShown;
    updateTooltipState(nowMs);
    if (mTooltipShown != wasShown)
        GuiEngine::requestFrame();
}

void GuiWindow::updateTooltipState(unsigned int nowMs)
{
    // Forgetting the target makes the delay start anew once the popup or the capture has ended,
    // even if the pointer is still over the same object.
    if (!mHover || !mPopups.empty() || mActivePopup || mCapture) {
        if (mTooltipObject) {
            mTooltipObject = nullptr;
            mTooltipSince = nowMs;
        }
        mTooltipShown = false;
        return;
    }
    GuiObject* t = mHover->tooltipTarget();
    if (t != mTooltipObject) {
        mTooltipObject = t;
        mTooltipShown = false;
        mTooltipSince = nowMs;
    }
    if (!t || t->mTooltip.empty()) {
        mTooltipShown = false;
        return;
    }
    // The delay is inclusive: a target entered at 1000 shows its tooltip at 1500, not at 1499.
    if (!mTooltipShown && nowMs - mTooltipSince >= kTooltipDelayMs)
        mTooltipShown = true;
    // A resting pointer sends no events that would bring this check back, so a wake-up is
    // requested for the moment the delay ends.
    if (!mTooltipShown)
        GuiEngine::wakeAt(mTooltipSince + kTooltipDelayMs);
}

bool GuiWindow::tooltipRect(SDL_Rect& box) const
{
    if (!mTooltipShown || !mTooltipObject || mTooltipObject->mTooltip.empty() || !GuiDefaultFont)
        return false;
    // A tooltip wider than the window is cut to it.
    const std::string text = GuiElideTextEnd(GuiDefaultFont, mTooltipObject->mTooltip, mW - 2 * kPadX);
    int tw = 0;
    int th = 0;
    if (text.empty() || !GuiSizeText(GuiDefaultFont, text, &tw, &th))
        return false;
    box.w = tw + 2 * kPadX;
    box.h = th + 2 * kPadY;
    box.x = mMouseX + kOffsetX;
    // At the right edge the box is moved left rather than cut: in an 800 wide window with the
    // pointer at 780, a 100 wide box moves from 794 to 700.
    if (box.x + box.w > mW)
        box.x = mW - box.w;
    box.y = mMouseY + kOffsetY;
    if (box.y + box.h > mH)
        box.y = mH - box.h;
    // Comes after the right and bottom corrections, which can go negative for a box larger than
    // the window; its top-left corner then stays visible.
    box.x = std::max(box.x, 0);
    box.y = std::max(box.y, 0);
    return true;
}

void GuiWindow::renderTooltip(SDL_Renderer* renderer)
{
    SDL_Rect box;
    if (!tooltipRect(box))
        return;
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer, 255, 255, 225, 255);
    SDL_RenderFillRect(renderer, &box);
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderDrawRect(renderer, &box);

    const GuiTextTexture text(renderer, GuiDefaultFont, mTooltipObject->mTooltip, SDL_Color{0, 0, 0, 255},
                              box.w - 2 * kPadX);
    text.copyTo(box.x + kPadX, box.y + kPadY);
}
