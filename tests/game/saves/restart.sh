#!/bin/sh
# Runs the player's command four times on one storage, printing after each run the cloud key files
# and the slot files it left (python3 reads them); before the fourth run the key files are deleted.
show() {
  python3 - <<'PY'
import glob, os
for app in sorted(glob.glob(os.path.join(os.environ["XDG_DATA_HOME"], "*", ""))):
    for kind, pattern in (("key", "Cloud Key-Value Store/*"), ("slot", "Local Store/Pondwick/*.sav")):
        for path in sorted(glob.glob(os.path.join(app, pattern))):
            text = open(path, "rb").read().decode("utf-8")
            print(" ", kind, os.path.basename(path), ";".join(sorted(text.split(";"))) if text else "(empty)")
PY
}
status=0
for run in 1 2 3 4; do
  if [ "$run" = 4 ]; then
    echo "(the key files deleted)"
    rm -rf "$XDG_DATA_HOME"/*/"Cloud Key-Value Store"
  fi
  "$@" || status=$?
  show
done
exit $status
