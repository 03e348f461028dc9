#!/usr/bin/python3
"""Draws the image tests' sprites with Pillow and packs them into one atlas.

Usage: make_atlas.py DIR...

Writes, into each DIR, atlas.png with atlas.xml (the regions: "turned" is stored turned a quarter clockwise, as
the atlas format's rotated regions are) and every sprite unpacked as sprite_NAME.png, which the
pixel test composes with cairo as the picture the packed atlas must give back.
"""
import sys

from PIL import Image, ImageDraw


def checker():
    image = Image.new("RGBA", (16, 16), (255, 0, 0, 255))
    draw = ImageDraw.Draw(image)
    for y in range(0, 16, 4):
        for x in range(0, 16, 4):
            if (x + y) // 4 % 2:
                draw.rectangle([x, y, x + 3, y + 3], fill=(0, 64, 255, 255))
    return image


def turned():
    # Eight wide and sixteen high, different in every quarter, so that a wrong turn shows.
    image = Image.new("RGBA", (8, 16), (255, 255, 0, 255))
    draw = ImageDraw.Draw(image)
    draw.rectangle([0, 0, 3, 7], fill=(0, 160, 0, 255))
    draw.rectangle([4, 8, 7, 15], fill=(160, 0, 160, 255))
    draw.rectangle([0, 12, 1, 15], fill=(255, 255, 255, 255))
    return image


def panel():
    # A three-pixel border, darker at the corners, round a plain centre.
    image = Image.new("RGBA", (12, 12), (255, 0, 255, 255))
    draw = ImageDraw.Draw(image)
    draw.rectangle([3, 3, 8, 8], fill=(0, 200, 200, 255))
    for x, y in ((0, 0), (9, 0), (0, 9), (9, 9)):
        draw.rectangle([x, y, x + 2, y + 2], fill=(90, 0, 90, 255))
    return image


def tile():
    image = Image.new("RGBA", (8, 8), (240, 240, 240, 255))
    ImageDraw.Draw(image).rectangle([0, 0, 3, 3], fill=(200, 80, 0, 255))
    return image


def write(out):
    sprites = {"checker": checker(), "turned": turned(), "panel": panel(), "tile": tile()}
    # name: place in the atlas; the turned sprite is stored sixteen wide and eight high.
    places = {"checker": (0, 0), "turned": (16, 0), "panel": (32, 0), "tile": (16, 8)}
    atlas = Image.new("RGBA", (64, 16), (0, 0, 0, 0))
    lines = ['<TextureAtlas imagePath="atlas.png">']
    for name, image in sprites.items():
        stored = image.transpose(Image.Transpose.ROTATE_270) if name == "turned" else image
        x, y = places[name]
        atlas.paste(stored, (x, y))
        rotated = ' rotated="true"' if name == "turned" else ""
        lines.append(f'  <SubTexture name="{name}" x="{x}" y="{y}" width="{stored.width}" '
                     f'height="{stored.height}"{rotated}/>')
        image.save(f"{out}/sprite_{name}.png")
    lines.append("</TextureAtlas>")
    atlas.save(f"{out}/atlas.png")
    with open(f"{out}/atlas.xml", "w") as xml:
        xml.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    for directory in sys.argv[1:]:
        write(directory)
