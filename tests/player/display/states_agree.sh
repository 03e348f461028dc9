#!/bin/bash
# states_agree.sh PLAYER ARGS...: runs the player in the cpu, direct and gpu render modes (in place of
# the mode ARGS name), writing its frames as pictures, and passes the output through, except the
# lines "agree NAME A B" (state N holds frames 4N to 4N + 3): frame 4A + 2 is compared with frame
# 4B + 2, read through ImageMagick, as "MODE NAME: same" when each shows something (over 100 pixels
# away from white) and at most 0.5% of the pixels drawn in either differ, a pixel differing when no
# pixel of the other frame within one pixel of it lies within 24 of it in every channel (edges may
# fall a pixel apart); else "MODE NAME: K of N pixels differ".
set -u
here=$(dirname "$0")
. "$here/../render_modes.sh"
top=$(mktemp -d) || exit 2
trap 'rm -rf "$top"' EXIT
check_frames() { /usr/bin/python3 -B "$here/states_agree.py" "$1" "$2"; }
run_in_render_modes "$top" check_frames "$@"
