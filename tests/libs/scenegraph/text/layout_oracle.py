#!/usr/bin/python3
"""Runs the layout test's player command and checks its single-line layouts against testfont.xml.

A checked line is pen|CASE|SIZE|KERNING|TEXT|GLYPHS, where GLYPHS are ID@X,Y*SCALE. The oracle
walks TEXT with a pen from 0: with kerning on, the pen first moves by the amount kerned between the
previous character and this one; the glyph sits at the pen plus its xoffset and at its yoffset; the
pen then moves by its xadvance. Glyphs without area are left out, and every value is multiplied by
the scale, SIZE over the native size (a negative SIZE is that many times the native size). Prints
"pen CASE: ok" or what differed; other lines pass through. The player's exit status is this
script's.
"""
import os
import subprocess
import sys
import xml.etree.ElementTree as ElementTree


def read_font(path):
    root = ElementTree.parse(path).getroot()
    chars = {int(c.get("id")): {k: float(c.get(k)) for k in ("width", "height", "xoffset", "yoffset", "xadvance")}
             for c in root.find("chars")}
    kernings = {(int(k.get("first")), int(k.get("second"))): float(k.get("amount")) for k in root.find("kernings")}
    return float(root.find("info").get("size")), chars, kernings


def expected(font, size, kerning, text):
    native, chars, kernings = font
    scale = -size if size < 0 else size / native
    pen, previous, placed = 0.0, -1, []
    for char in text:
        code = ord(char)
        glyph = chars[code]
        if kerning:
            pen += kernings.get((previous, code), 0.0)
        if glyph["width"] > 0 and glyph["height"] > 0:
            placed.append("%d@%s,%s*%s" % (code, number(scale * (pen + glyph["xoffset"])),
                                           number(scale * glyph["yoffset"]), number(scale)))
        pen += glyph["xadvance"]
        previous = code
    return " ".join(placed)


def number(value):
    return str(int(value)) if value == int(value) else repr(value)


def main():
    movie_dir = os.path.dirname(sys.argv[-1])
    font = read_font(os.path.join(movie_dir, "testfont.xml"))
    run = subprocess.run(sys.argv[1:], stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True)
    for line in run.stdout.splitlines():
        fields = line.split("|")
        if len(fields) == 6 and fields[0] == "pen":
            want = expected(font, float(fields[2]), fields[3] == "1", fields[4])
            print("pen %s: %s" % (fields[1], "ok" if want == fields[5] else "got %s, want %s" % (fields[5], want)))
        else:
            print(line)
    return run.returncode


if __name__ == "__main__":
    sys.exit(main())
