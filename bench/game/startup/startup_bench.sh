#!/bin/sh
# The start-up benchmark in one run: the game program from launch to the menu's first drawn frame
# (frame 4: the first the menu draws, made once Skylark has its root: the white of the dimmer the
# start-up fades in through, after three black frames; the picture of that frame is checked for it once), beside the baseline program whose
# document class only creates Skylark with an empty root, run as far (five frames, the last one drawn
# being frame 4), both on a 1920x1080 screen. Best of five runs each, in milliseconds; the goal is at
# most 1.3x.
# Usage: bench/game/startup/startup_bench.sh BUILD_DIR   (after `ninja -C BUILD_DIR pondwick game_startup_baseline`)
set -e
build=${1:?usage: startup_bench.sh BUILD_DIR}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
# The game's storage and temporary files go to the scratch folder, never the user's own.
mkdir "$scratch/home" "$scratch/data" "$scratch/tmp"
export HOME="$scratch/home" XDG_DATA_HOME="$scratch/data" TMPDIR="$scratch/tmp"
LUMIO_DEVICE_SCREEN=1920x1080 "$build/game/pondwick" --headless --frames 5 --size 1920x1080 --png "$scratch" --png-at 4 > /dev/null 2>&1
/usr/bin/python3 - "$scratch/frame-000004.png" <<'PY'
import sys
from PIL import Image
picture = Image.open(sys.argv[1]).convert("RGB")
centre = picture.getpixel((picture.width // 2, picture.height // 2))
if max(abs(a - b) for a, b in zip(centre, (0xFF, 0xFF, 0xFF))) > 2:
    sys.exit("frame 4 does not show the menu's white dimmer: %s" % (centre,))
PY
# The best of five runs, in milliseconds.
best_of_five_ms() {
  seconds=$(python3 "$(dirname "$0")/../best_of_five.py" "$@")
  awk -v s="$seconds" 'BEGIN { printf "%.1f", s * 1000 }'
}
export LUMIO_DEVICE_SCREEN=1920x1080
game=$(best_of_five_ms "$build/game/pondwick" --headless --frames 5 --size 1920x1080)
baseline=$(best_of_five_ms "$build/bench/game/startup/game_startup_baseline" --headless --frames 5 --size 1920x1080)
ratio=$(awk -v a="$game" -v b="$baseline" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
printf '%-10s %12s %14s %10s\n' run "game (ms)" "baseline (ms)" game/base
printf '%-10s %12s %14s %10s\n' startup "$game" "$baseline" "$ratio"
