#!/bin/sh
# What a build cost, read from its .ninja_log: core-seconds by area and the slowest steps.
# Measure a cold build (no ccache hits: CCACHE_DISABLE=1, a new build folder) for figures that
# compare; a log that holds several builds counts each output's last run only.
# Usage: bench/build_cost.sh BUILD_DIR [COUNT]   (COUNT slowest steps, 15 by default)
set -e
build=${1:?usage: build_cost.sh BUILD_DIR [COUNT]}
count=${2:-15}
log="$build/.ninja_log"
[ -f "$log" ] || { echo "build_cost.sh: no $log" >&2; exit 1; }

# One line per build step: seconds, area, kind, output. A step with several outputs is logged once
# per output with the same times and command hash; it counts once.
steps=$(awk -F '\t' -v root="$(cd "$build" && pwd)/" '
  /^#/ { next }
  { last[$4] = $1 "\t" $2 "\t" $5 }
  END {
    for (out in last) {
      split(last[out], f, "\t")
      key = last[out]
      if (key in seen) continue
      seen[key] = 1
      path = out
      if (index(path, root) == 1) path = substr(path, length(root) + 1)
      print (f[2] - f[1]) / 1000 "\t" area(path) "\t" kind(path) "\t" path
    }
  }
  # Generated code first: translated blocks (their C++ and its objects), then the blocks themselves
  # (lsc runs, native glue and its objects); everything else by the area it is built in.
  function area(p,    first) {
    if (p ~ /_aot\.cpp$/ || p ~ /_aot\.dir\// || p ~ /_aot\.a$/) return "generated compiled code"
    if (p ~ /\.abc$/ || p ~ /_glue(\.cpp|\.h|_classids\.h)?$/ || p ~ /_glue\.dir\// || p ~ /_classids\.h$/) return "script blocks"
    first = p; sub(/\/.*/, "", first)
    if (first == "script") return "script blocks"
    if (first ~ /^(platform|vm|base|render|display|text|media|net|services|player|api|shell|tools|tests|bench)$/) return first
    return "other"
  }
  function kind(p) {
    if (p ~ /\.(o|obj)$/) return "compile"
    if (p ~ /\[1\]_tests\.cmake$/) return "link"
    if (p ~ /\.(a|so)$/) return "archive"
    if (p ~ /\.(abc|cpp|h|cmake)$/ || p ~ /verify_globs$/) return "generate"
    return "link"
  }
' "$log")

total=$(printf '%s\n' "$steps" | awk -F '\t' '{ s += $1 } END { printf "%.0f", s }')
echo "core-seconds by area ($build)"
printf '%-26s %10s %6s %7s\n' area seconds share steps
printf '%s\n' "$steps" | awk -F '\t' '{ s[$2] += $1; n[$2]++ }
  END { for (a in s) printf "%s\t%.1f\t%d\n", a, s[a], n[a] }' |
  sort -t "$(printf '\t')" -k2,2 -rn |
  awk -F '\t' -v total="$total" '{ printf "%-26s %10.1f %5.1f%% %7d\n", $1, $2, 100 * $2 / total, $3 }'
printf '%-26s %10s\n' total "$total"
echo
echo "$count slowest steps"
printf '%8s  %-8s  %s\n' seconds kind output
printf '%s\n' "$steps" | sort -t "$(printf '\t')" -k1,1 -rn | head -n "$count" |
  awk -F '\t' '{ printf "%8.1f  %-8s  %s\n", $1, $3, $4 }'
