# What the level manifests (make_levelNN.py) share: the string lists and maps of a loader's tables
# (game/levels/assets/LevelNNImages.ls), the texture names of an image group, and an atlas of
# 32x32 cells, one region per texture name pivoted at the cell's centre, the first atlas optionally
# led by a full-screen background, and the manifest a level's collection and its sounds make.
import json
import re

CELL = 32
COLOURS = ["5A8F3C", "C08040", "4060C0", "C0C040", "A040A0"]


def tables(path):
    """The string lists (const NAME:Array = [...]) and maps (const NAME:Object = {...}) of the tables."""
    source = open(path, encoding="utf-8").read()
    lists = {name: re.findall(r'"([^"]*)"', body)
             for name, body in re.findall(r"const (\w+):Array = \[(.*?)\];", source, re.S)}
    maps = {name: dict(re.findall(r'"([^"]*)": "([^"]*)"', body))
            for name, body in re.findall(r"const (\w+):Object = \{(.*?)\};", source, re.S)}
    return lists, maps


def texture_names(group, shared):
    names = []
    for code in group:
        name = shared.get(code, code + "0000")
        if name not in names:
            names.append(name)
    return names


def atlas(index, names, background):
    columns = 16
    cells = [{"name": name, "x": CELL * (k % columns), "y": CELL * (k // columns), "width": CELL, "height": CELL,
              "pivotX": CELL // 2, "pivotY": CELL // 2} for k, name in enumerate(names)]
    width, height = CELL * columns, CELL * ((len(names) + columns - 1) // columns)
    if background:
        width, height = 1920, 1080
        cells = [{"name": names[0], "x": 0, "y": 0, "width": width, "height": height, "pivotX": width // 2,
                  "pivotY": height // 2}] + [dict(cell, y=cell["y"] + 1000) for cell in cells[1:]]
    image = "scena" if index == 0 else "scena%d" % (index + 1)
    return ({"name": image, "width": width, "height": height, "color": COLOURS[index]},
            {"name": image + "_xml", "image": image, "regions": cells})


def print_manifest(collection, images, atlases, animations, sounds, long_sounds):
    """Prints the manifest of a level: its image collection, and the sound collection "s" + its name
    with every sound in sounds, 200 ms long unless long_sounds gives its length."""
    manifest = {
        "graphicsFolder": "pondwick_graphics_o/",
        "soundFolder": "pondwick_sound_data/",
        "collections": [{"name": collection, "images": list(images), "atlases": list(atlases), "animations": animations}],
        "soundCollections": [{"name": "s" + collection,
                              "sounds": [{"name": name, "milliseconds": long_sounds.get(name, 200)} for name in sounds]}],
        "animations": [],
        "expansions": [],
    }
    print(json.dumps(manifest, indent=1))
