// Deferred texture destruction: three bins per renderer. A texture retired while
// the ring points at bin N is destroyed when the ring comes back to N, that is
// after two more frame ends of the same renderer.
#include "GuiTextureRetire.h"

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace {
struct RetireBins
{
    int count = 3;
    std::vector<SDL_Texture*> bins[3];
    int cursor = 0;
};

// Never destroyed: an engine that outlives static destruction (a static or
// leaked one) still retires textures from its destructor.
std::unordered_map<SDL_Renderer*, RetireBins>& _retireMap()
{
    static auto* map = new std::unordered_map<SDL_Renderer*, RetireBins>();
    return *map;
}

std::vector<GuiRendererHook>& rendererHooks()
{
    static std::vector<GuiRendererHook> hooks;
    return hooks;
}

void destroyBin(std::vector<SDL_Texture*>& bin)
{
    for (SDL_Texture* t : bin)
        SDL_DestroyTexture(t);
    bin.clear();
}
} // namespace

void retireTexture(SDL_Renderer* renderer, SDL_Texture* texture)
{
    if (!texture)
        return;
    RetireBins& r = _retireMap()[renderer];
    r.bins[r.cursor].push_back(texture);
}

void GuiRetireFrameEnd(SDL_Renderer* renderer)
{
    auto it = _retireMap().find(renderer);
    if (it == _retireMap().end())
        return;
    RetireBins& r = it->second;
    r.cursor = (r.cursor + 1) % r.count;
    destroyBin(r.bins[r.cursor]);
}

void OnRendererDestroyed(SDL_Renderer* renderer)
{
    auto it = _retireMap().find(renderer);
    if (it != _retireMap().end()) {
        for (auto& bin : it->second.bins)
            destroyBin(bin);
        _retireMap().erase(it);
    }
    for (GuiRendererHook hook : rendererHooks())
        hook(renderer);
}

void GuiOnRendererDestroyed(GuiRendererHook hook)
{
    std::vector<GuiRendererHook>& hooks = rendererHooks();
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end())
        hooks.push_back(hook);
}

void GuiDestroyAllRetired()
{
    for (auto& entry : _retireMap())
        for (auto& bin : entry.second.bins)
            destroyBin(bin);
    _retireMap().clear();
}

bool GuiTextureIsRetired(SDL_Renderer* renderer, SDL_Texture* texture)
{
    auto it = _retireMap().find(renderer);
    if (it == _retireMap().end())
        return false;
    for (const auto& bin : it->second.bins)
        if (std::find(bin.begin(), bin.end(), texture) != bin.end())
            return true;
    return false;
}
