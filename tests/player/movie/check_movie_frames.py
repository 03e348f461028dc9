#!/usr/bin/env python3
"""Plays movies composed by lmvc and checks pixels of their last frame with ImageMagick.

Usage: check_movie_frames.py LMVC PLAYER FIXTURES

- A legacy movie (import_v8.json) that imports the square it places from a library beside it
  (import_library.json), loaded through its URL stream: the library's green 20 x 20 px square.
- A movie (placed_bitmaps.json) that places a lossless bitmap with PlaceBitmap and a JPEG bitmap with
  PlaceObject3, both 20 x 10 px images ImageMagick makes (green and blue), the JPEG 50 px down, and a
  40 x 20 px rectangle 70 px down filled with a 20 x 10 px bitmap (a red and a blue half) at twice
  its size, clipped.
- A legacy movie (nested_scene.json) with nested transforms and colour transforms (a red square
  scaled in a sprite that is scaled again, turned blue inside and lightened outside) and a clip
  layer over a green bar, a yellow bar multiplied over the square and the stage, whose sprite moves
  in its second frame: in the cpu, the direct and the gpu mode,
  the first frame and the frame after the move (a redraw of what changed) equal, pixel for pixel,
  the scene as ImageMagick draws it.
- A legacy movie (scale9_scene.json) with a sprite whose scaling grid keeps its 20 x 5 px blue corner
  bars whole while its red 100 x 30 px panel stretches, placed at 0.8 its width and one and a half its
  height, and again at half its width (its corners then reach well past their plainly scaled bounds);
  a shape hidden under the second one's top right corner goes in the second frame, so only that
  corner is repainted: in the cpu, the direct and the gpu mode both frames equal ImageMagick's drawing.
- A legacy movie (scale9_corner.json) with a grid sprite of four blue corner bars, placed at half
  its width, whose top right bar is covered by a green one that goes in its second frame: the
  corners are drawn where the grid lays them, and the redraw of the gone bar clears all of it, so
  in the cpu, the direct and the gpu mode both frames equal ImageMagick's drawing.
- A legacy movie (brackets_scene.json) with a clip layer inside another's bracket over a black bar
  and a green square past both brackets: the bar shows only where both clips hold it, the square
  whole; in the cpu, the direct and the gpu mode the frame equals ImageMagick's drawing.
Every stage is 100 x 100 px; the player runs with that size.
"""
import os
import shutil
import subprocess
import sys
import tempfile

# The gpu mode draws the nested scene and the brackets through the GPU walk and rasterises the
# scale-9 scenes (which it cannot draw) into the stage texture.
PIXEL_MODES = ('cpu', 'direct', 'gpu')
GREEN = 'srgba(0,255,0,1)'
WHITE = 'srgba(255,255,255,1)'


def pixel(png, x, y):
    return subprocess.run(['convert', png, '-format', '%%[pixel:p{%d,%d}]' % (x, y), 'info:'],
                          check=True, capture_output=True, text=True).stdout.strip()


def blue(value):
    # The JPEG's blue within its rounding.
    channels = value[len('srgba('):-1].split(',')
    return int(channels[0]) < 8 and int(channels[1]) < 8 and int(channels[2]) > 247


def played_frames(player, folder, movie, mode='cpu'):
    frames = os.path.join(folder, 'frames-%s-%s' % (mode, os.path.basename(movie)))
    os.mkdir(frames)
    subprocess.run([player, '--headless', '--render', mode, '--size', '100x100', '--frames', '4', '--png', frames,
                    movie], check=True, stdout=subprocess.DEVNULL)
    return [os.path.join(frames, name) for name in sorted(os.listdir(frames))]


def last_frame(player, folder, movie):
    return played_frames(player, folder, movie)[-1]


def differing_pixels(first, second):
    # compare prints the count of differing pixels on stderr and exits 1 when there are any.
    result = subprocess.run(['compare', '-metric', 'AE', first, second, 'null:'], capture_output=True, text=True)
    if result.returncode > 1:
        raise RuntimeError(result.stderr)
    return int(float(result.stderr.split()[0]))


def scene_reference(folder, sprite_top):
    # The sprite's square: 5..25 px inside it, twice as wide and offset by (10, sprite_top) outside.
    path = os.path.join(folder, 'scene-%d.png' % sprite_top)
    subprocess.run(['convert', '-size', '100x100', 'xc:white',
                    '-fill', 'rgb(0,100,255)', '-draw', 'rectangle 20,%d 59,%d' % (sprite_top + 5, sprite_top + 24),
                    '-fill', '#00FF00', '-draw', 'rectangle 40,60 79,79',
                    # Yellow multiplied: itself over white, (0, 100, 0) over the square's (0, 100, 255).
                    '-fill', '#FFFF00', '-draw', 'rectangle 50,18 69,21',
                    '-fill', 'rgb(0,100,0)', '-draw', 'rectangle 50,18 59,21', path], check=True)
    return path


def scale9_reference(folder, name='scale9', placements=((10, 10, 89, 54), (10, 60, 59, 89)), panel=True,
                     covered=False):
    path = os.path.join(folder, name + '.png')
    command = ['convert', '-size', '100x100', 'xc:white']
    # Each placement: its panel's corners, then its four corner bars, the top right one green when
    # covered.
    for left, top, right, bottom in placements:
        if panel:
            command += ['-fill', '#FF0000', '-draw', 'rectangle %d,%d %d,%d' % (left, top, right, bottom)]
        for x in (left, right - 19):
            for y in (top, bottom - 4):
                green = covered and x != left and y == top
                command += ['-fill', '#00FF00' if green else '#0000FF',
                            '-draw', 'rectangle %d,%d %d,%d' % (x, y, x + 19, y + 4)]
    subprocess.run(command + [path], check=True)
    return path


def brackets_reference(folder):
    path = os.path.join(folder, 'brackets.png')
    subprocess.run(['convert', '-size', '100x100', 'xc:white', '-fill', '#000000', '-draw', 'rectangle 40,40 59,59',
                    '-fill', '#00FF00', '-draw', 'rectangle 70,80 89,94', path], check=True)
    return path


def main():
    lmvc, player, fixtures = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        subprocess.run(['convert', '-size', '20x10', 'xc:#00FF00', os.path.join(tmp, 'green.png')], check=True)
        subprocess.run(['convert', '-size', '20x10', 'xc:#0000FF', os.path.join(tmp, 'blue.jpg')], check=True)
        subprocess.run(['convert', '-size', '10x10', 'xc:#FF0000', '-size', '10x10', 'xc:#0000FF', '+append',
                        os.path.join(tmp, 'halves.png')], check=True)
        for name in ('import_library', 'import_v8', 'placed_bitmaps', 'nested_scene', 'scale9_scene',
                     'scale9_corner', 'brackets_scene'):
            shutil.copy(os.path.join(fixtures, name + '.json'), tmp)
        for name, manifest in (('library.lmv', 'import_library.json'), ('importer.lmv', 'import_v8.json'),
                               ('bitmaps.lmv', 'placed_bitmaps.json'), ('scene.lmv', 'nested_scene.json'),
                               ('scale9.lmv', 'scale9_scene.json'), ('corner.lmv', 'scale9_corner.json'),
                               ('brackets.lmv', 'brackets_scene.json')):
            subprocess.run([lmvc, '-o', os.path.join(tmp, name), '--manifest', os.path.join(tmp, manifest)], check=True)
        imported = last_frame(player, tmp, os.path.join(tmp, 'importer.lmv'))
        if pixel(imported, 10, 10) != GREEN or pixel(imported, 30, 10) != WHITE:
            failures.append('the imported square is not drawn')
        bitmaps = last_frame(player, tmp, os.path.join(tmp, 'bitmaps.lmv'))
        if pixel(bitmaps, 5, 5) != GREEN or pixel(bitmaps, 25, 5) != WHITE:
            failures.append('the PlaceBitmap bitmap is not drawn: %s, %s' % (pixel(bitmaps, 5, 5), pixel(bitmaps, 25, 5)))
        if not blue(pixel(bitmaps, 5, 55)) or pixel(bitmaps, 25, 55) != WHITE:
            failures.append('the placed JPEG is not drawn: %s, %s' % (pixel(bitmaps, 5, 55), pixel(bitmaps, 25, 55)))
        filled = [pixel(bitmaps, x, y) for x, y in ((5, 75), (35, 75), (45, 75), (5, 95))]
        if filled != ['srgba(255,0,0,1)', 'srgba(0,0,255,1)', WHITE, WHITE]:
            failures.append('the bitmap fill is not drawn: %s' % ', '.join(filled))
        # Frame 0 is drawn before the movie's first frame has run.
        placed, moved = scene_reference(tmp, 10), scene_reference(tmp, 0)
        for mode in PIXEL_MODES:
            frames = played_frames(player, tmp, os.path.join(tmp, 'scene.lmv'), mode)
            for index, reference in ((1, placed), (3, moved)):
                count = differing_pixels(reference, frames[index])
                if count != 0:
                    failures.append('the nested scene in %s mode, frame %d: %d pixels differ' % (mode, index, count))
        stretched = scale9_reference(tmp)
        for mode in PIXEL_MODES:
            frames = played_frames(player, tmp, os.path.join(tmp, 'scale9.lmv'), mode)
            for index in (1, 3):
                count = differing_pixels(stretched, frames[index])
                if count != 0:
                    failures.append('the scale-9 scene in %s mode, frame %d: %d pixels differ' % (mode, index, count))
        corner = ((10, 10, 59, 39),)
        covered = scale9_reference(tmp, 'covered', corner, panel=False, covered=True)
        uncovered = scale9_reference(tmp, 'uncovered', corner, panel=False)
        for mode in PIXEL_MODES:
            frames = played_frames(player, tmp, os.path.join(tmp, 'corner.lmv'), mode)
            for index, reference in ((1, covered), (3, uncovered)):
                count = differing_pixels(reference, frames[index])
                if count != 0:
                    failures.append('the scale-9 corner in %s mode, frame %d: %d pixels differ' % (mode, index, count))
        nested = brackets_reference(tmp)
        for mode in PIXEL_MODES:
            count = differing_pixels(nested, played_frames(player, tmp, os.path.join(tmp, 'brackets.lmv'), mode)[1])
            if count != 0:
                failures.append('the nested brackets in %s mode: %d pixels differ' % (mode, count))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
