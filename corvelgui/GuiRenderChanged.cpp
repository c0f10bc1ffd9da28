// GuiWindow::renderChanged: on a software renderer the window's pixels stay
// from frame to frame, so a frame draws again only the children whose look
// changed or that moved, the places they left, whatever lies over those, and
// the tooltip where it changed or something under it was drawn.
#include "GuiWindow.h"

#include "GuiEngine.h"

namespace {

SDL_Rect boxOf(const GuiObject* o)
{
    return SDL_Rect{o->mX, o->mY, o->mW, o->mH};
}

bool sameBox(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

bool meets(const SDL_Rect& box, const std::vector<SDL_Rect>& boxes)
{
    for (const SDL_Rect& other : boxes)
        if (SDL_HasIntersection(&box, &other) == SDL_TRUE)
            return true;
    return false;
}

} // namespace

bool GuiWindow::overlaysShown() const
{
    return !mPopups.empty() || (mEngine && mEngine->mInputHook);
}

bool GuiWindow::renderChanged(SDL_Renderer* renderer)
{
    if (mRedrawWhole || overlaysShown() || mDrawnOverlays || mDrawnChildren != mChildren)
        return false;
    // A child is drawn again when its look changed or it moved. Its old box,
    // and its box unless it covers that box itself, are cleared to the
    // background first; every child over a cleared box is drawn again, and
    // so is every later child over a box drawn again (it lies on top), until
    // nothing more is added.
    const size_t count = mChildren.size();
    std::vector<bool> redraw(count, false);
    std::vector<SDL_Rect> cleared;
    std::vector<size_t> drawn;
    SDL_Rect tip{0, 0, 0, 0};
    const bool tipShown = tooltipRect(tip);
    const bool tipChanged = tipShown != mDrawnTooltip || (tipShown && (!sameBox(tip, mDrawnTooltipBox) ||
                                                                       mTooltipObject->mTooltip != mDrawnTooltipText));
    // The tooltip is opaque: only where it was drawn before is cleared.
    if (mDrawnTooltip && tipChanged)
        cleared.push_back(mDrawnTooltipBox);
    const auto addRedraw = [&](size_t i) {
        redraw[i] = true;
        drawn.push_back(i);
        if (!mChildren[i]->coversBox())
            cleared.push_back(boxOf(mChildren[i]));
    };
    for (size_t i = 0; i < count; ++i) {
        const GuiObject* child = mChildren[i];
        if (!child)
            continue;
        const bool moved = !sameBox(boxOf(child), mDrawnBoxes[i]);
        if (moved)
            cleared.push_back(mDrawnBoxes[i]);
        if (moved || child->lookChanged())
            addRedraw(i);
    }
    for (bool grew = true; grew;) {
        grew = false;
        for (size_t i = 0; i < count; ++i) {
            if (redraw[i] || !mChildren[i])
                continue;
            const SDL_Rect box = boxOf(mChildren[i]);
            bool under = meets(box, cleared);
            for (size_t k = 0; k < drawn.size() && !under; ++k) {
                const SDL_Rect other = boxOf(mChildren[drawn[k]]);
                under = drawn[k] < i && SDL_HasIntersection(&box, &other) == SDL_TRUE;
            }
            if (under) {
                addRedraw(i);
                grew = true;
            }
        }
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, mColor.r, mColor.g, mColor.b, mColor.a);
    if (!cleared.empty())
        SDL_RenderFillRects(renderer, cleared.data(), static_cast<int>(cleared.size()));
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    std::vector<SDL_Rect> drawnBoxes = cleared;
    for (size_t i = 0; i < count; ++i)
        if (redraw[i]) {
            mChildren[i]->render(renderer);
            drawnBoxes.push_back(boxOf(mChildren[i]));
        }
    if (tipShown && (tipChanged || meets(tip, drawnBoxes)))
        renderTooltip(renderer);
    return true;
}

void GuiWindow::noteDrawn()
{
    mRedrawWhole = false;
    mDrawnOverlays = overlaysShown();
    mDrawnTooltip = tooltipRect(mDrawnTooltipBox);
    mDrawnTooltipText = mDrawnTooltip ? mTooltipObject->mTooltip : std::string();
    mDrawnChildren = mChildren;
    mDrawnBoxes.clear();
    for (GuiObject* child : mChildren) {
        mDrawnBoxes.push_back(child ? boxOf(child) : SDL_Rect{0, 0, 0, 0});
        if (child)
            child->mDirty = false;
    }
}
