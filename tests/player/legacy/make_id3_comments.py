#!/usr/bin/env python3
"""Writes OUT: an ID3v2.3 tag with a title and two comment frames, followed by the MP3 data of IN.

Usage: make_id3_comments.py IN.mp3 OUT.mp3
"""

import struct
import sys


def frame(frame_id, body):
    # Version 2.3 frame sizes are plain big-endian integers; no frame flags.
    return frame_id.encode("ascii") + struct.pack(">I", len(body)) + b"\0\0" + body


def text_frame(frame_id, text):
    return frame(frame_id, b"\0" + text.encode("latin-1"))


def comment_frame(text):
    # Latin-1, the language, an empty description, the text.
    return frame("COMM", b"\0" + b"eng" + b"\0" + text.encode("latin-1"))


def syncsafe(size):
    return bytes([(size >> 21) & 0x7F, (size >> 14) & 0x7F, (size >> 7) & 0x7F, size & 0x7F])


frames = text_frame("TIT2", "Two Notes") + comment_frame("first note") + comment_frame("second note")
tag = b"ID3" + bytes([3, 0, 0]) + syncsafe(len(frames)) + frames
with open(sys.argv[1], "rb") as source:
    data = source.read()
with open(sys.argv[2], "wb") as out:
    out.write(tag + data)
