#!/bin/sh
# Makes the sound tests' MP3 fixtures with sox and lame (committed): a stereo chord of 0.4 s at
# 44.1 kHz, its left channel a 440 Hz sine and its right a 660 Hz one, and the same tone in mono at
# 22.05 kHz ending in an ID3v1.1 tag, and a short tone that starts with an ID3v2.3 tag.
# (sox dithers its 16-bit output, so runs differ in their lowest bits.)
set -e
cd "$(dirname "$0")/.."
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sox -n -r 44100 -b 16 -c 1 "$tmp/left.wav" synth 0.4 sine 440 vol 0.5
sox -n -r 44100 -b 16 -c 1 "$tmp/right.wav" synth 0.4 sine 660 vol 0.5
sox -M "$tmp/left.wav" "$tmp/right.wav" "$tmp/chord.wav"
lame --quiet -b 128 --noreplaygain "$tmp/chord.wav" chord.mp3
sox -n -r 22050 -b 16 -c 1 "$tmp/mono.wav" synth 0.3 sine 330 vol 0.5
lame --quiet -b 32 -m m --noreplaygain --tt "Low Tone" --ta "The Tests" --tl "Fixtures" --ty 2026 --tn 7 \
  --tc "made by lame" --id3v1-only "$tmp/mono.wav" mono22.mp3
# A short tone with an ID3v2.3 tag at its start (lame writes its text frames in UTF-16).
sox -n -r 44100 -b 16 -c 1 "$tmp/short.wav" synth 0.1 sine 300 vol 0.5
lame --quiet -b 64 --noreplaygain --id3v2-only --tt "Song Title" --ta "Artist Name" --tc "A comment" --tn 3 \
  "$tmp/short.wav" tagged.mp3
# The embedded sound of sound_sources: a 0.2 s sweep from 300 Hz to 1200 Hz, 16-bit mono at 44.1 kHz.
sox -n -r 44100 -b 16 -c 1 beep.wav synth 0.2 sine 300-1200 vol 0.5
