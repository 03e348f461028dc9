"""The check of scenes_agree.sh on one mode's run: scenes_agree.py WORK MODE.

Each line "scene NAME STATE TOLERANCE rasterised K" of the run's output names a scene shown in frame
4 STATE + 2. The cpu run (the first) says whether the scene shows ("cpu NAME: shown": over 100 pixels
away from white). Every later mode's frame is compared with the cpu run's, read through ImageMagick:
"MODE NAME: like cpu" when at most 0.5% of the pixels drawn in either differ, a pixel differing when
no pixel of the other frame within one pixel of it lies within TOLERANCE of it in every channel
(edges may fall a pixel apart), else "MODE NAME: D of N pixels differ". The gpu mode adds K, the
display objects the CPU rasteriser drew for the frame that first showed the scene ("rasterised K").
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from frame_arrays import differing_pixels, read_arrays
from frame_pictures import frame_path

work, mode = sys.argv[1:3]
cpu_work = os.path.join(os.path.dirname(work), "cpu")

lines = open(work + "/output", encoding="utf-8", errors="replace").read().splitlines()
scenes = [line.split(" ") for line in lines]
scenes = [fields for fields in scenes if fields[0] == "scene" and len(fields) == 6 and fields[4] == "rasterised"]
paths = [frame_path(work, 4 * int(fields[2]) + 2) for fields in scenes]
if mode != "cpu":
    paths += [frame_path(cpu_work, 4 * int(fields[2]) + 2) for fields in scenes]
pictures = read_arrays(paths) if scenes else []

verdicts = {}
for index, fields in enumerate(scenes):
    name, tolerance, rasterised = fields[1], int(fields[3]), fields[5]
    got = pictures[index]
    if mode == "cpu":
        verdicts[" ".join(fields)] = "cpu %s: %s" % (name, "shown" if (got.min(axis=2) < 200).sum() > 100 else "blank")
        continue
    want = pictures[len(scenes) + index]
    drawn = max(int((picture.min(axis=2) < 250).sum()) for picture in (got, want))
    differ = max(differing_pixels(got, want, tolerance), differing_pixels(want, got, tolerance))
    verdict = "like cpu" if differ <= 0.005 * drawn else "%d of %d pixels differ" % (differ, drawn)
    if mode == "gpu":
        verdict += ", rasterised " + rasterised
    verdicts[" ".join(fields)] = "%s %s: %s" % (mode, name, verdict)

for line in lines:
    print(verdicts.get(line, line))
