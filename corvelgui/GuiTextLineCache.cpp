/*
 * Finds or makes the texture for a line of text. The line method builds a key from font, colour,
 * position, clip and text, and on a miss cuts, renders and stores the text. endFrame sweeps out
 * the entries not marked as used since the last sweep, so it belongs after the drawing of each
 * frame.
 */
#include "GuiTextLineCache.h"

#include "GuiTextFit.h"

namespace {
template <class T>
void appendBytes(std::string& key, const T& value)
{
    key.append(reinterpret_cast<const char*>(&value), sizeof value);
}
} // namespace

const GuiTextLineCache::Line* GuiTextLineCache::line(SDL_Renderer* renderer, TTF_Font* font, const std::string& text,
                                                     SDL_Color color, int x, int clipLeft, int clipRight)
{
    if (!renderer || !font || text.empty())
        return nullptr;
    // Textures belong to one renderer.
    if (renderer != mRenderer) {
        mLines.clear();
        mRenderer = renderer;
    }
    std::string key;
    key.reserve(text.size() + sizeof font + sizeof color + 3 * sizeof x);
    appendBytes(key, font);
    appendBytes(key, color);
    appendBytes(key, x);
    appendBytes(key, clipLeft);
    appendBytes(key, clipRight);
    key += text;
    auto found = mLines.find(key);
    if (found == mLines.end()) {
        Entry entry;
        GuiTextSpan span;
        if (GuiFitTextSpan(text, x, clipLeft, clipRight, GuiFontMeasure(font), span)) {
            entry.line.x = span.x;
            entry.line.texture = std::make_unique<GuiTextTexture>(renderer, font, span.text, color, clipRight - span.x);
            entry.drawable = static_cast<bool>(*entry.line.texture);
        } else {
            // The entry is stored even so, which keeps the failure from being measured and logged
            // again while the line is asked for each frame.
            SDL_Log("Text konnte nicht vermessen werden: %s", TTF_GetError());
        }
        ++mRendered;
        found = mLines.emplace(std::move(key), std::move(entry)).first;
    }
    found->second.used = true;
    // The pointer holds until endFrame drops the entry or another renderer clears the map.
    return found->second.drawable ? &found->second.line : nullptr;
}

void GuiTextLineCache::endFrame()
{
    for (auto it = mLines.begin(); it != mLines.end();) {
        if (it->second.used) {
            it->second.used = false;
            ++it;
        } else {
            it = mLines.erase(it);
        }
    }
}
