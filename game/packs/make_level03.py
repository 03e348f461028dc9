#!/usr/bin/python3
# Writes level03.json, the manifest of level 3's placeholder assets, from the loader's tables in
# game/levels/assets/Level03Images.ls: the collection "03tree" with the five atlases ("pondo" and "grob"
# the two characters' pictures, "scena" the tree's and the context buttons', "scena2" the background
# "pozadi" above the far backgrounds, "scena3" the title; a grid of 32x32 cells, one region per texture
# name, pivoted at the cell's centre), and every animation the loader packs: the hero's, a figure of
# his atlas's pictures (body, cap, eyes and pupils, arms and legs swinging), the tree's, its trunk and
# crown swaying with the fruit, each long enough for every frame the level acts on; and the sound
# collection "s03tree" with every sound the level plays (the finale's music 58 s, which the next level
# hears out on its channel) and the hero's idle sounds.
#   python3 game/packs/make_level03.py > game/packs/level03.json
import os

from level_manifest import tables, texture_names, print_manifest

TABLES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "levels", "assets", "Level03Images.ls")
CELL = 32
COLUMNS = 16
ATLASES = ["pondo", "grob", "scena", "scena2", "scena3"]
COLOURS = ["C87830", "6A4FA0", "3F7F3A", "8FB8D0", "E0C040"]
# The background is drawn at 1.25 times its size over the 1920x1080 screen.
BACKGROUND = ("pozadi0000", 1536, 864)

# Frames an animation needs beyond the default: the opening's 244 that the hero's queue plays, and one
# past the last frame the level waits for or acts on.
DEFAULT_FRAMES = 30
FRAMES = {"s03uvod": 244, "s03tresen": 124, "s03strom1": 70, "s03strom2": 752, "s03finale": 160, "s03finale_chn": 160,
          "s03napoveda1": 12, "s03napoveda2": 32, "s03napoveda3": 28}
TREE_ANIMATIONS = ["s03strom_statik", "s03strom_statik2", "s03strom2", "s03finale", "s03finale_chn"]
# The hero stands at the tree (the scene's centre) in his own animations; the tree's are drawn from
# the centre too, its trunk at the tree's hitbox (560, 515).
TRUNK = (560 - 960, 515 - 540)

SOUNDS = (["03podklad", "03uvod", "03tresen", "03ke_stromu", "03finale", "03strom2_vyskoceni", "03strom2_utrhnuti",
           "03strom2_pimbel", "03napoveda1", "03napoveda2a", "03napoveda2b", "03napoveda3a", "03napoveda3b"]
          + ["03tahani_stromu%d" % n for n in range(1, 4)] + ["00postavani%d" % n for n in range(1, 21)])
# The opening's sound starts 1865 ms in; the finale's music goes on into level 4.
LONG_SOUNDS = {"03podklad": 2000, "03uvod": 3000, "03finale": 58000}


def atlas(index, names):
    cells = [{"name": name, "x": CELL * (k % COLUMNS), "y": CELL * (k // COLUMNS), "width": CELL, "height": CELL,
              "pivotX": CELL // 2, "pivotY": CELL // 2} for k, name in enumerate(names) if name != BACKGROUND[0]]
    width, height = CELL * COLUMNS, CELL * ((len(cells) + COLUMNS - 1) // COLUMNS)
    if BACKGROUND[0] in names:
        _, width, background_height = BACKGROUND
        cells = [{"name": BACKGROUND[0], "x": 0, "y": 0, "width": width, "height": background_height,
                  "pivotX": width // 2, "pivotY": background_height // 2}] + [
                     dict(cell, y=cell["y"] + background_height) for cell in cells]
        height += background_height
    image = ATLASES[index]
    return ({"name": image, "width": width, "height": height, "color": COLOURS[index]},
            {"name": image + "_xml", "image": image, "regions": cells})


def at(code, x, y, scale=1.0, **motion):
    return dict({"image": code, "matrix": [scale, 0, 0, scale, x, y]}, **motion)


def hero(swing):
    """The hero of his atlas's pictures: body and cap, eyes with pupils, limbs swinging."""
    head = {"group": [at("cc", 0, -40, 3), at("cba", -10, -22, 0.8), at("cbb", 10, -22, 0.8),
                      at("cor", -10, -21, 0.4, alpha=0.75), at("col", 10, -21, 0.4, alpha=0.75), at("cp", 0, -6, 0.8)],
            "matrix": [1, 0, 0, 1, 0, -40], "move": [0, 0.25 if swing else 0]}
    body = [at("cs", 0, 90, 3), at("ct2", 0, 0, 3), head, at("cra", -40, 0, 2, spin=swing), at("crb", 40, 0, 2, spin=-swing),
            at("cna", -16, 60, 2, spin=-swing), at("cnb", 16, 60, 2, spin=swing)]
    return [{"group": body, "matrix": [1, 0, 0, 1, 0, 0]}]


def tree(sway):
    """The tree at its hitbox: the trunk, the crown and the fruit, swaying by `sway` degrees a frame."""
    x, y = TRUNK
    return [at("str_s", x, y + 370, 6), at("str1", x, y + 120, 8), at("str2", x, y - 160, 12, spin=sway),
            at("str3", x + 60, y - 250, 6, spin=-sway), at("p", x - 40, y - 200, 2, spin=2 * sway)]


def animation(name):
    if name.startswith("s33_"):
        parts = [at("napC", 0, 0)]
    elif name in TREE_ANIMATIONS:
        playing = name not in ("s03strom_statik", "s03strom_statik2")
        parts = tree(0.5 if playing else 0)
        if name == "s03strom2":
            # The hero is part of the tree's finale: his own picture has gone.
            parts += [dict(hero(3)[0], matrix=[1, 0, 0, 1, TRUNK[0] + 90, TRUNK[1] + 250])]
        if name.startswith("s03finale"):
            parts += [at("nap", 0, -300, 8, fade=-0.002), at("napC", 0, -200, 6)]
    else:
        parts = hero(0 if name == "pondo_sn_stoj" else 2)
    return {"name": name, "rate": 1, "frames": FRAMES.get(name, DEFAULT_FRAMES), "parts": parts}


def main():
    lists, maps = tables(TABLES)
    groups = [lists["GROUP_%d" % n] for n in range(1, 6)]
    shared = [maps["SHARED_1"], maps["SHARED_2"], maps["SHARED_3"], maps["SHARED_4"], {}]
    images, atlases = zip(*[atlas(k, texture_names(groups[k], shared[k])) for k in range(5)])
    animations = [animation(name) for name in lists["ANIMATIONS"] + lists["SHARED_ANIMATIONS"]]
    print_manifest("03tree", images, atlases, animations, SOUNDS, LONG_SOUNDS)


main()
