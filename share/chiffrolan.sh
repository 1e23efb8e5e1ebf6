#!/bin/sh
# Starts Chiffrolan from its program folder, lib/chiffrolan beside this script's own folder. The
# folder is found from the script's real location, so the installed tree may move and the script
# may be reached through a symbolic link.
here=$(dirname -- "$(readlink -f -- "$0")")
exec "$here/../lib/chiffrolan/Chiffrolan" "$@"
