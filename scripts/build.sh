#!/usr/bin/env bash
# Configures and builds into the given folder (default: build); further arguments go to CMake.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build}
shift || true
cmake -S . -B "$dir" -G Ninja -DCHIFFROLAN_WERROR=ON "$@" >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
