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
    python3 -B - "$1" "$2" "$here/.." <<'PY'
import sys
work, mode = sys.argv[1:3]
sys.path.insert(0, sys.argv[3])
from frame_pictures import frame_path, read_rgb

for line in open(work + "/output", encoding="utf-8", errors="replace").read().splitlines():
    fields = line.split(" ")
    if fields[0] not in ("check", "fill") or len(fields) != 7:
        print(line)
        continue
    state = fields[1]
    left, top, w, h = (int(v) for v in fields[3:7])
    index = 4 * int(fields[2]) + 2
    width, height, rgb = read_rgb(frame_path(work, index))
    corner = rgb[0:3]
    ink = stray = 0
    for y in range(height):
        for x in range(width):
            pixel = rgb[(y * width + x) * 3:(y * width + x) * 3 + 3]
            inside = left <= x < left + w and top <= y < top + h
            if inside and max(pixel) < 96:
                ink += 1
            elif not inside and pixel != corner:
                stray += 1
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
