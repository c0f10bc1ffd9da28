// GuiWindow: the content of one AppWindow. It owns a flat list of children and
// routes every raw SDL event to the popup, the captured, the hovered or the
// focused child; it keeps the popup stack, the destroy queue, the tooltip timer
// and a render cache that redraws a child only after it was invalidated.
//
// Index of the sources:
//   GuiWindow.cpp         children, hit tests, lookup, focus, capture, commands,
//                         popups, destroy queue, resize, locate
//   GuiWindowRouting.cpp  handleEvent: the routing of every event kind
//   GuiTooltip.cpp        tooltip timing and drawing
//   GuiRenderCache.cpp    render() with the per-child render cache
//   GuiRenderChanged.cpp  renderChanged(): what changed only, on a software renderer
//
// The render cache can be switched off with setRenderCacheEnabled(false)
// (benchmarks compare both ways). Software renderers draw into the window's
// own pixels, which stay from frame to frame: there the window itself is the
// cache, and a frame draws again only the children whose look changed, the
// places of children that moved, whatever overlaps them, and the tooltip
// where it changed (a popup or an overlay still draws everything).
#pragma once

#include "GuiObject.h"

#include <string>
#include <vector>

struct AppWindow;
class GuiEngine;

struct HitInfo
{
    GuiObject* object = nullptr;
    int localX = 0;
    int localY = 0;
};

struct GuiLocation
{
    SDL_Rect visible{0, 0, 0, 0};
    SDL_Rect screen{0, 0, 0, 0};
    int centerX = 0;
    int centerY = 0;
};

class GuiWindow : public GuiObject
{
public:
    GuiWindow(AppWindow* aw, int id, int x, int y, int w, int h, SDL_Color color);
    ~GuiWindow() override;

    GuiObject* addChild(GuiObject* obj);
    template <class T>
    T* addChild(T* obj)
    {
        addChild(static_cast<GuiObject*>(obj));
        return obj;
    }
    void move(int x, int y);

    bool hitTestLocal(int x, int y, HitInfo& hit) const;
    GuiObject* objectAt(int x, int y) override;
    GuiObject* findByName(const std::string& name) override;
    bool findPart(const std::string& part, GuiObject*& obj, SDL_Rect& rect) override;
    const char* className() const override;

    void setFocus(GuiObject* obj);
    void cancelMouseCapture();

    void dispatchCommand(int cmdId, int sourceId, gui_param param, GuiObject* source);

    void openPopup(GuiObject* p);
    void closePopup(bool unused);
    void closeTopPopup(bool unused);
    void closePopupsAfter(GuiObject* p);
    void closeAllPopups(bool resetMenuBar);
    GuiObject* topmostPopupAt(int x, int y) const;
    bool pointInAnyPopup(int x, int y) const;

    void enqueueDestroy(GuiObject* obj);
    void processDestroyQueue();

    void update(unsigned int nowMs) override;
    void updateTooltip(unsigned int nowMs);
    void updateTooltipState(unsigned int nowMs);

    void render(SDL_Renderer* renderer) override;
    void renderTooltip(SDL_Renderer* renderer);
    void resize(SDL_Renderer* renderer, int w, int h) override;

    bool locate(const GuiObject* obj, const SDL_Rect& rect, GuiLocation& loc);
    bool locate(const GuiObject* obj, GuiLocation& loc);

    // ev.raw must not be null; commands never come here.
    void handleEvent(GuiEvent& ev) override;

    // The window manager's close of this window: true when the window ended
    // itself (a dialog cancels); false lets the program end.
    virtual bool onWindowClose();

    void setRenderCacheEnabled(bool on) { mCacheEnabled = on; }
    // The next render draws everything: the window's pixels may be lost (a
    // window event such as an expose or a new size).
    void redrawWhole() { mRedrawWhole = true; }
    bool renderCacheEnabled() const { return mCacheEnabled; }
    // The box the tooltip would take now (text size from GuiDefaultFont).
    bool tooltipRect(SDL_Rect& box) const;

    std::vector<GuiObject*> mChildren;
    std::vector<GuiObject*> mDestroyQueue;
    AppWindow* mAppWindow;
    GuiObject* mFocus = nullptr;
    GuiObject* mCapture = nullptr;
    GuiObject* mHover = nullptr;
    std::vector<GuiObject*> mPopups;
    GuiObject* mActivePopup = nullptr;
    GuiObject* mLastPopup = nullptr;
    GuiEngine* mEngine;
    SDL_Texture* mCacheTarget = nullptr;
    bool mCacheChecked = false;
    bool mCacheUsable = true;
    int mCacheSuspend = 0;
    GuiObject* mTooltipObject = nullptr;
    Uint32 mTooltipSince = 0;
    bool mTooltipShown = false;
    int mMouseX = 0;
    int mMouseY = 0;

private:
    bool mCacheEnabled = true;
    // What the last render drew on a software renderer: the children with
    // their boxes, whether a popup or an overlay lay over them, and the tooltip.
    bool mRedrawWhole = true;
    std::vector<GuiObject*> mDrawnChildren;
    std::vector<SDL_Rect> mDrawnBoxes;
    bool mDrawnOverlays = false;
    bool mDrawnTooltip = false;
    SDL_Rect mDrawnTooltipBox{0, 0, 0, 0};
    std::string mDrawnTooltipText;

    // Clears every non-owning pointer to o (it is deleted or detached next).
    void forget(const GuiObject* o);

    void syncTextInput() const;
    void settleHoverAfterPopups();
    bool routeToActivePopup(GuiEvent& ev);
    void routeByKind(GuiEvent& ev);
    void deliver(GuiObject* o, GuiEvent& ev);
    void setLocal(GuiObject* o, GuiEvent& ev, int mouseX, int mouseY);
    void routeMotion(GuiEvent& ev);
    void routeButtonDown(GuiEvent& ev);
    void routeButtonUp(GuiEvent& ev);
    void routeWheel(GuiEvent& ev);
    void routeWindowEvent(GuiEvent& ev);
    void routeToFocus(GuiEvent& ev);
    void clearHover();
    void renderChildCached(SDL_Renderer* renderer, GuiObject* child);
    // On a software renderer: false when everything must be drawn.
    bool renderChanged(SDL_Renderer* renderer);
    // A popup or the scripted-input overlay lies over the children.
    bool overlaysShown() const;
    void noteDrawn();
};
