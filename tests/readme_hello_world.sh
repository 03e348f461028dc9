#!/bin/bash
# readme_hello_world.sh README BUILD_DIR
# Runs the README's hello world as written: between the "hello-world" marker comments, the code block
# after the line naming a `.ls` file is saved under that name, and the sh block runs, line by line
# (stopping at the first failure), in a scratch folder where build/ is the build tree. Every picture it
# writes must pass pngcheck and have the device's 1024x768 size, the last one of each folder must show
# more than the white background (the first frame comes before the movie's), and the interpreted and
# the compiled runs must draw the same frames.
set -euo pipefail
readme=$(realpath "$1")
build=$(realpath "$2")
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
ln -s "$build" "$scratch/build"

# The part between the markers: its source file and its commands.
awk -v dir="$scratch" '
  /<!-- hello-world -->/ { inside = 1; next }
  /<!-- \/hello-world -->/ { inside = 0 }
  !inside { next }
  fence && /^```$/ { fence = 0; next }
  fence == "sh" { print > (dir "/commands.sh"); next }
  fence { print > (dir "/" file); next }
  /^```/ { fence = substr($0, 4); if (fence == "") fence = "text"; next }
  match($0, /`[^`]+\.ls`/) { file = substr($0, RSTART + 1, RLENGTH - 2); system("mkdir -p \"" dir "/$(dirname " file ")\"") }
' "$readme"
[ -s "$scratch/commands.sh" ] || { echo "no sh block between the hello-world markers of $readme"; exit 1; }
sources=$(cd "$scratch" && find . -name '*.ls' | wc -l)
[ "$sources" = 1 ] || { echo "expected one source file between the hello-world markers, found $sources"; exit 1; }

cd "$scratch"
bash -e -x commands.sh

pictures=$(find . -path ./build -prune -o -name '*.png' -print | sort)
[ -n "$pictures" ] || { echo "the hello world wrote no picture"; exit 1; }
for picture in $pictures; do
  pngcheck -q "$picture"
  size=$(identify -format '%wx%h' "$picture")
  [ "$size" = 1024x768 ] || { echo "$picture: $size, not 1024x768"; exit 1; }
done
for folder in $(for picture in $pictures; do dirname "$picture"; done | sort -u); do
  picture=$(ls "$folder"/*.png | tail -1)
  # The pixels unlike the white background.
  drawn=$(convert "$picture" -alpha off -fill black -opaque white -fill white +opaque black \
          -format '%[fx:round(mean*w*h)]' info:)
  [ "$drawn" -gt 2000 ] || { echo "$picture: only $drawn pixels drawn on the background"; exit 1; }
done
# Each picture of the compiled program beside the interpreted run's of the same frame.
for picture in $(find . -path ./build -prune -o -path '*app-frames/*.png' -print); do
  name=$(basename "$picture")
  other=$(find . -path ./build -prune -o -path "*/frames/$name" -print)
  [ -n "$other" ] || continue
  differing=$(compare -metric AE "$picture" "$other" null: 2>&1 || true)
  [ "$differing" = 0 ] || { echo "$picture and $other differ in $differing pixels"; exit 1; }
done
echo "hello world: $(echo "$pictures" | wc -l) pictures checked"
