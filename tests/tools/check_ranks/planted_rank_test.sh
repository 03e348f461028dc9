#!/bin/bash
# planted_rank_test.sh CMAKE_MODULE_DIR
# The rank check of the build: a small project whose libraries depend down the ranks configures; one
# whose lower library depends on a higher one stops, naming both libraries and areas, until the
# exception list names the dependency; an exception that names no upward dependency stops it too.
set -euo pipefail
modules=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/low/part" "$tree/high"
printf '#pragma once\n' > "$tree/low/part/Low.h"
printf '#pragma once\n' > "$tree/high/High.h"
configure() {  # configure EXCEPTIONS DEPS_OF_LOW: the project's output; fails as cmake does
  cat > "$tree/CMakeLists.txt" <<PROJECT
cmake_minimum_required(VERSION 3.25)
project(ranks NONE)
include("$modules/LumioTargets.cmake")
set(LUMIO_AREA_RANKS low high)
set(LUMIO_LAYER_EXCEPTIONS $1)
lumio_library(low_part DIRS low/part DEPS $2)
lumio_library(high_part DIRS high DEPS low_part)
lumio_write_layers("\${PROJECT_BINARY_DIR}/layers.txt")
PROJECT
  rm -rf "$tree/build"
  cmake -S "$tree" -B "$tree/build" 2>&1
}

configure "" "" > /dev/null || { echo "the project without upward dependencies did not configure"; configure "" ""; exit 1; }

if report=$(configure "" "high_part"); then
  echo "the upward dependency did not stop the configuration"
  exit 1
fi
grep -q 'library low_part (low) depends on high_part (high), an area above it' <<<"$report"

configure '"low_part -> high_part: a planted reason"' "high_part" > /dev/null

if report=$(configure '"low_part -> high_part: a planted reason"' ""); then
  echo "the stale exception did not stop the configuration"
  exit 1
fi
grep -q 'the layer exception low_part->high_part names no dependency that points up' <<<"$report"
echo "rank check: upward dependency stopped, exception honoured, stale exception stopped"
