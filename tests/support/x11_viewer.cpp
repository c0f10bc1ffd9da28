// Reading a window back from the X server, kept apart so Xlib's macros stay
// out of the test sources.
#include "x11_viewer.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace x11viewer {

namespace {

// A window partly off the screen cannot be read: the image stays empty
// instead of Xlib ending the test.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

} // namespace

// Opens its own connection for each picture. The size is set only after XGetImage has delivered,
// so on any failure width and height stay 0 and the pixel vector stays empty.
WindowImage::WindowImage(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return;
    // Xlib keeps one error handler for the whole process and its default one exits, so the old
    // handler is kept here and put back before returning.
    XErrorHandler previous = XSetErrorHandler(ignoreError);
    XWindowAttributes attributes;
    if (XGetWindowAttributes(display, window, &attributes)) {
        XImage* image = XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
        if (image) {
            mWidth = attributes.width;
            mHeight = attributes.height;
            // Rows lie one after another, the layout at() indexes: with a width of 1100, pixel (3,
            // 2) is entry 2203. The cast comes first so the product is computed in size_t, not
            // int.
            mPixels.resize(static_cast<size_t>(mWidth) * mHeight);
            for (int y = 0; y < mHeight; ++y)
                for (int x = 0; x < mWidth; ++x)
                    mPixels[static_cast<size_t>(y) * mWidth + x] = XGetPixel(image, x, y);
            XDestroyImage(image);
        }
    }
    // Waits until the server has handled every request, so that a late error still reaches
    // ignoreError and not the restored handler.
    XSync(display, False);
    XSetErrorHandler(previous);
    XCloseDisplay(display);
}

// True means the request was sent, not that the window has closed; a caller has to wait for that
// itself.
bool requestClose(unsigned long window)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    // Format 32 makes Xlib treat the data as longs, the form in which the atoms are stored below.
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // With an empty event mask the server delivers the event to the client that created the
    // window, whatever events that client selected.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return true;
}

namespace {

// The window's _NET_WM_NAME, else its WM_NAME.
std::string windowName(Display* display, Window window)
{
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name;
    const Atom netName = XInternAtom(display, "_NET_WM_NAME", False);
    // The length counts 32-bit units, so up to 4096 bytes of title are read. A window without the
    // property still yields Success but leaves data null, which leads on to WM_NAME.
    if (XGetWindowProperty(display, window, netName, 0, 1024, False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        name.assign(reinterpret_cast<char*>(data), count);
        XFree(data);
        return name;
    }
    char* plain = nullptr;
    if (XFetchName(display, window, &plain) && plain != nullptr) {
        name = plain;
        XFree(plain);
    }
    return name;
}

} // namespace

unsigned long findWindowNamed(const std::string& name, double seconds)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return 0;
    // A window can vanish between being listed and being queried; the error is then swallowed, the
    // query returns 0 and the search moves on.
    XErrorHandler previous = XSetErrorHandler(ignoreError);
    unsigned long found = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    // The deadline is tested before each look, so with `seconds` at 0 the tree is never searched
    // and the result is 0.
    while (found == 0 && std::chrono::steady_clock::now() < end) {
        Window root = 0, parent = 0;
        Window* children = nullptr;
        unsigned int count = 0;
        // Lists only the direct children of the root window, so a window that a window manager has
        // put inside a frame would not be seen.
        if (XQueryTree(display, DefaultRootWindow(display), &root, &parent, &children, &count)) {
            for (unsigned int i = 0; i < count && found == 0; ++i) {
                XWindowAttributes attributes;
                if (XGetWindowAttributes(display, children[i], &attributes) && attributes.map_state == IsViewable &&
                    windowName(display, children[i]) == name)
                    found = children[i];
            }
            if (children)
                XFree(children);
        }
        if (found == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    XSetErrorHandler(previous);
    XCloseDisplay(display);
    return found;
}

} // namespace x11viewer

namespace x11viewer {

bool answersPing(unsigned long window, double seconds)
{
    Display* display = XOpenDisplay(nullptr);
    if (!display)
        return false;
    const Window root = DefaultRootWindow(display);
    // The answer goes to the root window, where a window manager listens.
    XSelectInput(display, root, SubstructureNotifyMask);
    const Atom protocols = XInternAtom(display, "WM_PROTOCOLS", False);
    const Atom ping = XInternAtom(display, "_NET_WM_PING", False);
    // An arbitrary mark that the answer must carry back, which tells the reply to this ping from
    // other messages.
    const long stamp = 0x5eed;
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = protocols;
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(ping);
    event.xclient.data.l[1] = stamp;
    event.xclient.data.l[2] = static_cast<long>(window);
    XSendEvent(display, window, False, NoEventMask, &event);
    XFlush(display);
    bool answered = false;
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (!answered && std::chrono::steady_clock::now() < end) {
        // XNextEvent blocks on an empty queue; asking XPending first keeps the deadline in force.
        while (!answered && XPending(display) > 0) {
            XEvent reply;
            XNextEvent(display, &reply);
            // The root selection also brings in events about other windows being mapped, moved or
            // destroyed, so type, protocol, ping atom and stamp must all match.
            answered = reply.type == ClientMessage && reply.xclient.message_type == protocols &&
                       static_cast<Atom>(reply.xclient.data.l[0]) == ping && reply.xclient.data.l[1] == stamp;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    XCloseDisplay(display);
    return answered;
}

} // namespace x11viewer
