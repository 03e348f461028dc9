#!/usr/bin/python3
# Writes framework.json, the manifest of the scene framework's placeholder assets: the collection
# "framework" with the hero's atlas (one solid-colour image, a named region per part: body, head,
# limbs, the eyes of both name sets and their pupils, the mood eyes) and the hero's animations, part
# trees of two frames or more: walks and turns ("pondo_sn_*"), idles ("s00p1".."s00p20") and idle
# variants ("s00pu1".."s00pu20"). Each hero is a body group holding a head group (eyes, pupils, with
# opacity) and limbs that swing; some animations fade or drop a part, which makes key frames.
#   python3 game/packs/make_framework.py > game/packs/framework.json
import json

SHORT_EYES = ["cba", "cbb", "cbc", "cbd", "cbe", "cbf", "cbg", "cbh", "cbi", "cbj", "cbk", "cbl", "cor", "col"]
LONG_EYES = ["bulvaR", "bulvaL", "bulva01A", "bulva01B", "bulva02A", "bulva02B", "bulva03A", "bulva03B", "bulva04A", "bulva04B",
             "bulva05A", "bulva05B", "bulva08A", "bulva08B", "panenkaR", "panenkaL"]
BODY = ["trup", "hlava", "ruka_l", "ruka_r", "noha_l", "noha_r"]
WALKS = ["pondo_sn_stoj", "pondo_sn_chuze01", "pondo_sn_chuze02", "pondo_sn_beh", "pondo_sn_beh2", "pondo_sn_zastaveni",
         "pondo_sn_otoceni", "pondo_sn_nahoru", "pondo_sn_dolu", "pondo_sn_beh_zamraceny"]

# The atlas: one row of 16x16 cells, one region per image name.
names = BODY + SHORT_EYES + LONG_EYES
regions = [{"name": name, "x": 16 * (i % 16), "y": 16 * (i // 16), "width": 16, "height": 16} for i, name in enumerate(names)]
rows = (len(names) + 15) // 16


def hero(swing, frames, eyes_short=True, fade=0.0, blink_part_until=None):
    """The hero's tree: the limbs swing by `swing` degrees a frame, the head bobs; with `fade` the
    right arm fades; with `blink_part_until` the left pupil shows only until that frame (a key frame
    follows its end)."""
    eyes = ["cba", "cbb", "cor", "col"] if eyes_short else ["bulvaR", "bulvaL", "panenkaR", "panenkaL"]
    head = {"group": [{"image": eyes[0], "matrix": [1, 0, 0, 1, 4, 6]},
                      {"image": eyes[1], "matrix": [1, 0, 0, 1, 12, 6]},
                      {"image": eyes[2], "matrix": [0.5, 0, 0, 0.5, 4, 7], "alpha": 0.75},
                      {"image": eyes[3], "matrix": [0.5, 0, 0, 0.5, 12, 7], "alpha": 0.75}],
            "matrix": [1, 0, 0, 1, 0, -20], "move": [0, 0.5 if swing else 0]}
    if blink_part_until is not None:
        head["group"][3]["shown"] = [0, blink_part_until]
    arm_right = {"image": "ruka_r", "matrix": [1, 0, 0, 1, 16, 0], "spin": -swing}
    if fade:
        arm_right["fade"] = -fade
    body = {"group": [{"image": "trup"}, head, {"image": "ruka_l", "matrix": [1, 0, 0, 1, -8, 0], "spin": swing}, arm_right,
                      {"image": "noha_l", "matrix": [1, 0, 0, 1, 0, 16], "spin": -swing},
                      {"image": "noha_r", "matrix": [1, 0, 0, 1, 8, 16], "spin": swing}]}
    return {"frames": frames, "parts": [body]}


animations = []
for i, name in enumerate(WALKS):
    animations.append(dict({"name": name, "rate": 1}, **hero(swing=3 + i, frames=8 + 2 * i, fade=0.05 if i % 3 == 1 else 0.0)))
for i in range(1, 21):
    animations.append(dict({"name": "s00p%d" % i, "rate": 1, "keyFrames": [i % 4 + 1]},
                           **hero(swing=i % 5, frames=2 + i % 7, eyes_short=i % 2 == 1)))
    animations.append(dict({"name": "s00pu%d" % i, "rate": i % 2},
                           **hero(swing=1 + i % 3, frames=3 + i % 5, blink_part_until=1 + i % 2)))

manifest = {"collections": [{"name": "framework",
                             "images": [{"name": "hero", "width": 256, "height": 16 * rows, "color": "C87830"}],
                             "atlases": [{"name": "hero.xml", "image": "hero", "regions": regions}],
                             "animations": animations}]}
print(json.dumps(manifest, indent=1))
