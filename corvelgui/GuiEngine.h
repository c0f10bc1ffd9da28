// GuiEngine: SDL start-up, the windows of the program (AppWindow records), the
// paced main loop, event hand-out, modality, fullscreen, deferred destruction of
// windows and textures, dialog placement and the start window size.
//
// Index of the sources:
//   GuiEngine.cpp           construction, destruction, fonts, frame flags, modality
//   GuiEngineWindows.cpp    window creation, resizing and destruction
//   GuiEngineLoop.cpp       run(), pollEvent, event routing, fullscreen key
//   GuiTextureRetire.cpp    retireTexture and the three-bin ring per renderer
//   GuiWindowPlacement.cpp  GuiCenterOver, resolveDialogPosition, start size
#pragma once

#include "GuiObject.h"
#include "GuiPlatform.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class GuiDialog;
class GuiEngine;
class GuiWindow;
class IEditable;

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

// Room for a scripted-input runner: it may inject events, reject real ones and
// draw an overlay over every window. Nothing in the toolkit installs one.
class GuiInputHook
{
public:
    virtual ~GuiInputHook() = default;
    virtual bool acceptRealEvent(const SDL_Event& ev) = 0;
    virtual void advance(GuiEngine& engine, Uint32 nowMs) = 0;
    virtual void renderOverlay(GuiWindow& window, SDL_Renderer* renderer) = 0;
};

class GuiEngine
{
public:
    struct Error
    {
        Uint32 code;
    };

    GuiEngine();
    GuiEngine(const GuiEngine&) = delete;
    GuiEngine& operator=(const GuiEngine&) = delete;
    virtual ~GuiEngine();
    virtual void onFrame(AppWindow* aw) = 0;
    virtual void onEvent(AppWindow* aw, GuiEvent& ev) = 0;
    virtual void run();

    void shutdown();

    AppWindow* createAppWindow(GuiEngine* owner, const std::string& title, int x, int y, int w, int h,
                               Uint32 sdlWindowFlags, SDL_Color background);
    // A modal dialog window over MainAppWindow: a plain GuiDialog, or a dialog
    // class D built as D(aw, -1, 0, 0, w, h, grey, args...). Centred coordinates
    // are resolved over the main window.
    AppWindow* createAppDialog(GuiEngine* owner, const std::string& title, int x, int y, int w, int h,
                               Uint32 sdlWindowFlags, SDL_Color background);
    template <class D, class... A>
    AppWindow* createAppDialogAs(GuiEngine* owner, const std::string& title, int x, int y, int w, int h,
                                 A&&... args)
    {
        resolveDialogPosition(x, y, w, h);
        AppWindow* aw = createBareAppWindow(owner, title, x, y, w, h, SDL_WINDOW_SHOWN);
        D* dialog = new D(aw, -1, 0, 0, w, h, SDL_Color{200, 200, 200, 255}, std::forward<A>(args)...);
        return adoptDialog(aw, dialog, title, w, h);
    }
    static AppWindow* createBareAppWindow(GuiEngine* owner, const std::string& title, int x, int y, int w,
                                          int h, Uint32 flags);
    bool finishAppWindow(AppWindow* aw, const std::string& title, int w, int h);
    static void resizeAppWindow(AppWindow* aw, int w, int h);

    // Registers a bare window with its dialog and makes it modal for
    // MainAppWindow; on failure deletes both and returns null.
    AppWindow* adoptDialog(AppWindow* aw, GuiDialog* dialog, const std::string& title, int w, int h);
    void resolveDialogPosition(int& x, int& y, int w, int h) const;
    void attachDialog(AppWindow* aw) const;
    void openModal(GuiWindow* w);

    void requestDestroy(Uint32 id);
    void processDestroyRequests();
    bool destroyWindow(Uint32 id);

    AppWindow* activeAppWindow() const;

    static void requestFrame();
    static bool finishFrame();
    bool frameNeeded() const;

    bool pollEvent(SDL_Event& ev);
    bool handleFullscreenKey(const SDL_Event& ev);
    void toggleFullscreen();

    static bool parseWindowSize(const std::string& text, int& w, int& h, bool& fullscreen);
    bool takeCommandLineOptions(int& argc, char** argv);
    void applyStartWindowSize();

    // Scripted input: injected events come out of pollEvent before SDL's own.
    void setInputHook(GuiInputHook* hook);
    GuiInputHook* inputHook() const { return mInputHook; }
    void injectEvent(const SDL_Event& ev);

    // One pass of the main loop's event half: fullscreen key, onEvent, quit.
    void routeEvent(SDL_Event& ev);

    bool mQuitRequested = false;
    bool mStopping = false;
    bool mWindowFocused = false;
    Uint32 mActiveWindowId = 0;
    IEditable* mSavedTextFocus = nullptr;
    std::unordered_map<Uint32, AppWindow*> mWindows;
    std::vector<Uint32> mDestroyRequests;
    std::deque<SDL_Event> mInjectedEvents;
    GuiInputHook* mInputHook = nullptr;
    GuiWindow* mModalWindow = nullptr;
    IEditable* mTextFocus = nullptr;
    int mTargetFps = 60;
    bool mRenderOnDemand = false;
    int mStartWidth = 0;
    int mStartHeight = 0;
    bool mStartFullscreen = false;
    bool mStartSizeApplied = false;
    SDL_Keycode mFullscreenKey = SDLK_F11;

    static bool sFrameRequested;
    static bool sFrameRequestedNext;

private:
    void sendCloseNotifications();
    void drawFrames();
};

// Toolkit globals, one instance per process.
extern std::vector<AppWindow*> GuiGlobalWindowList;
extern AppWindow* MainAppWindow;
extern const unsigned char* GuiDefaultFontMemory;
extern unsigned GuiDefaultFontMemorySize;
extern TTF_Font* GuiDefaultFont;
extern FT_Face GuiDefaultFace;
extern FT_Library ft;
extern Uint32 GuiGlobalStartTime;

void GuiSetDefaultFontMemory(const unsigned char* data, unsigned size);
TTF_Font* GuiOpenFontAtSize(int size);
AppWindow* GuiFindWindowById(Uint32 id);

// Deferred texture destruction: a retired texture stays valid for two more
// frame ends of its renderer, since SDL may still hold batched commands on it.
void retireTexture(SDL_Renderer* renderer, SDL_Texture* texture);
void OnRendererDestroyed(SDL_Renderer* renderer);
// Called by the loop after each onFrame: advances the renderer's ring.
void GuiRetireFrameEnd(SDL_Renderer* renderer);
// Destroys every retired texture of every renderer (end of the loop).
void GuiDestroyAllRetired();
bool GuiTextureIsRetired(SDL_Renderer* renderer, SDL_Texture* texture);

void GuiCenterOver(const SDL_Rect& parent, const SDL_Rect& bounds, int w, int h, int& x, int& y);
