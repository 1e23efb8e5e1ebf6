#!/bin/sh
# Starts chiffrolan-cli from the program folder, lib/chiffrolan beside this script's own folder,
# so that it finds the program's Alphabet.txt there. The folder is found from the script's real
# location, so the installed tree may move and the script may be reached through a symbolic link.
here=$(dirname -- "$(readlink -f -- "$0")")
exec "$here/../lib/chiffrolan/chiffrolan-cli" "$@"
