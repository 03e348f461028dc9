#!/usr/bin/python3
# Writes level01.json, the manifest of level 1's placeholder assets, from the loader's tables in
# game/levels/assets/Level01Images.ls: the collection "01vstavani" with the five atlases ("scena" the
# full-screen background "pozadi" above its other pictures, the others a grid of 32x32 cells, one
# region per texture name, pivoted at the cell's centre) and every animation the loader packs, each a
# tree of one picture of its object at its place, long enough for every frame the level acts
# on (the clock's trees place its hand "br"); and the sound collection "s01vstavani" with every sound
# the level plays.
#   python3 game/packs/make_level01.py > game/packs/level01.json
import os

from level_manifest import atlas, tables, texture_names, print_manifest

TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels", "assets", "Level01Images.ls")

# Frames an animation needs beyond the default: one past the last frame the level waits for, jumps
# to or tests. The water sprite's drink goes on from frame 83 for the rest of its "play" and the wait
# after it (184 frames): shorter, it would wrap and hand over to the bird a second time.
DEFAULT_FRAMES = 30
FRAMES = {
    "s01_slon_troubeni1": 200, "s01_slon_troubeni2": 76, "s01_slon_troubeni3": 93, "s01_hlen_klip": 188,
    "s01_televize_klip1": 40, "s01_televize_klip2": 40, "s01_televize_klip3": 40, "s01_ptak1_statik": 303,
    "s01_ptak2_statik": 274, "s01_ptak1_piti1": 85, "s01_ptak1_piti3": 324, "s01_vodnik_statik": 177,
    "s01_vodnik_statik2": 534, "s01_vodnik_piti1": 290, "s01_vodnik_piti2": 78, "s01_vodnik_piti3": 98,
    "s01_pondwick_statik": 542, "s01_pondwick_probuzeni": 114, "s01_uvod": 156, "s01_uvod_chn": 156,
    "s01_papuce_ptak1a": 80, "s01_papuce_ptak1b": 72, "s01_papuce_ptak1c": 73, "s01_papuce_ptak1d": 59,
    "s01_papuce_ptak2a": 66, "s01_papuce_ptak2b": 67, "s01_papuce_ptak2c": 60, "s01_papuce_repro": 74,
    "s33_zisk": 172,
}
# The picture each object's trees show (a code of the loader's tables), by the beginning of the
# animation's name; where the level's trees stand (the screen's centre unless given) and where, about
# their hitbox, the picture is drawn, at what scale.
PICTURES = {
    "slon": ("e1", (1750, 600), 10), "repro": ("r1", (400, 800), 8), "trpaslik": ("t1", (560, 580), 4),
    "budik": ("b1", (1260, 800), 4), "televize": ("tt", (1530, 820), 8), "hlen": ("hp", (790, 950), 4),
    "vetvy": ("v1", (960, 120), 6), "ptak1": ("pt", (720, 380), 5), "ptak2": ("rt", (1300, 210), 5),
    "vodnik": ("z1", (950, 170), 8), "pondwick": ("k1", (1000, 820), 6), "papuce_ptak1": ("xn1", (720, 450), 2),
    "papuce_ptak2": ("xn2", (1300, 280), 2), "papuce_repro": ("xk", (580, 720), 2), "obraz": ("o1", (960, 540), 12),
    "uvod": ("o2", (960, 540), 12), "napoveda": ("o3", (960, 540), 12), "cedule": ("o4", (400, 850), 4),
}
INTRO_SHOWN_TO = 150
TREE_PLACES = {"trpaslik": (560, 728), "budik": (1272, 881)}
# The shared achievement animations show pictures of the menu's achievement atlas.
SHARED_PICTURES = {"s33_zisk": "ach1"}
SHARED_DEFAULT_PICTURE = "cba"

SOUNDS = (["01tikani", "01titulky", "01napoveda_cedule", "01obraz_vlevo", "01obraz_dinosauri", "01obraz_tresen",
           "01obraz_pes", "01obraz_navrat", "01budik", "01budik12", "01slon1", "01slon2", "01slon3",
           "01televize_prepnuti", "01televize_vypnuti", "01ptak1_statik", "01ptak2_statik", "01klobouk_odleti",
           "01chrapani2", "01chrapani3", "01hlen_chrap", "01hlen_chrap2", "01vodnik1", "01vodnik2_1", "01vodnik2_2",
           "01vodnik2_3", "01finale", "01repro_vpravo_klik", "01repro_uprostred_klik", "01repro_vlevo_klik"]
          + ["01pondwick%d" % n for n in range(1, 5)] + ["01hlen%d" % n for n in range(1, 4)]
          + ["01televize%d" % n for n in range(1, 4)] + ["01repro_chrap%d" % n for n in range(1, 5)]
          + ["01ptak_vlevo_chrap%d" % n for n in range(1, 5)] + ["01ptak_vlevo%d" % n for n in range(1, 4)]
          + ["01ptak_vpravo%d" % n for n in range(1, 3)] + ["01vodnik_jednoskytnuti%d" % n for n in range(1, 3)]
          + ["01vodnik_dveskytnuti%d" % n for n in range(1, 3)] + ["01repro_hudba%d" % n for n in range(1, 6)]
          + ["01trpaslik%d" % n for n in range(1, 5)])
LONG_SOUNDS = {"01tikani": 2000, "01finale": 2000}


def animation(name):
    """A tree of the object's picture; the clock's hold its hand too."""
    if name.startswith("s33_"):
        parts = [{"image": SHARED_PICTURES.get(name, SHARED_DEFAULT_PICTURE)}]
    else:
        family = max((key for key in PICTURES if name.startswith("s01_" + key)), key=len)
        picture, (x, y), scale = PICTURES[family]
        tree_x, tree_y = TREE_PLACES.get(family, (960, 540))
        parts = [{"image": picture, "matrix": [scale, 0, 0, scale, x - tree_x, y - tree_y]}]
        if family == "uvod":
            # The intro's window has closed by the frame the play stage leaves it on.
            parts[0]["shown"] = [0, INTRO_SHOWN_TO]
        if family == "budik":
            parts.append({"image": "br", "matrix": [1, 0, 0, 1, -20, -55]})
    return {"name": name, "rate": 1, "frames": FRAMES.get(name, DEFAULT_FRAMES), "parts": parts}


def main():
    lists, maps = tables(TABLES)
    groups = [lists["GROUP_%d" % n] for n in range(1, 6)]
    shared = [{}, maps["SHARED_2"], maps["SHARED_3"], {}, {}]
    images, atlases = zip(*[atlas(k, texture_names(groups[k], shared[k]), k == 0) for k in range(5)])
    animations = [animation(name) for name in lists["ANIMATIONS"] + lists["SHARED_ANIMATIONS"]]
    print_manifest("01vstavani", images, atlases, animations, SOUNDS, LONG_SOUNDS)


main()
