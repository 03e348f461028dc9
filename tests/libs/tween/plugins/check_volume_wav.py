#!/usr/bin/env python3
"""Plays the volume test's movie with --wav and checks what a listener hears: the generated sound's
level (0.5 of full scale) falls frame by frame, never rising, is on the ramp a quarter second in and
silent once the tween's half second is over; numpy reads the samples.

Usage: check_volume_wav.py PLAYER [PLAYER_ARGS...] MOVIE
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np


def main():
    with tempfile.TemporaryDirectory() as folder:
        path = os.path.join(folder, "heard.wav")
        subprocess.run(sys.argv[1:-1] + ["--frames", "20", "--wav", path, sys.argv[-1]], check=True,
                       stdout=subprocess.DEVNULL)
        with wave.open(path) as w:
            rate = w.getframerate()
            samples = np.frombuffer(w.readframes(w.getnframes()), dtype="<i2").reshape(-1, w.getnchannels())
    level = np.abs(samples[:, 0].astype(np.float64)) / 32768
    start = int(np.argmax(level > 0.01))
    # The channel's volume changes once a video frame: one level per frame after the sound's fade-in.
    frame = rate // 24
    levels = [level[start + k * frame:start + (k + 1) * frame].mean() for k in range(1, 16)]
    failures = []
    for k in range(1, len(levels)):
        if levels[k] > levels[k - 1] + 0.005:
            failures.append(f"frame {k + 1}: the level rose from {levels[k - 1]:.3f} to {levels[k]:.3f}")
    if not 0.15 < levels[5] < 0.35:
        failures.append(f"a quarter second in the level is {levels[5]:.3f}, not on a ramp from 0.5 to 0")
    if levels[14] > 0.001:
        failures.append(f"not silent after the fade: {levels[14]:.4f}")
    if failures:
        print("\n".join(failures))
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
