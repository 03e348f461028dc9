#!/bin/bash
# planted_handler_test.sh CHECKER
# The native place check passes on handlers defined in the folders of their packages (a package
# declared in two folders may live in either; a subpackage has a folder of its own), then fails, naming
# the file, the handler and the package's folders, once a handler sits in another package's folder.
set -euo pipefail
checker=$1
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

mkdir -p "$tree/script/engine/display" "$tree/script/engine/text/engine" "$tree/script/engine/utils"
printf 'package lumio.display {\n}\n' > "$tree/script/engine/display/Stage.ls"
printf 'package lumio.text.engine {\n}\n' > "$tree/script/engine/text/engine/TextBlock.ls"
printf 'package lumio.display {\n}\n' > "$tree/script/engine/utils/Bridge.ls"
printf 'package {\n}\n' > "$tree/script/engine/utils/Trace.ls"
cat > "$tree/places.txt" <<'PLACES'
- Global_trace api/utils/PackageFunctionNatives.cpp
lumio.display Stage_get_align api/display/StageNatives.cpp
lumio.display Bridge_static_open api/utils/BridgeNatives.cpp
lumio.text.engine TextBlock_createClass api/text/engine/TextBlockNatives.cpp
PLACES
"$checker" "$tree/places.txt" "$tree"

printf 'lumio.text.engine TextBlock_get_content api/text/TextBlockNatives.cpp\n' >> "$tree/places.txt"
if report=$("$checker" "$tree/places.txt" "$tree"); then
  echo "the planted handler was not reported"
  exit 1
fi
echo "$report"
grep -qx 'api/text/TextBlockNatives.cpp: TextBlock_get_content of lumio.text.engine belongs in api/text/engine' <<<"$report"
