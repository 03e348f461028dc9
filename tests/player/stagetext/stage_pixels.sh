#!/bin/bash
# stage_pixels.sh PLAYER ARGS...: runs the player in the cpu, direct and gpu render modes (in place of
# the mode ARGS name), writing its frames as pictures, and passes the output of each through, except
# the lines "check NAME N LEFT TOP WIDTH HEIGHT" (state N holds frames 4N to 4N + 3): each becomes
# "MODE NAME: " and what frame 4N + 2, read through ImageMagick, shows: whether dark pixels lie inside
# the rectangle and whether any pixel outside it differs from the frame's corner. A line "fill ..." of
# the same fields asks for the rectangle filled: dark pixels over at least 90% of it.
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
from frame_pictures import frame_path, read_rgb_all

lines = open(work + "/output", encoding="utf-8", errors="replace").read().splitlines()
checks = [fields for fields in (line.split(" ") for line in lines) if fields[0] in ("check", "fill") and len(fields) == 7]
# Every checked frame is read once, all of them through one convert run.
indices = sorted({4 * int(fields[2]) + 2 for fields in checks})
pictures = dict(zip(indices, read_rgb_all([frame_path(work, index) for index in indices]))) if indices else {}

for line in lines:
    fields = line.split(" ")
    if fields[0] not in ("check", "fill") or len(fields) != 7:
        print(line)
        continue
    state = fields[1]
    left, top, w, h = (int(v) for v in fields[3:7])
    width, height, rgb = pictures[4 * int(fields[2]) + 2]
    frame = np.frombuffer(rgb, dtype=np.uint8).reshape(height, width, 3)
    xs, ys = np.arange(width), np.arange(height)
    inside = ((top <= ys) & (ys < top + h))[:, None] & ((left <= xs) & (xs < left + w))[None, :]
    ink = int((inside & (frame.max(axis=2) < 96)).sum())
    stray = int((~inside & (frame != frame[0, 0]).any(axis=2)).sum())
    words = []
    if w > 0 and fields[0] == "fill":
        words.append("filled inside" if ink * 10 >= 9 * w * h else "%d of %d inside" % (ink, w * h))
    elif w > 0:
        words.append("text inside" if ink > 0 else "no text inside")
    words.append("clean outside" if stray == 0 else "%d pixels outside" % stray)
    print("%s %s: %s" % (mode, state, ", ".join(words)))
PY
}

run_in_render_modes "$top" check_frames "$@"
