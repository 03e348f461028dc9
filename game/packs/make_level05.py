#!/usr/bin/python3
# Writes level05.json, the manifest of level 5's placeholder assets, from the loader's tables in
# game/levels/assets/Level05Images.ls: the collection "05frog" with the two atlases ("scena" the
# full-screen background "pozadi" above the drawings' picture, "scena2" a grid of 32x32 cells, one
# region per texture name) and every animation the loader packs, each a tree of one picture of its
# actor, long enough for every frame the level acts on; and the sound collection "s05frog" with every
# sound the level plays.
#   python3 game/packs/make_level05.py > game/packs/level05.json
import os

from level_manifest import atlas, tables, texture_names, print_manifest

TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels", "assets", "Level05Images.ls")

# Frames an animation needs beyond the default: one past the last frame the level plays, waits for or
# tests. The counter's idle runs past frame 70, where a requested finale starts; the hero's and the
# rival's idles start at up to 0.4 times the counter's frame.
DEFAULT_FRAMES = 30
COUNTER_FRAMES = 100
FRAMES = {
    "s05_uvod": 249, "s05t_statik": COUNTER_FRAMES, "s05frog_statik": COUNTER_FRAMES,
    "s05ch_statik": int(COUNTER_FRAMES * 0.4) + 1, "s05k_statik": int(COUNTER_FRAMES * 0.4) + 1,
    "s05ch_pribehnuti": 21, "s05ch_zastaveni_pohled": 6, "s05k_pribehnuti": 9, "s05ch_pokus1": 22,
    "s05ch_pokus1_30": 22, "s05ch_pokus2": 37, "s05ch_pokus2_30": 40, "s05pimbel_skok_prava": 158,
    "s05pimbel_skok_lava": 162, "s05pimbel_hod_prava": 267, "s05pimbel_hod_lava": 267, "s05finale_prava": 751,
    "s05finale_lava": 751, "s05finale_prava_chn": 751, "s05finale_lava_chn": 751, "s33_zisk": 172,
}
# The picture each actor's trees show (a code of the loader's tables), by the beginning of the
# animation's name, drawn at an offset from the tree's place and at a scale.
PICTURES = {
    "s05_uvod": ("nap", (0, 0), 20), "s05ch": ("cps", (0, -120), 6), "pondo_sn": ("cps", (0, -120), 6),
    "s05k": ("ka", (0, -90), 5), "s05frog": ("p", (0, -200), 6), "s05t": ("zat", (0, 0), 10),
    "s05pimbel": ("kt", (0, 0), 8), "s05finale": ("napC", (0, 0), 10),
}
# The shared achievement animations show pictures of the menu's achievement atlas.
SHARED_PICTURES = {"s33_zisk": "ach1"}
SHARED_DEFAULT_PICTURE = "cba"

SOUNDS = (["05uvod_hudba", "05uvod_zvuky", "05podklad", "05klik_zvuky1", "05klik_zvuky4r", "05klik_zvuky4l",
           "05klik_zvuky5r", "05klik_zvuky5l", "05_finale"]
          + ["05klik_zvuky%d_%d" % (kind, variant) for kind in range(2, 6) for variant in (1, 2)]
          + ["05odraz%d" % n for n in range(1, 6)])
LONG_SOUNDS = {"05uvod_hudba": 2000, "05podklad": 2000, "05_finale": 2000}


def animation(name):
    """A tree of the actor's picture."""
    if name.startswith("s33_"):
        parts = [{"image": SHARED_PICTURES.get(name, SHARED_DEFAULT_PICTURE)}]
    else:
        family = max((key for key in PICTURES if name.startswith(key)), key=len)
        picture, (x, y), scale = PICTURES[family]
        parts = [{"image": picture, "matrix": [scale, 0, 0, scale, x, y]}]
    return {"name": name, "rate": 1, "frames": FRAMES.get(name, DEFAULT_FRAMES), "parts": parts}


def main():
    lists, maps = tables(TABLES)
    groups = [lists["GROUP_1"], lists["GROUP_2"] + lists["EXTRA_2"]]
    shared = [maps["SHARED_1"], maps["SHARED_2"]]
    images, atlases = zip(*[atlas(k, texture_names(groups[k], shared[k]), k == 0) for k in range(2)])
    animations = [animation(name) for name in lists["ANIMATIONS"] + lists["SHARED_ANIMATIONS"]]
    print_manifest("05frog", images, atlases, animations, SOUNDS, LONG_SOUNDS)


main()
