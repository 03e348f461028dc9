#!/bin/sh
# with_preferences.sh COMMAND...: runs the command with a fresh storage folder holding the user's
# preferences for the application of the movie the command plays (its id is the movie's name): the
# accelerometer muted (a boolean), device rotation not (the text "no"). python3's plistlib writes them.
set -u
storage=$(mktemp -d) || exit 2
trap 'rm -rf "$storage"' EXIT
for argument in "$@"; do movie=$argument; done
python3 - "$storage/$(basename "$movie" .lmv)" <<'PY' || exit 2
import os, plistlib, sys
os.makedirs(sys.argv[1])
with open(os.path.join(sys.argv[1], "Preferences.plist"), "wb") as out:
    plistlib.dump({"LUIsAccelerometerMuted": True, "LUIsDeviceRotationMuted": "no"}, out)
PY
XDG_DATA_HOME="$storage" "$@"
