#!/usr/bin/python3
# Writes level04.json, the manifest of level 4's placeholder assets, from the loader's tables in
# game/levels/assets/Level04Images.ls: the collection "04bazenak" with its three atlases ("pondo" the
# hero's, "scena" the full-screen background "pozadi" above the scene's other pictures, "scena2" the
# context buttons among the rest; each picture but the background a 32x32 cell of a grid, one region
# per texture name, pivoted at its centre) and every animation the loader packs, each a tree of one
# picture of its figure at its place, one frame past the last frame the level acts on; and the sound
# collection "s04bazenak" with every sound the level plays.
#   python3 game/packs/make_level04.py > game/packs/level04.json
import os

from level_manifest import tables, texture_names, print_manifest

TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels", "assets", "Level04Images.ls")
CELL = 32
ATLASES = [("pondo", "D08060"), ("scena", "3C7F8F"), ("scena2", "8F5A3C")]

# Frames past the default: one beyond the last frame the frame logic acts on (the jumps down a dozen
# beyond the frame they are cut at, the finale past the 499 its queue plays, the hint voices' frames).
DEFAULT_FRAMES = 30
FRAMES = {
    "s04_vylezeni_spatne1": 104, "s04_vylezeni_spatne4": 104, "s04_vylezeni_spatne2": 93, "s04_vylezeni_spatne5": 93,
    "s04_vylezeni_spatne3": 162, "s04_vylezeni_spatne6": 162, "s04_komunikace1": 317, "s04_komunikace2": 226,
    "s04_komunikace3": 298, "s04_komunikace4": 145, "s04_pimbel_komunikace1": 192, "s04_pimbel_komunikace2": 147,
    "s04_pimbel_komunikace3": 80, "s04_chlup1": 282, "s04_chlup2": 307, "s04_chlup3": 162, "s04_chlup4": 237,
    "s04_cedule_hrabani": 218, "s04_cedule_vyklani1": 126, "s04_cedule_vyklani2": 359, "s04_cedule_tahani1": 371,
    "s04_cedule_zabodnuti1": 85, "s04_cedule_zabodnuti2": 53, "s04_cedule_skoceni1": 71, "s04_cedule_skoceni2": 119,
    "s04_cedule_placnuti1": 218, "s04_cedule_placnuti2": 62, "s04_skok_pimbel1": 107, "s04_skok_pimbel2": 107,
    "s04_skok_pimbel3": 72, "s04_skok_pimbel4": 72, "s04_skok_pimbel5": 95, "s04_seskoceni1": 60,
    "s04_seskoceni2": 56, "s04_finale": 501, "s04napoveda3": 33, "s04napoveda4": 31, "s04napoveda5": 31,
    "s33_zisk": 172,
}
# The picture each figure's trees show (a code of the loader's tables), where in the scene and at
# what scale; the figures' trees stand at their stage places, the joint scenes' at the screen's middle.
FIGURES = {
    "pool": ("bvoda", (710, 570), 12, (716, 914)), "rival": ("trup2", (1180, 870), 5, (1182, 916)),
    "sign": ("bcedule", (1530, 750), 5, (1512, 915)), "hero": ("trup", (0, -60), 4, (0, 0)),
    "joint": ("balon", (960, 540), 10, (960, 538)),
}
STANDING = {
    "s04_bpostavani": "pool", "s04_bpostavani2": "pool", "s04_bcedule": "pool", "s04_pimbel_stoj": "rival",
    "s04_pimbel_stoj_nahoru": "rival", "s04_cedule_statik": "sign", "s04_cedule_dira": "sign",
    "s04_cedule_vyhrabana": "sign",
}
HERO_PREFIXES = ("s04_pondo_", "s04napoveda", "stoj", "s00pu")
# The shared achievement animations show pictures of the menu's achievement atlas.
SHARED_PICTURES = {"s33_zisk": "ach2"}
SHARED_DEFAULT_PICTURE = "achc1"

SOUNDS = (["04uvod_hudba", "04uvod_zvuky", "04podklad", "04bublina", "04komunikace1", "04komunikace2",
           "04komunikace3", "04komunikace4", "04pimbel_komunikace1", "04pimbel_komunikace2", "04pimbel_komunikace3",
           "04cedule_placnuti1", "04cedule_placnuti2", "04cedule_vyklani1", "04cedule_vyklani2", "04cedule_tahani1",
           "04cedule_tahani2", "04cedule_hrabani", "04cedule_zabodnuti1", "04cedule_zabodnuti2", "04cedule_skoceni1",
           "04cedule_skoceni2", "04zem_vlevo", "04zem_vpravo", "04zem_vlevo_cedule", "04zem_vpravo_cedule",
           "04zem_ne_cedule", "04finale"]
          + ["04vylezeni_spatne%d" % n for n in range(1, 4)] + ["04chlup%d" % n for n in range(1, 6)]
          + ["04skok_pimbel%d" % n for n in range(1, 6)] + ["04seskoceni%d" % n for n in range(1, 5)]
          + ["04zem_ne%d" % n for n in range(1, 4)] + ["04napoveda%d" % n for n in range(1, 11)])
# The background loop, and the finale, which plays on into the next level as level 3's does into this
# one: as long as that piece (58 s), so a test can start the level with it still playing.
LONG_SOUNDS = {"04podklad": 2000, "04finale": 58000}


def atlas(image, colour, names, background):
    columns = 16
    cells = [{"name": name, "x": CELL * (k % columns), "y": CELL * (k // columns), "width": CELL, "height": CELL,
              "pivotX": CELL // 2, "pivotY": CELL // 2} for k, name in enumerate(names) if name != background]
    width, height = CELL * columns, CELL * ((len(names) + columns - 1) // columns)
    if background:
        width, height = 1920, 1080 + height
        cells = [{"name": background, "x": 0, "y": 0, "width": 1920, "height": 1080, "pivotX": 960, "pivotY": 540}] + \
                [dict(cell, y=cell["y"] + 1080) for cell in cells]
    return ({"name": image, "width": width, "height": height, "color": colour},
            {"name": image + "_xml", "image": image, "regions": cells})


def figure(name):
    if name in STANDING:
        return STANDING[name]
    return "hero" if name.startswith(HERO_PREFIXES) else "joint"


def animation(name):
    if name.startswith("s33_"):
        parts = [{"image": SHARED_PICTURES.get(name, SHARED_DEFAULT_PICTURE)}]
    else:
        picture, (x, y), scale, (tree_x, tree_y) = FIGURES[figure(name)]
        parts = [{"image": picture, "matrix": [scale, 0, 0, scale, x - tree_x, y - tree_y]}]
    return {"name": name, "rate": 1, "frames": FRAMES.get(name, DEFAULT_FRAMES), "parts": parts}


def main():
    lists, maps = tables(TABLES)
    codes = [lists["GROUP_1"] + lists["EXTRA_1"], lists["GROUP_2"], lists["GROUP_3"]]
    shared = [maps["SHARED_1"], maps["SHARED_2"], {}]
    images, atlases = zip(*[atlas(image, colour, texture_names(codes[k], shared[k]), "pozadi0000" if k == 1 else None)
                            for k, (image, colour) in enumerate(ATLASES)])
    animations = [animation(name) for name in lists["ANIMATIONS"] + lists["SHARED_ANIMATIONS"]]
    print_manifest("04bazenak", images, atlases, animations, SOUNDS, LONG_SOUNDS)


main()
