#!/bin/bash
# projected_pixels.sh PLAYER ARGS...: runs the player in the cpu, direct and gpu render modes (in place
# of the mode ARGS name), writing its frames as pictures, and passes the output through, except the
# lines "project STATE X Y Z ROTX ROTY..." (state N holds frames 4N to 4N + 3): for each, numpy projects
# the corners of the movie's 80 x 60 card (red left half, blue right half) placed at (X, Y, Z) pixels
# and turned ROTX degrees about x, then ROTY about y, in each placement from the card's own up to the
# stage's child (with "shadow", the card has a 10 px green band on its right; with "scrolled", it is
# 40 px wide, its left half red and its right half blue), through a 55 degree
# perspective centred on the
# 200 x 200 stage; ImageMagick's perspective distortion draws the flat card onto white at those
# corners, and frame 4N + 2 is compared with it: "MODE project N: matches" when at most 0.5% of the
# card's pixels differ by more than a quarter of the range in some channel from every pixel of the
# expected picture within one pixel of them (edges may fall a pixel apart), and from the range of
# those pixels' colours (the player smooths the projected cache, so its edges mix both sides).
set -u
here=$(dirname "$0")
. "$here/../render_modes.sh"
top=$(mktemp -d) || exit 2
trap 'rm -rf "$top"' EXIT

check_frames() {
    /usr/bin/python3 -B - "$1" "$2" "$here/.." <<'PY'
import hashlib, math, os, subprocess, sys
import numpy as np
work, mode = sys.argv[1:3]
sys.path.insert(0, sys.argv[3])
from frame_arrays import differing_pixels, read_arrays
from frame_pictures import frame_path

def write_card(path, width, split):
    card = np.zeros((60, width, 3), dtype=np.uint8)
    card[:, :split] = (255, 0, 0)
    card[:, split:2 * split] = (0, 0, 255)
    card[:, 2 * split:] = (0, 255, 0)
    with open(path, "wb") as f:
        f.write(b"P6 %d 60 255\n" % width + card.tobytes())

focal = 100.0 / math.tan(math.radians(27.5))
# The expected pictures depend on the placements only, so they are drawn once for every mode, beside
# the modes' folders; the frames and pictures a mode compares are read through one convert run.
lines = open(work + "/output", encoding="utf-8", errors="replace").read().splitlines()
checks = []
for line in lines:
    fields = line.split(" ")
    if fields[0] != "project" or len(fields) < 7 or (len(fields) - 2) % 5 not in (0, 1):
        continue
    state = int(fields[1])
    kind = fields[2] if fields[2] in ("shadow", "scrolled") else ""
    values = [float(v) for v in fields[3 if kind else 2:]]
    width, split = {"shadow": (90, 40), "scrolled": (40, 20)}.get(kind, (80, 40))
    pairs = []
    for u, v in ((0, 0), (width, 0), (width, 60), (0, 60)):
        p = np.array([u, v, 0.0])
        for k in range(0, len(values), 5):
            x, y, z, rx, ry = values[k:k + 5]
            cx, sx = math.cos(math.radians(rx)), math.sin(math.radians(rx))
            cy, sy = math.cos(math.radians(ry)), math.sin(math.radians(ry))
            # Row vectors: turned about x, then about y, then placed in the parent.
            rot_x = np.array([[1, 0, 0], [0, cx, sx], [0, -sx, cx]])
            rot_y = np.array([[cy, 0, -sy], [0, 1, 0], [sy, 0, cy]])
            p = p @ rot_x @ rot_y + (x, y, z)
        depth = p[2] + focal
        pairs.append("%d,%d %.4f,%.4f" % (u, v, focal * (p[0] - 100) / depth + 100, focal * (p[1] - 100) / depth + 100))
    expected = "%s/../expected-%s.ppm" % (work, hashlib.sha1(("%s %d %s" % (kind, width, " ".join(pairs))).encode()).hexdigest())
    if not os.path.exists(expected):
        flat = work + "/card.ppm"
        write_card(flat, width, split)
        subprocess.run(["convert", "-size", "200x200", "xc:white", "(", flat, "-alpha", "set", "-virtual-pixel",
                        "transparent", "+distort", "Perspective", " ".join(pairs), ")", "-background", "white",
                        "-layers", "flatten", "-alpha", "off", expected], check=True)
    checks.append((line, state, expected))
pictures = read_arrays([path for _, state, expected in checks for path in (expected, frame_path(work, 4 * state + 2))]) if checks else []
verdicts = {}
for index, (line, state, _) in enumerate(checks):
    want, got = pictures[2 * index], pictures[2 * index + 1]
    card_pixels = int((want.min(axis=2) < 200).sum())
    # A pixel differs when no expected pixel within one pixel of it is close: the edges of the two
    # drawings may fall a pixel apart.
    differing = differing_pixels(got, want, 64, blends=True)
    verdicts[line] = "%d: %s" % (state, "matches" if card_pixels > 500 and differing <= 0.005 * card_pixels else
                                 "%d of %d pixels differ" % (differing, card_pixels))
for line in lines:
    if line in verdicts:
        print("%s project %s" % (mode, verdicts[line]))
    else:
        print(line)
PY
}

run_in_render_modes "$top" check_frames "$@"
