#!/usr/bin/env bash
# The windowed benchmarks under a virtual X server: CPU use, memory and
# threads idling on home, the map and the options board, and the frame time
# of the longest level, each in a process of its own, on the renderer the
# game picks (our own software renderer where GL would run on the CPU), on
# SDL's pick (GL on Mesa's software rasteriser here) and on SDL's software
# renderer.
#   bench/windowed.sh [BUILD_DIR] [REPETITIONS]
# Needs Xvfb. Uses DISPLAY when it is set, otherwise starts Xvfb on a free
# display at 1366x768 and stops it afterwards. The machine's other load shows
# in the figures: read the minimum and the median of the repetitions.
set -euo pipefail
build=${1:-build/release}
reps=${2:-3}
bench="$build/tamblo_bench"
[[ -x $bench ]] || { echo "no $bench: build first" >&2; exit 1; }

xvfb=""
if [[ -z ${DISPLAY:-} ]]; then
    for n in $(seq 90 120); do [[ -e /tmp/.X11-unix/X$n || -e /tmp/.X$n-lock ]] || break; done
    Xvfb ":$n" -screen 0 1366x768x24 -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    trap 'kill $xvfb' EXIT
    export DISPLAY=":$n"
    for _ in $(seq 50); do [[ -e /tmp/.X11-unix/X$n ]] && break; sleep 0.1; done
fi
# No sound card here: the dummy driver still runs the mixer thread.
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

run() {
    for case in IdleHome IdleMap IdleOptions LevelFrame; do
        for size in 0 1; do
            "$bench" --benchmark_filter="BM_Windowed$case/$size/" --benchmark_repetitions="$reps" \
                --benchmark_report_aggregates_only=false --benchmark_counters_tabular=true
        done
    done
}
echo "== the game's pick (DISPLAY=$DISPLAY)"
run
echo "== SDL's pick"
TAMBLO_RENDERER=sdl run
echo "== SDL software renderer"
TAMBLO_RENDERER=sdl SDL_RENDER_DRIVER=software run
