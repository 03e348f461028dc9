#!/usr/bin/env python3
"""Clicks a grid of points over the pointer_scene movie and checks each target against cairo.

Usage: check_pointer_scene.py PLAYER MANIFEST MOVIE

MANIFEST is the movie's lmvc manifest (tests/player/input/pointer_scene.json), MOVIE the movie built
from it. Each shape's paths are read from the manifest and filled by cairo (libcairo through ctypes:
the even-odd rule of the movie's shapes, its quadratic curves as the equal cubics) under the matrix
of each placement; the target a point should give follows the scene's rules, topmost first:
- masked, a bar masked by a disc (maskDisc, which takes no pointer itself), only inside both;
- btn, a button hit by its hit-state disc, not by the bar it shows;
- hitter, a sprite hit through its hit area (the hidden sprite "area") and by the bar it holds, whose
  hit, as any child's that takes no pointer of its own, goes to it;
- holder, whose children (a disc and a square ring, the sprite scaled 1.5 across) do not take the
  pointer themselves;
- hidden, a hidden sprite, never;
- clipped, a bar under a triangular clip layer, only inside the triangle;
- disc, a disc drawn with curves; then the stage.
Points closer to an edge than the player's touch radius (2 px) are left out: there the pointer search
may take a near candidate, which cairo cannot tell.
"""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), '..'))
from cairo_shapes import cairo, path_commands, trace_path  # noqa: E402

WIDTH, HEIGHT = 100, 80
STEP = 3
MARGIN = 2.5

CAIRO_FILL_RULE_EVEN_ODD = 1
CONTEXT = cairo.cairo_create(cairo.cairo_image_surface_create(0, 1, 1))
cairo.cairo_set_fill_rule(CONTEXT, CAIRO_FILL_RULE_EVEN_ODD)


class Shape:
    def __init__(self, entry):
        self.paths = [path_commands(path['d']) for path in entry['paths']]

    def holds(self, matrix, x, y):
        """Whether (x, y) in stage pixels lies in the shape placed by matrix (scale x, scale y, dx, dy)."""
        sx, sy, dx, dy = matrix
        place = lambda px, py: (sx * px + dx, sy * py + dy)
        cairo.cairo_new_path(CONTEXT)
        for commands in self.paths:
            trace_path(CONTEXT, commands, place)
        return cairo.cairo_in_fill(CONTEXT, x, y) != 0


def compose(a, b):
    """Placement b inside placement a."""
    return (a[0] * b[0], a[1] * b[1], a[0] * b[2] + a[2], a[1] * b[3] + a[3])


def matrix_of(place):
    m = place.get('matrix', {})
    return (m.get('scaleX', 1.0), m.get('scaleY', 1.0), m.get('x', 0.0), m.get('y', 0.0))


def scene(manifest):
    entries = [entry for frame in manifest['frames'] for entry in frame]
    shapes = {e['shape']['id']: Shape(e['shape']) for e in entries if 'shape' in e}
    sprites = {e['sprite']['id']: [p['place'] for p in e['sprite']['frames'][0]] for e in entries if 'sprite' in e}
    buttons = {e['button']['id']: e['button']['records'] for e in entries if 'button' in e}
    placed = {p['place'].get('name', 'depth %d' % p['place']['depth']): p['place'] for p in entries if 'place' in p}

    def figures(character, matrix):
        """Every (shape, matrix) a character draws under matrix."""
        if character in shapes:
            return [(shapes[character], matrix)]
        return [f for p in sprites[character] for f in figures(p['id'], compose(matrix, matrix_of(p)))]

    def of(name):
        return figures(placed[name]['id'], matrix_of(placed[name]))

    def inside(figs, x, y):
        return any(shape.holds(m, x, y) for shape, m in figs)

    button = placed['btn']
    hit_state = [r['id'] for r in buttons[button['id']] if 'hit' in r['states']]
    button_figures = [f for c in hit_state for f in figures(c, matrix_of(button))]
    clip = [p for p in placed.values() if p.get('clipDepth')][0]
    clip_figures = figures(clip['id'], matrix_of(clip))
    layers = [('btn', button_figures), ('hitter', of('area') + of('hitter')), ('holder', of('holder'))]

    def target(x, y):
        if inside(of('maskDisc'), x, y) and inside(of('masked'), x, y):
            return 'masked'
        for name, figs in layers:
            if inside(figs, x, y):
                return name
        if inside(clip_figures, x, y) and inside(of('clipped'), x, y):
            return 'clipped'
        return 'disc' if inside(of('disc'), x, y) else 'stage'
    return target


def main():
    player, manifest_path, movie = sys.argv[1:4]
    with open(manifest_path, encoding='utf-8') as f:
        target = scene(json.load(f))
    around = [(dx, dy) for dx in (-MARGIN, 0, MARGIN) for dy in (-MARGIN, 0, MARGIN)]
    points = []
    for y in range(1, HEIGHT, STEP):
        for x in range(1, WIDTH, STEP):
            expected = target(x, y)
            if all(target(x + dx, y + dy) == expected for dx, dy in around):
                points.append((x, y, expected))
    with tempfile.TemporaryDirectory() as tmp:
        script = os.path.join(tmp, 'clicks.in')
        with open(script, 'w', encoding='utf-8') as f:
            for x, y, _ in points:
                f.write('2 mouse down %d %d\n2 mouse up %d %d\n' % (x, y, x, y))
        result = subprocess.run([player, '--headless', '--interpret', '--size', '%dx%d' % (WIDTH, HEIGHT), '--frames', '4',
                                 '--input', script, movie], check=True, capture_output=True, text=True)
    got = [line.split(' on ')[-1] for line in result.stdout.splitlines() if line.startswith('click')]
    failures = ['(%d, %d): %s, cairo says %s' % (x, y, g, e) for (x, y, e), g in zip(points, got) if g != e]
    if len(got) != len(points):
        failures.append('%d clicks answered for %d points' % (len(got), len(points)))
    kinds = sorted({e for _, _, e in points})
    print('%d points, targets %s' % (len(points), ', '.join(kinds)))
    for failure in failures:
        print(failure)
    # Every target the scene can give is met by some point (the hidden sprite gives none).
    return 1 if failures or kinds != ['btn', 'clipped', 'disc', 'hitter', 'holder', 'masked', 'stage'] else 0


if __name__ == '__main__':
    sys.exit(main())
