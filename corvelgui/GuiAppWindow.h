#pragma once
// AppWindow: the record of one operating-system window of the program.
#include <SDL.h>
#include <cairo.h>

#include <string>

class GuiEngine;
class GuiWindow;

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
};
