#!/usr/bin/env bash
# Start-up against the floor: runs the bare Qt window and the configurator's real start-up
# alternately, RUNS times each (20 unless set), on the offscreen platform and on a virtual X
# display, and prints the median wall time, CPU time (user + system) and peak memory of each and
# the ratios start-up / bare window.
#
#   bench/startup.sh [build-folder]      (default: build-rel; configured when missing, built)
#
# Needs GNU time (/usr/bin/time, Debian package "time") and, for the X display, xvfb-run
# (package "xvfb"). Nothing here touches the network.
set -euo pipefail

here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/.." && pwd)
build=${1:-$root/build-rel}
runs=${RUNS:-20}

if [[ ! -x /usr/bin/time ]]; then
    echo "GNU time is missing: apt-get install time" >&2
    exit 1
fi

bin=$build/bench
if [[ ! -f $build/CMakeCache.txt ]]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSW58302_BUILD_TESTS=OFF >/dev/null
fi
# Up to date with the sources (nothing to do when they are).
cmake --build "$build" -j2 --target bench_bare_window bench_startup >/dev/null

if [[ ${SW58302_STARTUP_INNER:-} == xcb ]]; then
    # Inside xvfb-run: the outer run's folder and runtime folder are inherited.
    work=$SW58302_STARTUP_WORK
else
    work=$(mktemp -d)
    trap 'rm -rf "$work"' EXIT
    # Qt wants a private runtime folder; an unset one only prints a warning, but into the figures.
    export XDG_RUNTIME_DIR=$work/runtime
    mkdir -m 700 "$XDG_RUNTIME_DIR"
fi

# One run: appends "wall cpu peak_kb" (seconds, seconds, KiB) to $work/<name>.
# The start-up gets a fresh program folder, prepared and removed outside the measure.
run_once() {
    local name=$1 program=$2 times folder
    folder=$(mktemp -d "$work/program.XXXXXX")
    "$bin/bench_startup" --prepare "$folder"
    times=$({
        TIMEFORMAT='%3R %3U %3S'
        time /usr/bin/time -f %M -o "$work/peak" "$program" "$folder" >/dev/null 2>>"$work/log"
    } 2>&1) || {
        echo "$name failed; its output:" >&2
        cat "$work/log" >&2
        exit 1
    }
    rm -rf "$folder"
    read -r wall user sys <<<"$times"
    echo "$wall $(awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.3f", u + s }') $(tail -n 1 "$work/peak")" \
        >>"$work/$name"
}

median() { # column of file
    awk -v c="$1" '{ print $c }' "$2" | sort -n | awk '{ v[NR] = $1 } END {
        if (NR % 2) print v[(NR + 1) / 2]; else printf "%.3f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

report() { # platform label
    local bare=$work/bare-$1 real=$work/startup-$1
    local bw bc bm sw sc sm
    bw=$(median 1 "$bare") bc=$(median 2 "$bare") bm=$(median 3 "$bare")
    sw=$(median 1 "$real") sc=$(median 2 "$real") sm=$(median 3 "$real")
    printf '\n%s, median of %d runs each\n' "$2" "$runs"
    printf '  %-14s %10s %10s %12s\n' "" "wall ms" "CPU ms" "peak MiB"
    awk -v w="$bw" -v c="$bc" -v m="$bm" 'BEGIN { printf "  %-14s %10.1f %10.1f %12.1f\n", "bare window", w * 1000, c * 1000, m / 1024 }'
    awk -v w="$sw" -v c="$sc" -v m="$sm" 'BEGIN { printf "  %-14s %10.1f %10.1f %12.1f\n", "start-up", w * 1000, c * 1000, m / 1024 }'
    awk -v a="$sw" -v b="$bw" -v c="$sc" -v d="$bc" -v e="$sm" -v f="$bm" \
        'BEGIN { printf "  %-14s %9.2fx %9.2fx %11.2fx   (goal: 1.25x)\n", "ratio", a / b, c / d, e / f }'
}

measure() { # platform
    export QT_QPA_PLATFORM=$1
    # One run each that is not counted: the first start reads the libraries from the disk.
    run_once warm "$bin/bench_bare_window"
    run_once warm "$bin/bench_startup"
    for ((i = 0; i < runs; ++i)); do
        run_once "bare-$1" "$bin/bench_bare_window"
        run_once "startup-$1" "$bin/bench_startup"
    done
}

if [[ ${SW58302_STARTUP_INNER:-} == xcb ]]; then
    # One X server for all runs, so that its own start is not measured.
    measure xcb
    exit 0
fi

echo "Machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo), load $(cut -d' ' -f1-3 /proc/loadavg)"
measure offscreen
report offscreen "Offscreen platform"

if command -v xvfb-run >/dev/null; then
    SW58302_STARTUP_INNER=xcb SW58302_STARTUP_WORK=$work RUNS=$runs \
        xvfb-run -a -s "-screen 0 1280x1024x24" "$0" "$build"
    report xcb "Virtual X display (Xvfb)"
else
    echo "xvfb-run is missing (apt-get install xvfb): no figures on an X display" >&2
fi
