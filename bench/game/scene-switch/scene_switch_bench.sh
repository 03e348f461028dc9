#!/bin/sh
# The scene-switch benchmark in one run: the compiled program loads the collection "bench" (about
# 20 MB of records, deflated) COUNT times in its second frame, and the same program with none is its
# baseline; the difference of the best of five runs each, over COUNT, is one load. Beside it python3
# inflating the same file with zlib and walking its records with struct; the goal is at most 1.5x.
# Usage: bench/game/scene-switch/scene_switch_bench.sh BUILD_DIR [COUNT]
#        (after `ninja -C BUILD_DIR game_scene_switch_bench`)
set -e
build=${1:?usage: scene_switch_bench.sh BUILD_DIR [COUNT]}
count=${2:-10}
here=$build/bench/game/scene-switch
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/home" "$scratch/data" "$scratch/tmp"
export HOME=$scratch/home XDG_DATA_HOME=$scratch/data TMPDIR=$scratch/tmp
printf '1 open-url bench:%s\n' "$count" > "$scratch/loads.in"
printf '1 open-url bench:0\n' > "$scratch/none.in"
with=$(python3 "$(dirname "$0")/../best_of_five.py" "$here/game_scene_switch_bench" --headless --frames 3 --input "$scratch/loads.in")
without=$(python3 "$(dirname "$0")/../best_of_five.py" "$here/game_scene_switch_bench" --headless --frames 3 --input "$scratch/none.in")
compiled=$(awk -v a="$with" -v b="$without" -v n="$count" 'BEGIN { printf "%.2f", (a - b) * 1e3 / n }')
python=$(python3 - "$here/pondwick_graphics_o/bench.bsc" "$count" <<'PY'
import struct, sys, time, zlib
data, count = open(sys.argv[1], "rb").read(), int(sys.argv[2])
best = None
for _ in range(5):
    start = time.perf_counter()
    for _ in range(count):
        stream, at, index = zlib.decompress(data, -15), 0, {}
        while at < len(stream):
            tag, length = stream[at], stream[at + 1]
            name = stream[at + 2:at + 2 + length].decode("latin-1")
            at += 2 + length
            index[name] = at
            if tag == 3:
                frames = struct.unpack_from("<H", stream, at + 1)[0] >> 2
                at += 3 + 4 * frames
                at += 4 + struct.unpack_from("<i", stream, at)[0]
            else:
                at += 4 + struct.unpack_from("<i", stream, at)[0]
    elapsed = (time.perf_counter() - start) / count
    best = elapsed if best is None else min(best, elapsed)
print("%.2f %d" % (best * 1e3, len(stream)))
PY
)
set -- $python
ratio=$(awk -v a="$compiled" -v b="$1" 'BEGIN { if (b > 0) printf "%.2fx", a / b; else print "-" }')
printf 'collection of %s bytes\n' "$2"
printf '%-16s %14s %12s %10s\n' kernel "compiled (ms)" "python (ms)" comp/py
printf '%-16s %14s %12s %10s\n' loadCollectionD "$compiled" "$1" "$ratio"
