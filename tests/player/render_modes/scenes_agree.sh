#!/bin/bash
# scenes_agree.sh PLAYER ARGS...: runs the player in the cpu, direct and gpu render modes (in place of
# the mode ARGS name), writing its frames as pictures, and passes the output through, except the
# lines "scene NAME STATE TOLERANCE rasterised K", which scenes_agree.py turns into its verdicts.
set -u
here=$(dirname "$0")
. "$here/../render_modes.sh"
top=$(mktemp -d) || exit 2
trap 'rm -rf "$top"' EXIT
check_frames() { /usr/bin/python3 -B "$here/scenes_agree.py" "$1" "$2"; }
run_in_render_modes "$top" check_frames "$@"
