#!/bin/sh
# The whole-program suite in one run: each program compiled ahead of time (bench_<name>, built as the
# game is), its block on the interpreter (lsrun), its JavaScript version on Node.js and its Lua version
# on Lua 5.4. Each run prints the milliseconds of the program's work and its checksum; the table gives
# the four times, compiled/Node and interpreted/Lua, and whether the four checksums agree (the script
# exits with status 1 when one does not). The script runs keep the sampler, as shipped programs do;
# --nosampler leaves it out of both (-Dnosampler).
# Usage: bench/programs/run.sh BUILD_DIR [--nosampler] [PROGRAM...]
#        (default: every bench_<name> built in BUILD_DIR/bench/programs; after
#        `cmake --build BUILD_DIR --target run_bench_programs`, which builds them and runs this)
set -e
build=${1:?usage: run.sh BUILD_DIR [--nosampler] [PROGRAM...]}
shift
switches=""
if [ "${1:-}" = "--nosampler" ]; then
  switches="-Dnosampler"
  shift
fi
here=$(cd "$(dirname "$0")" && pwd)
programs_dir="$build/bench/programs"
if [ $# -eq 0 ]; then
  for executable in "$programs_dir"/bench_*; do
    case "$executable" in *.*) continue ;; esac
    [ -x "$executable" ] && set -- "$@" "${executable##*/bench_}"
  done
fi
for tool in node lua5.4; do
  command -v "$tool" > /dev/null || { echo "run.sh: $tool is not installed" >&2; exit 2; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# One run: its milliseconds and checksum go to OUT (the first word and the rest of its last line).
run() {
  out=$1
  shift
  "$@" > "$work/run.txt" || { echo "run.sh: $* failed" >&2; tail -5 "$work/run.txt" >&2; echo "- failed" > "$out"; return 0; }
  tail -1 "$work/run.txt" > "$out"
}
ratio() { awk -v a="$1" -v b="$2" 'BEGIN { if (a ~ /^[0-9]+$/ && b > 0) printf "%.2fx", a / b; else print "-" }'; }

echo "machine: $(nproc) cores, load average $(uptime | sed 's/.*load average: //'); sampler: ${switches:-on}"
printf '%-13s %10s %10s %10s %10s %10s %10s  %s\n' program "compiled" "interp" "node" "lua" \
  comp/node interp/lua checksums
status=0
for program in "$@"; do
  run "$work/compiled" "$programs_dir/bench_$program" $switches
  run "$work/interp" "$build/tools/lsrun/lsrun" $switches "$programs_dir/bench_${program}_program.abc"
  run "$work/node" node "$here/driver.js" "$here/$program.js"
  run "$work/lua" lua5.4 "$here/driver.lua" "$here/$program.lua"
  read -r cms csum < "$work/compiled"
  read -r ims isum < "$work/interp"
  read -r nms nsum < "$work/node"
  read -r lms lsum < "$work/lua"
  if [ "$csum" = "$isum" ] && [ "$csum" = "$nsum" ] && [ "$csum" = "$lsum" ]; then
    same="equal ($csum)"
  else
    same="DIFFER: compiled $csum / interp $isum / node $nsum / lua $lsum"
    status=1
  fi
  printf '%-13s %10s %10s %10s %10s %10s %10s  %s\n' "$program" "$cms" "$ims" "$nms" "$lms" \
    "$(ratio "$cms" "$nms")" "$(ratio "$ims" "$lms")" "$same"
done
exit $status
