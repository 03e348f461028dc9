#!/usr/bin/env python3
"""Plays sound_mix's movie with --wav and compares each stretch of 1.5 s with its reference.

Usage: check_sound_wav.py PLAYER [PLAYER_ARGS...] MOVIE

The references are mpg123's decoding of the same MP3 files (with --no-gapless, as the player keeps
the encoder's delay and padding) shaped by sox (vol, remix, trim, -m) or numpy. libmad plays lame's
info frame as 1152 frames of silence, which mpg123 skips; each case is aligned on its reference by
cross-correlation within its stretch, the first 1024 frames after the alignment (the fade-in) are not
compared, and the rest of the stretch must be silent (within 3 units). The heard sound must come
within 60 dB signal to error of its reference (the two decoders round differently, sox rounds where
the mixer truncates).
"""
import os
import subprocess
import sys
import tempfile
import wave

import numpy as np

HERE = os.path.dirname(os.path.abspath(__file__))
STRETCH = 66150
FADE = 1024
TOLERANCE = 3
INFO_FRAME = 1152


def read_wav(path):
    with wave.open(path) as w:
        frames = np.frombuffer(w.readframes(w.getnframes()), dtype='<i2').astype(np.int64)
        return frames.reshape(-1, w.getnchannels())


def stereo(frames):
    return frames if frames.shape[1] == 2 else np.repeat(frames, 2, axis=1)


def decode(tmp, mp3):
    out = os.path.join(tmp, os.path.basename(mp3) + '.wav')
    subprocess.run(['mpg123', '--no-gapless', '-q', '-w', out, os.path.join(HERE, mp3)], check=True)
    return out


def shaped(tmp, name, inputs, effects):
    out = os.path.join(tmp, name + '.wav')
    subprocess.run(['sox', '-D'] + inputs + [out] + effects, check=True)
    return read_wav(out)


def references(tmp):
    chord = decode(tmp, 'chord.mp3')
    mono = read_wav(decode(tmp, 'mono22.mp3'))
    return [
        ('plain', stereo(read_wav(chord)), False),
        ('left', shaped(tmp, 'left', [chord], ['remix', '1v0.705', '0']), False),
        ('global', shaped(tmp, 'global', [chord], ['vol', '0.5']), False),
        # Each play starts with the info frame again.
        ('loops', np.concatenate([stereo(read_wav(chord)), np.zeros((INFO_FRAME, 2), np.int64), stereo(read_wav(chord))]), False),
        # 100 ms into the player's decoding, which starts with the info frame.
        ('start', shaped(tmp, 'start', [chord], ['trim', '%ds' % (4410 - INFO_FRAME)]), False),
        # 22.05 kHz mono: each frame twice, in both channels.
        ('mono', stereo(np.repeat(mono, 2, axis=0)), False),
        ('both', shaped(tmp, 'both', ['-m', '-v', '0.5', chord, '-v', '0.5', chord], []), False),
        ('stop', stereo(read_wav(chord)), True),
    ]


def lag_of(window, reference):
    size = 1 << 17
    a = window.sum(axis=1).astype(float)
    b = reference.sum(axis=1).astype(float)
    correlation = np.fft.irfft(np.fft.rfft(a, size) * np.conj(np.fft.rfft(b, size)), size)
    return int(np.argmax(correlation[:len(window) - len(reference) + 1]))


def loud_frames(frames):
    return np.nonzero(np.abs(frames).max(axis=1) > TOLERANCE)[0]


def check(name, window, reference, cut_short):
    if cut_short:
        # Stopped: the reference's start, then silence; aligned on as much of it as was heard.
        heard_loud, reference_loud = loud_frames(window), loud_frames(reference)
        if len(heard_loud) == 0:
            return '%s: nothing was heard' % name
        end = int(heard_loud[-1] - heard_loud[0] + reference_loud[0]) + 1
        if not FADE < end < len(reference) - FADE:
            return '%s: the sound was not cut short (%d of %d frames)' % (name, end, len(reference))
        reference = reference[:end]
    lag = lag_of(window, reference)
    heard = window[lag:lag + len(reference)]
    error = heard[FADE:] - reference[FADE:len(heard)]
    noise = float((error ** 2).sum())
    snr = 10 * np.log10(float((reference[FADE:] ** 2).sum()) / noise) if noise else float('inf')
    rest = np.concatenate([window[:lag], window[lag + len(reference):]])
    outside = int(np.abs(rest).max()) if len(rest) else 0
    if snr < 60 or outside > TOLERANCE:
        return '%s: %.1f dB, %d outside the sound' % (name, snr, outside)
    return None


def main():
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, 'played.wav')
        command = sys.argv[1:-1] + ['--frames', '360', '--wav', wav, sys.argv[-1]]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        played = read_wav(wav)
        failures = []
        for index, (name, reference, cut_short) in enumerate(references(tmp)):
            window = played[index * STRETCH:(index + 1) * STRETCH]
            failure = check(name, window, reference, cut_short)
            if failure:
                failures.append(failure)
        for failure in failures:
            print(failure)
        return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
