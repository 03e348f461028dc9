#!/bin/bash
# planted_folder_test.sh CHECKER
# The README layout check passes on a small tree whose table has a row for every folder (one for
# tests/, bench/ and script/engine/ each, whatever their subfolders), then fails, naming both, once a
# folder with a tracked file has no row and a row names a folder the tree does not have.
set -euo pipefail
checker=$1
if ! command -v git >/dev/null; then
  echo "no git: the check has no tracked files to read"
  exit 77
fi
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

cd "$tree"
git -c init.defaultBranch=main init -q
mkdir -p low/detail tests/low bench/low script/engine/display
touch CMakeLists.txt low/Low.h low/detail/Helper.cpp tests/CMakeLists.txt tests/low/LowTest.cpp \
  bench/low/LowBench.cpp script/engine/display/Sprite.ls
cat > README.md <<'TABLE'
# Tree

## Layout

| Folder | What it holds |
|---|---|
| `./` | The top |
| `low/` | The low layer |
| `low/detail/` | Its helpers |
| `bench/` | Benchmarks |
| `script/engine/` | Script halves |
| `tests/` | Tests |

## Options

| Folder | Not the layout |
|---|---|
| `elsewhere/` | Rows of other sections are not checked |
TABLE
git add .
"$checker" README.md .

mkdir high
touch high/High.h
git add high/High.h
sed -i 's#^| `low/detail/` |#| `low/gone/` |#' README.md
if report=$("$checker" README.md .); then
  echo "the planted folder and row were not reported"
  exit 1
fi
echo "$report"
grep -qx 'README.md:9: the row names no folder of the tree: `low/gone/`' <<<"$report"
grep -qx 'README.md: no row for the folder low/detail/' <<<"$report"
grep -qx 'README.md: no row for the folder high/' <<<"$report"
[ "$(wc -l <<<"$report")" -eq 3 ]
