#!/bin/sh
# with-xvfb.sh COMMAND...: runs COMMAND with DISPLAY set to a private Xvfb server
# that is started first and stopped afterwards; the exit status is COMMAND's.
set -u
# Xvfb picks a free display itself and writes its number to fd 3: several runs
# started at once (other checkouts, other users) never share one server.
log=$(mktemp /tmp/rovanta-xvfb.XXXXXX)
number=$(mktemp /tmp/rovanta-xvfb-display.XXXXXX)
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp +extension GLX 3>"$number" >"$log" 2>&1 &
xpid=$!
trap 'kill $xpid 2>/dev/null; wait $xpid 2>/dev/null; rm -f "$log" "$number"' EXIT INT TERM
display=""
for _ in $(seq 1 200); do
    if [ -s "$number" ]; then
        display=":$(tr -d '[:space:]' <"$number")"
        break
    fi
    if ! kill -0 $xpid 2>/dev/null; then
        echo "with-xvfb: Xvfb did not start:" >&2
        cat "$log" >&2
        exit 1
    fi
    sleep 0.05
done
if [ -z "$display" ]; then
    echo "with-xvfb: Xvfb named no display" >&2
    exit 1
fi
# Tests, benchmarks and the soak never reach a real map server: the download
# is off unless a test points it at its own server on 127.0.0.1.
ROVANTA_OVERPASS_URL="" DISPLAY="$display" "$@"
