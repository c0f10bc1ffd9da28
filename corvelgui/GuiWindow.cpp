// GuiWindow: everything but the event routing (GuiWindowRouting.cpp), the
// tooltip (GuiTooltip.cpp) and drawing (GuiRenderCache.cpp).
//
// [SECTION] Construction and children
// [SECTION] Hit tests and lookup
// [SECTION] Focus, capture and commands
// [SECTION] Popups
// [SECTION] Deferred deletion
// [SECTION] Per-frame update and resize
// [SECTION] Locating an object
#include "GuiTicks.h"
#include "GuiWindow.h"

#include "GuiEngine.h"
#include "IEditable.h"
#include "GuiTextureRetire.h"

#include <algorithm>

namespace {
// Frames drawn without cache after a resize, so a drag-resize does not
// re-create window-sized textures on every frame.
const int kResizeCacheSuspendFrames = 15;

bool contains(const GuiObject* o, int x, int y)
{
    return x >= o->mX && x < o->mX + o->mW && y >= o->mY && y < o->mY + o->mH;
}

template <class T>
bool erase(std::vector<T*>& list, const T* item)
{
    auto it = std::remove(list.begin(), list.end(), item);
    if (it == list.end())
        return false;
    list.erase(it, list.end());
    return true;
}
} // namespace

// [SECTION] Construction and children

GuiWindow::GuiWindow(AppWindow* aw, int id, int x, int y, int w, int h, SDL_Color color)
    : GuiObject(nullptr, id, x, y, w, h, color), mAppWindow(aw), mEngine(aw ? aw->gui_engine : nullptr)
{
}

GuiWindow::~GuiWindow()
{
    // Popped first, so their owners let go of them and kept popups (menus)
    // leave the child list before the children are deleted.
    while (!mPopups.empty())
        closeTopPopup(true);
    std::vector<GuiObject*> children;
    children.swap(mChildren);
    for (GuiObject* child : children)
        delete child;
    // Queued objects that were no children (yet) are owned here as well.
    for (GuiObject* queued : mDestroyQueue)
        if (std::find(children.begin(), children.end(), queued) == children.end())
            delete queued;
    mDestroyQueue.clear();
    if (mCacheTarget && mAppWindow && mAppWindow->renderer)
        retireTexture(mAppWindow->renderer, mCacheTarget);
    mCacheTarget = nullptr;
}

GuiObject* GuiWindow::addChild(GuiObject* obj)
{
    if (!obj)
        return nullptr;
    obj->mX += mX;
    obj->mY += mY;
    obj->mParent = this;
    obj->mWindow = this;
    obj->refreshLayout();
    mChildren.push_back(obj);
    return obj;
}

void GuiWindow::move(int x, int y)
{
    if (x != -1)
        mX = x;
    if (y != -1)
        mY = y;
    for (GuiObject* child : mChildren) {
        if (!child)
            continue;
        child->mX = child->mBaseX + mX;
        child->mY = child->mBaseY + mY;
    }
}

const char* GuiWindow::className() const
{
    return "GuiWindow";
}

bool GuiWindow::onWindowClose()
{
    return false;
}

// [SECTION] Hit tests and lookup

bool GuiWindow::hitTestLocal(int x, int y, HitInfo& hit) const
{
    for (auto it = mChildren.rbegin(); it != mChildren.rend(); ++it) {
        GuiObject* child = *it;
        if (child && contains(child, x, y)) {
            hit.object = child;
            hit.localX = x - child->mX;
            hit.localY = y - child->mY;
            return true;
        }
    }
    return false;
}

GuiObject* GuiWindow::objectAt(int x, int y)
{
    HitInfo hit;
    if (hitTestLocal(x, y, hit))
        return hit.object->objectAt(x, y);
    return contains(this, x, y) ? this : nullptr;
}

GuiObject* GuiWindow::findByName(const std::string& name)
{
    if (GuiObject* self = GuiObject::findByName(name))
        return self;
    for (GuiObject* child : mChildren)
        if (child)
            if (GuiObject* found = child->findByName(name))
                return found;
    return nullptr;
}

bool GuiWindow::findPart(const std::string& part, GuiObject*& obj, SDL_Rect& rect)
{
    for (auto it = mPopups.rbegin(); it != mPopups.rend(); ++it)
        if (*it && (*it)->findPart(part, obj, rect))
            return true;
    for (GuiObject* child : mChildren)
        if (child && child->findPart(part, obj, rect))
            return true;
    return false;
}

// [SECTION] Focus, capture and commands

void GuiWindow::setFocus(GuiObject* obj)
{
    if (obj == mFocus)
        return;
    if (mFocus) {
        mFocus->mFocused = false;
        mFocus->loseFocus();
        mFocus->invalidate();
    }
    for (GuiObject* child : mChildren)
        if (child)
            child->mFocused = false;
    mFocus = obj;
    if (obj) {
        obj->mFocused = true;
        obj->invalidate();
    }
    if (mEngine)
        mEngine->mTextFocus = dynamic_cast<IEditable*>(obj);
}

void GuiWindow::cancelMouseCapture()
{
    GuiObject* c = mCapture;
    if (!c)
        return;
    mCapture = nullptr;
    SDL_Event up{};
    up.type = SDL_MOUSEBUTTONUP;
    up.button.timestamp = GuiGetTicks();
    up.button.windowID = mAppWindow ? mAppWindow->id : 0;
    up.button.button = SDL_BUTTON_LEFT;
    up.button.state = SDL_RELEASED;
    up.button.clicks = 0;
    up.button.x = -1;
    up.button.y = -1;
    GuiEvent ev;
    ev.type = GE_RawSDL;
    ev.raw = &up;
    c->handleEvent(ev);
}

void GuiWindow::dispatchCommand(int cmdId, int sourceId, gui_param param, GuiObject* source)
{
    if (!mEngine || !mAppWindow)
        return;
    if (mEngine->mModalWindow && mEngine->mModalWindow != this)
        return;
    GuiEvent ev;
    ev.type = GE_Command;
    ev.window_id = mAppWindow->id;
    ev.cmd.cmd_id = cmdId;
    ev.cmd.source_id = sourceId;
    ev.cmd.param = param;
    ev.cmd.source = source ? source : this;
    mEngine->onEvent(mAppWindow, ev);
}

// [SECTION] Popups

// Typed text belongs to a text field, never to a popup: text input is on
// exactly while no popup is open, whichever way the last one closed.
void GuiWindow::syncTextInput() const
{
    if (mPopups.empty())
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void GuiWindow::openPopup(GuiObject* p)
{
    if (!p)
        return;
    p->mParent = this;
    if (std::find(mChildren.begin(), mChildren.end(), p) == mChildren.end())
        addChild(p);
    mPopups.push_back(p);
    mActivePopup = p;
    mLastPopup = p;
    syncTextInput();
}

void GuiWindow::closeTopPopup(bool)
{
    if (mPopups.empty())
        return;
    GuiObject* p = mPopups.back();
    mPopups.pop_back();
    p->onPopupClosed();
    if (p->keepWhenPopped()) {
        erase(mChildren, p);
        p->mParent = nullptr;
        forget(p);
    } else {
        p->requestDestroy();
    }
    mActivePopup = mPopups.empty() ? nullptr : mPopups.back();
    mLastPopup = mActivePopup;
    syncTextInput();
    settleHoverAfterPopups();
}

// While a popup had the pointer, the control hovered before it kept its hover;
// once the last popup closes, that holds only while the pointer is still on it.
void GuiWindow::settleHoverAfterPopups()
{
    if (!mPopups.empty() || !mHover)
        return;
    HitInfo hit;
    if (!hitTestLocal(mMouseX, mMouseY, hit) || hit.object != mHover)
        clearHover();
}

void GuiWindow::closePopupsAfter(GuiObject* p)
{
    while (!mPopups.empty() && mPopups.back() != p)
        closeTopPopup(true);
}

void GuiWindow::closeAllPopups(bool resetMenuBar)
{
    while (!mPopups.empty())
        closeTopPopup(true);
    if (!resetMenuBar)
        return;
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i])
            mChildren[i]->onPopupsReset();
}

void GuiWindow::closePopup(bool)
{
    if (mLastPopup) {
        GuiObject* p = mLastPopup;
        p->onMouseLeave();
        // Off the stack too: the next mouse event would otherwise reach it after deletion.
        if (erase(mPopups, p))
            p->onPopupClosed();
        p->requestDestroy();
        mLastPopup = nullptr;
    }
    mActivePopup = nullptr;
    syncTextInput();
    settleHoverAfterPopups();
}

GuiObject* GuiWindow::topmostPopupAt(int x, int y) const
{
    for (auto it = mPopups.rbegin(); it != mPopups.rend(); ++it)
        if (*it && contains(*it, x, y))
            return *it;
    return nullptr;
}

bool GuiWindow::pointInAnyPopup(int x, int y) const
{
    return topmostPopupAt(x, y) != nullptr;
}

// [SECTION] Deferred deletion

void GuiWindow::forget(const GuiObject* o)
{
    if (mFocus == o)
        mFocus = nullptr;
    if (mHover == o)
        mHover = nullptr;
    if (mCapture == o)
        mCapture = nullptr;
    if (mActivePopup == o)
        mActivePopup = nullptr;
    if (mLastPopup == o)
        mLastPopup = nullptr;
    if (mTooltipObject == o) {
        mTooltipObject = nullptr;
        mTooltipShown = false;
    }
}

void GuiWindow::enqueueDestroy(GuiObject* obj)
{
    if (obj && std::find(mDestroyQueue.begin(), mDestroyQueue.end(), obj) == mDestroyQueue.end())
        mDestroyQueue.push_back(obj);
}

void GuiWindow::processDestroyQueue()
{
    // Destructors may queue further objects; those are handled in the next round.
    while (!mDestroyQueue.empty()) {
        std::vector<GuiObject*> queue;
        queue.swap(mDestroyQueue);
        for (GuiObject* o : queue) {
            forget(o);
            // Still on the stack when deleted by request: its owner must let go too.
            if (erase(mPopups, o)) {
                o->onPopupClosed();
                syncTextInput();
            }
            if (mEngine) {
                IEditable* editable = dynamic_cast<IEditable*>(o);
                if (editable && mEngine->mTextFocus == editable)
                    mEngine->mTextFocus = nullptr;
                if (editable && mEngine->mSavedTextFocus == editable)
                    mEngine->mSavedTextFocus = nullptr;
            }
            erase(mChildren, o);
            delete o;
        }
    }
}

// [SECTION] Per-frame update and resize

void GuiWindow::update(unsigned int nowMs)
{
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i])
            mChildren[i]->update(nowMs);
    updateTooltip(nowMs);
}

void GuiWindow::resize(SDL_Renderer* renderer, int w, int h)
{
    const int oldW = mW;
    const int oldH = mH;
    mW = w;
    mH = h;
    // Children that follow the window's size (a menu bar its width) lay out
    // again; drawing panels stretch with it.
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i])
            mChildren[i]->refreshLayout();
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i])
            mChildren[i]->windowResized(renderer, oldW, oldH, w, h);
    mCacheSuspend = kResizeCacheSuspendFrames;
    mRedrawWhole = true;
}

// [SECTION] Locating an object

bool GuiWindow::locate(const GuiObject* obj, const SDL_Rect& rect, GuiLocation& loc)
{
    if (!obj)
        return false;
    SDL_Rect visible = rect;
    const GuiObject* last = obj;
    for (const GuiObject* a = obj->mParent; a; a = a->mParent) {
        SDL_Rect bounds{a->mX, a->mY, a->mW, a->mH};
        SDL_Rect cut;
        if (!SDL_IntersectRect(&visible, &bounds, &cut))
            return false;
        visible = cut;
        last = a;
    }
    if (last != this)
        return false;
    const int cx = visible.x + visible.w / 2;
    const int cy = visible.y + visible.h / 2;
    const GuiObject* probe = objectAt(cx, cy);
    while (probe && probe != obj)
        probe = probe->mParent;
    if (!probe)
        return false;
    int sx = 0;
    int sy = 0;
    if (mAppWindow && mAppWindow->window)
        SDL_GetWindowPosition(mAppWindow->window, &sx, &sy);
    loc.visible = visible;
    loc.screen = SDL_Rect{visible.x + sx, visible.y + sy, visible.w, visible.h};
    loc.centerX = cx;
    loc.centerY = cy;
    return true;
}

bool GuiWindow::locate(const GuiObject* obj, GuiLocation& loc)
{
    if (!obj)
        return false;
    return locate(obj, SDL_Rect{obj->mX, obj->mY, obj->mW, obj->mH}, loc);
}
