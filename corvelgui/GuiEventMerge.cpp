/*
 * Folds a run of like events into its first one. The queue loop peeks at the front event, tries
 * the merge on a copy, and removes the peeked event only once it has merged, so the event that
 * ends a run stays queued in its place. Whether two events belong together is decided pairwise by
 * type and window, and for the mouse by device too.
 */
#include "GuiEventMerge.h"

namespace {

bool isResize(const SDL_Event& ev)
{
    return ev.type == SDL_WINDOWEVENT &&
           (ev.window.event == SDL_WINDOWEVENT_RESIZED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED);
}

bool mergeWheel(SDL_Event& into, const SDL_Event& next)
{
    const SDL_MouseWheelEvent& n = next.wheel;
    SDL_MouseWheelEvent& w = into.wheel;
    if (n.windowID != w.windowID || n.which != w.which || n.direction != w.direction)
        return false;
    w.x += n.x;
    w.y += n.y;
    w.preciseX += n.preciseX;
    w.preciseY += n.preciseY;
    // The pointer where the run ended: that is where the user looks now.
    w.mouseX = n.mouseX;
    w.mouseY = n.mouseY;
    w.timestamp = n.timestamp;
    return true;
}

bool mergeMotion(SDL_Event& into, const SDL_Event& next)
{
    const SDL_MouseMotionEvent& n = next.motion;
    SDL_MouseMotionEvent& m = into.motion;
    if (n.windowID != m.windowID || n.which != m.which)
        return false;
    // Summed before the struct copy, which would overwrite the earlier step: xrel 3 followed by 4
    // leaves 7, while position and buttons are those of the later event.
    const Sint32 xrel = m.xrel + n.xrel;
    const Sint32 yrel = m.yrel + n.yrel;
    m = n;
    m.xrel = xrel;
    m.yrel = yrel;
    return true;
}

} // namespace

bool GuiMergeEvent(SDL_Event& into, const SDL_Event& next)
{
    if (into.type == SDL_MOUSEWHEEL && next.type == SDL_MOUSEWHEEL)
        return mergeWheel(into, next);
    if (into.type == SDL_MOUSEMOTION && next.type == SDL_MOUSEMOTION)
        return mergeMotion(into, next);
    if (isResize(into) && isResize(next) && into.window.windowID == next.window.windowID) {
        into = next;
        return true;
    }
    return false;
}

void GuiMergeFollowingEvents(SDL_Event& ev)
{
    if (ev.type != SDL_MOUSEWHEEL && ev.type != SDL_MOUSEMOTION && !isResize(ev))
        return;
    SDL_Event next;
    // SDL_PeepEvents does not pump, so the loop takes only what is already queued.
    while (SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1) {
        SDL_Event merged = ev;
        if (!GuiMergeEvent(merged, next))
            return;
        SDL_PeepEvents(&next, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT);
        ev = merged;
    }
}
