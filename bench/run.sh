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
    cmake --build "$build" --parallel "$(nproc)" \
        --target bench_codec bench_runs bench_startup bench_cli bench_views; } \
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
"$build/bench_views" 2>>"$log"

# The same key presses with a screen reader over AT-SPI: the main window under an X server of its
# own, on a session bus of its own that starts the AT-SPI bus for it (Debian packages xvfb,
# dbus-daemon, at-spi2-core, gir1.2-atspi-2.0). Left out, with a note, where they are missing.
if command -v Xvfb >/dev/null && command -v dbus-run-session >/dev/null &&
    [ -x /usr/libexec/at-spi-bus-launcher ] &&
    /usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null; then
    mkfifo "$XDG_RUNTIME_DIR/display"
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$XDG_RUNTIME_DIR/display" 2>/dev/null &
    xvfb=$!
    trap 'kill "$xvfb" 2>/dev/null; rm -rf "$XDG_RUNTIME_DIR"' EXIT
    read -r display <"$XDG_RUNTIME_DIR/display"
    DISPLAY=":$display" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
        dbus-run-session -- "$build/bench_views" --atspi 2>>"$log"
else
    echo "bench_views --atspi: left out (needs xvfb, dbus-daemon, at-spi2-core, gir1.2-atspi-2.0)" >&2
fi
