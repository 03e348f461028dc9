#!/usr/bin/env python3
"""Plays sound_mix's movie with --wav and compares each stretch of 1.5 s with its reference.

Usage: check_sound_wav.py PLAYER [PLAYER_ARGS...] MOVIE

The references are mpg123's decoding of the same MP3 files (with --no-gapless, as the player keeps
the encoder's delay and padding) shaped by sox (vol, remix, trim, -m) or numpy; the raw samples'
reference is sox's synthesis of the same sine at 22.05 kHz brought to 44.1 kHz by sox's rate, and
their spectrum must peak at 1 kHz with nothing above 11.025 kHz within 60 dB of the peak; the
generated sound is 2047 frames of 8192 and -8192 (faded in, as the player does, so that the flat
sound aligns). libmad plays lame's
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


def raw_tone(tmp):
    tone = os.path.join(tmp, 'raw22.wav')
    subprocess.run(['sox', '-n', '-r', '22050', '-b', '32', '-e', 'floating-point', '-c', '1', tone,
                    'synth', '0.3', 'sine', '1000', 'vol', '0.5'], check=True)
    return shaped(tmp, 'raw44', [tone, '-b', '16', '-e', 'signed', '-r', '44100', '-c', '2'], ['rate', '44100'])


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
        ('raw', raw_tone(tmp), False),
        # With the fade-in: level i / 1024 over the first 1024 frames.
        ('generated', np.minimum(np.arange(2047), 1024)[:, None] * np.array([[8, -8]], np.int64), False),
    ]


def spectrum_failure(window):
    heard = window[loud_frames(window)[0]:loud_frames(window)[-1] + 1, 0].astype(float)
    magnitude = np.abs(np.fft.rfft(heard * np.hanning(len(heard))))
    frequencies = np.fft.rfftfreq(len(heard), 1 / 44100)
    peak = frequencies[np.argmax(magnitude)]
    above = 20 * np.log10(magnitude[frequencies > 11025].max() / magnitude.max())
    if abs(peak - 1000) > 5 or above > -60:
        return 'raw: the spectrum peaks at %.1f Hz, %.1f dB above 11.025 kHz' % (peak, above)
    return None


def lag_of(window, reference):
    # Both channels' correlations summed (a sum of the channels would cancel opposite ones).
    size = 1 << 17
    correlation = np.zeros(size)
    for channel in range(2):
        a = window[:, channel].astype(float)
        b = reference[:, channel].astype(float)
        correlation += np.fft.irfft(np.fft.rfft(a, size) * np.conj(np.fft.rfft(b, size)), size)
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
    # The raw samples' filter keeps the last 32 input frames in its ring (they are not heard), and
    # its taps ring a little before the sound.
    margin = 32 if name == 'raw' else 0
    compared = len(heard) - margin
    error = heard[FADE:compared] - reference[FADE:compared]
    noise = float((error ** 2).sum())
    snr = 10 * np.log10(float((reference[FADE:compared] ** 2).sum()) / noise) if noise else float('inf')
    rest = np.concatenate([window[:max(lag - margin, 0)], window[lag + len(reference):]])
    outside = int(np.abs(rest).max()) if len(rest) else 0
    if snr < 60 or outside > TOLERANCE:
        return '%s: %.1f dB, %d outside the sound' % (name, snr, outside)
    return None


def main():
    with tempfile.TemporaryDirectory() as tmp:
        wav = os.path.join(tmp, 'played.wav')
        command = sys.argv[1:-1] + ['--frames', '450', '--wav', wav, sys.argv[-1]]
        subprocess.run(command, check=True, stdout=subprocess.DEVNULL)
        played = read_wav(wav)
        failures = []
        for index, (name, reference, cut_short) in enumerate(references(tmp)):
            window = played[index * STRETCH:(index + 1) * STRETCH]
            failure = check(name, window, reference, cut_short)
            if failure:
                failures.append(failure)
            if name == 'raw' and not failure:
                failure = spectrum_failure(window)
                if failure:
                    failures.append(failure)
        for failure in failures:
            print(failure)
        return 1 if failures else 0


if __name__ == '__main__':
    sys.exit(main())
