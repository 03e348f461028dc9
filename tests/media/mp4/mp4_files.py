#!/usr/bin/env python3
"""Makes the MP4 files of the MP4 tests with ffmpeg, and says what ffprobe reads in them.

mp4_files.py make KIND OUT.mp4    one file of a kind (see KINDS), in the current folder
mp4_files.py probe FILE.mp4       ffprobe's streams, format, chapters and packets as key=value lines

The probe reads the file without its edit lists, as the parser does, so durations and times are
those of the sample tables.
"""
import json
import struct
import subprocess
import sys

VIDEO = ['-f', 'lavfi', '-i', 'testsrc=size=32x24:rate=10:duration=1']
AUDIO = ['-f', 'lavfi', '-i', 'sine=frequency=440:sample_rate=8000:duration=1']
CODECS = ['-c:v', 'libx264', '-preset', 'ultrafast', '-g', '5', '-c:a', 'aac', '-b:a', '16k', '-ac', '1']

SUBTITLES = """1
00:00:00,100 --> 00:00:00,600
Hello <b>there</b>

2
00:00:00,700 --> 00:00:00,900
Bye
"""

METADATA = """;FFMETADATA1
title=Tiny Movie
artist=Somebody
comment=caf\u00e9 \u00e0 la carte
track=3/12
[CHAPTER]
TIMEBASE=1/1000
START=0
END=500
title=Opening
[CHAPTER]
TIMEBASE=1/1000
START=500
END=1000
title=Ending
"""


def ffmpeg(*args):
    subprocess.run(['ffmpeg', '-loglevel', 'error', '-y', *args], check=True)


def boxes(data, start, end):
    """(type, start, size, header) of each box from start to end."""
    position = start
    while position + 8 <= end:
        size, kind = struct.unpack('>I4s', data[position:position + 8])
        header = 8
        if size == 1:
            size = struct.unpack('>Q', data[position + 8:position + 16])[0]
            header = 16
        yield kind, position, size, header
        position += size


def to_64_bit_mdat(path):
    # ffmpeg leaves an 8-byte free box before the media data for this: the two headers become one
    # 16-byte header with a 64-bit size, and no offset moves.
    data = bytearray(open(path, 'rb').read())
    for kind, start, size, _ in boxes(data, 0, len(data)):
        if kind == b'free' and size == 8:
            mdat_size = struct.unpack('>I', data[start + 8:start + 12])[0]
            data[start:start + 16] = struct.pack('>I4sQ', 1, b'mdat', mdat_size + 8)
            open(path, 'wb').write(data)
            return
    raise SystemExit('no free box before the media data')


def rotate_first_track(path):
    # A 90 degree matrix (a = 0, b = 1, u = 0, c = -1, d = 0) in the first track header.
    data = bytearray(open(path, 'rb').read())
    position = data.index(b'tkhd') - 4
    version = data[position + 8]
    matrix = position + 8 + 4 + (20 if version == 0 else 32) + 16
    data[matrix:matrix + 20] = struct.pack('>iiiii', 0, 0x10000, 0, -0x10000, 0)
    open(path, 'wb').write(data)


def make(kind, out):
    if kind == 'moov-last':
        ffmpeg(*VIDEO, *AUDIO, *CODECS, '-bf', '0', out)
    elif kind == 'moov-first':
        ffmpeg(*VIDEO, *AUDIO, *CODECS, '-bf', '0', '-movflags', '+faststart', out)
    elif kind == 'size-64':
        ffmpeg(*VIDEO, *AUDIO, *CODECS, '-bf', '0', out)
        to_64_bit_mdat(out)
    elif kind == 'b-frames':
        ffmpeg(*VIDEO, *CODECS, '-bf', '2', '-an', out)
    elif kind == 'described':
        open('subtitles.srt', 'w').write(SUBTITLES)
        open('metadata.txt', 'w').write(METADATA)
        ffmpeg(*VIDEO, *AUDIO, '-i', 'subtitles.srt', '-i', 'metadata.txt', '-map', '0', '-map', '1', '-map', '2',
               '-map_metadata', '3', '-map_chapters', '3', *CODECS, '-bf', '0', '-c:s', 'mov_text', out)
    elif kind == 'cover-art':
        ffmpeg('-f', 'lavfi', '-i', 'color=c=blue:size=8x8', '-frames:v', '1', 'cover.png')
        ffmpeg('-f', 'lavfi', '-i', 'color=c=red:size=8x8', '-frames:v', '1', 'cover2.png')
        ffmpeg(*AUDIO, '-i', 'cover.png', '-i', 'cover2.png', '-map', '0', '-map', '1', '-map', '2', '-c:a', 'aac',
               '-b:a', '16k', '-c:v', 'png', '-disposition:v', 'attached_pic', out)
    elif kind == 'rotated':
        ffmpeg('-f', 'lavfi', '-i', 'color=c=gray:size=640x480:rate=5', '-frames:v', '2', '-c:v', 'libx264',
               '-preset', 'ultrafast', out)
        rotate_first_track(out)
    elif kind == 'fragmented':
        ffmpeg(*VIDEO, *AUDIO, *CODECS, '-bf', '0', '-movflags', 'frag_keyframe+empty_moov', out)
    elif kind == 'fragmented-moof-base':
        # Offsets from each fragment's start, and B-frames: composition offsets in the runs.
        ffmpeg(*VIDEO, *AUDIO, *CODECS, '-bf', '2', '-movflags', 'frag_keyframe+empty_moov+default_base_moof', out)
    elif kind == 'fragmented-first-in-moov':
        # The first fragment's samples in the movie box's tables, the rest in fragments.
        ffmpeg(*VIDEO, *AUDIO, *CODECS, '-bf', '0', '-movflags', 'frag_keyframe', out)
    else:
        raise SystemExit('unknown kind ' + kind)


def flatten(prefix, value, out):
    if isinstance(value, dict):
        for key, item in value.items():
            flatten(prefix + '.' + key if prefix else key, item, out)
    elif isinstance(value, list):
        for index, item in enumerate(value):
            flatten(prefix + '.' + str(index), item, out)
    else:
        out.append(prefix + '=' + str(value).replace('\n', ' '))


def probe(path):
    # One run reads the streams, format, chapters and packets: each ffprobe start costs more than the
    # reading of these small files.
    facts = json.loads(subprocess.run(['ffprobe', '-v', 'error', '-ignore_editlist', '1', '-show_streams',
                                       '-show_format', '-show_chapters', '-show_packets', '-of', 'json', path],
                                      check=True, capture_output=True, text=True).stdout)
    lines = []
    flatten('', facts, lines)
    print('\n'.join(lines))


if __name__ == '__main__':
    if sys.argv[1] == 'make':
        make(sys.argv[2], sys.argv[3])
    else:
        probe(sys.argv[2])
