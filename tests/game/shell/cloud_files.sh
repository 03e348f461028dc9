#!/bin/bash
# Runs the game's player in its bundle (in_bundle.sh), then lists the cloud key-value store's key files
# the run left beside the application's storage (in the test's private home), each with its text.
here=$(dirname "$0")
"$here/in_bundle.sh" "$@"
status=$?
folder=$(find "$HOME" "${XDG_DATA_HOME:-$HOME}" -type d -name "Cloud Key-Value Store" -print -quit)
echo "cloud key files:"
for file in "$folder"/*; do
  [ -f "$file" ] && echo "  $(basename "$file"): [$(cat "$file")]"
done
exit $status
