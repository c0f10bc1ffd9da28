#pragma once
// AppWindow: the record of one operating-system window of the program.
#include <SDL.h>
#include <cairo.h>

#include <string>

class GuiEngine;
class GuiWindow;

// A size below a window's minimum that the toolkit set back: when it did so
// first, and how often since.
struct GuiRefusedSize
{
    int w = 0;
    int h = 0;
    Uint32 at = 0;
    int times = 0;
};

// One operating-system window with its renderer and the toolkit window in it.
struct AppWindow
{
    Uint32 id = 0;
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    GuiWindow* main_window = nullptr;
    GuiEngine* gui_engine = nullptr;
    int w = 0;
    int h = 0;
    std::string title;
    SDL_Color background{20, 20, 20, 255};
    unsigned char* pixels = nullptr;
    cairo_surface_t* csurface = nullptr;
    cairo_t* cr = nullptr;
    SDL_Surface* sdl_surface = nullptr;
    SDL_Texture* texture = nullptr;
    GuiRefusedSize refused_size;
};
