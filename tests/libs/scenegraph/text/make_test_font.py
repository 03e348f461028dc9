#!/usr/bin/python3
"""Draws the text tests' bitmap font from DejaVu Sans with Pillow: a glyph sheet and its description.

Usage: make_test_font.py DIR...

Writes, into each DIR, testfont.png (white glyphs of the printable ASCII characters at 16 pixels,
packed in rows) and testfont.xml (face "Test Sans", size 16, the font's
own advances and a handful of kerning pairs measured through Pillow's
layout (the advance of the pair minus the sum of the single advances, -1 where that is 0), plus testfont_nospace.xml,
the same description without the space glyph.
"""
import sys

from PIL import Image, ImageDraw, ImageFont

FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
SIZE = 16
CHARS = [chr(c) for c in range(32, 127)]
PAIRS = ["AV", "AT", "Te", "Yo", "LT", "Wa", "AB"]
font = ImageFont.truetype(FONT, SIZE)
ascent, descent = font.getmetrics()

sheet = Image.new("RGBA", (256, 128), (0, 0, 0, 0))
draw = ImageDraw.Draw(sheet)
rows = []
x, y, row_height = 1, 1, 0
for char in CHARS:
    left, top, right, bottom = font.getbbox(char)
    width, height = max(0, right - left), max(0, bottom - top)
    if char == " ":
        width = height = 0
    if x + width + 1 > sheet.width:
        x, y, row_height = 1, y + row_height + 1, 0
    if width:
        draw.text((x - left, y - top), char, font=font, fill=(255, 255, 255, 255))
    rows.append((ord(char), x, y, width, height, left, top, round(font.getlength(char))))
    x += width + 1
    row_height = max(row_height, height)

kernings = []
for pair in PAIRS:
    amount = round(font.getlength(pair) - font.getlength(pair[0]) - font.getlength(pair[1]))
    kernings.append((ord(pair[0]), ord(pair[1]), amount or -1))


def description(with_space):
    lines = ['<?xml version="1.0"?>', "<font>",
             '  <info face="Test Sans" size="%d" bold="0" italic="0" smooth="1"/>' % SIZE,
             '  <common lineHeight="%d" base="%d" scaleW="256" scaleH="128" pages="1" packed="0"/>'
             % (ascent + descent, ascent),
             '  <pages><page id="0" file="testfont.png"/></pages>', "  <chars>"]
    for code, gx, gy, w, h, xo, yo, adv in rows:
        if code == 32 and not with_space:
            continue
        lines.append('    <char id="%d" x="%d" y="%d" width="%d" height="%d" xoffset="%d" yoffset="%d" '
                     'xadvance="%d" page="0"/>' % (code, gx, gy, w, h, xo, yo, adv))
    lines.append("  </chars>")
    lines.append("  <kernings>")
    for first, second, amount in kernings:
        lines.append('    <kerning first="%d" second="%d" amount="%d"/>' % (first, second, amount))
    lines += ["  </kernings>", "</font>", ""]
    return "\n".join(lines)


for directory in sys.argv[1:]:
    sheet.save(directory + "/testfont.png")
    with open(directory + "/testfont.xml", "w") as out:
        out.write(description(True))
    with open(directory + "/testfont_nospace.xml", "w") as out:
        out.write(description(False))
