#!/bin/bash
# turned_glyphs_agree.sh PLAYER ARGS...: runs the player in the cpu and gpu render modes (in place of the
# mode ARGS name), writing its frames as pictures, and passes the cpu run's output through, except the
# lines "cell NAME X Y W H" (a box of the stage in pixels): for each, the gpu run's last frame over the
# box is compared with the cpu run's, "NAME: alike" when the boxes of their ink (pixels darker than
# mid grey) lie within a pixel of each other and no pixel of the gpu frame lies further than 24 in a
# channel from every cpu pixel within one pixel of it and from the range of their colours (edges may
# fall a pixel apart, and smoothing mixes the colours on both sides of one), else what differs.
set -u
here=$(dirname "$0")
. "$here/../render_modes.sh"
top=$(mktemp -d) || exit 2
trap 'rm -rf "$top"' EXIT

compare_cells() {
    [ "$2" = gpu ] || return 0
    /usr/bin/python3 -B - "$top" "$here/.." <<'PY'
import glob, sys
import numpy as np
top = sys.argv[1]
sys.path.insert(0, sys.argv[2])
from frame_arrays import differing_pixels, read_arrays

def ink_box(cell):
    ys, xs = np.nonzero(cell.min(axis=2) < 128)
    return (xs.min(), ys.min(), xs.max(), ys.max()) if len(xs) else None

cpu, gpu = read_arrays([sorted(glob.glob("%s/%s/*.png" % (top, mode)))[-1] for mode in ("cpu", "gpu")])
for line in open(top + "/cpu/output", encoding="utf-8", errors="replace").read().splitlines():
    fields = line.split(" ")
    if fields[0] != "cell" or len(fields) != 6:
        print(line)
        continue
    x, y, w, h = (int(v) for v in fields[2:])
    want, got = cpu[y:y + h, x:x + w], gpu[y:y + h, x:x + w]
    a, b = ink_box(want), ink_box(got)
    if a is None or b is None:
        print("%s: no ink" % fields[1])
        continue
    apart = max(abs(p - q) for p, q in zip(a, b))
    differing = differing_pixels(got, want, 24, blends=True)
    print("%s: %s" % (fields[1], "alike" if apart <= 1 and differing == 0 else
                      "ink boxes %s and %s, %d pixels differ" % (a, b, differing)))
PY
}

run_in_render_modes "$top" compare_cells "$@"
