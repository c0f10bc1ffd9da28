#!/usr/bin/env python3
"""Soak test: random X input into a window program built with the sanitizers.

Runs PROGRAM on the X server in DISPLAY (start it with tools/with-xvfb.sh),
finds its window and sends it random clicks, double clicks, drags across the
window's edge, wheel turns, keys (F11, Escape, Tab, arrows, letters, with and
without modifiers) and resizes from 1 x 1 up to 8192 x 8192, from a fixed
seed and at most RATE events a second (the loop handles one event per pass at
60 passes a second, so faster bursts only queue up).

It fails when the sanitizers report anything, when the program crashes or
ends with a status other than 0, or when the window does not answer an X ping
(_NET_WM_PING, answered by SDL's event pump) within a few seconds once the
input stops. At the end the window is closed by the X server
(`xdotool windowclose`), which must end the program with status 0.

    monkey.py [--events N] [--seed S] [--rate R] [--work DIR] PROGRAM [ARG...]

The seed is printed on failure so the run can be repeated exactly.
"""
import argparse
import collections
import ctypes
import glob
import os
import random
import re
import subprocess
import sys
import tempfile
import time

# A hung loop never answers; a frame of 8192 x 8192 drawn by Mesa's software
# rasteriser in the sanitizer build takes up to about 8 s on a busy machine.
ANSWER_SECONDS = 10.0
LATE_SECONDS = 120.0      # for the report only: slow or hung
START_SECONDS = 30.0
EXIT_SECONDS = 60.0
PING_EVERY = 500          # events between liveness checks
MAX_SIDE = 8192

SANITIZER_REPORT = re.compile(
    r"ERROR: (AddressSanitizer|LeakSanitizer|UndefinedBehaviorSanitizer)|runtime error:|"
    r"SUMMARY: (AddressSanitizer|UndefinedBehaviorSanitizer|LeakSanitizer)")

KEYS = ["F11", "Escape", "Tab", "Left", "Right", "Up", "Down", "Home", "End", "Page_Up",
        "Page_Down", "Return", "BackSpace", "Delete", "space", "plus", "minus"]
LETTERS = "abcdefghijklmnopqrstuvwxyz0123456789"
MODIFIERS = ["", "", "", "shift", "ctrl", "alt", "ctrl+shift", "super"]


class SoakFailure(Exception):
    pass


# ---- The X server through Xlib and XTEST (ctypes) ------------------------------

class XClientMessageEvent(ctypes.Structure):
    _fields_ = [("type", ctypes.c_int), ("serial", ctypes.c_ulong), ("send_event", ctypes.c_int),
                ("display", ctypes.c_void_p), ("window", ctypes.c_ulong), ("message_type", ctypes.c_ulong),
                ("format", ctypes.c_int), ("data", ctypes.c_long * 5)]


class XEvent(ctypes.Union):
    _fields_ = [("type", ctypes.c_int), ("xclient", XClientMessageEvent), ("pad", ctypes.c_long * 24)]


CLIENT_MESSAGE = 33
SUBSTRUCTURE_NOTIFY_MASK = 1 << 19
MODIFIER_KEYS = {"shift": "Shift_L", "ctrl": "Control_L", "alt": "Alt_L", "super": "Super_L"}


def _signature(function, restype, *argtypes):
    function.restype = restype
    function.argtypes = list(argtypes)


class XServer:
    """One connection: fake input through XTEST (as a real keyboard and mouse
    would send it), window sizes, and _NET_WM_PING to see whether the
    program's event loop still answers."""

    def __init__(self):
        x = self.x = ctypes.CDLL("libX11.so.6")
        t = self.t = ctypes.CDLL("libXtst.so.6")
        vp, ul, ci = ctypes.c_void_p, ctypes.c_ulong, ctypes.c_int
        _signature(x.XOpenDisplay, vp, ctypes.c_char_p)
        _signature(x.XInternAtom, ul, vp, ctypes.c_char_p, ci)
        _signature(x.XDefaultRootWindow, ul, vp)
        _signature(x.XSelectInput, ci, vp, ul, ctypes.c_long)
        _signature(x.XSendEvent, ci, vp, ul, ci, ctypes.c_long, ctypes.POINTER(XEvent))
        _signature(x.XFlush, ci, vp)
        _signature(x.XSync, ci, vp, ci)
        _signature(x.XPending, ci, vp)
        _signature(x.XNextEvent, ci, vp, ctypes.POINTER(XEvent))
        _signature(x.XCloseDisplay, ci, vp)
        _signature(x.XStringToKeysym, ul, ctypes.c_char_p)
        _signature(x.XKeysymToKeycode, ctypes.c_ubyte, vp, ul)
        _signature(x.XResizeWindow, ci, vp, ul, ctypes.c_uint, ctypes.c_uint)
        _signature(x.XSetInputFocus, ci, vp, ul, ci, ul)
        _signature(x.XGetGeometry, ci, vp, ul, ctypes.POINTER(ul), ctypes.POINTER(ci), ctypes.POINTER(ci),
                   ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint), ctypes.POINTER(ctypes.c_uint),
                   ctypes.POINTER(ctypes.c_uint))
        _signature(x.XTranslateCoordinates, ci, vp, ul, ul, ci, ci, ctypes.POINTER(ci), ctypes.POINTER(ci),
                   ctypes.POINTER(ul))
        self.error_handler = ctypes.CFUNCTYPE(ci, vp, vp)(lambda d, e: 0)
        _signature(x.XSetErrorHandler, vp, vp)
        _signature(t.XTestFakeMotionEvent, ci, vp, ci, ci, ci, ul)
        _signature(t.XTestFakeButtonEvent, ci, vp, ctypes.c_uint, ci, ul)
        _signature(t.XTestFakeKeyEvent, ci, vp, ctypes.c_uint, ci, ul)
        self.display = x.XOpenDisplay(None)
        if not self.display:
            raise SoakFailure("cannot open the X display %r" % os.environ.get("DISPLAY"))
        # A window gone between two requests is the program's business, not ours.
        x.XSetErrorHandler(ctypes.cast(self.error_handler, vp))
        self.protocols = x.XInternAtom(self.display, b"WM_PROTOCOLS", 0)
        self.ping = x.XInternAtom(self.display, b"_NET_WM_PING", 0)
        self.root = x.XDefaultRootWindow(self.display)
        x.XSelectInput(self.display, self.root, SUBSTRUCTURE_NOTIFY_MASK)
        self.token = 1000

    def geometry(self, window):
        """(x, y, width, height) of the window, its origin in root coordinates."""
        root = ctypes.c_ulong()
        gx, gy = ctypes.c_int(), ctypes.c_int()
        w, h, border, depth = ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint(), ctypes.c_uint()
        if not self.x.XGetGeometry(self.display, window, ctypes.byref(root), ctypes.byref(gx), ctypes.byref(gy),
                                   ctypes.byref(w), ctypes.byref(h), ctypes.byref(border), ctypes.byref(depth)):
            return 0, 0, 1, 1
        rx, ry, child = ctypes.c_int(), ctypes.c_int(), ctypes.c_ulong()
        self.x.XTranslateCoordinates(self.display, window, self.root, 0, 0, ctypes.byref(rx), ctypes.byref(ry),
                                     ctypes.byref(child))
        return rx.value, ry.value, w.value, h.value

    def motion(self, x, y):
        self.t.XTestFakeMotionEvent(self.display, -1, x, y, 0)
        self.x.XFlush(self.display)

    def button(self, button, down):
        self.t.XTestFakeButtonEvent(self.display, button, 1 if down else 0, 0)
        self.x.XFlush(self.display)

    def keycode(self, name):
        return self.x.XKeysymToKeycode(self.display, self.x.XStringToKeysym(name.encode()))

    def key(self, code, down):
        if code:
            self.t.XTestFakeKeyEvent(self.display, code, 1 if down else 0, 0)
            self.x.XFlush(self.display)

    def resize(self, window, w, h):
        self.x.XResizeWindow(self.display, window, w, h)
        self.x.XFlush(self.display)

    def focus(self, window):
        self.x.XSetInputFocus(self.display, window, 1, 0)
        self.x.XSync(self.display, 0)

    def answers(self, window, seconds):
        self.token += 1
        ev = XEvent()
        ev.xclient.type = CLIENT_MESSAGE
        ev.xclient.window = window
        ev.xclient.message_type = self.protocols
        ev.xclient.format = 32
        ev.xclient.data[0] = self.ping
        ev.xclient.data[1] = self.token
        ev.xclient.data[2] = window
        self.x.XSendEvent(self.display, window, 0, 0, ctypes.byref(ev))
        self.x.XFlush(self.display)
        deadline = time.monotonic() + seconds
        while time.monotonic() < deadline:
            while self.x.XPending(self.display):
                got = XEvent()
                self.x.XNextEvent(self.display, ctypes.byref(got))
                c = got.xclient
                if (got.type == CLIENT_MESSAGE and c.message_type == self.protocols and c.data[0] == self.ping
                        and c.data[1] == self.token):
                    return True
            time.sleep(0.02)
        return False

    def close(self):
        self.x.XCloseDisplay(self.display)


# ---- The program under test -------------------------------------------------------

def xdotool(*args, check=False):
    result = subprocess.run(["xdotool"] + [str(a) for a in args], stdout=subprocess.PIPE,
                            stderr=subprocess.PIPE, text=True, timeout=30)
    if check and result.returncode != 0:
        raise SoakFailure("xdotool %s failed: %s" % (" ".join(map(str, args)), result.stderr.strip()))
    return result.stdout.strip()


def keep_loaded(program):
    """LD_PRELOAD text that keeps Mesa's software driver mapped until exit (see
    tools/lsan.supp); the sanitizer runtime must come first in that list."""
    drivers = glob.glob("/usr/lib/*/dri/swrast_dri.so")
    linked = subprocess.run(["ldd", program], stdout=subprocess.PIPE, text=True).stdout
    runtime = re.search(r"(\S*libasan\.so\S*) => (\S+)", linked)
    if not drivers or not runtime:
        return ""
    return "%s %s" % (runtime.group(2), drivers[0])


class Program:
    def __init__(self, argv, work, suppressions):
        self.argv = argv
        self.log_path = os.path.join(work, "program-%d.log" % int(time.time() * 1000))
        env = dict(os.environ)
        env["SDL_AUDIODRIVER"] = "dummy"
        env["ASAN_OPTIONS"] = "detect_leaks=1:halt_on_error=1:abort_on_error=0"
        env["UBSAN_OPTIONS"] = "print_stacktrace=1:halt_on_error=1"
        env["LSAN_OPTIONS"] = "suppressions=%s:print_suppressions=0" % suppressions
        preload = keep_loaded(argv[0])
        if preload:
            env["LD_PRELOAD"] = preload
        self.log = open(self.log_path, "w")
        self.process = subprocess.Popen(argv, stdout=self.log, stderr=subprocess.STDOUT, env=env, cwd=work)
        self.window = self.find_window()

    def find_window(self):
        deadline = time.monotonic() + START_SECONDS
        while time.monotonic() < deadline:
            if self.process.poll() is not None:
                raise SoakFailure("the program ended while starting, status %d" % self.process.returncode)
            found = xdotool("search", "--onlyvisible", "--pid", self.process.pid).split()
            if found:
                return int(found[0])
            time.sleep(0.1)
        raise SoakFailure("no window within %d s" % START_SECONDS)

    def running(self):
        return self.process.poll() is None

    def report(self):
        self.log.flush()
        with open(self.log_path, errors="replace") as f:
            text = f.read()
        match = SANITIZER_REPORT.search(text)
        return text[max(0, match.start() - 200):match.start() + 6000] if match else None

    def close_from_outside(self):
        if self.running():
            xdotool("windowclose", self.window)
        try:
            self.process.wait(EXIT_SECONDS)
        except subprocess.TimeoutExpired:
            self.process.kill()
            self.process.wait()
            raise SoakFailure("the program did not end within %d s after its window was closed" % EXIT_SECONDS)

    def kill(self):
        if self.running():
            self.process.kill()
            self.process.wait()
        self.log.close()


# ---- Random input -----------------------------------------------------------------

class Monkey:
    def __init__(self, rng, rate, server):
        self.rng = rng
        self.server = server
        self.interval = 1.0 / rate
        self.next_at = time.monotonic()
        self.sent = 0
        self.known = None
        self.recent = collections.deque(maxlen=12)

    def pace(self):
        """Waits so that no more than the rate of events leaves per second."""
        now = time.monotonic()
        if now < self.next_at:
            time.sleep(self.next_at - now)
        self.next_at = max(now, self.next_at) + self.interval
        self.sent += 1

    def geometry(self, window):
        if not self.known:
            self.known = self.server.geometry(window)
        return self.known

    def move(self, window, x, y):
        ox, oy, _, _ = self.geometry(window)
        self.pace()
        self.server.motion(ox + x, oy + y)

    def button(self, button, down):
        self.pace()
        self.server.button(button, down)

    def click(self, button):
        self.button(button, True)
        self.button(button, False)

    def point(self, w, h, margin=0):
        return self.rng.randint(-margin, max(0, w - 1) + margin), self.rng.randint(-margin, max(0, h - 1) + margin)

    def side(self, designed):
        r = self.rng.random()
        if r < 0.15:
            return 1
        if r < 0.25:
            return MAX_SIDE
        if r < 0.45:
            return designed
        if r < 0.7:
            return self.rng.randint(1, 64)
        return self.rng.randint(64, 2400)

    def act(self, window, designed):
        _, _, w, h = self.geometry(window)
        kind = self.rng.choices(["click", "double", "drag", "wheel", "key", "resize", "move"],
                                weights=[25, 8, 8, 12, 30, 5, 12])[0]
        self.recent.append("%s in %dx%d" % (kind, w, h))
        if kind == "move":
            self.move(window, *self.point(w, h, 20))
        elif kind in ("click", "double"):
            self.move(window, *self.point(w, h))
            button = self.rng.choice([1, 1, 1, 2, 3])
            for _ in range(2 if kind == "double" else 1):
                self.click(button)
        elif kind == "drag":
            x, y = self.point(w, h)
            self.move(window, x, y)
            self.button(1, True)
            # Across an edge: the end lies outside the window.
            ex = self.rng.choice([-40, w + 40, self.rng.randint(0, max(0, w - 1))])
            ey = self.rng.choice([-40, h + 40, self.rng.randint(0, max(0, h - 1))])
            steps = self.rng.randint(2, 6)
            for i in range(1, steps + 1):
                self.move(window, x + (ex - x) * i // steps, y + (ey - y) * i // steps)
            self.button(1, False)
        elif kind == "wheel":
            self.move(window, *self.point(w, h))
            for _ in range(self.rng.randint(1, 3)):
                self.click(self.rng.choice([4, 5, 4, 5, 6, 7]))
        elif kind == "key":
            self.known = None  # F11 may change the size
            name = self.rng.choice(KEYS) if self.rng.random() < 0.6 else self.rng.choice(LETTERS)
            modifiers = [MODIFIER_KEYS[m] for m in self.rng.choice(MODIFIERS).split("+") if m]
            codes = [self.server.keycode(m) for m in modifiers] + [self.server.keycode(name)]
            for code in codes:
                self.pace()
                self.server.key(code, True)
            for code in reversed(codes):
                self.pace()
                self.server.key(code, False)
        else:
            self.known = None
            size = self.side(designed[0]), self.side(designed[1])
            self.recent[-1] += " to %dx%d" % size
            self.pace()
            self.server.resize(window, *size)


# ---- The run ----------------------------------------------------------------------

def silence(program, server, monkey):
    """The failure text for a window that did not answer: the last input, where
    the program's thread is, and whether it answers later at all."""
    stack = subprocess.run(["gdb", "-p", str(program.process.pid), "-batch", "-ex", "thread apply all bt 30"],
                           stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True, timeout=120).stdout
    frames = "\n".join(line for line in stack.splitlines() if line.startswith(("#", "Thread")))
    started = time.monotonic()
    later = server.answers(program.window, LATE_SECONDS)
    return ("the window did not answer within %.0f s after %d events; %s\nlast input:\n  %s\nstack:\n%s"
            % (ANSWER_SECONDS, monkey.sent,
               "it answered %.0f s later" % (time.monotonic() - started) if later
               else "nor within %.0f s more" % LATE_SECONDS,
               "\n  ".join(monkey.recent), frames))


def soak(args):
    rng = random.Random(args.seed)
    work = args.work or tempfile.mkdtemp(prefix="rovanta-soak-")
    os.makedirs(work, exist_ok=True)
    suppressions = os.path.join(os.path.dirname(os.path.dirname(os.path.abspath(__file__))), "lsan.supp")
    server = XServer()
    monkey = Monkey(rng, args.rate, server)
    started = time.monotonic()
    runs = 0
    program = None
    try:
        while monkey.sent < args.events:
            program = Program(args.program, work, suppressions)
            runs += 1
            monkey.known = None
            designed = monkey.geometry(program.window)[2:]
            server.focus(program.window)
            next_ping = monkey.sent + PING_EVERY
            while monkey.sent < args.events and program.running():
                monkey.act(program.window, designed)
                if monkey.sent >= next_ping or monkey.sent >= args.events:
                    next_ping = monkey.sent + PING_EVERY
                    if program.running() and not server.answers(program.window, ANSWER_SECONDS):
                        raise SoakFailure(silence(program, server, monkey))
            if program.running():
                # Back to the designed size, so the next check sees the usual layout.
                server.resize(program.window, designed[0], designed[1])
                if not server.answers(program.window, ANSWER_SECONDS):
                    raise SoakFailure(silence(program, server, monkey))
                program.close_from_outside()
            else:
                program.process.wait()
            status = program.process.returncode
            report = program.report()
            if report:
                raise SoakFailure("sanitizer report after %d events:\n%s" % (monkey.sent, report))
            if status != 0:
                raise SoakFailure("the program ended with status %d after %d events (log %s)"
                                  % (status, monkey.sent, program.log_path))
            program.kill()
            program = None
    except SoakFailure as failure:
        if program:
            report = program.report()
            program.kill()
            if report:
                print(report, file=sys.stderr)
            print("program log: %s" % program.log_path, file=sys.stderr)
        print("soak FAILED: %s" % failure, file=sys.stderr)
        print("repeat with: --seed %d --events %d" % (args.seed, args.events), file=sys.stderr)
        return 1
    finally:
        server.close()
    print("soak passed: %s, %d events in %.0f s, %d run(s), seed %d"
          % (os.path.basename(args.program[0]), monkey.sent, time.monotonic() - started, runs, args.seed))
    return 0


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0])
    parser.add_argument("--events", type=int, default=2000)
    parser.add_argument("--seed", type=int, default=20261221)
    parser.add_argument("--rate", type=float, default=50.0, help="events per second, at most 50")
    parser.add_argument("--work", help="directory for the program's logs (default: a new temporary one)")
    parser.add_argument("program", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if not args.program:
        parser.error("no program given")
    args.rate = min(args.rate, 50.0)
    args.program[0] = os.path.abspath(args.program[0])
    if not os.environ.get("DISPLAY"):
        parser.error("no DISPLAY: run under tools/with-xvfb.sh")
    return soak(args)


if __name__ == "__main__":
    sys.exit(main())
