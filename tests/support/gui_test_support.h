// Shared helpers for toolkit tests:
//   useVideoDriver / useRenderDriver / useVeraAsDefaultFont  SDL drivers and default font before an engine starts
//   ScopedFont / ScopedDefaultFont          the Vera font without an engine
//   SurfaceRenderer                         SDL's software renderer over an SDL_Surface (no display)
//   mouseMotion, mouseDown, keyDown, ...    synthesized SDL events in window coordinates
//   send                                    hands a raw event to a window as the application does
//   RecordingObject                         a child that records what the window gives it
//   RecordingEngine                         an engine that records onEvent and counts onFrame passes
//   HeadlessWindow                          a RecordingEngine with one hidden window on the dummy driver
//   isDark / isLight, SurfaceRenderer::count pixel rules over a rectangle
#pragma once

#include "GuiEngine.h"
#include "GuiObject.h"
#include "GuiWindow.h"
#include "GuiFonts.h"
#include "GuiTextureRetire.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace guitest {

// ---- SDL set-up -------------------------------------------------------------

// Selects SDL's video driver for every SDL_Init that follows ("dummy" headless, "x11" under Xvfb).
inline void useVideoDriver(const char* name)
{
    setenv("SDL_VIDEODRIVER", name, 1);
}

inline std::string veraPath()
{
    const std::string system = "/usr/share/fonts/truetype/ttf-bitstream-vera/Vera.ttf";
    if (std::ifstream(system).good())
        return system;
    return std::string(ROVANTA_BUILD_DIR) + "/data/fonts/Vera.ttf";
}

// Hands the Vera file to the engine as its in-memory default font, so engines
// under test do not depend on the working directory.
inline void useVeraAsDefaultFont()
{
    static const std::vector<unsigned char> bytes = [] {
        std::ifstream in(veraPath(), std::ios::binary);
        return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    GuiSetDefaultFontMemory(bytes.empty() ? nullptr : bytes.data(), static_cast<unsigned>(bytes.size()));
}

// Names SDL's renderer for the windows that follow (as SDL_RENDER_DRIVER
// does); null leaves the toolkit's own choice, the software renderer.
inline void useRenderDriver(const char* name)
{
    if (name)
        setenv("SDL_RENDER_DRIVER", name, 1);
    else
        unsetenv("SDL_RENDER_DRIVER");
}

// The drivers and the default font for an engine about to be constructed.
inline void prepareEngine(const char* driver, const char* renderDriver = nullptr)
{
    useVideoDriver(driver);
    useRenderDriver(renderDriver);
    useVeraAsDefaultFont();
}

// The Vera font at a size, with SDL_ttf initialised for the scope.
class ScopedFont
{
public:
    explicit ScopedFont(int size = 14)
    {
        TTF_Init();
        mFont = TTF_OpenFont(veraPath().c_str(), size);
    }
    ~ScopedFont()
    {
        if (mFont)
            TTF_CloseFont(mFont);
        TTF_Quit();
    }
    ScopedFont(const ScopedFont&) = delete;
    ScopedFont& operator=(const ScopedFont&) = delete;
    TTF_Font* get() const { return mFont; }

private:
    TTF_Font* mFont = nullptr;
};

// Installs the Vera font as GuiDefaultFont for the scope (tests without an engine).
class ScopedDefaultFont
{
public:
    explicit ScopedDefaultFont(int size = 14) : mFont(size), mSaved(GuiDefaultFont) { GuiDefaultFont = mFont.get(); }
    ~ScopedDefaultFont() { GuiDefaultFont = mSaved; }
    TTF_Font* get() const { return mFont.get(); }

private:
    ScopedFont mFont;
    TTF_Font* mSaved;
};

// ---- Software rendering into a surface -----------------------------------------

class SurfaceRenderer
{
public:
    SurfaceRenderer(int w, int h)
        : surface(SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA8888)),
          renderer(surface ? SDL_CreateSoftwareRenderer(surface) : nullptr)
    {
    }
    ~SurfaceRenderer()
    {
        if (renderer) {
            OnRendererDestroyed(renderer);
            SDL_DestroyRenderer(renderer);
        }
        if (surface)
            SDL_FreeSurface(surface);
    }
    SurfaceRenderer(const SurfaceRenderer&) = delete;
    SurfaceRenderer& operator=(const SurfaceRenderer&) = delete;

    // The pixel as drawn so far (pending render commands are flushed first).
    SDL_Color pixel(int x, int y) const
    {
        SDL_RenderFlush(renderer);
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        Uint32 value;
        std::memcpy(&value, row + x * 4, 4);
        SDL_Color c;
        SDL_GetRGBA(value, surface->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }
    bool pixelIs(int x, int y, SDL_Color want) const
    {
        SDL_Color c = pixel(x, y);
        return c.r == want.r && c.g == want.g && c.b == want.b;
    }
    // How many pixels of r the rule holds for.
    int count(const SDL_Rect& r, const std::function<bool(SDL_Color)>& rule) const
    {
        int n = 0;
        for (int y = r.y; y < r.y + r.h; ++y)
            for (int x = r.x; x < r.x + r.w; ++x)
                n += rule(pixel(x, y)) ? 1 : 0;
        return n;
    }

    SDL_Surface* surface;
    SDL_Renderer* renderer;
};

// Near black (dark text, outlines) and near white (light text on a dark band).
inline bool isDark(SDL_Color c)
{
    return c.r < 60 && c.g < 60 && c.b < 60;
}

inline bool isLight(SDL_Color c)
{
    return c.r > 230 && c.g > 230 && c.b > 230;
}

// ---- Event synthesis (window coordinates) ---------------------------------------

inline SDL_Event mouseMotion(Uint32 windowId, int x, int y)
{
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = windowId;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

inline SDL_Event mouseButton(Uint32 type, Uint32 windowId, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    SDL_Event e{};
    e.type = type;
    e.button.windowID = windowId;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event mouseDown(Uint32 windowId, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    return mouseButton(SDL_MOUSEBUTTONDOWN, windowId, x, y, button);
}

inline SDL_Event mouseUp(Uint32 windowId, int x, int y, Uint8 button = SDL_BUTTON_LEFT)
{
    return mouseButton(SDL_MOUSEBUTTONUP, windowId, x, y, button);
}

inline SDL_Event mouseWheel(Uint32 windowId, int x, int y, int dy)
{
    SDL_Event e{};
    e.type = SDL_MOUSEWHEEL;
    e.wheel.windowID = windowId;
    e.wheel.y = dy;
    e.wheel.preciseY = static_cast<float>(dy);
    e.wheel.mouseX = x;
    e.wheel.mouseY = y;
    return e;
}

inline SDL_Event key(Uint32 type, Uint32 windowId, SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    SDL_Event e{};
    e.type = type;
    e.key.windowID = windowId;
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(sym);
    e.key.keysym.mod = mod;
    return e;
}

inline SDL_Event keyDown(Uint32 windowId, SDL_Keycode sym, Uint16 mod = KMOD_NONE, bool repeat = false)
{
    return key(SDL_KEYDOWN, windowId, sym, mod, repeat);
}

inline SDL_Event keyUp(Uint32 windowId, SDL_Keycode sym, Uint16 mod = KMOD_NONE)
{
    return key(SDL_KEYUP, windowId, sym, mod);
}

inline SDL_Event textInput(Uint32 windowId, const char* text)
{
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    e.text.windowID = windowId;
    std::strncpy(e.text.text, text, sizeof(e.text.text) - 1);
    return e;
}

inline SDL_Event windowEvent(Uint32 windowId, Uint8 sub, int data1 = 0, int data2 = 0)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = windowId;
    e.window.event = sub;
    e.window.data1 = data1;
    e.window.data2 = data2;
    return e;
}

// An application-defined event (no window id); `code` tells pushed events apart.
inline SDL_Event userEvent(int code)
{
    SDL_Event e{};
    e.type = SDL_USEREVENT;
    e.user.code = code;
    return e;
}

// A raw toolkit event as the engine builds it.
inline GuiEvent rawEvent(const SDL_Event& e, Uint32 windowId = 0)
{
    GuiEvent ev;
    ev.type = GE_RawSDL;
    ev.window_id = windowId;
    ev.raw = &e;
    return ev;
}

// Hands a raw event to a window as the application's onEvent does.
inline void send(GuiWindow& window, const SDL_Event& e)
{
    GuiEvent ev = rawEvent(e);
    window.handleEvent(ev);
}

// ---- Recording objects ------------------------------------------------------

struct RecordedEvent
{
    Uint32 type = 0;
    int x = 0;          // GuiEvent::x, relative to the object where the window set it
    int y = 0;
    GuiObject* target = nullptr; // GuiEvent::mEventObject
    int id = -1;                 // GuiEvent::mId
    SDL_Event raw{};
};

class RecordingObject : public GuiObject
{
public:
    RecordingObject(int id, int x, int y, int w, int h, SDL_Color color = SDL_Color{90, 120, 200, 255})
        : GuiObject(nullptr, id, x, y, w, h, color)
    {
    }
    ~RecordingObject() override
    {
        if (deletedFlag)
            *deletedFlag = true;
    }

    void handleEvent(GuiEvent& ev) override
    {
        RecordedEvent r;
        r.type = ev.raw ? ev.raw->type : 0;
        r.x = ev.x;
        r.y = ev.y;
        r.target = ev.mEventObject;
        r.id = ev.mId;
        if (ev.raw)
            r.raw = *ev.raw;
        events.push_back(r);
        if (onEvent)
            onEvent(ev);
    }
    bool wantsMouseWheel() const override { return wantsWheel; }
    bool wantsRenderCache() const override { return wantsCache; }
    bool coversBox() const override { return covers; }
    const char* className() const override { return "RecordingObject"; }
    void render(SDL_Renderer* renderer) override
    {
        ++renders;
        GuiObject::render(renderer);
    }
    void update(unsigned int nowMs) override { lastUpdate = nowMs; }
    void onMouseEnter(int localX, int localY) override
    {
        ++enters;
        enterX = localX;
        enterY = localY;
    }
    void onMouseLeave() override { ++leaves; }
    void loseFocus() override { ++focusLosses; }
    void refreshLayout() override { ++layouts; }

    int count(Uint32 type) const
    {
        int n = 0;
        for (const RecordedEvent& e : events)
            n += e.type == type ? 1 : 0;
        return n;
    }
    const RecordedEvent& last() const { return events.back(); }

    std::vector<RecordedEvent> events;
    std::function<void(GuiEvent&)> onEvent;
    bool wantsWheel = false;
    bool wantsCache = false;
    bool covers = false;
    bool* deletedFlag = nullptr;
    int renders = 0;
    unsigned int lastUpdate = 0;
    int enters = 0;
    int enterX = 0;
    int enterY = 0;
    int leaves = 0;
    int focusLosses = 0;
    int layouts = 0;
};

// ---- Recording engine -----------------------------------------------------------

struct SeenEvent
{
    AppWindow* window = nullptr;
    GuiEvent ev;   // ev.raw is cleared; the raw event is copied into `raw`
    SDL_Event raw{};
    bool hasRaw = false;
};

// Construct after prepareEngine(driver). onFrame counts passes, draws each
// window (update, render, present) unless drawWindows is off, and calls
// shutdown() once `stopAfterFrames` passes were made. Raw events are recorded
// and then forwarded to the window, as the application does.
class RecordingEngine : public GuiEngine
{
public:
    void onFrame(AppWindow* aw) override
    {
        ++frames;
        if (frameHook)
            frameHook(aw);
        if (drawWindows && aw->main_window && aw->renderer) {
            aw->main_window->update(SDL_GetTicks());
            aw->main_window->render(aw->renderer);
            SDL_RenderPresent(aw->renderer);
        }
        if (stopAfterFrames > 0 && frames >= stopAfterFrames)
            shutdown();
    }

    void onEvent(AppWindow* aw, GuiEvent& ev) override
    {
        SeenEvent seen;
        seen.window = aw;
        seen.ev = ev;
        seen.ev.raw = nullptr;
        if (ev.raw) {
            seen.raw = *ev.raw;
            seen.hasRaw = true;
        }
        events.push_back(seen);
        if (eventHook)
            eventHook(aw, ev);
        if (forwardToWindow && ev.type == GE_RawSDL && ev.raw && aw && aw->main_window)
            aw->main_window->handleEvent(ev);
    }

    std::vector<GuiCommandPayload> commands() const
    {
        std::vector<GuiCommandPayload> out;
        for (const SeenEvent& s : events)
            if (s.ev.type == GE_Command)
                out.push_back(s.ev.cmd);
        return out;
    }
    // The commands with one id, in the order sent.
    std::vector<GuiCommandPayload> commandsOf(int cmdId) const
    {
        std::vector<GuiCommandPayload> out;
        for (const GuiCommandPayload& c : commands())
            if (c.cmd_id == cmdId)
                out.push_back(c);
        return out;
    }
    // The ids and the parameters of all commands, in the order sent.
    std::vector<int> commandIds() const
    {
        std::vector<int> out;
        for (const GuiCommandPayload& c : commands())
            out.push_back(c.cmd_id);
        return out;
    }
    std::vector<gui_param> commandParams() const
    {
        std::vector<gui_param> out;
        for (const GuiCommandPayload& c : commands())
            out.push_back(c.param);
        return out;
    }
    int countRaw(Uint32 type) const
    {
        int n = 0;
        for (const SeenEvent& s : events)
            n += (s.hasRaw && s.raw.type == type) ? 1 : 0;
        return n;
    }

    std::vector<SeenEvent> events;
    int frames = 0;
    int stopAfterFrames = -1;
    bool drawWindows = true;
    bool forwardToWindow = true;
    std::function<void(AppWindow*)> frameHook;
    std::function<void(AppWindow*, GuiEvent&)> eventHook;
};

// A recording engine with one hidden window on SDL's dummy video driver, for
// controls that dispatch commands; `aw` is null when the window could not be made.
struct HeadlessWindow
{
    HeadlessWindow(const char* title, int w, int h, SDL_Color background = SDL_Color{200, 200, 200, 255})
    {
        prepareEngine("dummy");
        engine = std::make_unique<RecordingEngine>();
        aw = engine->createAppWindow(engine.get(), title, 0, 0, w, h, SDL_WINDOW_HIDDEN, background);
        window = aw ? aw->main_window : nullptr;
    }

    std::unique_ptr<RecordingEngine> engine;
    AppWindow* aw = nullptr;
    GuiWindow* window = nullptr;
};

// Pumps SDL and drops whatever the system queued so far (window shown,
// exposed, focus ...), so that a test sees only the events it pushes.
inline void drainSdlEvents()
{
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
}

} // namespace guitest
