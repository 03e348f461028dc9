#!/bin/sh
# Runs the player's command, then prints every save-slot file the run left on its storage, as python3
# reads them: the path under the slot folder and the bytes.
"$@"
status=$?
python3 - <<'PY'
import glob, os
for folder in sorted(glob.glob(os.path.join(os.environ["XDG_DATA_HOME"], "*", "Local Store", "Pondwick"))):
    for root, dirs, files in sorted(os.walk(folder)):
        dirs.sort()
        for name in sorted(files):
            path = os.path.join(root, name)
            data = open(path, "rb").read()
            print("file", os.path.relpath(path, folder), data, data.decode("utf-8") if data else "")
PY
exit $status
