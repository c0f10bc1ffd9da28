#pragma once
// GuiTextTexture: one line of text rendered with SDL2_ttf (blended) into a
// texture for a single draw. The texture is retired rather than destroyed when
// this object goes away, because the frame's batched commands may still use it.
#include <SDL.h>
#include <SDL_ttf.h>

#include <string>

class GuiTextTexture
{
public:
    // Renders nothing (and tests false) without a font, for an empty text or when
    // SDL2_ttf or the renderer fail; a failure is logged with SDL_Log.
    GuiTextTexture(SDL_Renderer* renderer, TTF_Font* font, const std::string& text, SDL_Color color);
    ~GuiTextTexture();
    GuiTextTexture(const GuiTextTexture&) = delete;
    GuiTextTexture& operator=(const GuiTextTexture&) = delete;

    explicit operator bool() const { return mTexture != nullptr; }
    int width() const { return mW; }
    int height() const { return mH; }
    // Copies the text with its top-left corner at (x, y), at its own size.
    void copyTo(int x, int y) const;
    // The same, only the left `width` pixels of the text (unscaled).
    void copyTo(int x, int y, int width) const;

private:
    SDL_Renderer* mRenderer;
    SDL_Texture* mTexture = nullptr;
    int mW = 0;
    int mH = 0;
};
