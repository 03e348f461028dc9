#!/usr/bin/env python3
"""Plays microphone_loopback's movie with --wav and checks the microphone's tone in what it wrote.

Usage: check_loopback_wav.py PLAYER [PLAYER_ARGS...] MOVIE

The synthetic microphone captures a 440 Hz tone of amplitude 8192 at 8 kHz; the movie plays it back
on its timeline (Nellymoser blocks through the timeline's speaker, brought to 44.1 kHz), then at half
volume, then with echo suppression on (which halves the capture while the speaker plays), then panned
to the left, then stops. The two channels must be the same until the pan, and the right silent from
there. In windows of 50 ms of the left channel, where it sounds, numpy's least-squares fit of a 440 Hz
sinusoid must leave the rest at least 20 dB below it (the codec's noise); before the pan the level
must be the tone's (8192 / sqrt 2), its half or its quarter within 1 dB, in that order, and panned
the quarter's sqrt 2 times (at least PAN_WINDOWS windows); the last 750 ms, after the playback
stopped, must be silent. From the first sound to the stop no 5 ms part may fall below an eighth of
the tone's level, but for one gap where the pan moves the speaker from a mono output to a stereo one (what the mono output held is dropped).
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

RATE = 44100
WINDOW = 2205
TONE_HZ = 440
TONE_RMS = 8192 / np.sqrt(2)
MIN_SNR_DB = 20
LEVEL_DB = 1
MIN_WINDOWS = 8
PAN_WINDOWS = 8
# Panned to the left, the left channel plays sqrt 2 of the centred level (a quarter).
PAN_LEVEL_DB = 20 * np.log10(np.sqrt(2) / 4)
# The movie stops the playback at 5 s of its 6; what was queued plays out within 250 ms.
SILENT_TAIL = RATE * 3 // 4
STOP_S = 5.0
# The parts the dropouts are looked for in.
PART = RATE // 200
# The switch to a stereo output at the pan: a gap of at most 150 ms ending where the channels part.
PAN_GAP_MAX_S = 0.15


def read_wav(path):
    with wave.open(path) as w:
        assert w.getframerate() == RATE and w.getnchannels() == 2, 'unexpected WAV format'
        return np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').astype(np.float64).reshape(-1, 2)


def fit_snr_db(window):
    t = np.arange(len(window)) / RATE
    basis = np.stack([np.sin(2 * np.pi * TONE_HZ * t), np.cos(2 * np.pi * TONE_HZ * t), np.ones_like(t)], axis=1)
    coefficients, *_ = np.linalg.lstsq(basis, window, rcond=None)
    fitted = basis @ coefficients
    rest = window - fitted
    return 10 * np.log10(np.sum(fitted ** 2) / max(np.sum(rest ** 2), 1e-9))


def dropouts(sound, pan_start_s):
    """The quiet runs (start and length in seconds) from the first sound to the last, but the gap of the
    switch to a stereo output."""
    parts = sound[:len(sound) // PART * PART].reshape(-1, PART)
    loud = np.sqrt(np.mean(parts ** 2, axis=1)) >= TONE_RMS / 8
    if not loud.any():
        return [], None
    first, last = np.argmax(loud), len(loud) - 1 - np.argmax(loud[::-1])
    runs = []
    at = first
    while at <= last:
        if loud[at]:
            at += 1
            continue
        end = at
        while not loud[end]:
            end += 1
        runs.append((at * PART / RATE, (end - at) * PART / RATE))
        at = end
    runs = [(start, length) for start, length in runs
            if not (length <= PAN_GAP_MAX_S and abs(start + length - pan_start_s) <= 2 * PART / RATE)]
    return runs, (last + 1) * PART / RATE


def main():
    *player, movie = sys.argv[1:]
    env = dict(os.environ, LUMIO_DEVICE_MICROPHONE='tone:440:8192')
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, 'loopback.wav')
        subprocess.run(player + ['--frames', '144', '--wav', out, movie], check=True, env=env,
                       stdout=subprocess.DEVNULL)
        sound = read_wav(out)
    failures = []
    differing = np.flatnonzero(sound[:, 0] != sound[:, 1])
    pan_start = differing[0] if len(differing) else len(sound)
    if np.any(sound[pan_start:, 1] != 0):
        failures.append('the right channel sounds after the pan')
    if np.any(sound[-SILENT_TAIL:] != 0):
        failures.append('sound after the playback stopped')
    quiet, end = dropouts(sound[:, 0], pan_start / RATE)
    for start, length in quiet:
        failures.append('%d ms of silence at %.3f s' % (round(length * 1000), start))
    if end is None or end < STOP_S:
        failures.append('the sound ends before the stop')
    levels = []
    changes = 0
    panned_windows = 0
    for start in range(0, len(sound) - WINDOW + 1, WINDOW):
        window = sound[start:start + WINDOW, 0]
        # Only windows that sound at one level throughout, judged by their tenths: not the start and
        # end of the sound (nor the start-up gap), nor the change of volume.
        parts = [np.sqrt(np.mean(part ** 2)) for part in np.array_split(window, 10)]
        if min(parts) < TONE_RMS / 8:
            continue
        if 20 * np.log10(max(parts) / min(parts)) > 2 * LEVEL_DB:
            changes += 1
            continue
        level = np.sqrt(np.mean(window ** 2))
        snr = fit_snr_db(window)
        if snr < MIN_SNR_DB:
            failures.append('window at %d: %.1f dB over the fitted tone' % (start, snr))
        db = 20 * np.log10(level / TONE_RMS)
        if start < pan_start:
            levels.append((start, db))
        elif abs(db - PAN_LEVEL_DB) <= LEVEL_DB:
            panned_windows += 1
        else:
            failures.append('panned window at %d: %.2f dB' % (start, db))
    stages = [[start for start, db in levels if abs(db + 20 * np.log10(divisor)) <= LEVEL_DB] for divisor in (1, 2, 4)]
    odd = [(start, round(db, 2)) for start, db in levels if not any(start in stage for stage in stages)]
    if odd:
        failures.append('windows at no expected level: %s' % odd)
    if changes > 2:
        failures.append('%d windows change level' % changes)
    if min(len(stage) for stage in stages) < MIN_WINDOWS:
        failures.append('too few windows at some level')
    elif any(max(earlier) > min(later) for earlier, later in zip(stages, stages[1:])):
        failures.append('the levels are out of order')
    if panned_windows < PAN_WINDOWS:
        failures.append('%d windows sound panned' % panned_windows)
    for failure in failures:
        print(failure)
    print('full, half and quarter level windows: %s, panned: %d' % ([len(stage) for stage in stages], panned_windows))
    return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
