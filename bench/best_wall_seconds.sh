# Sourced by the benchmark scripts: `best_wall_seconds OUT COMMAND...` runs COMMAND three times, its
# standard output into OUT, and prints the least wall time of the three, in seconds.
best_wall_seconds() {
  out=$1
  shift
  for run in 1 2 3; do
    start=$(date +%s.%N)
    "$@" > "$out"
    end=$(date +%s.%N)
    echo "$start $end" | awk '{ print $2 - $1 }'
  done | sort -n | head -1
}
