#!/bin/sh
# run-fuzzers.sh DIR SECONDS: runs each fuzz_* program in DIR for SECONDS on a copy
# of its seed corpus (fuzz/corpus/NAME) plus the regression inputs, with its
# dictionary fuzz/NAME.dict when there is one; fails on a finding.
set -eu
dir=$1
seconds=$2
root=$(cd "$(dirname "$0")/.." && pwd)
# A sanitizer report of any kind ends the run as a finding.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
status=0
found=0
for f in "$dir"/fuzz_*; do
    [ -x "$f" ] || continue
    found=1
    name=$(basename "$f")
    work=$(mktemp -d)
    seeds="$root/fuzz/corpus/${name#fuzz_}"
    [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
    dict="$root/fuzz/${name#fuzz_}.dict"
    dictionary=""
    [ -f "$dict" ] && dictionary="-dict=$dict"
    echo "== $name for ${seconds}s"
    if ! "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 $dictionary \
            -artifact_prefix="$work/" "$work" 2>"$work.log"; then
        tail -40 "$work.log"
        echo "$name: FAILED (inputs kept in $work)"
        status=1
    else
        grep -E 'stat::number_of_executed_units|Done' "$work.log" | tail -2
        rm -rf "$work" "$work.log"
    fi
done
[ $found -eq 1 ] || echo "no fuzzers built"
if [ $status -eq 0 ]; then echo "fuzz: all fuzzers passed"; fi
exit $status
