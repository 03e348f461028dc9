#!/usr/bin/env python3
"""Plays a legacy movie that imports its placed character from a library beside it, and checks the frame.

Usage: check_import_frame.py LMVC PLAYER FIXTURES

lmvc composes import_v8.json and import_library.json into one folder; the player loads the library
through its URL stream and draws the library's green square (20 x 20 px of a 100 x 100 stage) where
the importer places it; ImageMagick reads the pixels of the last frame.
"""
import os
import subprocess
import sys
import tempfile


def pixel(png, x, y):
    return subprocess.run(['convert', png, '-format', '%%[pixel:p{%d,%d}]' % (x, y), 'info:'],
                          check=True, capture_output=True, text=True).stdout.strip()


def main():
    lmvc, player, fixtures = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as tmp:
        for name, manifest in (('library.lmv', 'import_library.json'), ('importer.lmv', 'import_v8.json')):
            subprocess.run([lmvc, '-o', os.path.join(tmp, name), '--manifest', os.path.join(fixtures, manifest)],
                           check=True)
        frames = os.path.join(tmp, 'frames')
        os.mkdir(frames)
        subprocess.run([player, '--headless', '--size', '100x100', '--frames', '4', '--png', frames,
                        os.path.join(tmp, 'importer.lmv')], check=True, stdout=subprocess.DEVNULL)
        last = os.path.join(frames, sorted(os.listdir(frames))[-1])
        inside, outside = pixel(last, 10, 10), pixel(last, 30, 10)
        if inside != 'srgba(0,255,0,1)' or outside != 'srgba(255,255,255,1)':
            print('the imported square is not drawn: %s inside, %s outside' % (inside, outside))
            return 1
        return 0


if __name__ == '__main__':
    sys.exit(main())
