// GuiWindow::render: background, children (through their render cache where
// they want one and the renderer profits, or on a software renderer only
// what changed: GuiRenderChanged.cpp), tooltip, scripted-input overlay.
#include "GuiWindow.h"

#include "GuiEngine.h"
#include "GuiTextureRetire.h"

namespace {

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
