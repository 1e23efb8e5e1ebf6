#!/usr/bin/env bash
# Installs the Debian packages the build and the tests need, where they are missing.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev
    libmspack-dev fp-utils fonts-wine
    desktop-file-utils appstream
    clang libclang-rt-14-dev clang-format
    dpkg-dev file lintian imagemagick
    python3 xvfb xdotool xclip x11-xkb-utils x11-utils openbox wmctrl
    libwayland-dev qt6-wayland
    sway wtype wl-clipboard mutter xwayland dbus python3-dbus
    acl strace
    kwin-wayland kwin-x11
)

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
        || missing+=("$package")
done

if [ ${#missing[@]} -gt 0 ]; then
    if [ "$(id -u)" -ne 0 ]; then
        echo "Fehlende Pakete: ${missing[*]} (bitte als root installieren)" >&2
        exit 1
    fi
    echo "Installing: ${missing[*]}"
    apt-get update -qq
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
