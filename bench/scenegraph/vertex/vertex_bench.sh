#!/bin/sh
# The vertex copy benchmark in one run: compiled with the scene graph library (without the sampler)
# and its C++ twin; milliseconds of one copy, compiled against the twin (the goal is at most 2x), and
# whether the checksums agree.
# Usage: bench/scenegraph/vertex/vertex_bench.sh BUILD_DIR
#        (after `ninja -C BUILD_DIR scenegraph_vertex_bench scenegraph_vertex_twin`)
set -e
build=${1:?usage: vertex_bench.sh BUILD_DIR}
here=$build/bench/scenegraph/vertex
read -r _ cms csum <<EOT
$("$here/scenegraph_vertex_bench" -Dnosampler)
EOT
read -r _ tms tsum <<EOT
$("$here/scenegraph_vertex_twin")
EOT
ratio=$(awk -v a="$cms" -v b="$tms" 'BEGIN { if (b > 0) printf "%.1fx", a / b; else print "-" }')
if [ "$csum" = "$tsum" ]; then same="equal ($csum)"; else same="DIFFER: $csum / $tsum"; fi
printf '%-7s %14s %10s %10s  %s\n' kernel "compiled (ms)" "c++ (ms)" comp/c++ checksums
printf '%-7s %14s %10s %10s  %s\n' copyTo "$cms" "$tms" "$ratio" "$same"
