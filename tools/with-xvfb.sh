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
log=$(mktemp /tmp/rovanta-xvfb.XXXXXX)
Xvfb "$display" -screen 0 1600x1200x24 -nolisten tcp +extension GLX >"$log" 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null; wait $xpid 2>/dev/null; rm -f "$log"' EXIT INT TERM
for _ in $(seq 1 100); do
    [ -e "/tmp/.X11-unix/X${display#:}" ] && break
    if ! kill -0 $xpid 2>/dev/null; then
        echo "with-xvfb: Xvfb did not start:" >&2
        cat "$log" >&2
        exit 1
    fi
    sleep 0.05
done
# Tests, benchmarks and the soak never reach a real map server: the download
# is off unless a test points it at its own server on 127.0.0.1.
ROVANTA_OVERPASS_URL="" DISPLAY="$display" "$@"
