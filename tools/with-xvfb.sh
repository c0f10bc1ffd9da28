#!/bin/sh
# with-xvfb.sh COMMAND...: runs COMMAND with DISPLAY set to a private Xvfb server
# that is started first and stopped afterwards; the exit status is COMMAND's.
set -u
display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then
        display=":$n"
        break
    fi
done
if [ -z "$display" ]; then
    echo "with-xvfb: no free display" >&2
    exit 1
fi
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp +extension GLX >/tmp/rovanta-xvfb-$$.log 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null; wait $xpid 2>/dev/null' EXIT INT TERM
for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    sleep 0.05
done
DISPLAY="$display" "$@"
