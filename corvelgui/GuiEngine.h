// GuiEngine: SDL start-up, the windows of the program (AppWindow records), the
// paced main loop, event hand-out, modality, fullscreen, deferred destruction of
// windows and textures, dialog placement and the start window size. The
// records and globals it manages have headers of their own: GuiAppWindow.h,
// GuiGlobals.h, GuiFonts.h, GuiTextureRetire.h, GuiWindowPlacement.h,
// GuiInputHook.h.
//
// Index of the sources:
//   GuiEngine.cpp           construction, destruction, fonts, frame flags, modality
//   GuiEngineWindows.cpp    window creation, resizing and destruction
//   GuiEngineLoop.cpp       run(), pollEvent, event routing, fullscreen key
//   GuiTextureRetire.cpp    retireTexture and the three-bin ring per renderer
//   GuiWindowPlacement.cpp  GuiCenterOver, resolveDialogPosition, start size
#pragma once

#include "GuiAppWindow.h"
#include "GuiInputHook.h"
#include "GuiObject.h"

#include <SDL.h>

#include <deque>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

class GuiDialog;
class IEditable;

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
    // Keeps mWindowFocused from the window events the application is handed
    // (focus gained or lost by any of its windows); call it from onEvent.
    void noteWindowFocus(const SDL_Event& raw);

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
    // A size the system reports for a window: its drawing surface and root
    // window take it, or the window's minimum size when it is smaller (the
    // window is set back to that first).
    static void adoptWindowSize(AppWindow* aw, int w, int h);

    // Registers a bare window with its dialog and makes it modal for
    // MainAppWindow; on failure deletes both and returns null.
    AppWindow* adoptDialog(AppWindow* aw, GuiDialog* dialog, const std::string& title, int w, int h);
    void resolveDialogPosition(int& x, int& y, int w, int h) const;
    void attachDialog(AppWindow* aw) const;
    void openModal(GuiWindow* w);

    void requestDestroy(Uint32 id);
    void processDestroyRequests();
    bool destroyWindow(Uint32 id);
    // Gives the keyboard focus back to MainAppWindow once a dialog that had it is gone.
    static void returnFocusToMainWindow();

    AppWindow* activeAppWindow() const;

    // A request made while events are handled asks for the frame of this
    // pass; one made while the frames are drawn asks for the next pass.
    static void requestFrame();
    static bool finishFrame();
    bool frameNeeded() const;
    // Timers (tooltip delay, auto-repeat, caret) name the tick at which they
    // next need a pass; an idle loop sleeps until the earliest of them. Asked
    // for anew in every frame by whoever still waits for its time.
    static void wakeAt(Uint32 ticks);
    // Ends the loop's wait from any thread (a worker that finished something):
    // the next pass calls onFrame for every window, with no event to route
    // and no frame asked for.
    static void wakeFromAnyThread();

    bool pollEvent(SDL_Event& ev);
    // Pushed by wakeFromAnyThread: it only ends the wait.
    static bool isWakeEvent(const SDL_Event& ev);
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
    // Events are taken for at most this long before a pass draws its frame,
    // so a flood that never ends still leaves time to draw.
    Uint32 mEventSliceMs = 5;
    bool mRenderOnDemand = false;
    int mStartWidth = 0;
    int mStartHeight = 0;
    bool mStartFullscreen = false;
    bool mStartSizeApplied = false;
    SDL_Keycode mFullscreenKey = SDLK_F11;

    static bool sFrameRequested;
    static bool sFrameRequestedNext;
    static bool sDrawing;
    // Counts the passes that draw frames (a new one begins with each drawing).
    static unsigned sDrawingPass;
    static bool sWakePending;
    static Uint32 sWakeAt;

private:
    // Marks the drawing of the frames, so requests made then go to the next pass.
    struct DrawingScope
    {
        DrawingScope()
        {
            sDrawing = true;
            ++sDrawingPass;
        }
        ~DrawingScope() { sDrawing = false; }
        DrawingScope(const DrawingScope&) = delete;
        DrawingScope& operator=(const DrawingScope&) = delete;
    };

    // Nothing to draw, no scripted input, no quit: the loop may sleep.
    bool idle() const;
    void waitForWork();
    void takePendingEvents(Uint32 passStart);
    void sendCloseNotifications();
    void drawFrames();
};
