#!/bin/sh
# with_album.sh COMMAND...: runs the command with a fresh storage folder, then prints the format and
# size of each picture saved in its camera roll, as ImageMagick's identify reads them.
set -u
storage=$(mktemp -d)
XDG_DATA_HOME="$storage" "$@"
status=$?
find "$storage" -path "*/Camera Roll/*" -type f | sort | while read -r file; do
  echo "album: $(basename "$file") $(identify -format '%m %w %h' "$file")"
done
rm -rf "$storage"
exit $status
