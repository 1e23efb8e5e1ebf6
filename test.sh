#!/usr/bin/env bash
# Installs what is missing, builds and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
scripts/setup.sh
scripts/build.sh build
ctest --test-dir build --output-on-failure --timeout 600 --label-exclude package
# The Debian package from the same build: packed, installed into /usr, run, removed.
ctest --test-dir build --output-on-failure --label-regex package

# The whole suite again, built with AddressSanitizer and UndefinedBehaviorSanitizer.
sanitizer_tests() {
    scripts/build.sh build-asan -DCHIFFROLAN_SANITIZE=ON
    ctest --test-dir build-asan --output-on-failure --timeout 600
}

# The fuzz targets: built by clang with libFuzzer and both sanitizers in a folder of their own,
# each run for a bounded time from its seed corpus in fuzz/corpus/.
fuzz_tests() {
    cmake -S . -B build-fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ -DCHIFFROLAN_FUZZ=ON \
        -DCHIFFROLAN_WERROR=ON >/dev/null
    cmake --build build-fuzz --target fuzz_targets --parallel "$(nproc)"
    ctest --test-dir build-fuzz -L fuzz --output-on-failure --parallel "$(nproc)"
}

sanitizer_tests
fuzz_tests
