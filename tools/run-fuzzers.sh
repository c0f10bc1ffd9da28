#!/bin/sh
# run-fuzzers.sh DIR SECONDS [JOBS]: runs each fuzz_* program in DIR for SECONDS
# on a copy of its seed corpus (fuzz/corpus/NAME) plus the regression inputs,
# with its dictionary fuzz/NAME.dict when there is one; fails on a finding.
# JOBS fuzzers (default 1) run at a time, each on a core of its own.
# fuzz_osm is seeded with the small OSM files of the test corpus and, made here,
# their gzip, bzip2 and PBF forms.
set -eu
dir=$1
seconds=$2
jobs=${3:-1}
root=$(cd "$(dirname "$0")/.." && pwd)
# A sanitizer report of any kind ends the run as a finding.
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1${UBSAN_OPTIONS:+:$UBSAN_OPTIONS}"
export LSAN_OPTIONS="suppressions=$root/tools/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"

seed_osm() {
    for osm in "$root"/tests/data/corpus/osm/*.osm; do
        if [ "$(wc -c <"$osm")" -le 65536 ]; then cp "$osm" "$1"/; fi
    done
    for osm in osmtogeojson__map osm2pgsql__test_output_pgsql_validgeom libosmium__road; do
        src="$root/tests/data/corpus/osm/$osm.osm"
        gzip -c "$src" >"$1/$osm.osm.gz"
        bzip2 -c "$src" >"$1/$osm.osm.bz2"
        osmium cat -f pbf "$src" -o "$1/$osm.osm.pbf" 2>/dev/null || true
    done
}

# One fuzzer; its report goes to $results/NAME, its exit status to $results/NAME.failed.
fuzz_one() {
    f=$1
    name=$(basename "$f")
    work=$(mktemp -d)
    seeds="$root/fuzz/corpus/${name#fuzz_}"
    [ -d "$seeds" ] && cp -r "$seeds"/. "$work"/
    if [ "$name" = fuzz_osm ]; then seed_osm "$work"; fi
    dict="$root/fuzz/${name#fuzz_}.dict"
    dictionary=""
    [ -f "$dict" ] && dictionary="-dict=$dict"
    {
        echo "== $name for ${seconds}s"
        if ! "$f" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 $dictionary \
                -artifact_prefix="$work/" "$work" 2>"$work.log"; then
            tail -40 "$work.log"
            echo "$name: FAILED (inputs kept in $work)"
            touch "$results/$name.failed"
        else
            grep -E 'stat::number_of_executed_units|Done' "$work.log" | tail -2
            rm -rf "$work" "$work.log"
        fi
    } >"$results/$name" 2>&1
}

results=$(mktemp -d)
trap 'rm -rf "$results"' EXIT
found=0
running=0
for f in "$dir"/fuzz_*; do
    [ -x "$f" ] || continue
    found=1
    fuzz_one "$f" &
    running=$((running + 1))
    if [ $running -ge "$jobs" ]; then
        wait
        running=0
    fi
done
wait
status=0
for f in "$dir"/fuzz_*; do
    [ -x "$f" ] || continue
    name=$(basename "$f")
    cat "$results/$name"
    if [ -e "$results/$name.failed" ]; then status=1; fi
done
[ $found -eq 1 ] || echo "no fuzzers built"
if [ $status -eq 0 ]; then echo "fuzz: all fuzzers passed"; fi
exit $status
