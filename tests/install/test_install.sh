#!/bin/sh
# Installs the build into a temporary prefix and checks what the desktop gets: the program folder,
# the launcher, the menu entry and the AppStream metadata (each passed by its own validator), the
# icon in every size. Then it starts the installed program: through the menu entry's command,
# through the launcher of the prefix moved elsewhere and through a link to it, and as a user who
# cannot write the program folder. The program takes no command line, so "started" means: after
# two seconds the process is still running, and it is the installed executable. The installed
# command, chiffrolan-cli, makes a round trip through its launcher, there and after the move,
# with the built-in alphabet and with an Alphabet.txt in the program folder; its completion for
# bash completes commands, options and file names.
#
#   test_install.sh <cmake> <build folder> <source folder> <icon sizes>
set -eu

cmake=$1
build=$2
source=$3
iconSizes=$4
id=de.chiffrolan.Chiffrolan

fail() {
    echo "FEHLER: $*" >&2
    exit 1
}
for tool in desktop-file-validate appstreamcli setpriv; do
    command -v "$tool" >/dev/null || fail "$tool fehlt (scripts/setup.sh installiert es)"
done

work=$(mktemp -d)
pid=
cleanup() {
    [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
# A space in the prefix, as in many folder names; the menu entry must quote it.
prefix="$work/Eigene Programme"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" || {
    cat "$work/install.log" >&2
    fail "cmake --install"
}

# The files, each where the desktop looks for it.
desktop=$prefix/share/applications/$id.desktop
metainfo=$prefix/share/metainfo/$id.metainfo.xml
for file in bin/chiffrolan lib/chiffrolan/Chiffrolan lib/chiffrolan/Chiffrolan-Hilfe.chm \
    bin/chiffrolan-cli lib/chiffrolan/chiffrolan-cli share/man/man1/chiffrolan-cli.1.gz \
    share/bash-completion/completions/chiffrolan-cli \
    share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
    share/icons/hicolor/scalable/apps/$id.svg share/man/man1/chiffrolan.1.gz; do
    [ -f "$prefix/$file" ] || fail "$file fehlt"
done
for program in bin/chiffrolan lib/chiffrolan/Chiffrolan bin/chiffrolan-cli lib/chiffrolan/chiffrolan-cli; do
    [ -x "$prefix/$program" ] || fail "$program ist nicht ausführbar"
done

# Width x height from a PNG's header.
pngSize() {
    od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d", $3 * 256 + $4, $7 * 256 + $8 }'
}
for size in $iconSizes; do
    png=$prefix/share/icons/hicolor/${size}x${size}/apps/$id.png
    [ -f "$png" ] || fail "Symbol ${size}x${size} fehlt"
    [ "$(pngSize "$png")" = "${size}x${size}" ] || fail "Symbol ${size}x${size} ist $(pngSize "$png") groß"
done

# The validators: the menu entry without a single remark, the metadata without warnings.
remarks=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $remarks"
[ -z "$remarks" ] || fail "desktop-file-validate: $remarks"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 || {
    cat "$work/appstream.log" >&2
    fail "appstreamcli validate"
}

# One id throughout: the entry's icon, the metadata's launchable entry.
grep -qx "Icon=$id" "$desktop" || fail "das Menü nennt ein anderes Symbol"
grep -q "<launchable type=\"desktop-id\">$id.desktop</launchable>" "$metainfo" ||
    fail "die Metadaten nennen einen anderen Menüeintrag"
# Each screenshot the metadata names is in the repository, with the size the metadata gives.
shots=$(sed -n 's|.*width="\([0-9]*\)" height="\([0-9]*\)">https://[^<]*/\([^/<]*\.png\)</image>.*|\1x\2 \3|p' "$metainfo")
[ -n "$shots" ] || fail "die Metadaten nennen kein Bildschirmfoto"
echo "$shots" | while read -r size name; do
    shot=$source/share/screenshots/$name
    [ -f "$shot" ] || fail "Bildschirmfoto $name fehlt"
    [ "$(pngSize "$shot")" = "$size" ] || fail "Bildschirmfoto $name ist $(pngSize "$shot") groß, nicht $size"
done

# The menu entry's command is the installed launcher, by its absolute path.
exec_line=$(sed -n 's/^Exec=//p' "$desktop")
[ "$exec_line" = "\"$prefix/bin/chiffrolan\"" ] || fail "Exec=$exec_line"

# Starts the program with the given command; it must run the executable in `folder`.
startsFrom() {
    folder=$1
    shift
    (cd / && QT_QPA_PLATFORM=offscreen exec "$@") >"$work/run.log" 2>&1 &
    pid=$!
    sleep 2
    kill -0 "$pid" 2>/dev/null || {
        cat "$work/run.log" >&2
        fail "$* endete sofort"
    }
    running=$(readlink "/proc/$pid/exe")
    [ "$running" = "$folder/Chiffrolan" ] || fail "$* startete $running"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
    pid=
}

startsFrom "$prefix/lib/chiffrolan" "$prefix/bin/chiffrolan"

gzip -dc "$prefix/share/man/man1/chiffrolan-cli.1.gz" | grep -q '^\.TH CHIFFROLAN-CLI 1 ' ||
    fail "die Handbuchseite von chiffrolan-cli hat keinen Kopf"

# The command's completion for bash: the commands first, then options and file names. Each case
# is the words typed so far and the completions, one per line.
completes() {
    words=$1
    expected=$2
    got=$(cd "$work" && bash -c '. "$1" && eval "COMP_WORDS=($2)" &&
        COMP_CWORD=$((${#COMP_WORDS[@]} - 1)) && _chiffrolan_cli && printf "%s\n" "${COMPREPLY[@]}"' \
        _ "$prefix/share/bash-completion/completions/chiffrolan-cli" "$words") ||
        fail "die Vervollständigung von chiffrolan-cli bricht ab bei: $words"
    [ "$got" = "$expected" ] || fail "Vervollständigung von $words: $got statt $expected"
}
: >"$work/klar text.txt"
completes 'chiffrolan-cli ""' "$(printf 'zerkrypten\nentschluesseln')"
completes 'chiffrolan-cli -q --passwort-datei pw e' entschluesseln
completes 'chiffrolan-cli zerkrypten --passw' "$(printf -- '--passwort-datei=\n--passwort-fd=')"
completes 'chiffrolan-cli zerkrypten -o "klar "' 'klar text.txt'
completes 'chiffrolan-cli zerkrypten --ausgabe = kl' 'klar text.txt'
completes 'chiffrolan-cli entschluesseln kl' 'klar text.txt'
# After an output file the command is due, whether -o is bundled or --ausgabe cut short.
completes 'chiffrolan-cli -qo aus.zk ""' "$(printf 'zerkrypten\nentschluesseln')"
completes 'chiffrolan-cli --ausgabe aus.zk e' entschluesseln
completes 'chiffrolan-cli --aus aus.zk e' entschluesseln
completes 'chiffrolan-cli -qo kl' 'klar text.txt'
# After "--" a word that begins with "-" is a file.
: >"$work/-x.txt"
completes 'chiffrolan-cli zerkrypten -- -' '-x.txt'
rm "$work/klar text.txt" "$work/-x.txt"

# A text of Latin-1 characters and all three line breaks, through the installed command and
# back; the encoded form uses the alphabet of the program folder.
printf 'Grüße aus Köln\r\nzweite Zeile  \rdritte\n' >"$work/klar.txt"
printf 'Grüße aus Köln\nzweite Zeile\ndritte\n' >"$work/erwartet.txt"
printf 'Geheim7\n' >"$work/passwort"
roundTrip() {
    launcher=$1
    (cd / && "$launcher" zerkrypten "$work/klar.txt" --passwort-datei "$work/passwort" \
        -o "$work/zerkryptet.txt") || fail "$launcher zerkrypten endete mit $?"
    (cd / && "$launcher" entschluesseln --passwort-datei "$work/passwort" <"$work/zerkryptet.txt" \
        >"$work/zurueck.txt") || fail "$launcher entschluesseln endete mit $?"
    cmp -s "$work/zurueck.txt" "$work/erwartet.txt" || fail "$launcher: der Text kam anders zurück"
}
roundTrip "$prefix/bin/chiffrolan-cli"
builtin=$(cat "$work/zerkryptet.txt")
printf '%s' '!#$%&()*+,-./0123456789:;<=>?@ABCDEFGHIJKLMNOPQRSTUVWXYZ[]^_`abcd' \
    >"$prefix/lib/chiffrolan/Alphabet.txt"
roundTrip "$prefix/bin/chiffrolan-cli"
[ "$(cat "$work/zerkryptet.txt")" != "$builtin" ] ||
    fail "chiffrolan-cli nimmt nicht das Alphabet des Programmordners"
rm "$prefix/lib/chiffrolan/Alphabet.txt"

# The installed tree may move; the launcher may be reached through a link.
moved="$work/verschoben"
mv "$prefix" "$moved"
startsFrom "$moved/lib/chiffrolan" "$moved/bin/chiffrolan"
ln -s "$moved/bin/chiffrolan" "$work/chiffrolan-link"
startsFrom "$moved/lib/chiffrolan" "$work/chiffrolan-link"
ln -s "$moved/bin/chiffrolan-cli" "$work/chiffrolan-cli-link"
roundTrip "$work/chiffrolan-cli-link"

# A user who cannot write the program folder can still run the program.
chmod 755 "$work"
setpriv --reuid=65534 --regid=65534 --clear-groups test -w "$moved/lib/chiffrolan" &&
    fail "der Programmordner ist für jeden schreibbar"
startsFrom "$moved/lib/chiffrolan" setpriv --reuid=65534 --regid=65534 --clear-groups \
    "$moved/bin/chiffrolan"

echo "Installation geprüft: $id"
