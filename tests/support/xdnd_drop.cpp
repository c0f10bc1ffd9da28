/*
 * Plays the source side of a drag and drop within one blocking call, with no real pointer
 * involved. The target is first checked for XDND support; then a helper window takes the selection
 * and the enter and position messages go out. From there the target sets the pace: its status
 * triggers the drop, its selection request is answered with the file's URI, and its finished
 * message ends the loop. Everything lives on a connection opened for that call, so nothing carries
 * over to the next drop.
 */
#include "xdnd_drop.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cctype>
#include <chrono>
#include <thread>

namespace x11viewer {

namespace {

const long kXdndVersion = 5;

// The atoms of one connection, interned once up front. Passing False creates missing names, so a
// comparison in the event loop is never made against None.
struct Atoms
{
    Atom aware, selection, enter, position, status, drop, finished, actionCopy, uriList;
    explicit Atoms(Display* d)
        : aware(XInternAtom(d, "XdndAware", False)), selection(XInternAtom(d, "XdndSelection", False)),
          enter(XInternAtom(d, "XdndEnter", False)), position(XInternAtom(d, "XdndPosition", False)),
          status(XInternAtom(d, "XdndStatus", False)), drop(XInternAtom(d, "XdndDrop", False)),
          finished(XInternAtom(d, "XdndFinished", False)), actionCopy(XInternAtom(d, "XdndActionCopy", False)),
          uriList(XInternAtom(d, "text/uri-list", False))
    {
    }
};

// Flushes at once so the message leaves Xlib's buffer before the caller goes on to wait for an
// answer.
void sendMessage(Display* display, Window target, Atom type, long l0, long l1, long l2, long l3, long l4)
{
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.display = display;
    event.xclient.window = target;
    event.xclient.message_type = type;
    event.xclient.format = 32;
    event.xclient.data.l[0] = l0;
    event.xclient.data.l[1] = l1;
    event.xclient.data.l[2] = l2;
    event.xclient.data.l[3] = l3;
    event.xclient.data.l[4] = l4;
    XSendEvent(display, target, False, NoEventMask, &event);
    XFlush(display);
}

// A window counts as a target when its XdndAware property holds an atom value; the version in it
// is not compared. Without the property the type comes back as None and the result is false.
bool takesDrops(Display* display, Window window, const Atoms& atoms)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    const bool aware = XGetWindowProperty(display, window, atoms.aware, 0, 1, False, XA_ATOM, &type, &format, &count,
                                          &after, &data) == Success &&
                       type == XA_ATOM && count == 1;
    if (data)
        XFree(data);
    return aware;
}

// "file:///a%20b" for "/a b": the characters a URI keeps as they are, the
// rest as %XX.
std::string fileUri(const std::string& path)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string uri = "file://";
    // The bytes must be unsigned: isalnum is undefined for negative values, and the shift below
    // has to give 0 to 15. A UTF-8 é, bytes C3 A9, becomes %C3%A9.
    for (unsigned char c : path) {
        if (std::isalnum(c) || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
            uri += static_cast<char>(c);
        } else {
            uri += '%';
            uri += kHex[c >> 4];
            uri += kHex[c & 15];
        }
    }
    // Each entry of a text/uri-list ends in CR LF, even a single one.
    return uri + "\r\n";
}

} // namespace

bool dropFile(unsigned long window, const std::string& path, int x, int y, double seconds)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Atoms atoms(display);
    if (!takesDrops(display, window, atoms)) {
        XCloseDisplay(display);
        return false;
    }
    // Never mapped; it exists to own the selection and to be the address the target replies to.
    const Window source = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    // Ownership has to be in place before the drop, since the target's request for the data is
    // routed to the selection's owner.
    XSetSelectionOwner(display, atoms.selection, source, CurrentTime);
    Window child = None;
    int rootX = 0, rootY = 0;
    XTranslateCoordinates(display, window, DefaultRootWindow(display), x, y, &rootX, &rootY, &child);

    const long from = static_cast<long>(source);
    // The version sits in the top byte, 5 << 24. The low bit stays clear, which says that the
    // types are all listed in this message, here just one.
    sendMessage(display, window, atoms.enter, from, kXdndVersion << 24, static_cast<long>(atoms.uriList), 0, 0);
    // XDND wants root coordinates, x in the upper 16 bits and y in the lower: a point at (130,
    // 110) on the screen is sent as 8519790.
    sendMessage(display, window, atoms.position, from, 0, (rootX << 16) | rootY, CurrentTime,
                static_cast<long>(atoms.actionCopy));
    const std::string list = fileUri(path);
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    bool dropped = false, finished = false;
    while (!finished && std::chrono::steady_clock::now() < end) {
        if (!XPending(display)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
            continue;
        }
        XEvent event;
        XNextEvent(display, &event);
        // A target may send more than one status; `dropped` makes sure only the first triggers a
        // drop.
        if (event.type == ClientMessage && event.xclient.message_type == atoms.status && !dropped) {
            // Accepted or not, the drop goes ahead: a refusal ends in "finished" too.
            sendMessage(display, window, atoms.drop, from, 0, CurrentTime, 0, 0);
            dropped = true;
        } else if (event.type == SelectionRequest) {
            const XSelectionRequestEvent& request = event.xselectionrequest;
            XEvent reply{};
            reply.xselection.type = SelectionNotify;
            reply.xselection.requestor = request.requestor;
            reply.xselection.selection = request.selection;
            reply.xselection.target = request.target;
            reply.xselection.time = request.time;
            // None tells the requestor that the conversion was refused, and it stays so for every
            // target type other than the URI list.
            reply.xselection.property = None;
            if (request.target == atoms.uriList) {
                // The data must be in the requestor's property before the notify goes out, because
                // the notify tells it to read. `list` outlives the loop, so repeated requests are
                // served too.
                XChangeProperty(display, request.requestor, request.property, atoms.uriList, 8, PropModeReplace,
                                reinterpret_cast<const unsigned char*>(list.data()), static_cast<int>(list.size()));
                reply.xselection.property = request.property;
            }
            XSendEvent(display, request.requestor, False, NoEventMask, &reply);
            XFlush(display);
        } else if (event.type == ClientMessage && event.xclient.message_type == atoms.finished) {
            // The message's accepted flag is not read, so the result says that the exchange ended,
            // not that the file was taken.
            finished = true;
        }
    }
    XDestroyWindow(display, source);
    XCloseDisplay(display);
    return finished;
}

} // namespace x11viewer
