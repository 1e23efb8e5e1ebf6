#!/bin/sh
# Runs tests of the Wayland tier (python3 -m unittest NAME... in this folder) as an unprivileged
# user, the one a desktop session belongs to: sway refuses to run as root. Run by root (as in CI),
# it runs them as the user nobody, from a temporary copy of the tests and of the built program
# that this user can read.
#   run_unprivileged.sh <build folder> <test name>...
set -eu
build=$1
shift
here=$(cd "$(dirname "$0")" && pwd)

if [ "$(id -u)" -ne 0 ]; then
    cd "$here"
    CHIFFROLAN_BUILD=$build exec python3 -m unittest -v "$@"
fi

copy=$(mktemp -d /tmp/chiffrolan-wayland-tier-XXXXXX)
trap 'rm -rf "$copy"' EXIT
trap 'exit 143' INT TERM
mkdir -p "$copy/tests/wayland" "$copy/tests/support" "$copy/build/program"
cp "$here"/*.py "$copy/tests/wayland/"
cp "$here"/../support/*.py "$copy/tests/support/"
for name in Chiffrolan Chiffrolan-Hilfe.chm; do
    cp "$build/program/$name" "$copy/build/program/"
done
chmod -R a+rX "$copy"
cd "$copy/tests/wayland"
status=0
setpriv --reuid=nobody --regid=nogroup --clear-groups \
    env HOME=/nonexistent CHIFFROLAN_BUILD="$copy/build" python3 -m unittest -v "$@" || status=$?
exit $status
