#pragma once
// Image helpers shared by the image button and the image panel: loading a PNG
// into a blending texture, and fitting an image into an area, scaled to fit and
// centred.
#include <SDL.h>

#include <string>

// Loads the image from `rw` (which is always closed; `type` such as "PNG", or null
// to detect it) into a texture with blend mode blend; null when the image or the
// texture cannot be made. w and h receive the image size, 0 on failure.
SDL_Texture* GuiLoadImageTexture(SDL_Renderer* renderer, SDL_RWops* rw, const char* type, int& w, int& h);
SDL_Texture* GuiLoadImageTexture(SDL_Renderer* renderer, const std::string& path, int& w, int& h);

// The owned picture of a control (texture, size, the file it came from). Controls
// that show one derive from it, so the members keep the control's names.
// Textures are destroyed at once: pictures are only replaced outside drawing.
class GuiOwnedImage
{
public:
    GuiOwnedImage() = default;
    GuiOwnedImage(const GuiOwnedImage&) = delete;
    GuiOwnedImage& operator=(const GuiOwnedImage&) = delete;
    ~GuiOwnedImage();

    // Loads the PNG at `path` in place of the picture; false, leaving no picture
    // (and the path of the file loaded before), when that fails.
    bool replaceImage(SDL_Renderer* renderer, const std::string& path);
    // Takes a picture loaded elsewhere (the built-in one): no path.
    void adoptImage(SDL_Texture* texture, int w, int h);
    void releaseImage();

    SDL_Texture* mImage = nullptr;
    int mImageW = 0;
    int mImageH = 0;
    std::string mImagePath;
};

// The rectangle an imageW x imageH picture takes inside `area`: scaled by
// min(area.w / imageW, area.h / imageH), each side at least 1, centred (the
// offsets truncate). Zero-sized at the area's corner when any size is not positive.
SDL_Rect GuiFitImage(const SDL_Rect& area, int imageW, int imageH);
