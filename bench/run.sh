#!/usr/bin/env bash
# Builds the benchmarks in Release (in bench/build) and prints one line per figure, "name: value".
# Each figure is a ratio of medians over 9 repetitions measured in this run, side by side with its
# reference. Google Benchmark's tables and the absolute times go to bench/build/last-run.log.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="$here/build"
log="$build/last-run.log"

mkdir -p "$build"
if ! { cmake -S "$here" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCHIFFROLAN_WERROR=ON &&
    cmake --build "$build" --parallel "$(nproc)" --target bench_codec bench_runs bench_startup bench_cli; } \
    >"$build/build.log" 2>&1; then
    cat "$build/build.log" >&2
    exit 1
fi

export QT_QPA_PLATFORM=offscreen
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT

: >"$log"
"$build/bench_codec" 2>>"$log"
"$build/bench_runs" 2>>"$log"
"$build/bench_runs" --peak-memory 2>>"$log"
"$build/bench_startup" 2>>"$log"
"$build/bench_cli" 2>>"$log"
