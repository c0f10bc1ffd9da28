#!/usr/bin/env python3
"""End-to-end gesture timing: the real viewer on a real X server, driven by
real input.

Writes a 1,000,000-point track and a 1,000-point track across the
Liechtenstein extract into a scratch directory, starts the viewer on each
(1100 x 720), waits until it is idle and then sends, through XTEST, one
gesture at a time: a zoom key (keypad + and -), a wheel step over the track
view, a click on a rotate button, a right-button pan, a cursor step (Page Up)
and an angle typed into the Z field and applied with Enter. Each gesture
undoes the one before, so a view it goes back to may have been drawn just
before; the zoom keys are timed once more onto views never drawn, zooming in
(100 % to 125 %) and back out apart (before each, not counted: a rotate
button click and, from the second on, the other zoom key, so each lands on
the same zoom at a new angle).
For every gesture
it reports the process CPU (all threads, from /proc/PID/task/*/schedstat),
the main thread's share, and the time from the input until the process is
quiet again; minimum and median over the repeats. The 1,000,000-point track
is measured once plain and once with heights and way-point dots on. The
resident memory of each run (now and at its peak) is reported as well.

With --peer viking (Debian's viking, when installed) the same track files
are opened in Viking in the same run and the gestures it has alike (zoom
keys, wheel steps) are timed the same way.

    gestures.py [--repeats N] [--peer viking] [--only TEXT] [--work DIR] PROGRAM

Run it under an X server without a window manager (tools/with-xvfb.sh).
"""
import argparse
import glob
import math
import os
import random
import shutil
import statistics
import subprocess
import sys
import tempfile
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "soak"))
from monkey import XServer, xdotool  # noqa: E402

SOURCE = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
EXTRACT = os.path.join(SOURCE, "tests", "data", "corpus", "osm", "osm2pgsql__liechtenstein-2013-08-03.osm")

WINDOW = (1100, 720)
CANVAS_CENTRE = (600, 303)       # the track view at 1100 x 720
ROTATE_Z_RIGHT = (1066, 190)
ANGLE_Z_FIELD = (1060, 164)
VIKING_VIEW_CENTRE = (660, 410)  # its map view in its first window of 1000 x 800

SAMPLE_SECONDS = 0.002
# Quiet: no step of the process's CPU clock above this for this long. An idle
# wake-up costs a few tens of microseconds.
BUSY_STEP_MS = 0.3
QUIET_SECONDS = 0.2
START_SECONDS = 180.0
GESTURE_SECONDS = 30.0


class HarnessFailure(Exception):
    pass


# ---- Track files ----------------------------------------------------------------

def write_gpx(path, points):
    with open(path, "w") as f:
        f.write('<?xml version="1.0" encoding="UTF-8"?>\n'
                '<gpx version="1.1" creator="gestures.py" xmlns="http://www.topografix.com/GPX/1/1">\n'
                '<trk><name>bench</name><trkseg>\n')
        start = 1600000000
        for i, (lat, lon, ele) in enumerate(points):
            t = time.gmtime(start + i)
            f.write('<trkpt lat="%.7f" lon="%.7f"><ele>%.1f</ele><time>%04d-%02d-%02dT%02d:%02d:%02dZ</time></trkpt>\n'
                    % (lat, lon, ele, t.tm_year, t.tm_mon, t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec))
        f.write('</trkseg></trk>\n</gpx>\n')


def long_hike(count):
    """About a metre a point, a heading that wanders, heights that rise and fall."""
    rnd = random.Random(5)
    lat, lon, ele, heading = 46.5, 7.5, 600.0, 0.0
    for i in range(count):
        heading += 0.002 * rnd.gauss(0.0, 1.0)
        lat += 1e-5 * math.cos(heading)
        lon += 1.4e-5 * math.sin(heading)
        ele += 0.05 * math.sin(i * 3e-4)
        yield lat, lon, ele


def across_the_country(count):
    """South-west to north-east over the extract."""
    for i in range(count):
        yield 47.05 + 0.2 * i / (count - 1), 9.48 + 0.15 * i / (count - 1), 450.0 + i * 0.2


# ---- Measuring a process ------------------------------------------------------------

def cpu_ns(pid, main_only=False):
    """CPU time of the process (all its threads, or the main thread)."""
    total = 0
    paths = ["/proc/%d/task/%d/schedstat" % (pid, pid)] if main_only else glob.glob("/proc/%d/task/*/schedstat" % pid)
    for path in paths:
        try:
            with open(path) as f:
                total += int(f.read().split()[0])
        except (OSError, ValueError, IndexError):
            pass  # a thread that just ended
    return total


def memory_mb(pid):
    found = {}
    with open("/proc/%d/status" % pid) as f:
        for line in f:
            key, _, value = line.partition(":")
            if key in ("VmRSS", "VmHWM"):
                found[key] = int(value.split()[0]) / 1024.0
    return found.get("VmRSS", 0.0), found.get("VmHWM", 0.0)


def wait_quiet(pid, since, limit):
    """Waits until the process has been quiet for QUIET_SECONDS; returns the
    time of its last busy step (or `since` when it never got busy)."""
    last_busy = since
    previous = cpu_ns(pid)
    deadline = time.monotonic() + limit
    while True:
        time.sleep(SAMPLE_SECONDS)
        now = time.monotonic()
        value = cpu_ns(pid)
        if (value - previous) / 1e6 > BUSY_STEP_MS:
            last_busy = now
        previous = value
        if now - last_busy >= QUIET_SECONDS:
            return last_busy
        if now > deadline:
            raise HarnessFailure("the program did not come to rest within %d s" % limit)


# ---- Programs -------------------------------------------------------------------

class Window:
    def __init__(self, argv, env, work):
        self.log = open(os.path.join(work, "%s.log" % os.path.basename(argv[0])), "a")
        self.process = subprocess.Popen(argv, stdout=self.log, stderr=subprocess.STDOUT, env=env, cwd=work)
        self.pid = self.process.pid
        deadline = time.monotonic() + START_SECONDS
        self.window = None
        while self.window is None:
            if self.process.poll() is not None:
                raise HarnessFailure("%s ended while starting, status %d" % (argv[0], self.process.returncode))
            if time.monotonic() > deadline:
                raise HarnessFailure("%s showed no window within %d s" % (argv[0], START_SECONDS))
            found = xdotool("search", "--onlyvisible", "--pid", self.pid).split()
            # Viking shows a splash window first: take the largest.
            if found:
                self.window = found[-1]
            time.sleep(0.2)
        wait_quiet(self.pid, time.monotonic(), START_SECONDS)

    def close(self):
        if self.process.poll() is None:
            xdotool("windowclose", self.window)
            try:
                self.process.wait(20)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait()
        self.log.close()


class Input:
    """Gestures as XTEST input at positions inside the window."""

    def __init__(self, server, window):
        self.server = server
        self.window = int(window)

    def at(self, point):
        x, y, _, _ = self.server.geometry(self.window)
        self.server.motion(x + point[0], y + point[1])

    def key(self, name, modifiers=()):
        codes = [self.server.keycode(m) for m in modifiers] + [self.server.keycode(name)]
        for code in codes:
            self.server.key(code, True)
        for code in reversed(codes):
            self.server.key(code, False)

    def click(self, button):
        self.server.button(button, True)
        self.server.button(button, False)

    def type(self, text):
        for c in text:
            self.key(c)


def measure(pid, gesture, setup=None):
    """CPU (all threads, main thread) and time to quiet of one gesture, in ms."""
    if setup:
        setup()
        wait_quiet(pid, time.monotonic(), GESTURE_SECONDS)
    cpu0, main0 = cpu_ns(pid), cpu_ns(pid, True)
    t0 = time.monotonic()
    gesture()
    last_busy = wait_quiet(pid, t0, GESTURE_SECONDS)
    return (cpu_ns(pid) - cpu0) / 1e6, (cpu_ns(pid, True) - main0) / 1e6, (last_busy - t0) * 1000.0


def undoing(flip, key, gesture):
    """Repeats the gesture once more when its flip is odd: the view it changed goes back."""
    def back():
        if flip[key]:
            gesture()
    return back


def rovanta_gestures(inp):
    """(name, gesture, setup, undo): each gesture undoes the last, so repeats see the same view;
    `undo`, when given, brings the view back after an odd number of repeats, so the next gesture
    starts from the first view too."""
    flip = {"zoom": 0, "wheel": 0, "rotate": 0}

    def zoom_key():
        flip["zoom"] ^= 1
        inp.at(CANVAS_CENTRE)
        inp.key("KP_Add" if flip["zoom"] else "KP_Subtract")

    def zoom_onto_new_view(key, other):
        """The zoom key `key` from the zoom the row starts at onto a new angle: after the
        first repeat `other` goes back to that zoom first, so every repeat lands on the same zoom."""
        done = {"repeats": 0}

        def setup():
            rotate()
            if done["repeats"]:
                inp.at(CANVAS_CENTRE)
                inp.key(other)

        def gesture():
            done["repeats"] += 1
            inp.at(CANVAS_CENTRE)
            inp.key(key)
        return gesture, setup

    def wheel():
        flip["wheel"] ^= 1
        inp.at(CANVAS_CENTRE)
        inp.click(4 if flip["wheel"] else 5)

    def rotate():
        inp.at(ROTATE_Z_RIGHT)
        inp.click(1)

    def pan():
        x, y = CANVAS_CENTRE
        inp.at((x, y))
        inp.server.button(3, True)
        for k in range(1, 9):
            inp.at((x + 5 * k, y + 3 * k))
        inp.server.button(3, False)

    def cursor_step():
        inp.at(CANVAS_CENTRE)
        inp.key("Prior")

    def angle_setup():
        inp.at(ANGLE_Z_FIELD)
        inp.click(1)
        for _ in range(4):
            inp.key("BackSpace")
        flip["rotate"] += 1
        inp.type(str(10 + flip["rotate"] % 2 * 20))

    def angle():
        inp.key("Return")


    return [("zoom key", zoom_key, None, undoing(flip, "zoom", zoom_key)),
            ("zoom in, new view", *zoom_onto_new_view("KP_Add", "KP_Subtract"), None),
            ("zoom out, new view", *zoom_onto_new_view("KP_Subtract", "KP_Add"), None),
            ("wheel step", wheel, None, undoing(flip, "wheel", wheel)),
            ("rotate button", rotate, None, None), ("right-button pan", pan, None, None),
            ("cursor step", cursor_step, None, None), ("angle entered", angle, angle_setup, None)]


def viking_home(home):
    """Viking's settings for the run: no map layer (it would download tiles),
    no version check; an existing settings folder also skips its first-run question."""
    folder = os.path.join(home, ".config", "viking")
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, "viking.prefs"), "w") as f:
        f.write("viking.startup.add_default_map_layer=false\nviking.startup.check_version=false\n")


def viking_gestures(inp):
    flip = {"zoom": 0, "wheel": 0}


    def zoom_key():
        flip["zoom"] ^= 1
        inp.at(VIKING_VIEW_CENTRE)
        # Its zoom keys are Ctrl with + (a shifted key) and Ctrl with -.
        if flip["zoom"]:
            inp.key("plus", ("Control_L", "Shift_L"))
        else:
            inp.key("minus", ("Control_L",))

    def wheel():
        flip["wheel"] ^= 1
        inp.at(VIKING_VIEW_CENTRE)
        inp.click(4 if flip["wheel"] else 5)

    return [("zoom key", zoom_key, None, undoing(flip, "zoom", zoom_key)),
            ("wheel step", wheel, None, undoing(flip, "wheel", wheel))]


def run_case(server, argv, env, work, setup_keys, gestures_for, repeats):
    win = Window(argv, env, work)
    try:
        inp = Input(server, win.window)
        server.focus(inp.window)
        for k in setup_keys:
            inp.at(CANVAS_CENTRE)
            inp.key(k)
            wait_quiet(win.pid, time.monotonic(), GESTURE_SECONDS)
        results = {}
        for name, gesture, setup, undo in gestures_for(inp):
            results[name] = [measure(win.pid, gesture, setup) for _ in range(repeats)]
            if undo:
                undo()
                wait_quiet(win.pid, time.monotonic(), GESTURE_SECONDS)
        return results, memory_mb(win.pid)
    finally:
        win.close()


def summary(values):
    return "%7.1f %7.1f" % (min(values), statistics.median(values))


def report(title, results, memory):
    print("\n%s   (resident %.0f MB, peak %.0f MB)" % (title, memory[0], memory[1]))
    print("  %-20s %15s %15s %15s" % ("gesture", "cpu ms min/med", "main ms min/med", "quiet ms min/med"))
    for name, samples in results.items():
        print("  %-20s %15s %15s %15s" % (name, summary([s[0] for s in samples]), summary([s[1] for s in samples]),
                                          summary([s[2] for s in samples])))
    sys.stdout.flush()


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--repeats", type=int, default=7)
    parser.add_argument("--peer", choices=["viking"], action="append", default=[])
    parser.add_argument("--only", help="run only the cases whose title contains this text")
    parser.add_argument("--work")
    parser.add_argument("program")
    args = parser.parse_args()
    program = os.path.abspath(args.program)
    work = args.work or tempfile.mkdtemp(prefix="rovanta-gestures-")
    os.makedirs(work, exist_ok=True)
    million = os.path.join(work, "million.gpx")
    across = os.path.join(work, "across.gpx")
    if not os.path.exists(million):
        write_gpx(million, long_hike(1000000))
    if not os.path.exists(across):
        write_gpx(across, across_the_country(1000))
    env = dict(os.environ, SDL_AUDIODRIVER="dummy", HOME=work)
    size = "%dx%d" % WINDOW
    server = XServer()
    try:
        cases = [("rovanta, 1,000,000 points", [program, "--window-size", size, million], [], rovanta_gestures),
                 ("rovanta, 1,000,000 points, heights and way-point dots",
                  [program, "--window-size", size, million], ["h", "w"], rovanta_gestures),
                 ("rovanta, 1,000 points over the Liechtenstein map",
                  [program, "--window-size", size, across, EXTRACT], [], rovanta_gestures)]
        if "viking" in args.peer:
            if shutil.which("viking"):
                viking_home(work)
                cases.append(("viking, 1,000,000 points", ["viking", million], [], viking_gestures))
            else:
                print("viking is not installed: no peer figures")
        for title, argv, keys, gestures_for in cases:
            if args.only and args.only not in title:
                continue
            results, memory = run_case(server, argv, env, work, keys, gestures_for, args.repeats)
            report(title, results, memory)
    except HarnessFailure as e:
        print("gestures: %s" % e, file=sys.stderr)
        return 1
    finally:
        server.close()
        if not args.work:
            shutil.rmtree(work, ignore_errors=True)
    return 0


if __name__ == "__main__":
    sys.exit(main())
