#!/bin/bash
# Runs the player's command (its arguments, the movie last) and writes the movie's folder, the game's
# bundle, as BUNDLE in what it prints: the interpreted and compiled runs play from different folders.
set -o pipefail
bundle=$(cd "$(dirname "${@: -1}")" && pwd)
"$@" 2>&1 | sed "s|$bundle|BUNDLE|g; /^\tat /d"
