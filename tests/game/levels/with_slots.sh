#!/bin/sh
# Runs the player's command (the movie last) on storage that holds the test's saved game: the files of
# NAME.slots/ beside this script (NAME the movie's name) are copied into the game's slot folder first,
# as the scripted plays do.
for movie; do :; done
slots="$(dirname "$0")/$(basename "$movie" .lmv).slots"
if [ -d "$slots" ]; then
  folder="$XDG_DATA_HOME/com.pondwick.game/Local Store/Pondwick"
  mkdir -p "$folder"
  cp "$slots"/* "$folder/"
fi
exec "$@"
