#!/usr/bin/env python3
"""Drives the buttons of two movies with an input script and checks what each frame shows.

Usage: check_button_frames.py LMVC PLAYER SCRIPT_MOVIE

Both movies are 100 x 80 px with a white stage and one button at (10, 10) whose states are 40 x 30 px
rectangles: red up, green over, blue down.
- A legacy movie without scripts, composed here by lmvc, whose button's hit area is the left half of
  its rectangle and which plays a tone (made by sox) as the pointer comes over it; and the same movie
  with its up state and its hit area drawn inside sprites that the records place.
- SCRIPT_MOVIE, the button_states movie of the input tests (a script movie's SimpleButton, whose hit
  area is its up state).
An input script moves the pointer over the button, presses, releases and leaves, each on its own
frame; the legacy movie's first moves over the right half of the rectangle, which is no part of the
hit area. The player renders in the cpu and the direct mode; every frame after the first must be the
white stage with the state's rectangle, pixel for pixel as ImageMagick draws it. The legacy movie's
sound must be heard once the pointer is over the button, and not before.
"""
import json
import os
import subprocess
import sys
import tempfile
import wave
from array import array

from check_movie_frames import differing_pixels

WIDTH, HEIGHT = 100, 80
COLOURS = {'up': '#FF0000', 'over': '#00FF00', 'down': '#0000FF'}
# Input lines (frame, line) and the state each frame shows: a line acts before its frame is drawn.
# Frame 0 is drawn before the movie's first frame has run and is not looked at.
SCRIPT_INPUT = [(2, 'mouse move 20 15'), (4, 'mouse down 20 15'), (6, 'mouse up 20 15'), (8, 'mouse move 90 70')]
SCRIPT_SHOWN = [None, 'up', 'over', 'over', 'down', 'down', 'over', 'over', 'up', 'up']
LEGACY_INPUT = [(2, 'mouse move 45 15')] + [(frame + 1, line) for frame, line in SCRIPT_INPUT]
LEGACY_SHOWN = [None, 'up'] + SCRIPT_SHOWN[1:]
FPS = 10
TONE_SECONDS = 0.2


def rectangle(colour, width=40):
    return {'shape': {'id': 0, 'form': 1, 'fills': [{'color': colour[1:]}],
                      'paths': [{'d': 'M0 0 H%d V30 H0 Z' % width, 'fill0': 1}]}}


def compose_legacy(tmp, lmvc, name, in_sprites):
    tone = os.path.join(tmp, 'tone.wav')
    subprocess.run(['sox', '-n', '-r', '44100', '-b', '16', '-c', '1', tone, 'synth', str(TONE_SECONDS), 'sine', '800',
                    'vol', '0.5'], check=True)
    shapes = []
    for index, state in enumerate(('up', 'over', 'down', 'hit')):
        shape = rectangle(COLOURS.get(state, '#000000'), 20 if state == 'hit' else 40)
        shape['shape']['id'] = index + 1
        shapes.append(shape)
    if in_sprites:
        for sprite, shape in ((5, 4), (6, 1)):
            shapes.append({'sprite': {'id': sprite, 'frames': [[{'place': {'form': 2, 'id': shape, 'depth': 1}}]]}})
    button = {'button': {'id': 10, 'records': [{'states': ['up'], 'id': 6 if in_sprites else 1, 'depth': 1},
                                               {'states': ['over'], 'id': 2, 'depth': 1},
                                               {'states': ['down'], 'id': 3, 'depth': 1},
                                               {'states': ['hit'], 'id': 5 if in_sprites else 4, 'depth': 2}],
                         'actions': [{'on': ['overDownToOverUp']}],
                         'sounds': {'idleToOverUp': {'id': 20}}}}
    first = [{'sound': {'id': 20, 'file': tone}}] + shapes + [
        button, {'place': {'form': 2, 'id': 10, 'depth': 1, 'matrix': {'x': 10, 'y': 10}}}]
    manifest = {'version': 10, 'size': [WIDTH, HEIGHT], 'fps': FPS, 'attributes': {},
                'frames': [first] + [[] for _ in LEGACY_SHOWN[1:]]}
    path = os.path.join(tmp, name + '.json')
    with open(path, 'w') as out:
        json.dump(manifest, out)
    movie = os.path.join(tmp, name + '.lmv')
    subprocess.run([lmvc, '-o', movie, '--manifest', path], check=True)
    return movie


def reference(tmp, state):
    path = os.path.join(tmp, 'reference-%s.png' % state)
    if not os.path.exists(path):
        subprocess.run(['convert', '-size', '%dx%d' % (WIDTH, HEIGHT), 'xc:white', '-fill', COLOURS[state],
                        '-draw', 'rectangle 10,10 49,39', path], check=True)
    return path


def loudness(samples):
    return max((abs(value) for value in samples), default=0)


def main():
    lmvc, player, script_movie = sys.argv[1:4]
    failures = []
    with tempfile.TemporaryDirectory() as tmp:
        legacy = compose_legacy(tmp, lmvc, 'legacy', False)
        legacy_sprite = compose_legacy(tmp, lmvc, 'legacy-sprites', True)
        # The script movie's code runs in the interpreter.
        runs = (('legacy', legacy, [], LEGACY_INPUT, LEGACY_SHOWN),
                ('legacy-sprites', legacy_sprite, [], LEGACY_INPUT, LEGACY_SHOWN),
                ('script', script_movie, ['--interpret'], SCRIPT_INPUT, SCRIPT_SHOWN))
        for name, movie, extra, lines, shown in runs:
            script = os.path.join(tmp, name + '.in')
            with open(script, 'w') as out:
                out.write(''.join('%d %s\n' % entry for entry in lines))
            for mode in ('cpu', 'direct'):
                frames = os.path.join(tmp, '%s-%s' % (name, mode))
                os.mkdir(frames)
                wav = os.path.join(frames, 'heard.wav')
                subprocess.run([player, '--headless'] + extra + ['--render', mode, '--size', '%dx%d' % (WIDTH, HEIGHT),
                                '--frames', str(len(shown)), '--input', script, '--png', frames, '--wav', wav, movie],
                               check=True, stdout=subprocess.DEVNULL)
                for index, state in enumerate(shown):
                    if state is None:
                        continue
                    picture = os.path.join(frames, 'frame-%06d.png' % index)
                    count = differing_pixels(reference(tmp, state), picture)
                    if count != 0:
                        failures.append('%s %s frame %d: %d pixels differ from the %s state' %
                                        (name, mode, index, count, state))
                if not name.startswith('legacy'):
                    continue
                with wave.open(wav) as heard:
                    rate, channels = heard.getframerate(), heard.getnchannels()
                    samples = array('h', heard.readframes(heard.getnframes()))
                over_at = int(shown.index('over') * rate / FPS) * channels
                before, after = loudness(samples[:over_at]), loudness(samples[over_at:])
                if before != 0 or after < 8000:
                    failures.append('%s %s: the button sound is heard at %d before the pointer comes over, '
                                    'at %d after' % (name, mode, before, after))
    for failure in failures:
        print(failure)
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
