#!/usr/bin/python3
"""Plays selection_highlight.lmv and checks the selection highlight of its static texts in pixels.

Usage: check_selection_highlight.py PLAYER MOVIE

The expected frames are drawn by ImageMagick: white, with a green rectangle over the box of every
selected glyph, {0, advance, -ascent, descent} grown by 32 font units on every side, the font's
ascent, descent and advances read from DejaVu Sans by fontTools and scaled to the movie font's
1024-unit em as the movie compiler scales them, placed where the movie's text records put the pens.
The first text is drawn in a colour of no alpha, so only its highlight shows; the black "l" of the
second must lie above its highlight, so its outline box is masked out of the comparison and its
centre must be black. Both texts' bounds are smaller than their highlights, which must still be
drawn whole. After the second frame only glyph 2 of the first text stays selected: the
text must be drawn again without the cleared highlight.
"""
import math
import os
import subprocess
import sys
import tempfile

from fontTools.ttLib import TTFont

FONT = '/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf'
EM = 1024
HEIGHT = 1000  # twips
MARGIN = 32  # font units
GREEN = '#00C000'
# The reference is drawn this many times larger and scaled down, each pixel the mean of its block.
SUPERSAMPLING = 16


def font_units(font):
    scale = EM / font['head'].unitsPerEm
    rounded = lambda value: int(math.copysign(math.floor(abs(value) * scale + 0.5), value))
    cmap = font.getBestCmap()
    advance = lambda char: rounded(font['hmtx'][cmap[ord(char)]][0])
    bounds = font['glyf'][cmap[ord('l')]]
    outline = [bounds.xMin * scale, bounds.xMax * scale, -bounds.yMax * scale, -bounds.yMin * scale]
    return rounded(font['hhea'].ascent), rounded(-font['hhea'].descent), advance, outline


def device(pen_x, pen_y, ux, uy):
    # Font units under the glyph scale, from the pen (twips), in pixels.
    return (pen_x + ux * HEIGHT / EM) / 20, (pen_y + uy * HEIGHT / EM) / 20


def highlight(ascent, descent, advance, pen_x, pen_y):
    x0, y0 = device(pen_x, pen_y, -MARGIN, -ascent - MARGIN)
    x1, y1 = device(pen_x, pen_y, advance + MARGIN, descent + MARGIN)
    # Drawn at SUPERSAMPLING times the size, whole pixels from the first the box covers to the last.
    corners = [round(v * SUPERSAMPLING) for v in (x0, y0, x1, y1)]
    return '-draw', 'rectangle %d,%d %d,%d' % (corners[0], corners[1], corners[2] - 1, corners[3] - 1)


def pixel(png, x, y):
    return subprocess.run(['convert', png, '-format', '%%[pixel:p{%d,%d}]' % (x, y), 'info:'],
                          check=True, capture_output=True, text=True).stdout.strip()


def differing_pixels(first, second):
    # Edge pixels may differ in their coverage; a pixel off by more than half a channel's range counts.
    result = subprocess.run(['compare', '-metric', 'AE', '-fuzz', '50%', first, second, 'null:'],
                            capture_output=True, text=True)
    if result.returncode > 1:
        raise RuntimeError(result.stderr)
    return int(float(result.stderr.split()[0]))


def main():
    player, movie = sys.argv[1:3]
    ascent, descent, advance, outline = font_units(TTFont(FONT))
    # Pens (twips) of the selected glyphs: "e" and "l" of the first text, "l" of the second.
    glyphs = {'e': (200 + 900, 1400), 'l': (200 + 1800, 1400), 'second l': (4000, 1400)}
    lx0, ly0 = device(4000, 1400, outline[0], outline[2])
    lx1, ly1 = device(4000, 1400, outline[1], outline[3])
    mask = ['-fill', 'black', '-draw', 'rectangle %d,%d %d,%d' % (lx0 - 1, ly0 - 1, lx1 + 1, ly1 + 1)]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        frames = os.path.join(tmp, 'frames')
        os.mkdir(frames)
        subprocess.run([player, '--headless', '--interpret', '--render', 'cpu', '--size', '240x100', '--frames', '5',
                        '--png', frames, movie], check=True, stdout=subprocess.DEVNULL)
        played = [os.path.join(frames, name) for name in sorted(os.listdir(frames))]
        for index, selected in ((1, ('e', 'l', 'second l')), (4, ('l',))):
            reference = os.path.join(tmp, 'reference-%d.png' % index)
            command = ['convert', '-size', '%dx%d' % (240 * SUPERSAMPLING, 100 * SUPERSAMPLING), 'xc:white', '+antialias',
                       '-fill', GREEN]
            for name in selected:
                command += highlight(ascent, descent, advance(name[-1]), *glyphs[name])
            subprocess.run(command + ['-scale', '240x100'] + mask + [reference], check=True)
            masked = os.path.join(tmp, 'masked-%d.png' % index)
            subprocess.run(['convert', played[index]] + mask + [masked], check=True)
            count = differing_pixels(reference, masked)
            if count != 0:
                failures.append('frame %d: %d pixels differ from the highlighted glyph boxes' % (index, count))
            centre = pixel(played[index], int((lx0 + lx1) / 2), int((ly0 + ly1) / 2))
            if centre != 'srgba(0,0,0,1)':
                failures.append('frame %d: the black glyph is not drawn over its highlight: %s' % (index, centre))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
