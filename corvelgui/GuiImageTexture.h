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

// The owned image of a control (texture, size, the file it came from): release
// destroys it at once and clears the rest; replace loads the PNG at `path` in its
// place and returns false, leaving no image (and the path of the file loaded
// before), when that fails.
void GuiReleaseImage(SDL_Texture*& image, int& w, int& h, std::string& storedPath);
bool GuiReplaceImage(SDL_Renderer* renderer, const std::string& path, SDL_Texture*& image, int& w, int& h,
                     std::string& storedPath);

// The rectangle an imageW x imageH picture takes inside `area`: scaled by
// min(area.w / imageW, area.h / imageH), each side at least 1, centred (the
// offsets truncate). Zero-sized at the area's corner when any size is not positive.
SDL_Rect GuiFitImage(const SDL_Rect& area, int imageW, int imageH);
