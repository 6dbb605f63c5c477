#!/bin/sh
# glimmaze: starts Glimmaze in its game folder (PREFIX/lib/glimmaze beside
# this PREFIX/bin), where it finds its data files and keeps its scores.
# Every option is passed on to the game.
bin="$(dirname "$(readlink -f "$0")")"
folder="${bin%/*}/lib/glimmaze"
if [ ! -x "$folder/Glimmaze" ]; then
    echo "glimmaze: the game is not installed in $folder" >&2
    exit 1
fi
cd "$folder" && exec ./Glimmaze "$@"
