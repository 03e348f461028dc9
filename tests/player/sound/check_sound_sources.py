#!/usr/bin/env python3
"""Plays sound_sources' movie with --wav and checks its three stretches of 1.5 s.

Usage: check_sound_sources.py PLAYER [PLAYER_ARGS...] MOVIE

The generated tone: 1 s of a 440 Hz sine at half scale, alike in both channels. Its spectrum must peak
within 0.5 Hz of 440 Hz, it must last 44100 frames (within the first 1024, which the player fades in),
and after the fade-in every period's level must be within 2 % of the sine's, with no gap: no 64
frames in a row under a tenth of full level. The embedded sound: beep.wav as sox decodes it to
16-bit stereo, aligned by cross-correlation; after the fade-in the heard samples must correlate with
it by 0.9999 and differ from it by at most 1 unit RMS, and the rest of the stretch must be silent
(within 3 units). The loaded sound: chord.mp3 as mpg123 decodes it, compared as check_sound_wav.py
compares sound_mix's plays of the same file from a ByteArray.
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

import check_sound_wav

HERE = os.path.dirname(os.path.abspath(__file__))
STRETCH = 66150
FADE = 1024
SILENCE = 3
TONE_FRAMES = 44100
AMPLITUDE = 0.5 * 32767


def read_wav(path):
    with wave.open(path) as w:
        frames = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').astype(np.int64)
        return frames.reshape(-1, w.getnchannels())


def loud_frames(frames):
    return np.nonzero(np.abs(frames).max(axis=1) > SILENCE)[0]


def check_tone(window):
    loud = loud_frames(window)
    if len(loud) == 0:
        return ['tone: nothing was heard']
    failures = []
    tone = window[loud[0]:loud[-1] + 1]
    if not TONE_FRAMES - FADE <= len(tone) <= TONE_FRAMES:
        failures.append('tone: %d frames heard, not %d' % (len(tone), TONE_FRAMES))
    if np.any(tone[:, 0] != tone[:, 1]):
        failures.append('tone: the channels differ')
    steady = tone[FADE:, 0].astype(float)
    size = 1 << 21
    magnitude = np.abs(np.fft.rfft(steady * np.hanning(len(steady)), size))
    peak = np.fft.rfftfreq(size, 1 / 44100)[np.argmax(magnitude)]
    if abs(peak - 440) > 0.5:
        failures.append('tone: the spectrum peaks at %.2f Hz' % peak)
    period = 44100 // 440
    levels = [np.sqrt(np.mean(steady[i:i + period] ** 2)) * np.sqrt(2) for i in range(0, len(steady) - period, period)]
    worst = max(abs(level - AMPLITUDE) / AMPLITUDE for level in levels)
    if worst > 0.02:
        failures.append('tone: a period\'s level is %.1f %% off' % (100 * worst))
    quiet = np.abs(steady) < 0.1 * 32767
    run = longest = 0
    for q in quiet:
        run = run + 1 if q else 0
        longest = max(longest, run)
    if longest >= 64:
        failures.append('tone: a gap of %d frames' % longest)
    return failures


def check_beep(window, reference):
    size = 1 << 18
    correlation = np.zeros(size)
    for channel in range(2):
        correlation += np.fft.irfft(np.fft.rfft(window[:, channel].astype(float), size) *
                                    np.conj(np.fft.rfft(reference[:, channel].astype(float), size)), size)
    lag = int(np.argmax(correlation[:len(window) - len(reference) + 1]))
    heard = window[lag:lag + len(reference)][FADE:].astype(float)
    expected = reference[FADE:].astype(float)
    coefficient = np.corrcoef(heard.ravel(), expected.ravel())[0, 1]
    rms = np.sqrt(np.mean((heard - expected) ** 2))
    rest = np.concatenate([window[:lag], window[lag + len(reference):]])
    outside = int(np.abs(rest).max()) if len(rest) else 0
    if coefficient < 0.9999 or rms > 1 or outside > SILENCE:
        return ['beep: correlation %.6f, %.2f RMS, %d outside the sound' % (coefficient, rms, outside)]
    return []


def main():
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, 'played.wav')
        command = sys.argv[1:-1] + ['--frames', '135', '--wav', wav, sys.argv[-1]]
        status = subprocess.run(command, stdout=subprocess.DEVNULL).returncode
        if status != 0:
            print('the player ended with status %d' % status)
            return 1
        played = read_wav(wav)
        reference_wav = os.path.join(tmp, 'beep.wav')
        subprocess.run(['sox', '-D', os.path.join(HERE, 'beep.wav'), '-b', '16', '-c', '2', reference_wav], check=True)
        failures = check_tone(played[:STRETCH]) + check_beep(played[STRETCH:2 * STRETCH], read_wav(reference_wav))
        chord = check_sound_wav.stereo(read_wav(check_sound_wav.decode(tmp, 'chord.mp3')))
        loaded = check_sound_wav.check('loaded', played[2 * STRETCH:3 * STRETCH], chord, False)
        failures += [loaded] if loaded else []
        for failure in failures:
            print(failure)
        return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
