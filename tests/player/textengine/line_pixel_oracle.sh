#!/bin/bash
# line_pixel_oracle.sh PLAYER ARGS...: runs the player in the cpu and gpu render modes (in place of the
# mode ARGS name; "--render-modes" in ARGS names others), writing its frames as pictures, and passes
# the first run's output through, except the bitmaps it prints ("image NAME WIDTH HEIGHT X Y SIZE
# RRGGBB ALPHA TURN TEXT", then rows of RGB hex; the line's origin lies at (X, Y) and it is turned TURN
# degrees clockwise) and the stage areas it names ("stage NAME LEFT TOP WIDTH HEIGHT X Y SIZE ...",
# read from the last frame). Each is turned upright by ImageMagick and compared with hb-view drawing
# the same text from the same font file at the same size and colour on white, origin on origin; a line
# "NAME: psnr above B" or "NAME: psnr P" takes its place. The later runs print only their stage areas,
# as "MODE stage-NAME: ...": bitmaps are drawn by the rasteriser in every mode.
set -u
here=$(dirname "$0")
. "$here/../render_modes.sh"
top=$(mktemp -d) || exit 2
trap 'rm -rf "$top"' EXIT
first=

check_lines() {
    local prefix=
    if [ -z "$first" ]; then first=$2; else prefix="$2 "; fi
    python3 - "$1" "$prefix" <<'PY'
import os, subprocess, sys
work, prefix = sys.argv[1], sys.argv[2]
def installed(family):
    return subprocess.run(["fc-match", "-f", "%{file}", family], capture_output=True, text=True).stdout

# By the first word of a case's name: the font file and the synthetic slant hb-view gives it (a
# device family without an italic face is slanted by 410/2048 of the height).
fonts = {"embedded": ("/usr/share/fonts/opentype/freefont/FreeSans.otf", 0),
         "scaled": ("/usr/share/fonts/opentype/freefont/FreeSans.otf", 0),
         "device": (installed("Liberation Serif"), 0),
         "slanted": (installed("DejaVu Math TeX Gyre"), 410 / 2048)}
# Device glyphs, upright or turned, are bitmaps of the same rasteriser as hb-view's; the others are
# outlines filled by the player's rasteriser.
bounds = {"bitmap": 40.0, "outline": 24.0}
# Room around the text for the window over each bitmap (whose font box is wide).
margin = 48

def run(*command):
    return subprocess.run(command, capture_output=True, text=True, check=True).stdout

lines = open(work + "/output", encoding="utf-8", errors="replace").read().split("\n")
if lines and lines[-1] == "":
    lines.pop()
frames = sorted(f for f in os.listdir(work) if f.endswith(".png"))
i = 0
while i < len(lines):
    fields = lines[i].split(" ")
    if fields[0] not in ("image", "stage") or len(fields) < 11:
        if not prefix:
            print(lines[i])
        i += 1
        continue
    name = case = fields[1]
    drawn = "%s/%s.ppm" % (work, name)
    if fields[0] == "image":
        width, height, x, y = (int(v) for v in fields[2:6])
        if prefix:
            i += 1 + height
            continue
        with open(drawn, "wb") as out:
            out.write(b"P6\n%d %d\n255\n" % (width, height))
            for row in lines[i + 1:i + 1 + height]:
                out.write(bytes.fromhex(row))
        i += 1 + height
        fields = fields[6:]
    else:
        name = "stage-" + name
        drawn = "%s/%s.ppm" % (work, name)
        left, top, width, height, x, y = (int(v) for v in fields[2:8])
        run("convert", "%s/%s" % (work, frames[-1]), "-crop", "%dx%d+%d+%d" % (width, height, left, top),
            "+repage", drawn)
        i += 1
        fields = fields[8:]
    size, colour, alpha, turn = int(fields[0]), fields[1], float(fields[2]), int(fields[3])
    text = " ".join(fields[4:])
    # Turned back upright, with its origin.
    back = (360 - turn) % 360
    upright = "%s/%s-upright.png" % (work, name)
    run("convert", drawn, "-rotate", str(back), upright)
    x, y = {0: (x, y), 90: (height - y, x), 180: (width - x, height - y), 270: (y, width - x)}[back]
    w, h = (width, height) if back in (0, 180) else (height, width)
    # hb-view advances by whole pixels of its size. Device text, upright or turned, starts each glyph
    # on a whole pixel too; embedded faces place glyphs exactly, so their oracle is drawn 8 times
    # larger and averaged down.
    kind = "outline" if case.startswith(("embedded", "scaled")) else "bitmap"
    scale = 1 if kind == "bitmap" else 8
    font, slant = fonts[case.split("-")[0]]
    foreground = colour + "%02X" % round(alpha * 255)
    def view(target, shown):
        run("hb-view", "--font-size=%d" % (size * scale), "--margin=%d" % (margin * scale), "--background=FFFFFF",
            "--foreground=" + foreground, "--font-slant=%g" % slant, "-O", "png", "-o", target, font, shown)
    oracle = "%s/%s-oracle.png" % (work, name)
    view(oracle, text)
    # The baseline is the flat foot of an "H"; it is moved up onto a whole pixel before averaging.
    view(work + "/foot.png", "H")
    top, rows = run("convert", work + "/foot.png", "-trim", "-format", "%Y %h", "info:").replace("+", "").split()
    baseline = int(top) + int(rows)
    shift = baseline % scale
    run("convert", oracle, "-gravity", "north", "-chop", "0x%d" % shift, "-filter", "box", "-resize",
        "%g%%" % (100.0 / scale), oracle)
    # The oracle's window over the player's bitmap, origin on origin.
    left, top = margin - x, (baseline - shift) // scale - y
    window = "%s/%s-window.png" % (work, name)
    run("convert", oracle, "-crop", "%dx%d+%d+%d" % (w, h, left, top), "+repage", "-background", "white",
        "-extent", "%dx%d" % (w, h), window)
    result = subprocess.run(["compare", "-metric", "PSNR", upright, window, "null:"], capture_output=True, text=True)
    psnr = (result.stderr.split() or ["0"])[0]
    value = float("inf") if psnr == "inf" else float(psnr)
    bound = bounds[kind]
    print("%s%s: %s" % (prefix, name, "psnr above %g" % bound if value > bound else "psnr " + psnr))
PY
}

run_in_render_modes "$top" check_lines "$@"
