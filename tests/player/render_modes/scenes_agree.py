"""The check of scenes_agree.sh on one mode's run: scenes_agree.py WORK MODE.

Each line "scene NAME STATE TOLERANCE rasterised K" of the run's output names a scene shown in frame
4 STATE + 2. The cpu run (the first) says whether the scene shows ("cpu NAME: shown": over 100 pixels
away from white). Every later mode's frame is compared with the cpu run's, read through ImageMagick:
"MODE NAME: like cpu" when at most 0.5% of the pixels drawn in either differ, a pixel differing when
no pixel of the other frame within one pixel of it lies within TOLERANCE of it in every channel
(edges may fall a pixel apart), else "MODE NAME: D of N pixels differ from cpu". The gpu mode adds K, the
display objects the CPU rasteriser drew for the frame that first showed the scene ("rasterised K").
A scene whose strokes the run traced ("stroke NAME COLOR WIDTH CAP JOIN MITER X0 Y0 X1 Y1 ...", in
stage pixels) is also compared, the same way, with cairo's drawing of those strokes in every mode:
", like cairo" (or how many pixels differ from it). A scene with a twin ("twin NAME OTHER": two ways
of building one picture) is compared with OTHER's frame of the same mode: ", like OTHER".
"""
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
from frame_arrays import differing_pixels, read_arrays
from frame_pictures import frame_path
from cairo_strokes import draw_strokes

work, mode = sys.argv[1:3]
cpu_work = os.path.join(os.path.dirname(work), "cpu")

lines = open(work + "/output", encoding="utf-8", errors="replace").read().splitlines()
scenes = [line.split(" ") for line in lines]
scenes = [fields for fields in scenes if fields[0] == "scene" and len(fields) == 6 and fields[4] == "rasterised"]
paths = [frame_path(work, 4 * int(fields[2]) + 2) for fields in scenes]
if mode != "cpu":
    paths += [frame_path(cpu_work, 4 * int(fields[2]) + 2) for fields in scenes]
pictures = read_arrays(paths) if scenes else []
strokes = {}
for fields in (line.split(" ") for line in lines):
    if fields[0] == "stroke" and len(fields) >= 11:
        strokes.setdefault(fields[1], []).append(
            (fields[2], float(fields[3]), fields[4], fields[5], float(fields[6]), [float(v) for v in fields[7:]]))


def agreement(got, want, tolerance, other):
    """Whether at most 0.5% of the pixels drawn in either differ, as the verdict says it."""
    drawn = max(int((picture.min(axis=2) < 250).sum()) for picture in (got, want))
    differ = max(differing_pixels(got, want, tolerance), differing_pixels(want, got, tolerance))
    return "like " + other if differ <= 0.005 * drawn else "%d of %d pixels differ from %s" % (differ, drawn, other)


twins = {fields[1]: fields[2] for fields in (line.split(" ") for line in lines)
         if fields[0] == "twin" and len(fields) == 3}
index_of = {fields[1]: index for index, fields in enumerate(scenes)}
verdicts = {}
for index, fields in enumerate(scenes):
    name, tolerance, rasterised = fields[1], int(fields[3]), fields[5]
    got = pictures[index]
    found = []
    if name in strokes:
        height, width = got.shape[:2]
        found.append(agreement(got, draw_strokes(width, height, strokes[name]), tolerance, "cairo"))
    if mode == "cpu":
        found.insert(0, "shown" if (got.min(axis=2) < 200).sum() > 100 else "blank")
    else:
        found.insert(0, agreement(got, pictures[len(scenes) + index], tolerance, "cpu"))
    if name in twins:
        found.append(agreement(got, pictures[index_of[twins[name]]], tolerance, twins[name]))
    if mode == "gpu":
        found.append("rasterised " + rasterised)
    verdicts[" ".join(fields)] = "%s %s: %s" % (mode, name, ", ".join(found))

for line in lines:
    if not line.startswith("stroke ") and not line.startswith("twin "):
        print(verdicts.get(line, line))
