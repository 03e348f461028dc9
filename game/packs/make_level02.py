#!/usr/bin/python3
# Writes level02.json, the manifest of level 2's placeholder assets, from the loader's tables in
# game/levels/assets/Level02Images.ls: the collection "02pimbel" with the full-screen background
# "pozadi", the hero's atlas "pondo" and the rival's atlas "grob" (each a grid of 32x32 cells, one region
# per texture name, pivoted at the cell's centre) and every animation the loader packs, each a tree of
# one or two scaled pictures of its object, long enough for every frame the level acts on; and the
# sound collection "s02pimbel" with every sound the level plays ("02rozbeh1".."02rozbeh10" whole,
# though the level's run-ups cycle through the first six).
#   python3 game/packs/make_level02.py > game/packs/level02.json
import os

from level_manifest import tables, texture_names, print_manifest

TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels", "assets", "Level02Images.ls")
CELL = 32
COLUMNS = 16

# Frames an animation needs beyond the default: one past the last frame the level waits for, jumps to
# or tests. The intro loops between frames 206 and 372; the rival's arrival starts the crash at its
# frame 28; the fruit's picking ends the level through its end callback, so its length only times the
# finale.
DEFAULT_FRAMES = 30
FRAMES = {
    "s02uvod01": 373, "s02pim_prichod": 40, "s02tresen_naraz": 40, "s02tresen_postavani": 151, "s02tresen_skok": 24,
    "s02tresen_sebrani": 60, "s02pim_finale": 60, "s02pim_plod_beh": 20, "s02pim_plod_zastaveni": 14,
    "s02pim_plod_sebrani2": 6, "s02pim_plod_zastaveni2": 14, "s02pim_krok": 4, "s02napoveda1": 86,
    "s02napoveda2R": 110, "s02napoveda2L": 110, "s02napoveda3R": 86, "s02napoveda3L": 86,
    "s02_napoveda_cedule_pad": 19, "s02_napoveda_cedule_static": 2, "s33_zisk": 172,
}
# By the beginning of an animation's name: its pictures (codes of the loader's tables), each with its
# scale and offset from the tree's place, and its frame count when it differs from the default.
FAMILIES = [
    ("pondo_chuze01", [("trup", 4, 0, -64), ("pusa", 2, 0, -120)], 30),
    ("pondo_chuze02", [("trup", 4, 0, -64), ("pusa", 2, 0, -120)], 22),
    ("pondo_beh", [("trup", 4, 0, -64), ("noha_beh1a", 2, 0, -16)], 12),
    ("pondo_krok", [("trup", 4, 0, -64), ("noha1a", 2, 0, -16)], 6),
    ("pondo_couvnuti", [("trup", 4, 0, -64), ("noha1b", 2, 0, -16)], 6),
    ("pondo_otoceni", [("trup", 4, 0, -64), ("cepice1", 2, 0, -130)], 12),
    ("pondo_zastaveni", [("trup", 4, 0, -64)], 10),
    ("stoj", [("trup", 4, 0, -64), ("pusa_usmev", 2, 0, -120)], 30),
    ("s00pu", [("trup", 4, 0, -64), ("ruka1a", 2, 30, -70)], 10),
    ("s02tresen_", [("trup", 4, 0, -64), ("pusa_udiv1", 2, 0, -120)], None),
    ("s02tresen", [("nakr", 12, 0, -200)], None),
    ("s02uvod", [("kocas1", 16, 0, -240)], None),
    ("s02pim", [("zpaze", 4, 0, -64), ("helc", 2, 0, -120)], None),
    ("s02napoveda", [("cPmu", 6, 0, -100)], None),
    ("s02_napoveda_cedule", [("cPj", 5, 0, 0)], None),
    ("s33_", [("tplod", 2, 0, 0)], None),
]
SOUNDS = (["02uvod", "02uvod_ukazuje", "02podklad2", "02tresen1", "02tresen2", "02tresen3", "02pimbel_odbehne",
           "02pimbel_hihi", "00pimbel_chozeni", "00pondwick_krok", "00pondwick_ukrok", "00pondwick_beh1",
           "00pondwick_beh2", "02finale_prava", "02finale_leva", "02napoveda1", "02napoveda2", "02napoveda3",
           "02napoveda_cedule"]
          + ["02pimbel_pribehne%d" % n for n in range(1, 11)] + ["02jde%d" % n for n in range(1, 13)]
          + ["02rozbeh%d" % n for n in range(1, 11)] + ["02zarvani%d" % n for n in range(1, 12)]
          + ["00pondwick_chozeni%d" % n for n in range(1, 5)] + ["00postavani%d" % n for n in range(1, 21)])
LONG_SOUNDS = {"02podklad2": 2000, "00pondwick_beh1": 1000, "00pondwick_beh2": 1000}
COLOURS = {"pozadi": "6A9FD0", "pondo": "C87830", "grob": "50A050"}


def atlas(image, names):
    cells = [{"name": name, "x": CELL * (k % COLUMNS), "y": CELL * (k // COLUMNS), "width": CELL, "height": CELL,
              "pivotX": CELL // 2, "pivotY": CELL // 2} for k, name in enumerate(names)]
    height = CELL * ((len(names) + COLUMNS - 1) // COLUMNS)
    return ({"name": image, "width": CELL * COLUMNS, "height": height, "color": COLOURS[image]},
            {"name": image + "_xml", "image": image, "regions": cells})


def animation(name):
    prefix, pictures, frames = next(family for family in FAMILIES if name.startswith(family[0]))
    parts = [{"image": code, "matrix": [scale, 0, 0, scale, x, y]} for code, scale, x, y in pictures]
    return {"name": name, "rate": 1, "frames": FRAMES.get(name, frames or DEFAULT_FRAMES), "parts": parts}


def main():
    lists, maps = tables(TABLES)
    hero = atlas("pondo", texture_names(lists["GROUP_1"] + lists["EXTRA_1"], maps["SHARED_1"]))
    rival = atlas("grob", texture_names(lists["GROUP_2"], {}))
    background = {"name": "pozadi", "width": 1920, "height": 1080, "color": COLOURS["pozadi"]}
    animations = [animation(name) for name in lists["ANIMATIONS"] + lists["SHARED_ANIMATIONS"]]
    print_manifest("02pimbel", [background, hero[0], rival[0]], [hero[1], rival[1]], animations, SOUNDS, LONG_SOUNDS)


main()
