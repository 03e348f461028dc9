#!/usr/bin/env python3
"""Rows for the ADPCM bit reader's test, from a plain bit-string model of the same stream.

The first row is the data in hex. Each further row is an operation and what the model expects:
"r|n|value" reads n bits most significant first (0, nothing consumed, past the end);
"s|n|ok" skips n bits (ok 1 when the data held them all). The stream starts like a sound's: the
2-bit code size, then a packet header of a 16-bit sample and a 6-bit step index, then codes.
"""

import random

rng = random.Random(20261220)
data = bytes(rng.randrange(256) for _ in range(97))
bits = "".join(f"{byte:08b}" for byte in data)
position = 0
rows = [data.hex()]


def read(n):
    global position
    if position + n > len(bits):
        rows.append(f"r|{n}|0")
        return
    rows.append(f"r|{n}|{int(bits[position:position + n], 2)}")
    position += n


def skip(n):
    global position
    ok = position + n <= len(bits)
    position = min(position + n, len(bits))
    rows.append(f"s|{n}|{1 if ok else 0}")


read(2)
read(16)
read(6)
code_bits = 2 + int(bits[0:2], 2)
for _ in range(40):
    read(code_bits)
for _ in range(60):
    n = rng.choice([1, 2, 3, 4, 5, 7, 8, 9, 12, 15, 16, 20, 24, 31, 32, 33, 40, 47, 64, 100])
    if n <= 16 and rng.random() < 0.6:
        read(n)
    elif position + n <= len(bits):
        skip(n)
# The end: a skip past it fails and reads give 0.
skip(len(bits))
read(3)
print("\n".join(rows))
