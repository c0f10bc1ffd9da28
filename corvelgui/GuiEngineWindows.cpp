// Window creation, resizing, registration and deferred destruction.
#include "GuiEngine.h"
#include "GuiForeignClose.h"

#include "GuiDialog.h"
#include "GuiWindow.h"
#include "IEditable.h"
#include "GuiGlobals.h"
#include "GuiPlatform.h"
#include "GuiTextureRetire.h"

#include <algorithm>
#include <cstdlib>
#include <stdexcept>

namespace {
const char* const kWindowDataKey = "AppWindow";

void makeDrawingSurface(AppWindow* aw, int w, int h)
{
    size_t bytes = static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)) * 4;
    aw->pixels = static_cast<unsigned char*>(std::calloc(bytes > 0 ? bytes : 1, 1));
    aw->csurface = cairo_image_surface_create_for_data(aw->pixels, CAIRO_FORMAT_ARGB32, w, h, w * 4);
    aw->cr = cairo_create(aw->csurface);
}

void freeDrawingSurface(AppWindow* aw)
{
    if (aw->cr)
        cairo_destroy(aw->cr);
    if (aw->csurface)
        cairo_surface_destroy(aw->csurface);
    std::free(aw->pixels);
    aw->cr = nullptr;
    aw->csurface = nullptr;
    aw->pixels = nullptr;
}

// Everything a window shows is drawn into memory (cairo, SDL_ttf); the renderer
// only copies those pictures to the screen. SDL's software renderer does that
// through a shared-memory image on the main thread. An OpenGL renderer adds a
// driver of about 100 MB resident and, without a GPU (Mesa's llvmpipe), a pool
// of threads that spends more per frame than the frame's own drawing. A driver
// named in SDL_RENDER_DRIVER is still honoured, except under Wine, whose GL
// path is not relied on; where the named one fails the software one stands in.
int softwareRenderDriver()
{
    for (int i = 0; i < SDL_GetNumRenderDrivers(); ++i) {
        SDL_RendererInfo info;
        if (SDL_GetRenderDriverInfo(i, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE))
            return i;
    }
    return -1;
}

SDL_Renderer* createRenderer(SDL_Window* window)
{
    // The window's surface for the software renderer must not itself come
    // from a GL texture. A value in the environment wins over this default.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    const bool named = !isRunningUnderWine() && SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    SDL_Renderer* renderer = named ? SDL_CreateRenderer(window, -1, 0) : nullptr;
    if (!renderer)
        renderer = SDL_CreateRenderer(window, softwareRenderDriver(), SDL_RENDERER_SOFTWARE);
    return renderer;
}

bool belongsTo(IEditable* editable, const AppWindow* aw)
{
    auto* obj = dynamic_cast<GuiObject*>(editable);
    return obj && obj->mWindow && obj->mWindow->mAppWindow == aw;
}
} // namespace

AppWindow* GuiEngine::createBareAppWindow(GuiEngine* owner, const std::string& title, int x, int y, int w, int h,
                                          Uint32 flags)
{
    requestFrame();
    auto* aw = new AppWindow();
    aw->window = SDL_CreateWindow(title.c_str(), x, y, w, h, flags);
    if (!aw->window) {
        delete aw;
        throw std::runtime_error(SDL_GetError());
    }
    aw->renderer = createRenderer(aw->window);
    if (!aw->renderer) {
        std::string error = SDL_GetError();
        GuiDestroySdlWindow(aw->window);
        delete aw;
        throw std::runtime_error(error);
    }
    // After the renderer: making one may replace the X window underneath.
    GuiWatchForeignClose(aw->window);
    SDL_SetWindowData(aw->window, kWindowDataKey, aw);
    SDL_RenderSetLogicalSize(aw->renderer, w, h);
    aw->w = w;
    aw->h = h;
    aw->gui_engine = owner;
    return aw;
}

bool GuiEngine::finishAppWindow(AppWindow* aw, const std::string& title, int w, int h)
{
    makeDrawingSurface(aw, w, h);
    aw->id = SDL_GetWindowID(aw->window);
    if (aw->id == 0) {
        freeDrawingSurface(aw);
        SDL_DestroyRenderer(aw->renderer);
        GuiDestroySdlWindow(aw->window);
        aw->renderer = nullptr;
        aw->window = nullptr;
        return false;
    }
    mWindows.emplace(aw->id, aw);
    aw->title = title;

    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    SDL_RenderSetIntegerScale(aw->renderer, SDL_TRUE);
    SDL_SetRenderDrawBlendMode(aw->renderer, SDL_BLENDMODE_BLEND);
    SDL_RaiseWindow(aw->window);

    cairo_set_operator(aw->cr, CAIRO_OPERATOR_CLEAR);
    cairo_paint(aw->cr);
    cairo_set_operator(aw->cr, CAIRO_OPERATOR_OVER);

    GuiGlobalWindowList.push_back(aw);
    if (mActiveWindowId == 0)
        mActiveWindowId = aw->id;
    return true;
}

AppWindow* GuiEngine::createAppWindow(GuiEngine* owner, const std::string& title, int x, int y, int w, int h,
                                      Uint32 sdlWindowFlags, SDL_Color background)
{
    AppWindow* aw = createBareAppWindow(owner, title, x, y, w, h, sdlWindowFlags);
    aw->main_window = new GuiWindow(aw, -1, 0, 0, w, h, background);
    if (!finishAppWindow(aw, title, w, h)) {
        delete aw->main_window;
        delete aw;
        return nullptr;
    }
    return aw;
}

AppWindow* GuiEngine::createAppDialog(GuiEngine* owner, const std::string& title, int x, int y, int w, int h,
                                      Uint32 sdlWindowFlags, SDL_Color background)
{
    resolveDialogPosition(x, y, w, h);
    AppWindow* aw = createBareAppWindow(owner, title, x, y, w, h, sdlWindowFlags);
    return adoptDialog(aw, new GuiDialog(aw, -1, 0, 0, w, h, background), title, w, h);
}

AppWindow* GuiEngine::adoptDialog(AppWindow* aw, GuiDialog* dialog, const std::string& title, int w, int h)
{
    aw->main_window = dialog;
    if (!finishAppWindow(aw, title, w, h)) {
        delete dialog;
        delete aw;
        return nullptr;
    }
    attachDialog(aw);
    return aw;
}

void GuiEngine::resizeAppWindow(AppWindow* aw, int w, int h)
{
    requestFrame();
    if (!aw || w <= 0 || h <= 0 || (w == aw->w && h == aw->h))
        return;
    freeDrawingSurface(aw);
    makeDrawingSurface(aw, w, h);
    aw->w = w;
    aw->h = h;
    SDL_RenderSetLogicalSize(aw->renderer, w, h);
}

void GuiEngine::attachDialog(AppWindow* aw) const
{
    if (MainAppWindow && MainAppWindow->window && MainAppWindow != aw)
        SDL_SetWindowModalFor(aw->window, MainAppWindow->window);
}

void GuiEngine::requestDestroy(Uint32 id)
{
    mDestroyRequests.push_back(id);
}

void GuiEngine::processDestroyRequests()
{
    std::vector<Uint32> ids;
    ids.swap(mDestroyRequests);
    for (Uint32 id : ids)
        destroyWindow(id);
}

bool GuiEngine::destroyWindow(Uint32 id)
{
    requestFrame();
    auto it = mWindows.find(id);
    if (it == mWindows.end())
        return false;
    AppWindow* aw = it->second;

    if (id == mActiveWindowId) {
        mActiveWindowId = 0;
        for (auto& entry : mWindows) {
            if (entry.first != id) {
                mActiveWindowId = entry.first;
                break;
            }
        }
        if (mActiveWindowId == 0) {
            SDL_Window* focus = SDL_GetKeyboardFocus();
            if (focus && SDL_GetWindowID(focus) != id)
                mActiveWindowId = SDL_GetWindowID(focus);
        }
    }

    GuiGlobalWindowList.erase(std::remove(GuiGlobalWindowList.begin(), GuiGlobalWindowList.end(), aw),
                              GuiGlobalWindowList.end());
    // A dialog that had the keys (or was hidden with them) hands them back.
    SDL_Window* keyboard = SDL_GetKeyboardFocus();
    const bool handsFocusBack = aw != MainAppWindow && (!keyboard || keyboard == aw->window);
    if (aw == MainAppWindow)
        MainAppWindow = nullptr;

    if (aw->main_window && aw->main_window == mModalWindow) {
        mModalWindow = nullptr;
        mTextFocus = mSavedTextFocus;
    }
    if (belongsTo(mTextFocus, aw))
        mTextFocus = nullptr;
    if (belongsTo(mSavedTextFocus, aw))
        mSavedTextFocus = nullptr;

    delete aw->main_window;
    aw->main_window = nullptr;

    if (aw->renderer)
        OnRendererDestroyed(aw->renderer);

    if (aw->texture)
        SDL_DestroyTexture(aw->texture);
    aw->texture = nullptr;
    freeDrawingSurface(aw);
    if (aw->window)
        SDL_SetWindowData(aw->window, kWindowDataKey, nullptr);
    if (aw->renderer)
        SDL_DestroyRenderer(aw->renderer);
    if (aw->window)
        GuiDestroySdlWindow(aw->window);

    mWindows.erase(id);
    delete aw;
    if (handsFocusBack)
        returnFocusToMainWindow();
    return true;
}

void GuiEngine::returnFocusToMainWindow()
{
    if (!MainAppWindow || !MainAppWindow->window)
        return;
    // A window manager hands the focus back to the window the dialog was
    // modal for; without one X leaves it with no window, and every key would
    // be lost until the pointer crossed into another window.
    SDL_RaiseWindow(MainAppWindow->window);
    SDL_SetWindowInputFocus(MainAppWindow->window);
}
