#!/usr/bin/python3
# Writes the menu's placeholder assets from the picture tables of game/menu/MenuPictures.ls: the
# manifest menu.json (the pack "menu.bin", whose two 2048 x 2048 sheets hold one framed region of its
# own colour per texture, and the 30 level previews "load-level<N>") and the two atlas descriptions
# the game movie embeds (game/movie/menu1_png_atlas.xml, game/movie/achi_atlas.xml), a region and a
# pivot per texture name.
#   python3 game/packs/make_menu.py
import hashlib
import json
import os
import re

HERE = os.path.dirname(os.path.abspath(__file__))
GAME = os.path.dirname(HERE)
EDGE = 2048
LEVELS = list(range(1, 27)) + [28, 29, 30, 31]


def tables():
    """The Array constants of MenuPictures.ls by name (rows of SHARED_TEXTURE as lists)."""
    source = open(os.path.join(GAME, "menu", "MenuPictures.ls")).read()
    found = {}
    for name, body in re.findall(r"const (\w+):Array = \[(.*?)\];", source, re.S):
        rows = re.findall(r"\[([^\[\]]*)\]", body)
        found[name] = [re.findall(r'"([^"]*)"', row) for row in rows] if rows else re.findall(r'"([^"]*)"', body)
    return found


def colour(name):
    return hashlib.md5(name.encode()).hexdigest()[:6].upper()


def menu_size(name):
    """Width, height and pivot of a menu-atlas picture, sized for where the menu draws it."""
    if name.endswith("_up") or name.endswith("_over"):
        size = (120, 100) if name.startswith("load_") and "load_s" not in name else (140, 120)
    elif name in ("okno_about", "okno_thanks"):
        size = (700, 500)
    elif name in ("okno_close", "okno_ach"):
        size = (640, 420)
    elif name == "load_confirm":
        size = (500, 300)
    elif name in ("menu_pozadi", "stmivacka"):
        size = (240, 136)
    elif name == "pw_load":
        size = (480, 270)
    elif name in ("nesahat", "hodiny", "marrowbyShare"):
        size = (120, 110)
    elif name == "klavesnice":
        return 200, 100, 0, 0
    elif name == "kurvitko":
        return 64, 64, 0, 0
    elif name.startswith("t"):
        size = (320, 40)
    else:
        size = (300, 150)
    return size[0], size[1], size[0] // 2, size[1] // 2


def achievement_size(base):
    """The same for an achievement-atlas texture, by its base name. The frame pieces are drawn for
    the places and scales the border layout gives them, so they lie in the bands outside the picture."""
    fixed = {"black": (100, 100, 0, 0), "rh": (946, 30, 0, 0), "rv": (30, 760, 0, 0), "rr": (124, 30, 0, 0),
             "aT1": (400, 60, 200, 30), "aT2": (400, 60, 200, 30), "okno_marrowby_service": (600, 400, 300, 200)}
    if base in fixed:
        return fixed[base]
    if re.fullmatch(r"achc?\d", base):
        return 160, 160, 80, 80
    if base.startswith("gpSignIn") or base == "gpAch":
        return 140, 120, 70, 60
    if base.startswith(("marrowby", "tolkette", "zib", "login", "tessly", "fernmoss")):
        return 240, 120, 120, 60
    return 40, 40, 20, 20


def pack(entries):
    """Shelf packing, tallest first: [(texture, width, height, pivotX, pivotY)] to placed regions."""
    placed, x, y, shelf = [], 0, 0, 0
    for texture, width, height, px, py in sorted(entries, key=lambda e: (-e[2], e[0])):
        if x + width > EDGE:
            x, y, shelf = 0, y + shelf, 0
        if y + height > EDGE:
            raise SystemExit("make_menu.py: the sheet is full at " + texture)
        placed.append({"name": texture, "x": x, "y": y, "width": width, "height": height, "pivotX": px, "pivotY": py})
        x, shelf = x + width, max(shelf, height)
    return placed


def description(regions):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>', "<TextureAtlas>"]
    for r in sorted(regions, key=lambda r: r["name"]):
        lines.append('  <SubTexture name="%s" x="%d" y="%d" width="%d" height="%d" pivotX="%d" pivotY="%d"/>' %
                     (r["name"], r["x"], r["y"], r["width"], r["height"], r["pivotX"], r["pivotY"]))
    lines.append("</TextureAtlas>")
    return "\n".join(lines) + "\n"


def main():
    t = tables()
    menu_names = t["MENU"] + t["CREDITS"] + [n + "_ch" for n in t["CREDITS"]]
    menu_regions = pack([(n + "0000",) + menu_size(n) for n in menu_names])
    bases = set(t["OWN_TEXTURE"]) | {row[0] for row in t["SHARED_TEXTURE"]}
    achievement_regions = pack([(b + "0000",) + achievement_size(b) for b in sorted(bases)])
    # The dimmer is tinted by the menu, so its picture is white.
    for r in menu_regions:
        r["color"] = "FFFFFF" if r["name"] == "stmivacka0000" else colour(r["name"])
    for r in achievement_regions:
        r["color"] = "000000" if r["name"] == "black0000" else colour(r["name"])
    sheet = lambda regions: [{k: r[k] for k in ("name", "x", "y", "width", "height", "color")} for r in regions]
    manifest = {"menu": {"sheets": [{"color": "00000000", "regions": sheet(menu_regions)},
                                    {"color": "00000000", "regions": sheet(achievement_regions)}],
                         "images": [{"name": "load-level%d" % n, "width": 1100, "height": 640, "color": colour("level%d" % n)}
                                    for n in LEVELS]}}
    with open(os.path.join(HERE, "menu.json"), "w") as out:
        json.dump(manifest, out, indent=1)
        out.write("\n")
    for name, regions in (("menu1_png_atlas.xml", menu_regions), ("achi_atlas.xml", achievement_regions)):
        with open(os.path.join(GAME, "movie", name), "w") as out:
            out.write(description(regions))


main()
