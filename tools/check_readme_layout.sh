#!/bin/bash
# check_readme_layout.sh README SOURCE_DIR
# Fails when the folder table of the README's Layout section and the tree differ: it names every
# folder that holds tracked files and has no row, and every row whose first cell names no such
# folder. A row's first cell is the folder in backticks with a trailing slash (`./` for the top).
# The subfolders of tests/ and bench/ have one row each, tests/ and bench/, and those of
# script/engine/ the row script/engine/. Exits 77 (skipped) when SOURCE_DIR is no git work tree.
set -euo pipefail
readme=$1
source_dir=$2

if ! files=$(git -C "$source_dir" -c core.quotepath=off ls-files 2>/dev/null); then
  echo "$source_dir is no git work tree: no tracked files to compare with"
  exit 77
fi

awk -v readme="$readme" '
  # The row that stands for a folder: itself, or the folder its subtree is listed under.
  function row_of(dir) {
    if (dir ~ /^(tests|bench)\//) sub(/\/.*/, "", dir)
    else if (dir ~ /^script\/engine\//) dir = "script/engine"
    return dir
  }
  {
    dir = $0
    if (dir !~ /\//) dir = "."
    else sub(/\/[^\/]*$/, "", dir)
    dir = row_of(dir)
    if (!(dir in tree)) { tree[dir] = 1; order[++count] = dir }
  }
  END {
    inside = 0
    while ((getline line < readme) > 0) {
      lineno++
      if (line ~ /^## /) { inside = (line ~ /^## Layout[[:space:]]*$/); continue }
      if (!inside || line !~ /^\|/ || line ~ /^\|[[:space:]]*Folder[[:space:]]*\|/ || line ~ /^\|[-:| ]+$/) continue
      cell = line; sub(/^\|[[:space:]]*/, "", cell); sub(/[[:space:]]*\|.*$/, "", cell)
      name = cell
      if (name ~ /^`[^`]+\/`$/) name = substr(name, 2, length(name) - 3)
      else name = ""
      if (name == "" || !(name in tree)) {
        printf "%s:%d: the row names no folder of the tree: %s\n", readme, lineno, cell
        bad = 1
      } else listed[name] = 1
    }
    for (i = 1; i <= count; i++)
      if (!(order[i] in listed)) {
        printf "%s: no row for the folder %s/\n", readme, order[i]
        bad = 1
      }
    exit bad
  }
' <<<"$files"
