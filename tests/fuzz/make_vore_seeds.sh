#!/usr/bin/env bash
# Writes the seeds of vore_program_fuzz under corpus/vore_program_fuzz/: program pairs assembled by
# voreasm, each packed as the target reads them (options byte, 16-bit vertex length, vertex program,
# fragment program). Run as make_vore_seeds.sh PATH/TO/voreasm; the seeds are checked in.
set -euo pipefail
voreasm=$1
here=$(cd "$(dirname "$0")" && pwd)
out="$here/corpus/vore_program_fuzz"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$out"

# seed NAME OPTIONS VERSION VERTEX_TEXT FRAGMENT_TEXT
seed() {
    printf '%b' "$4" > "$work/v.txt"
    printf '%b' "$5" > "$work/f.txt"
    "$voreasm" asm vertex "$3" "$work/v.txt" "$work/v.vore"
    "$voreasm" asm fragment "$3" "$work/f.txt" "$work/f.vore"
    local length
    length=$(stat -c %s "$work/v.vore")
    { printf "\\x$(printf %02x "$2")\\x$(printf %02x $((length & 255)))\\x$(printf %02x $((length >> 8)))"
      cat "$work/v.vore" "$work/f.vore"; } > "$out/$1"
}

seed transform 1 1 'm44 op, va0, vc0\nmov v0, va1\n' 'tex ft0, v0, fs0 <2d,linear,mipnone,clamp>\nmul oc, ft0, fc0\n'
seed conditionals 3 2 'mov vt0, vc[va0.x+4]\nife va1.x, vc0.x\nmov vt1, va1\nels\nmov vt1, va2\neif\nmov op, vt0\nmov v0, vt1\n' \
     'ife v0.x, fc0.x\nmov ft0, v0\nels\nmov ft0, fc1\neif\nkil ft0.w\nmov oc, ft0\nmov fo1, ft0\nmov fd.x, v0.z\n'
seed vertex_fetch 133 4 'tld vt0, va0, fs1 <2d,nearest>\nm34 vt1.xyz, vt0, vc8\nmov op, vt0\n' \
     'ddx ft0, v0\nsin ft1, ft0\nnrm ft2.xyz, ft1\nmov oc, ft2.xyzz\n'
