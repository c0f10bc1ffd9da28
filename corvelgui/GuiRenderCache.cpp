// GuiWindow::render: background, children (through their render cache where
// they want one and the renderer profits, or on a software renderer only
// what changed), tooltip, scripted-input overlay.
#include "GuiWindow.h"

#include "GuiEngine.h"
#include "GuiTextureRetire.h"

namespace {

SDL_Rect boxOf(const GuiObject* o)
{
    return SDL_Rect{o->mX, o->mY, o->mW, o->mH};
}

bool sameBox(const SDL_Rect& a, const SDL_Rect& b)
{
    return a.x == b.x && a.y == b.y && a.w == b.w && a.h == b.h;
}

// Makes sure tex is a target texture of w x h; a texture of another size is
// retired. Returns true when a new texture was made.
bool ensureTarget(SDL_Renderer* renderer, SDL_Texture*& tex, int w, int h, SDL_BlendMode blend)
{
    if (tex) {
        int tw = 0;
        int th = 0;
        if (SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th) == 0 && tw == w && th == h)
            return false;
        retireTexture(renderer, tex);
        tex = nullptr;
    }
    if (w <= 0 || h <= 0)
        return false;
    tex = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
    if (!tex)
        return false;
    SDL_SetTextureBlendMode(tex, blend);
    return true;
}
} // namespace

void GuiWindow::render(SDL_Renderer* renderer)
{
    if (!mCacheChecked) {
        SDL_RendererInfo info;
        // Switching render targets costs more than it saves on software renderers.
        mCacheUsable = SDL_GetRendererInfo(renderer, &info) != 0 || (info.flags & SDL_RENDERER_SOFTWARE) == 0;
        mCacheChecked = true;
    }
    const bool suspended = mCacheSuspend > 0;
    if (suspended)
        --mCacheSuspend;
    if (!mCacheUsable && mCacheEnabled && renderChanged(renderer)) {
        noteDrawn();
        return;
    }
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer, mColor.r, mColor.g, mColor.b, mColor.a);
    SDL_RenderFillRect(renderer, nullptr);
    SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);

    bool withCache = false;
    if (!suspended && mCacheUsable && mCacheEnabled) {
        ensureTarget(renderer, mCacheTarget, mW, mH, SDL_BLENDMODE_NONE);
        withCache = mCacheTarget != nullptr;
    }

    for (size_t i = 0; i < mChildren.size(); ++i) {
        GuiObject* child = mChildren[i];
        if (!child)
            continue;
        if (withCache && child->wantsRenderCache())
            renderChildCached(renderer, child);
        else
            child->render(renderer);
    }

    renderTooltip(renderer);
    if (mEngine && mEngine->mInputHook)
        mEngine->mInputHook->renderOverlay(*this, renderer);
    if (!mCacheUsable)
        noteDrawn();
}

bool GuiWindow::renderChanged(SDL_Renderer* renderer)
{
    const bool overlays = !mPopups.empty() || mTooltipShown || (mEngine && mEngine->mInputHook);
    if (mRedrawWhole || overlays || mDrawnOverlays || mDrawnChildren != mChildren)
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
            bool under = false;
            for (size_t k = 0; k < cleared.size() && !under; ++k)
                under = SDL_HasIntersection(&box, &cleared[k]) == SDL_TRUE;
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
    for (size_t i = 0; i < count; ++i)
        if (redraw[i])
            mChildren[i]->render(renderer);
    return true;
}

void GuiWindow::noteDrawn()
{
    mRedrawWhole = false;
    mDrawnOverlays = !mPopups.empty() || mTooltipShown || (mEngine && mEngine->mInputHook);
    mDrawnChildren = mChildren;
    mDrawnBoxes.clear();
    for (GuiObject* child : mChildren) {
        mDrawnBoxes.push_back(child ? boxOf(child) : SDL_Rect{0, 0, 0, 0});
        if (child)
            child->mDirty = false;
    }
}

void GuiWindow::renderChildCached(SDL_Renderer* renderer, GuiObject* child)
{
    if (ensureTarget(renderer, child->mCacheTexture, child->mW, child->mH, SDL_BLENDMODE_BLEND))
        child->mDirty = true;
    const bool inside = child->mX >= 0 && child->mY >= 0 && child->mX + child->mW <= mW && child->mY + child->mH <= mH;
    // Without a cache texture the child still shows, drawn directly.
    if (!inside || !child->mCacheTexture) {
        child->render(renderer);
        return;
    }
    const SDL_Rect rect{child->mX, child->mY, child->mW, child->mH};
    if (child->mDirty) {
        SDL_Texture* previous = SDL_GetRenderTarget(renderer);
        SDL_SetRenderTarget(renderer, mCacheTarget);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 0);
        SDL_RenderFillRect(renderer, &rect);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        child->render(renderer);
        SDL_SetRenderTarget(renderer, child->mCacheTexture);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        const SDL_Rect whole{0, 0, child->mW, child->mH};
        SDL_RenderCopy(renderer, mCacheTarget, &rect, &whole);
        SDL_SetRenderTarget(renderer, previous);
        child->mDirty = false;
    }
    SDL_RenderCopy(renderer, child->mCacheTexture, nullptr, &rect);
}
