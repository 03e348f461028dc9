#!/bin/bash
# Runs the game's player in its bundle (in_bundle.sh) with the cloud key-value store beside the game's
# storage (in the test's private data folder) holding the level progress another device synchronised,
# then lists the key files the run left, each with its text.
here=$(dirname "$0")
folder="${XDG_DATA_HOME:-$HOME/.local/share}/com.pondwick.game/Cloud Key-Value Store"
mkdir -p "$folder"
printf 'highest_unlocked:5;at_level:5;time:777' > "$folder/level"
"$here/in_bundle.sh" "$@"
status=$?
echo "cloud key files:"
for file in "$folder"/*; do
  [ -f "$file" ] && echo "  $(basename "$file"): [$(cat "$file")]"
done
exit $status
