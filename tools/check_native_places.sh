#!/bin/bash
# check_native_places.sh PLACES_FILE SOURCE_DIR
# Fails when a native handler of the API block is defined outside the folder of its script package:
# the natives of the classes of script/engine/<folder>/ live in api/<folder>/ (lumio.text's in
# api/text, lumio.text.engine's in api/text/engine). PLACES_FILE is lsgluegen's "<package> <name>
# <file>" list (--places); a package's folders are those of script/engine that declare it.
set -euo pipefail
places_file=$1
source_dir=$2

cd "$source_dir"
grep -rEo --include='*.ls' '^package[[:space:]]*[A-Za-z0-9_.]*[[:space:]]*\{' script/engine |
awk -v places="$places_file" '
  {
    split($0, parts, ":")
    folder = parts[1]; sub(/^script\/engine\//, "", folder); sub(/\/[^\/]*$/, "", folder)
    package = parts[2]; sub(/^package[[:space:]]*/, "", package); sub(/[[:space:]]*\{$/, "", package)
    if (package == "") package = "-"
    folders[package] = folders[package] " " folder
  }
  END {
    while ((getline line < places) > 0) {
      split(line, f, " ")
      package = f[1]; name = f[2]; file = f[3]
      dir = file; sub(/\/[^\/]*$/, "", dir)
      n = split(folders[package], allowed, " ")
      placed = 0
      homes = ""
      for (i = 1; i <= n; i++) {
        if (dir == "api/" allowed[i]) placed = 1
        homes = homes (i > 1 ? " or " : "") "api/" allowed[i]
      }
      if (!placed) {
        printf "%s: %s of %s belongs in %s\n", file, name, package, (homes == "" ? "no folder: no script declares its package" : homes)
        bad = 1
      }
    }
    exit bad
  }
'
