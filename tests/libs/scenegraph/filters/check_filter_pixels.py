#!/usr/bin/env python3
"""Plays the filter pixels movie on the GPU with its input script (a lost device, pixels.in) and
compares its pictures as the movie's lines say:
"picture N equals picture M" must hold pixel for pixel (numpy over the PNG files Pillow reads). The two
references must differ (the first object moved between them) and show the scene's colours, so that
two empty pictures cannot pass.

Usage: check_filter_pixels.py PLAYER [PLAYER_ARGS...] MOVIE
"""
import os
import re
import subprocess
import sys
import tempfile

import numpy
from PIL import Image

FRAMES = 26
INPUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), 'pixels.in')
SIZE = (160, 120)
# Colours the plain scene must show somewhere: the quads' and the image's.
COLOURS = [(0xff, 0x80, 0x00), (0x00, 0xc0, 0xff), (0x80, 0x40, 0xa0), (0xf0, 0xe0, 0x20), (0x20, 0xc0, 0x40)]


def picture(folder, number):
    return numpy.asarray(Image.open(os.path.join(folder, 'frame-%06d.png' % number)).convert('RGB'), dtype=numpy.int32)


def main():
    with tempfile.TemporaryDirectory() as folder:
        run = subprocess.run(sys.argv[1:-1] + ['--render', 'direct', '--frames', str(FRAMES), '--size',
                                               '%dx%d' % SIZE, '--input', INPUT, '--png', folder, sys.argv[-1]],
                             capture_output=True, text=True)
        if run.returncode != 0:
            sys.exit('player failed (%d): %s%s' % (run.returncode, run.stdout, run.stderr))
        pairs = [(int(a), int(b)) for a, b in re.findall(r'picture (\d+) equals picture (\d+)', run.stdout)]
        references = [int(n) for n in re.findall(r'picture (\d+) is a reference', run.stdout)]
        if len(pairs) < 14 or len(references) != 2:
            sys.exit('unexpected movie output:\n' + run.stdout)
        failures = []
        for number in references:
            pixels = picture(folder, number)
            for colour in COLOURS:
                if not (pixels == colour).all(axis=2).any():
                    failures.append('picture %d lacks the colour %02x%02x%02x' % ((number,) + colour))
        if numpy.array_equal(picture(folder, references[0]), picture(folder, references[1])):
            failures.append('the two references are equal')
        for number, reference in pairs:
            difference = numpy.abs(picture(folder, number) - picture(folder, reference))
            if difference.any():
                ys, xs = numpy.nonzero(difference.max(axis=2))
                failures.append('picture %d differs from picture %d in %d pixels, largest %d, first at (%d, %d)' %
                                (number, reference, len(xs), difference.max(), xs[0], ys[0]))
        if failures:
            sys.exit('\n'.join(failures))
        print('%d pictures equal their references' % len(pairs))


if __name__ == '__main__':
    main()
