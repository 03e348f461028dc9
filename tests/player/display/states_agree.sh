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

check_frames() {
    /usr/bin/python3 -B - "$1" "$2" "$here/.." <<'PY'
import sys
import numpy as np
work, mode = sys.argv[1:3]
sys.path.insert(0, sys.argv[3])
from frame_pictures import frame_path, read_rgb

def read(state):
    width, height, rgb = read_rgb(frame_path(work, 4 * state + 2), drop_alpha=True)
    return np.frombuffer(rgb, dtype=np.uint8).reshape(height, width, 3).astype(int)

def differing(got, want):
    height, width = want.shape[:2]
    padded = np.pad(want, ((1, 1), (1, 1), (0, 0)), mode="edge")
    nearest = np.min([np.abs(padded[dy:dy + height, dx:dx + width] - got).max(axis=2)
                      for dy in range(3) for dx in range(3)], axis=0)
    return int((nearest > 24).sum())

for line in open(work + "/output", encoding="utf-8", errors="replace").read().splitlines():
    fields = line.split(" ")
    if fields[0] != "agree" or len(fields) != 4:
        print(line)
        continue
    first, second = read(int(fields[2])), read(int(fields[3]))
    drawn = [int((picture.min(axis=2) < 200).sum()) for picture in (first, second)]
    differ = max(differing(first, second), differing(second, first))
    total = max(drawn)
    same = min(drawn) > 100 and differ <= 0.005 * total
    print("%s %s: %s" % (mode, fields[1], "same" if same else "%d of %d pixels differ" % (differ, total)))
PY
}

run_in_render_modes "$top" check_frames "$@"
