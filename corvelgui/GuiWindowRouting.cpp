// GuiWindow::handleEvent: which child receives a raw SDL event.
//
// [SECTION] Dispatch by event kind (with and without an active popup)
// [SECTION] Motion and hover
// [SECTION] Button press and release
// [SECTION] Wheel, window events, focus delivery
#include "GuiTicks.h"
#include "GuiWindow.h"


// [SECTION] Dispatch by event kind (with and without an active popup)

void GuiWindow::handleEvent(GuiEvent& ev)
{
    if (!ev.raw)
        return;
    if (!(mActivePopup && routeToActivePopup(ev)))
        routeByKind(ev);
    processDestroyQueue();
}

// An open popup takes the keyboard, the wheel and every release; presses and
// motion are routed as usual, which closes or hovers it.
bool GuiWindow::routeToActivePopup(GuiEvent& ev)
{
    const SDL_Event& r = *ev.raw;
    switch (r.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP:
    case SDL_TEXTEDITING:
    case SDL_TEXTINPUT:
    case SDL_MOUSEWHEEL:
        deliver(mActivePopup, ev);
        return true;
    case SDL_MOUSEBUTTONUP:
        setLocal(mActivePopup, ev, r.button.x, r.button.y);
        // The press that opened the popup captured its opener; a release
        // anywhere ends the capture.
        mCapture = nullptr;
        deliver(mActivePopup, ev);
        return true;
    default:
        return false;
    }
}

void GuiWindow::routeByKind(GuiEvent& ev)
{
    switch (ev.raw->type) {
    case SDL_MOUSEBUTTONDOWN:
        routeButtonDown(ev);
        break;
    case SDL_MOUSEBUTTONUP:
        routeButtonUp(ev);
        break;
    case SDL_MOUSEWHEEL:
        routeWheel(ev);
        break;
    case SDL_MOUSEMOTION:
        routeMotion(ev);
        break;
    case SDL_WINDOWEVENT:
        routeWindowEvent(ev);
        break;
    default:
        routeToFocus(ev);
        break;
    }
}

void GuiWindow::deliver(GuiObject* o, GuiEvent& ev)
{
    ev.mEventObject = o;
    ev.mId = o->mId;
    o->handleEvent(ev);
}

void GuiWindow::setLocal(GuiObject* o, GuiEvent& ev, int mouseX, int mouseY)
{
    ev.x = mouseX - o->mX;
    ev.y = mouseY - o->mY;
}

// [SECTION] Motion and hover

void GuiWindow::routeMotion(GuiEvent& ev)
{
    const int x = ev.raw->motion.x;
    const int y = ev.raw->motion.y;
    mMouseX = x;
    mMouseY = y;
    if (!mPopups.empty()) {
        GuiObject* p = topmostPopupAt(x, y);
        if (p && p != mActivePopup) {
            mActivePopup = p;
            mLastPopup = p;
        }
    }
    if (mActivePopup) {
        // A menu bar switches to the menu of the title under the pointer.
        for (size_t i = 0; i < mChildren.size(); ++i)
            if (mChildren[i] && mChildren[i]->takePopupMotion(x, y))
                return;
        // As it came: a popup tracks the pointer from the raw event itself.
        mActivePopup->handleEvent(ev);
        return;
    }
    if (mCapture) {
        setLocal(mCapture, ev, x, y);
        deliver(mCapture, ev);
        return;
    }
    HitInfo hit;
    if (!hitTestLocal(x, y, hit)) {
        clearHover();
        return;
    }
    GuiObject* h = hit.object;
    if (h != mHover) {
        if (mHover) {
            mHover->onMouseLeave();
            mHover->invalidate();
        }
        mHover = h;
        h->onMouseEnter(hit.localX, hit.localY);
        h->invalidate();
    }
    setLocal(h, ev, x, y);
    deliver(h, ev);
}

void GuiWindow::clearHover()
{
    if (!mHover)
        return;
    GuiObject* h = mHover;
    mHover = nullptr;
    h->onMouseLeave();
    h->invalidate();
}

// [SECTION] Button press and release

void GuiWindow::routeButtonDown(GuiEvent& ev)
{
    const int x = ev.raw->button.x;
    const int y = ev.raw->button.y;
    mTooltipShown = false;
    mTooltipSince = GuiGetTicks();
    if (!mPopups.empty() && !pointInAnyPopup(x, y)) {
        GuiObject* opener = mPopups.front()->popupOpener();
        closeAllPopups(true);
        processDestroyQueue();
        // A press on the control whose popup it closed only closes it, rather
        // than opening it again at once.
        HitInfo onOpener;
        if (opener && hitTestLocal(x, y, onOpener) && onOpener.object == opener)
            return;
    }
    if (mActivePopup) {
        setLocal(mActivePopup, ev, x, y);
        deliver(mActivePopup, ev);
        return;
    }
    HitInfo hit;
    if (!hitTestLocal(x, y, hit))
        return;
    GuiObject* h = hit.object;
    setFocus(h);
    mCapture = h;
    setLocal(h, ev, x, y);
    deliver(h, ev);
}

void GuiWindow::routeButtonUp(GuiEvent& ev)
{
    const int x = ev.raw->button.x;
    const int y = ev.raw->button.y;
    if (mCapture) {
        GuiObject* c = mCapture;
        setLocal(c, ev, x, y);
        deliver(c, ev);
        mCapture = nullptr;
    } else if (mFocus) {
        setLocal(mFocus, ev, x, y);
        deliver(mFocus, ev);
    }
}

// [SECTION] Wheel, window events, focus delivery

void GuiWindow::routeWheel(GuiEvent& ev)
{
    const int x = ev.raw->wheel.mouseX;
    const int y = ev.raw->wheel.mouseY;
    HitInfo hit;
    if (hitTestLocal(x, y, hit)) {
        if (GuiObject* t = hit.object->wheelTargetAt(x, y)) {
            deliver(t, ev);
            return;
        }
    }
    routeToFocus(ev);
}

void GuiWindow::routeWindowEvent(GuiEvent& ev)
{
    if (ev.raw->window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
        closeAllPopups(true);
        clearHover();
    }
    // By index: a child's handler may add children (a popup) meanwhile.
    for (size_t i = 0; i < mChildren.size(); ++i)
        if (mChildren[i])
            mChildren[i]->handleEvent(ev);
}

void GuiWindow::routeToFocus(GuiEvent& ev)
{
    if (mFocus)
        deliver(mFocus, ev);
}
