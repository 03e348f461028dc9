#!/bin/bash
# planted_include_test.sh CHECKER
# The layer check passes on a small tree whose includes point down a layer, then fails, naming the
# file, the line and both layers, once a header of the lower layer includes one of the upper.
set -euo pipefail
checker=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/low/detail" "$tree/high"
printf 'low low\nhigh high low\n' > "$tree/layers.txt"
printf '#pragma once\n' > "$tree/low/Low.h"
printf '#include "low/Low.h"\n#include <vector>\n' > "$tree/low/detail/Helper.cpp"
printf '#pragma once\n#include "low/Low.h"\n#include "Local.h"\n' > "$tree/high/High.h"
"$checker" "$tree/layers.txt" "$tree"

printf '#pragma once\n#include "high/High.h"\n' > "$tree/low/detail/Planted.h"
if report=$("$checker" "$tree/layers.txt" "$tree"); then
  echo "the planted upward include was not reported"
  exit 1
fi
echo "$report"
grep -qx 'low/detail/Planted.h:2: low includes high, a layer above it' <<<"$report"
