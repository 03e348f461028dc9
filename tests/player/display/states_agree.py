"""The check of states_agree.sh on one mode's run: states_agree.py WORK MODE."""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from frame_arrays import differing_pixels, read_arrays
from frame_pictures import frame_path

work, mode = sys.argv[1:3]

lines = open(work + "/output", encoding="utf-8", errors="replace").read().splitlines()
agreements = [line.split(" ") for line in lines]
agreements = [fields for fields in agreements if fields[0] == "agree" and len(fields) == 4]
# Every compared frame is read once, all of them through one convert run.
states = sorted({int(state) for fields in agreements for state in fields[2:]})
pictures = dict(zip(states, read_arrays([frame_path(work, 4 * state + 2) for state in states]))) if states else {}

for line in lines:
    fields = line.split(" ")
    if fields[0] != "agree" or len(fields) != 4:
        print(line)
        continue
    first, second = pictures[int(fields[2])], pictures[int(fields[3])]
    drawn = [int((picture.min(axis=2) < 200).sum()) for picture in (first, second)]
    differ = max(differing_pixels(first, second, 24), differing_pixels(second, first, 24))
    total = max(drawn)
    same = min(drawn) > 100 and differ <= 0.005 * total
    print("%s %s: %s" % (mode, fields[1], "same" if same else "%d of %d pixels differ" % (differ, total)))
