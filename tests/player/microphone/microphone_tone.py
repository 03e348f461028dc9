# The synthetic microphone's tone as a "sampleData" listener receives it: microphone_tone.py RATE HZ
# AMPLITUDE COUNT OUT writes samples 0 to COUNT - 1 of floor(AMPLITUDE sin(2 pi HZ n / RATE) + 0.5),
# each over 32768, as little-endian 32-bit floats.
import sys

import numpy

rate, frequency, amplitude, count = float(sys.argv[1]), float(sys.argv[2]), float(sys.argv[3]), int(sys.argv[4])
n = numpy.arange(count, dtype=numpy.float64)
samples = numpy.floor(amplitude * numpy.sin(2 * numpy.pi * frequency * n / rate) + 0.5)
(samples / 32768.0).astype("<f4").tofile(sys.argv[5])
