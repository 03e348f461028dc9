#!/bin/sh
# Runs the player's command, then prints the game services' files the run left beside its storage
# folder, as python3 reads them: each cloud key file's name and bytes, and the achievements' lines.
"$@"
status=$?
python3 - <<'PY'
import glob, os
for app in sorted(glob.glob(os.path.join(os.environ["XDG_DATA_HOME"], "*", ""))):
    for path in sorted(glob.glob(os.path.join(app, "Cloud Key-Value Store", "*"))):
        print("key file", repr(os.path.basename(path)), open(path, "rb").read())
    achievements = os.path.join(app, "Achievements.txt")
    if os.path.exists(achievements):
        for line in open(achievements, encoding="utf-8"):
            percent, name = line.rstrip("\n").split("\t")
            print("achievement", name, float(percent))
PY
exit $status
