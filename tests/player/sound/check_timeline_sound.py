#!/usr/bin/env python3
"""Plays a movie whose timelines start sounds with --wav and compares what is heard with references.

Usage: check_timeline_sound.py LMVC PLAYER

The movie (composed here by lmvc from a manifest) starts an MP3 event sound in frame 0, a 44.1 kHz
mono PCM event sound looping twice in frame 45 (a sine sox makes), and places a sprite with the MP3
as its stream sound in frame 90, removed before its timeline loops. Each stretch of 1.5 s must hold
its sound: mpg123's decoding of the MP3, or the sine twice in both channels, within 60 dB, and
silence around it (the comparison of check_sound_wav.py).
"""
import json
import os
import subprocess
import sys
import tempfile

import numpy as np

from check_sound_wav import HERE, STRETCH, check, decode, read_wav, stereo

FRAMES_PER_STRETCH = 45


def frames_with(entries, count):
    frames = [[] for _ in range(count)]
    for frame, entry in entries:
        frames[frame].append(entry)
    return frames


def compose(tmp, lmvc):
    tone = os.path.join(tmp, 'tone.wav')
    subprocess.run(['sox', '-n', '-r', '44100', '-b', '16', '-c', '1', tone, 'synth', '0.3', 'sine', '1000', 'vol', '0.5'],
                   check=True)
    chord = os.path.join(HERE, 'chord.mp3')
    entries = [
        (0, {'sound': {'id': 1, 'file': chord}}),
        (0, {'sound': {'id': 2, 'file': tone}}),
        (0, {'sprite': {'id': 3, 'stream': {'file': chord}, 'frames': [[] for _ in range(30)]}}),
        (0, {'startSound': {'id': 1}}),
        (FRAMES_PER_STRETCH, {'startSound': {'id': 2, 'info': {'loops': 2}}}),
        (2 * FRAMES_PER_STRETCH, {'place': {'id': 3, 'depth': 1}}),
        (2 * FRAMES_PER_STRETCH + 25, {'remove': {'depth': 1}}),
    ]
    manifest = {'version': 10, 'size': [32, 32], 'fps': 30, 'attributes': {'scriptVersion3': True},
                'frames': frames_with(entries, 3 * FRAMES_PER_STRETCH + 5)}
    manifest_path = os.path.join(tmp, 'timeline_sound.json')
    with open(manifest_path, 'w') as out:
        json.dump(manifest, out)
    movie = os.path.join(tmp, 'timeline_sound.lmv')
    subprocess.run([lmvc, '-o', movie, '--manifest', manifest_path], check=True)
    return movie


def main():
    lmvc, player = sys.argv[1], sys.argv[2]
    with tempfile.TemporaryDirectory() as tmp:
        movie = compose(tmp, lmvc)
        wav = os.path.join(tmp, 'played.wav')
        subprocess.run([player, '--headless', '--frames', str(3 * FRAMES_PER_STRETCH + 5), '--wav', wav, movie],
                       check=True, stdout=subprocess.DEVNULL)
        played = read_wav(wav)
        chord = stereo(read_wav(decode(tmp, 'chord.mp3')))
        tone = stereo(read_wav(os.path.join(tmp, 'tone.wav')))
        cases = [('event mp3', chord), ('event pcm', np.concatenate([tone, tone])), ('stream', chord)]
        failures = []
        for index, (name, reference) in enumerate(cases):
            failure = check(name, played[index * STRETCH:(index + 1) * STRETCH], reference, False)
            if failure:
                failures.append(failure)
        for failure in failures:
            print(failure)
        return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
