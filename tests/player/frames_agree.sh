#!/bin/bash
# frames_agree.sh PLAYER ARGS...: runs the player in the cpu, direct and gpu render modes (in place of
# the mode ARGS name; "--render-modes" in ARGS names others), writing its frames as pictures. The
# first run's output is passed through; for each later run one line follows on its last frame beside
# the first run's. The direct mode rasterises the stage as the cpu mode does: after a cpu run its
# frame must hold the same pixels, "direct frame: same as cpu", else "direct frame: N pixels differ"
# (ImageMagick's compare). Any other mode's is "MODE frame: like MODE0" when it lies within 30 dB
# PSNR of the first run's, else "MODE frame: psnr P".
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
    if [ "$2" = direct ] && [ "$(basename "$first")" = cpu ]; then
        local differing
        differing=$(compare -metric AE "$first/$last" "$1/$last" null: 2>&1 | cut -d' ' -f1)
        if [ "$differing" = 0 ]; then
            echo "direct frame: same as cpu"
        else
            echo "direct frame: $differing pixels differ"
        fi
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
