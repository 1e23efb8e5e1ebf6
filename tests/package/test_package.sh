#!/bin/sh
# The Debian package, end to end on this machine: packs the built tree with CPack, checks the
# package's contents, its computed dependencies and lintian's verdict, installs it with apt-get,
# starts the installed program as the user "nobody" under Xvfb, chooses a style with real clicks,
# starts the program again and finds the style in force, and removes the package, after which
# nothing of it may be left under /usr.
#
# It installs into the real /usr: it refuses to run where a chiffrolan package or any of its files
# is there already, and removes what it installed on every way out. Needs root (exit 77: skipped).
#
#   test_package.sh <cpack> <build folder> <source folder> <version>
set -eu

cpack=$1
build=$2
source=$3
version=$4
deb=chiffrolan_${version}-1_amd64.deb
nobody=65534

fail() {
    echo "FEHLER: $*" >&2
    exit 1
}

if [ "$(id -u)" -ne 0 ]; then
    echo "Übersprungen: der Test installiert ein Paket und braucht root."
    exit 77
fi
for tool in dpkg-deb dpkg-query apt-get lintian Xvfb xdotool import setpriv \
    desktop-file-validate appstreamcli; do
    command -v "$tool" >/dev/null || fail "$tool fehlt (scripts/setup.sh installiert es)"
done

# A package this test installed and could not remove (it was killed) goes first; it says so by
# the mark it leaves while the package is installed.
mark=/var/tmp/chiffrolan-paket-test.installiert
if [ -e "$mark" ]; then
    echo "Entferne das Paket eines abgebrochenen Laufs dieses Tests"
    DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq chiffrolan >/dev/null 2>&1 || true
    rm -f "$mark"
fi

# Someone else's chiffrolan is none of this test's business: it would be replaced and removed.
status=$(dpkg-query -W -f='${db:Status-Status}' chiffrolan 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] ||
    fail "ein Paket chiffrolan ist schon da (Status $status); der Test verändert es nicht"
leftovers=$(find /usr -iname '*chiffrolan*' 2>/dev/null | head -5)
[ -z "$leftovers" ] || fail "unter /usr liegt schon etwas von Chiffrolan: $leftovers"

work=$(mktemp -d)
chmod 755 "$work"
installed=
program=
xvfb=
cleanup() {
    status=$?
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null || true
    if [ -n "$installed" ]; then
        { DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq chiffrolan >/dev/null 2>&1 ||
            dpkg --purge chiffrolan >/dev/null 2>&1; } && rm -f "$mark"
    fi
    rm -rf "$work"
    exit "$status"
}
trap cleanup EXIT
trap 'exit 1' INT TERM HUP

# The package, from the tree the build left.
"$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$work/cpack" >"$work/cpack.log" 2>&1 || {
    cat "$work/cpack.log" >&2
    fail "cpack"
}
package=$work/cpack/$deb
[ -f "$package" ] || fail "$deb fehlt; gebaut wurde: $(ls "$work/cpack")"

# What it holds: the program folder, the launcher, the desktop files, the documents.
dpkg-deb -c "$package" | awk '{ print $6 }' | sed 's|^\./|/|' >"$work/contents"
for file in /usr/lib/chiffrolan/Chiffrolan /usr/lib/chiffrolan/Chiffrolan-Hilfe.chm \
    /usr/bin/chiffrolan /usr/share/applications/de.chiffrolan.Chiffrolan.desktop \
    /usr/share/metainfo/de.chiffrolan.Chiffrolan.metainfo.xml \
    /usr/share/icons/hicolor/scalable/apps/de.chiffrolan.Chiffrolan.svg \
    /usr/share/icons/hicolor/48x48/apps/de.chiffrolan.Chiffrolan.png \
    /usr/share/man/man1/chiffrolan.1.gz /usr/share/man/man1/chiffrolan-cli.1.gz \
    /usr/bin/chiffrolan-cli /usr/lib/chiffrolan/chiffrolan-cli \
    /usr/share/bash-completion/completions/chiffrolan-cli /usr/share/doc/chiffrolan/copyright \
    /usr/share/doc/chiffrolan/changelog.Debian.gz; do
    grep -qx "$file" "$work/contents" || fail "$file fehlt im Paket"
done
outside=$(grep -v '^/usr/' "$work/contents" || true)
[ -z "$outside" ] || fail "Dateien außerhalb von /usr: $outside"

# The dependencies are dpkg-shlibdeps' work, with versions, and Qt's Wayland platform; the font
# is only recommended.
depends=$(dpkg-deb -f "$package" Depends)
for library in libc6 libqt6core6 libqt6gui6 libqt6widgets6 libmspack0 libstdc++6 libwayland-client0; do
    echo "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -q "^$library (>= [^)]*)\$" ||
        fail "Depends nennt $library nicht mit Version: $depends"
done
echo "$depends" | tr ',' '\n' | sed 's/^ *//' | grep -qx qt6-wayland ||
    fail "Depends nennt qt6-wayland nicht: $depends"
[ "$(dpkg-deb -f "$package" Recommends)" = fonts-wine ] ||
    fail "Recommends: $(dpkg-deb -f "$package" Recommends)"
[ "$(dpkg-deb -f "$package" Version)" = "${version}-1" ] || fail "Version $(dpkg-deb -f "$package" Version)"

# lintian: no error, and no warning beyond the one this package keeps on purpose (it is not meant
# for Debian's archive, so its first upload closes no request-for-packaging bug).
lintian "$package" >"$work/lintian.log" 2>&1 || {
    cat "$work/lintian.log" >&2
    fail "lintian meldet Fehler"
}
unexpected=$(grep -E '^[EW]: ' "$work/lintian.log" | grep -v ' initial-upload-closes-no-bugs ' || true)
[ -z "$unexpected" ] || fail "lintian: $unexpected"

# The packaged menu entry and metadata pass their validators.
dpkg-deb -x "$package" "$work/extracted"
remarks=$(desktop-file-validate "$work/extracted/usr/share/applications/de.chiffrolan.Chiffrolan.desktop" 2>&1) ||
    fail "desktop-file-validate: $remarks"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"
appstreamcli validate --no-net \
    "$work/extracted/usr/share/metainfo/de.chiffrolan.Chiffrolan.metainfo.xml" >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log" >&2
    fail "appstreamcli validate"
}

# Installed as a user installs it.
installed=yes
touch "$mark"
(cd "$work/cpack" && DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "./$deb") \
    >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log" >&2
    fail "apt-get install ./$deb"
}
[ "$(dpkg-query -W -f='${db:Status-Status}' chiffrolan)" = installed ] || fail "nicht installiert"
dpkg -L chiffrolan >"$work/installed"
programFolder() { find /usr/lib/chiffrolan -mindepth 1 | sort; }
programFolder >"$work/folder.before"

# A display of its own, open to the unprivileged program.
display=90
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((display + 1))
done
Xvfb ":$display" -screen 0 1024x768x24 -nolisten tcp -ac >"$work/xvfb.log" 2>&1 &
xvfb=$!
tries=0
until [ -e "/tmp/.X11-unix/X$display" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 100 ] || fail "Xvfb startet nicht: $(cat "$work/xvfb.log")"
    sleep 0.1
done
export DISPLAY=":$display"

# The user's home, and nothing of the program's in it yet.
home=$work/home
mkdir -p "$home" "$work/runtime"
chown "$nobody:$nobody" "$home" "$work/runtime"
chmod 700 "$home" "$work/runtime"
settings=$home/.config/chiffrolan

# Starts the installed program through its launcher, as nobody; sets `window` to its main window.
start() {
    setpriv --reuid=$nobody --regid=$nobody --clear-groups \
        env -i HOME="$home" DISPLAY="$DISPLAY" XDG_RUNTIME_DIR="$work/runtime" PATH=/usr/bin:/bin \
        LANG=C.UTF-8 chiffrolan >"$work/program.log" 2>&1 &
    program=$!
    window=$(timeout 20 xdotool search --sync --onlyvisible --name '^Chiffrolan 1\.02$' | head -1)
    [ -n "$window" ] || fail "kein Hauptfenster: $(cat "$work/program.log")"
    [ "$(readlink "/proc/$program/exe")" = /usr/lib/chiffrolan/Chiffrolan ] ||
        fail "gestartet wurde $(readlink "/proc/$program/exe")"
}
stop() {
    kill "$program"
    wait "$program" 2>/dev/null || true
    program=
}
# The colour of one pixel of the main window's text view, left of where the settings window,
# centred on the screen, may cover it.
viewColour() {
    import -window "$window" -crop 1x1+20+480 -depth 8 txt:- 2>/dev/null |
        grep -o '#[0-9A-Fa-f]\{6\}' | head -1 | tr 'A-F' 'a-f'
}
# A style paints the text view in its palette's base colour.
baseColour() {
    file=$(grep -l "\"name\": \"$1\"" "$source"/resources/styles/*.json)
    sed -n 's/^ *"Base": "\(#[0-9a-fA-F]\{6\}\)".*/\1/p' "$file" | head -1 | tr 'A-F' 'a-f'
}
# Waits until the text view shows the style's colour, as soon as the window is painted.
showsStyle() {
    expected=$(baseColour "$1")
    [ -n "$expected" ] || fail "keine Grundfarbe für $1"
    tries=0
    until [ "$(viewColour)" = "$expected" ]; do
        tries=$((tries + 1))
        [ "$tries" -le 50 ] || fail "$2: das Fenster zeigt $(viewColour), nicht $1 ($expected)"
        sleep 0.2
    done
}

start
showsStyle "Lavender Classico" "beim ersten Start"
[ ! -e "$home/.config" ] || fail "der Start legte ~/.config an"

# The settings button, then the style list's first row, "Amethyst Kamri" (the list starts at
# y 39; a point 6 pixels below lies in its first row whatever the font makes of the row height).
xdotool mousemove --window "$window" 375 70 click 1
settingsWindow=$(timeout 10 xdotool search --sync --onlyvisible --name '^Einstellungen$' | head -1)
[ -n "$settingsWindow" ] || fail "das Fenster Einstellungen öffnet sich nicht"
xdotool mousemove --window "$settingsWindow" 100 45 click 1
tries=0
until [ "$(cat "$settings/Styledat.txt" 2>/dev/null)" = "Amethyst Kamri" ]; do
    tries=$((tries + 1))
    [ "$tries" -le 50 ] || fail "Styledat.txt: '$(cat "$settings/Styledat.txt" 2>/dev/null)'"
    sleep 0.1
done
showsStyle "Amethyst Kamri" "nach der Wahl"

# The settings folder: the user's own, made by the save, closed to others.
for folder in "$home/.config" "$settings"; do
    [ "$(stat -c '%a %u' "$folder")" = "700 $nobody" ] ||
        fail "$folder: $(stat -c '%a %u' "$folder"), nicht 700 $nobody"
done

# The next start comes up in the chosen style.
stop
start
showsStyle "Amethyst Kamri" "nach dem Neustart"
stop
[ "$(cat "$settings/Styledat.txt")" = "Amethyst Kamri" ] || fail "Styledat.txt änderte sich beim Start"
programFolder | cmp -s - "$work/folder.before" || fail "der Programmordner änderte sich"

# Removed, nothing of it stays under /usr.
DEBIAN_FRONTEND=noninteractive apt-get remove --purge -y -qq chiffrolan >"$work/apt.log" 2>&1 || {
    cat "$work/apt.log" >&2
    fail "apt-get remove --purge chiffrolan"
}
installed=
rm -f "$mark"
status=$(dpkg-query -W -f='${db:Status-Status}' chiffrolan 2>/dev/null || true)
[ -z "$status" ] || [ "$status" = not-installed ] || fail "nach dem Entfernen: Status $status"
while read -r path; do
    [ -d "$path" ] && [ ! -L "$path" ] && continue # shared folders such as /usr/share/icons
    if [ -e "$path" ] || [ -L "$path" ]; then fail "$path blieb nach dem Entfernen"; fi
done <"$work/installed"
leftovers=$(find /usr -iname '*chiffrolan*' 2>/dev/null | head -5)
[ -z "$leftovers" ] || fail "nach dem Entfernen blieb: $leftovers"

echo "Paket geprüft: $deb"
