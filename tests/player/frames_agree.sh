#!/bin/bash
# frames_agree.sh PLAYER ARGS...: runs the player in the cpu and gpu render modes (in place of the
# mode ARGS name; "--render-modes" in ARGS names others), writing its frames as pictures. The first
# run's output is passed through; for each later run one line follows, "MODE frame: like MODE0"
# when its last frame lies within 30 dB PSNR of the first run's (ImageMagick's compare), else
# "MODE frame: psnr P".
set -u
here=$(dirname "$0")
. "$here/render_modes.sh"
top=$(mktemp -d) || exit 2
trap 'rm -rf "$top"' EXIT
first=

compare_last_frames() {
    local last
    last=$(cd "$1" && ls ./*.png 2>/dev/null | tail -1)
    if [ -z "$first" ]; then
        first=$1
        cat "$1/output"
        return
    fi
    local psnr
    psnr=$(compare -metric PSNR "$first/$last" "$1/$last" null: 2>&1 | cut -d' ' -f1)
    if [ "$psnr" = inf ] || awk -v p="$psnr" 'BEGIN { exit !(p >= 30) }'; then
        echo "$2 frame: like $(basename "$first")"
    else
        echo "$2 frame: psnr $psnr"
    fi
}

run_in_render_modes "$top" compare_last_frames "$@"
