#!/bin/bash
# focus_rect_pixels.sh PLAYER ARGS...: runs the player headless with the key script beside it, writing
# its frames as pictures, and passes its output through, except the lines "check STATE LEFT TOP WIDTH
# HEIGHT": each becomes "STATE: " and what frame 4 STATE + 2, read through ImageMagick, shows: "bars"
# when the 3 pixel wide border inside the rectangle is wholly opaque yellow and no other pixel is,
# "no bars" when no pixel is yellow (with a width of 0), else the yellow pixels found out of place.
set -u
work=$(mktemp -d) || exit 2
trap 'rm -rf "$work"' EXIT
player=$1
shift
status=0
"$player" --headless --png "$work" --input "$(dirname "$0")/focus_rect_pixels.keys" "$@" > "$work/output" 2>&1 ||
    status=$?
python3 -B - "$work" "$(dirname "$0")/.." <<'PY'
import sys
work = sys.argv[1]
sys.path.insert(0, sys.argv[2])
from frame_pictures import frame_path, read_rgb

for line in open(work + "/output", encoding="utf-8", errors="replace").read().splitlines():
    fields = line.split(" ")
    if fields[0] != "check" or len(fields) != 6:
        print(line)
        continue
    state = int(fields[1])
    left, top, w, h = (int(v) for v in fields[2:6])
    width, height, rgb = read_rgb(frame_path(work, 4 * state + 2), drop_alpha=True)
    missing = stray = 0
    for y in range(height):
        for x in range(width):
            yellow = rgb[(y * width + x) * 3:(y * width + x) * 3 + 3] == b"\xff\xff\x00"
            inside = left <= x < left + w and top <= y < top + h
            ring = inside and (x < left + 3 or x >= left + w - 3 or y < top + 3 or y >= top + h - 3)
            if ring and not yellow:
                missing += 1
            elif not ring and yellow:
                stray += 1
    if missing == 0 and stray == 0:
        print("%d: %s" % (state, "bars" if w > 0 else "no bars"))
    else:
        print("%d: %d bar pixels missing, %d yellow pixels elsewhere" % (state, missing, stray))
PY
exit $status
