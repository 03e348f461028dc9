#!/bin/sh
# Runs the player's command (its arguments, the movie last) and hands what the movie prints to
# bitmap_oracle, which fixtures.cmake builds beside the movies: it judges the scenes and prints every
# other line as it came. The player's exit status is this script's.
for movie; do :; done
output=$(mktemp) || exit 2
trap 'rm -f "$output"' EXIT
"$@" > "$output" 2>&1
status=$?
"$(dirname "$movie")/bitmap_oracle" < "$output" || exit 2
exit $status
