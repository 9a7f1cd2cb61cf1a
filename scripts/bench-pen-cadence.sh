#!/usr/bin/env bash
# Measures how evenly the programming pen's packets leave (target: one every 300 ms): median
# period and largest deviation, at the far end of a socat pty pair.
#   bash scripts/bench-pen-cadence.sh [packets]     (default 100, about 30 s per sender)
#   BUILD_DIR=build-x to use another build folder.
set -euo pipefail
cd "$(dirname "$0")/.."
build="${BUILD_DIR:-build}"
[ -f "$build/CMakeCache.txt" ] || cmake -S . -B "$build" -G Ninja
cmake --build "$build" --target bench_pen_cadence
exec "$build/bench/pen/bench_pen_cadence" "$@"
