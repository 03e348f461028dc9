#!/bin/bash
# check_layers.sh LAYERS_FILE SOURCE_DIR
# Fails when a source includes a header of a folder above its own layer. LAYERS_FILE (written by
# the build) has one line per library folder: the folder, then every folder it may include from.
# A file belongs to the longest listed folder that contains it, and so does an included path;
# includes of unlisted paths (system, generated or same-folder headers) are not checked.
set -euo pipefail
layers_file=$1
source_dir=$2

folders=$(cut -d' ' -f1 "$layers_file")
cd "$source_dir"
# shellcheck disable=SC2086
grep -rnE --include='*.h' --include='*.cpp' --include='*.def' '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $folders |
awk -v layers="$layers_file" '
  BEGIN {
    while ((getline line < layers) > 0) {
      n = split(line, f, " ")
      listed[f[1]] = 1
      for (i = 2; i <= n; i++) allowed[f[1], f[i]] = 1
    }
  }
  # The longest listed folder that holds path, or "" when none does.
  function owner(path,    best, dir) {
    best = ""
    for (dir in listed)
      if (index(path, dir "/") == 1 && length(dir) > length(best)) best = dir
    return best
  }
  {
    split($0, parts, ":")
    file = parts[1]; lineno = parts[2]
    match($0, /"[^"]+"/)
    included = substr($0, RSTART + 1, RLENGTH - 2)
    from = owner(file); to = owner(included)
    if (to != "" && to != from && !((from, to) in allowed)) {
      printf "%s:%s: %s includes %s, a layer above it\n", file, lineno, from, to
      bad = 1
    }
  }
  END { exit bad }
'
