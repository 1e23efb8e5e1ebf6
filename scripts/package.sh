#!/usr/bin/env bash
# Builds the Debian package chiffrolan_<version>-1_amd64.deb from this source tree in one go: installs
# what is missing, builds the program in a folder of its own (build-deb) with Debian's compiler
# flags, packs what `cmake --install` installs, and checks the package with lintian.
#
#   scripts/package.sh [folder for the package, default: the repository's top folder]
set -euo pipefail
cd "$(dirname "$0")/.."
out=$(realpath -m "${1:-.}")
scripts/setup.sh

# The flags Debian builds its own packages with, hardening included.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CXXFLAGS) $(dpkg-buildflags --get CPPFLAGS)"
LDFLAGS=$(dpkg-buildflags --get LDFLAGS)
export CXXFLAGS LDFLAGS

dir=build-deb
cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCHIFFROLAN_WERROR=ON \
    -DCHIFFROLAN_TESTS=OFF >/dev/null
cmake --build "$dir" --parallel "$(nproc)"
rm -rf "$dir/package"
(cd "$dir" && cpack -G DEB -B "$PWD/package")

# The one package CPack made, named by the project's version.
debs=("$dir"/package/chiffrolan_*-1_amd64.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "kein Paket gemacht" >&2; exit 1; }
deb=$(basename "${debs[0]}")
mkdir -p "$out"
cp "${debs[0]}" "$out/"
# Errors fail the build; warnings are shown.
lintian --fail-on error "$out/$deb"
echo "Paket: $out/$deb"
