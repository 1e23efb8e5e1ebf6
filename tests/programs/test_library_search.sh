#!/bin/sh
# Each program, started from a folder that holds empty libraries named like ones the programs use
# (libQt6Core.so.6, libmspack.so.0), loads the system's libraries and starts: no program looks for
# libraries in the current folder, where anyone who can write to it could put one of their own.
#   test_library_search.sh <folder with the planted libraries> <program>...
set -eu
planted_folder=$1
shift
cd "$planted_folder"
test -f libQt6Core.so.6 && test -f libmspack.so.0

status=0
for program in "$@"; do
    # What the loader resolves, without running the program.
    resolved=$(LD_TRACE_LOADED_OBJECTS=1 "$program")
    if printf '%s\n' "$resolved" | grep -E "=> (\./|$planted_folder/)"; then
        echo "FAIL: $(basename "$program") takes a library from the current folder" >&2
        status=1
    fi
    if ! printf '%s\n' "$resolved" | grep -q '=> /'; then
        echo "FAIL: the loader resolved nothing for $(basename "$program"):" >&2
        printf '%s\n' "$resolved" >&2
        status=1
    fi
done

# And the first of them really starts from there.
version=$("$1" --version)
case $version in
    *[0-9].[0-9]*) ;;
    *) echo "FAIL: $1 --version printed: $version" >&2; status=1 ;;
esac
exit $status
