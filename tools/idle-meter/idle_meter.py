#!/usr/bin/env python3
"""How much a program does while nobody touches it.

Starts PROGRAM on the current X server (run it under tools/with-xvfb.sh),
waits until its window shows and its start is over (it used under 5 % of a
core for half a second; --settle seconds at most), then measures for
--seconds: the process CPU (all threads, from /proc/PID/stat) as a share of
one core, and the wake-ups per second (context switches of all its threads,
from /proc/PID/task/*/status). The program is ended afterwards.

    idle_meter.py [--seconds S] [--settle S] PROGRAM [ARG...]
"""
import argparse
import glob
import os
import subprocess
import sys
import time

TICKS = os.sysconf("SC_CLK_TCK")
REST_SECONDS = 0.5
REST_SHARE = 0.05


def cpu_seconds(pid):
    with open("/proc/%d/stat" % pid) as f:
        fields = f.read().rsplit(")", 1)[1].split()
    # utime and stime are fields 14 and 15; the split starts at field 3.
    return (int(fields[11]) + int(fields[12])) / TICKS


def context_switches(pid):
    total = 0
    for status in glob.glob("/proc/%d/task/*/status" % pid):
        try:
            with open(status) as f:
                for line in f:
                    if line.startswith(("voluntary_ctxt_switches", "nonvoluntary_ctxt_switches")):
                        total += int(line.split()[1])
        except OSError:
            pass  # a thread that ended meanwhile
    return total


def wait_for_rest(pid, limit):
    """Waits until the process used less than REST_SHARE of a core over
    REST_SECONDS; False when it did not within `limit` seconds."""
    end = time.monotonic() + limit
    before = cpu_seconds(pid)
    while time.monotonic() < end:
        time.sleep(REST_SECONDS)
        now = cpu_seconds(pid)
        if now - before < REST_SHARE * REST_SECONDS:
            return True
        before = now
    return False


def wait_for_window(pid, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        found = subprocess.run(["xdotool", "search", "--onlyvisible", "--pid", str(pid)],
                               stdout=subprocess.PIPE, stderr=subprocess.DEVNULL, text=True).stdout
        if found.strip():
            return True
        time.sleep(0.1)
    return False


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--seconds", type=float, default=10.0)
    parser.add_argument("--settle", type=float, default=30.0)
    parser.add_argument("program", nargs=argparse.REMAINDER)
    args = parser.parse_args()
    if not args.program:
        parser.error("PROGRAM is missing")
    process = subprocess.Popen(args.program, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    try:
        if not wait_for_window(process.pid, 30.0):
            print("idle_meter: no window within 30 s", file=sys.stderr)
            return 1
        if not wait_for_rest(process.pid, args.settle):
            print("idle_meter: still busy after %g s, measured all the same" % args.settle, file=sys.stderr)
        cpu0, switches0, t0 = cpu_seconds(process.pid), context_switches(process.pid), time.monotonic()
        time.sleep(args.seconds)
        cpu1, switches1, t1 = cpu_seconds(process.pid), context_switches(process.pid), time.monotonic()
        span = t1 - t0
        print("%s\tcpu_percent %.3f\twakeups_per_s %.1f" %
              (os.path.basename(args.program[0]), 100.0 * (cpu1 - cpu0) / span, (switches1 - switches0) / span))
        return 0
    finally:
        process.terminate()
        try:
            process.wait(10)
        except subprocess.TimeoutExpired:
            process.kill()
            process.wait()


if __name__ == "__main__":
    sys.exit(main())
