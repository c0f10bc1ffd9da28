// GuiEngine construction and destruction, the toolkit globals and fonts, frame
// requests, modality and the scripted-input room.
#include "GuiEngine.h"

#include "GuiDialog.h"
#include "GuiWindow.h"
#include "IEditable.h"
#include "GuiFontFallback.h"
#include "GuiFonts.h"
#include "GuiPlatform.h"
#include "GuiVideoStart.h"

#include <SDL_image.h>

#include <cstdio>
#include <iostream>

std::vector<AppWindow*> GuiGlobalWindowList;
AppWindow* MainAppWindow = nullptr;
const unsigned char* GuiDefaultFontMemory = nullptr;
unsigned GuiDefaultFontMemorySize = 0;
TTF_Font* GuiDefaultFont = nullptr;
FT_Face GuiDefaultFace = nullptr;
FT_Library ft = nullptr;
Uint32 GuiGlobalStartTime = 0;

// Both flags start true, so the first finishFrame still leaves a frame requested.
bool GuiEngine::sFrameRequested = true;
bool GuiEngine::sFrameRequestedNext = true;
bool GuiEngine::sDrawing = false;
unsigned GuiEngine::sDrawingPass = 0;
bool GuiEngine::sWakePending = false;
Uint32 GuiEngine::sWakeAt = 0;

namespace {
const char* const kDefaultFontPath = "data/fonts/Vera.ttf";
const int kDefaultFontSize = 14;
}

// Keeps only the pointer: the bytes must stay valid for as long as any font or face opened from
// them. Call it before the engine is constructed, since the constructor opens the default font and
// face.
void GuiSetDefaultFontMemory(const unsigned char* data, unsigned size)
{
    GuiDefaultFontMemory = data;
    GuiDefaultFontMemorySize = size;
}

TTF_Font* GuiOpenFontAtSize(int size)
{
    if (!GuiDefaultFontMemory)
        return TTF_OpenFont(kDefaultFontPath, size);
    SDL_RWops* rw = SDL_RWFromConstMem(GuiDefaultFontMemory, static_cast<int>(GuiDefaultFontMemorySize));
    if (!rw)
        return nullptr;
    // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails, so
    // it must not be freed here.
    return TTF_OpenFontRW(rw, 1, size);
}

AppWindow* GuiFindWindowById(Uint32 id)
{
    for (AppWindow* aw : GuiGlobalWindowList)
        if (aw && aw->id == id)
            return aw;
    return nullptr;
}

GuiEngine::GuiEngine()
{
    GuiApplyWindowsDpiHint();
    if (!GuiStartVideo())
        throw Error{0};
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    IMG_Init(IMG_INIT_PNG);
    if (TTF_Init() != 0)
        throw Error{0};
    FT_Init_FreeType(&ft);

    GuiDefaultFont = GuiOpenFontAtSize(kDefaultFontSize);
    if (!GuiDefaultFont) {
        std::cerr << "Schriftart konnte nicht geladen werden: " << SDL_GetError() << std::endl;
        return;
    }
    FT_Error err;
    if (GuiDefaultFontMemory)
        err = FT_New_Memory_Face(ft, GuiDefaultFontMemory, static_cast<FT_Long>(GuiDefaultFontMemorySize), 0,
                                 &GuiDefaultFace);
    else
        err = FT_New_Face(ft, kDefaultFontPath, 0, &GuiDefaultFace);
    // A missing face does not stop the start-up; it stays null, and the destructor tests for that.
    if (err != 0) {
        GuiDefaultFace = nullptr;
    } else {
        FT_Error cm = FT_Select_Charmap(GuiDefaultFace, FT_ENCODING_UNICODE);
        if (cm != 0)
            std::printf("Fehler beim Setzen der Unicode-Charmap: %d\n", cm);
        FT_Set_Pixel_Sizes(GuiDefaultFace, 0, kDefaultFontSize);
    }
    // Without the fallback file the missing glyphs show as Vera's boxes.
    GuiOpenDefaultFallback(kGuiFallbackFontPath, kDefaultFontSize);
    SDL_StartTextInput();
}

GuiEngine::~GuiEngine()
{
    mDestroyRequests.clear();
    // Takes the first entry anew each time, because destroying a window changes the map and would
    // invalidate a running iterator. The loop relies on destroyWindow removing the entry.
    while (!mWindows.empty())
        destroyWindow(mWindows.begin()->first);
    // A later engine in the same process opens its own font and face.
    GuiCloseDefaultFallback();
    // The face must go before its library: FT_Done_FreeType frees the faces it still owns, so
    // releasing this one afterwards would free it twice.
    if (GuiDefaultFace) {
        FT_Done_Face(GuiDefaultFace);
        GuiDefaultFace = nullptr;
    }
    if (ft) {
        FT_Done_FreeType(ft);
        ft = nullptr;
    }
    if (GuiDefaultFont) {
        TTF_CloseFont(GuiDefaultFont);
        GuiDefaultFont = nullptr;
    }
    TTF_Quit();
    SDL_Quit();
}

void GuiEngine::shutdown()
{
    mQuitRequested = true;
}

// The last focus event decides. When the focus moves between two of the program's windows, the
// flag ends true because the gain follows the loss.
void GuiEngine::noteWindowFocus(const SDL_Event& raw)
{
    if (raw.type != SDL_WINDOWEVENT)
        return;
    if (raw.window.event == SDL_WINDOWEVENT_FOCUS_GAINED)
        mWindowFocused = true;
    else if (raw.window.event == SDL_WINDOWEVENT_FOCUS_LOST)
        mWindowFocused = false;
}

AppWindow* GuiEngine::activeAppWindow() const
{
    // Looks the id up instead of keeping a pointer, so an id whose window has left the map gives
    // null.
    auto it = mWindows.find(mActiveWindowId);
    return it == mWindows.end() ? nullptr : it->second;
}

void GuiEngine::requestFrame()
{
    if (sDrawing)
        sFrameRequestedNext = true;
    else
        sFrameRequested = true;
}

// With sWakeAt at 0xFFFFFFF0 and ticks at 0x10 the difference is 0x20, which is positive, so the
// earlier time stays. This holds while the two lie less than 2^31 ms, about 24 days, apart.
void GuiEngine::wakeAt(Uint32 ticks)
{
    // Tick counts wrap: the earlier of two is the one the other is ahead of.
    if (!sWakePending || static_cast<Sint32>(ticks - sWakeAt) < 0)
        sWakeAt = ticks;
    sWakePending = true;
}

namespace {

// Registered once, by whichever thread asks first. The first registered
// type is SDL_USEREVENT itself, which others push too: the marker tells ours.
Uint32 wakeEventType()
{
    static const Uint32 type = SDL_RegisterEvents(1);
    return type;
}

// Only its address matters; the value is not used.
char gWakeMarker;

} // namespace

void GuiEngine::wakeFromAnyThread()
{
    SDL_Event ev{};
    ev.type = wakeEventType();
    ev.user.data1 = &gWakeMarker;
    // SDL_RegisterEvents returns this value when no event types are left, and then nothing is
    // pushed. SDL copies the event into its queue, so the local one may go out of scope.
    if (ev.type != static_cast<Uint32>(-1))
        SDL_PushEvent(&ev);
}

bool GuiEngine::isWakeEvent(const SDL_Event& ev)
{
    return ev.type == wakeEventType() && ev.user.data1 == &gWakeMarker;
}

// Moves the requests made during drawing into the coming pass. One such request gives one more
// frame; if nothing asks again, the next call returns false.
bool GuiEngine::finishFrame()
{
    sFrameRequested = sFrameRequestedNext;
    sFrameRequestedNext = false;
    return sFrameRequested;
}

bool GuiEngine::frameNeeded() const
{
    if (!mRenderOnDemand)
        return true;
    // An input hook keeps frames coming even when nothing has asked for one.
    return sFrameRequested || mInputHook != nullptr;
}

void GuiEngine::openModal(GuiWindow* w)
{
    requestFrame();
    // Saved before it is cleared, because endModal gives the text focus back from here.
    mSavedTextFocus = mTextFocus;
    mTextFocus = nullptr;
    mModalWindow = w;
    for (auto& entry : mWindows) {
        GuiWindow* other = entry.second->main_window;
        // Ends any mouse capture in the other windows, so a drag begun there does not carry on
        // behind the modal window.
        if (other && other != w)
            other->cancelMouseCapture();
    }
    // Comes last, so that clearing mTextFocus above cannot undo the focus set here. A modal window
    // that is not a GuiDialog gets no initial focus.
    if (auto* dialog = dynamic_cast<GuiDialog*>(w))
        dialog->setFocus(dialog->initialFocus());
}

void GuiEngine::setInputHook(GuiInputHook* hook)
{
    mInputHook = hook;
}

void GuiEngine::injectEvent(const SDL_Event& ev)
{
    mInjectedEvents.push_back(ev);
}
