#!/usr/bin/env python3
# Reference rows for the legacy global functions and Math, from python's own URL quoting, integer and
# float parsing, math library and integer formatting, printed only where python's rules and the legacy
# ones agree. Deterministic (fixed seed). One row per line, fields separated by '|'; texts are written as
# their UTF-8 bytes in hex ('-' for the empty text).
#
#   E|text|escaped      quote(text, safe='') for texts without '_', '.', '-' and '~' (which python keeps)
#   U|text|unescaped    unquote_to_bytes of the text with '+' read as a space (ASCII texts)
#   I|text|radix|value  int(text, radix) of valid digit texts within 32 bits; radix 'none' for decimal
#                       texts without a leading zero and for "0x" texts (read as hexadecimal)
#   F|text|value        float(text) of decimal texts with fraction and exponent (repr of the double)
#   M|index|x|y|value   math results by the Math native's index; 'none' for a missing argument
#   R|value|radix|text  format() of a 32-bit integer in radix 2, 8 or 16

import math
import random
import urllib.parse

r = random.Random(0x0b1ec75)


def hex_bytes(data):
    return data.hex() if data else "-"


def escape_rows():
    alphabet = "abcXYZ019 /%+&=?#!\"'()*,;:@[]{}<>\\^`|$\t\n\u00e9\u00fc\u4e2d\u0416"
    texts = ["a /", "", "hello world", "100%", "\u00e9t\u00e9"]
    texts += ["".join(r.choice(alphabet) for _ in range(r.randint(1, 12))) for _ in range(200)]
    for text in texts:
        if any(c in text for c in "_.-~"):
            continue
        data = text.encode("utf-8")
        print("E|%s|%s" % (hex_bytes(data), hex_bytes(urllib.parse.quote(data, safe="").encode("ascii"))))


def unescape_rows():
    pieces = ["a", "Z", "9", " ", "+", "%41", "%20", "%2f", "%2F", "%7e", "%zz", "%4", "%", "x%g1", "%%41"]
    texts = ["+", "%41", "a%20b"]
    texts += ["".join(r.choice(pieces) for _ in range(r.randint(1, 6))) for _ in range(200)]
    for text in texts:
        decoded = urllib.parse.unquote_to_bytes(text.replace("+", " "))
        if b"\x00" in decoded:
            continue
        print("U|%s|%s" % (hex_bytes(text.encode("ascii")), hex_bytes(decoded)))


def int_rows():
    digits = "0123456789abcdefghijklmnopqrstuvwxyz"
    for _ in range(400):
        radix = r.randint(2, 36)
        value = r.randint(-(2 ** 31) + 1, 2 ** 31 - 1)
        text = ""
        magnitude = abs(value)
        while True:
            text = digits[magnitude % radix] + text
            magnitude //= radix
            if magnitude == 0:
                break
        if r.random() < 0.3:
            text = text.upper()
        sign = "-" if value < 0 else r.choice(["", "+"])
        lead = r.choice(["", " ", "\t", "\n "])
        written = lead + sign + text
        assert int(written, radix) == value
        print("I|%s|%d|%d" % (hex_bytes(written.encode()), radix, value))
    for _ in range(100):
        value = r.randint(1, 2 ** 31 - 1)
        print("I|%s|none|%d" % (hex_bytes(str(value).encode()), value))
        hex_text = r.choice(["0x", "0X"]) + format(r.randint(0, 2 ** 31 - 1), r.choice(["x", "X"]))
        print("I|%s|none|%d" % (hex_bytes(hex_text.encode()), int(hex_text, 16)))


def float_rows():
    for _ in range(300):
        whole = str(r.randint(0, 10 ** r.randint(0, 8)))
        fraction = "".join(r.choice("0123456789") for _ in range(r.randint(0, 6)))
        text = r.choice(["", "-", "+"]) + whole + ("." + fraction if fraction or r.random() < 0.2 else "")
        if r.random() < 0.4:
            text += r.choice(["e", "E"]) + r.choice(["", "-", "+"]) + str(r.randint(0, 20))
        print("F|%s|%r" % (hex_bytes(text.encode()), float(text)))


def math_rows():
    one = {
        0: abs, 3: math.sin, 4: math.cos, 6: math.tan, 7: math.exp, 8: math.log, 9: math.sqrt,
        10: lambda x: math.floor(x + 0.5), 12: math.floor, 13: math.ceil, 14: math.atan, 15: math.asin,
        16: math.acos,
    }
    values = [0.0, 1.0, -1.0, 0.5, -0.5, 2.5, -2.5, 3.75, 10.0, 100.25, 1e-3, 0.9999]
    values += [r.uniform(-50, 50) for _ in range(20)]
    for index, function in one.items():
        for x in values:
            try:
                y = function(x)
            except ValueError:
                continue
            print("M|%d|%r|none|%r" % (index, x, float(y)))
    for x in values[:16]:
        for y in values[:16]:
            print("M|1|%r|%r|%r" % (x, y, min(x, y)))
            print("M|2|%r|%r|%r" % (x, y, max(x, y)))
            print("M|5|%r|%r|%r" % (x, y, math.atan2(x, y)))
            if x > 0:
                print("M|17|%r|%r|%r" % (x, y, math.pow(x, y)))


def radix_rows():
    for _ in range(200):
        value = r.randint(-(2 ** 31), 2 ** 31 - 1)
        radix = r.choice([2, 8, 16])
        code = {2: "b", 8: "o", 16: "x"}[radix]
        print("R|%d|%d|%s" % (value, radix, format(value, code)))


escape_rows()
unescape_rows()
int_rows()
float_rows()
math_rows()
radix_rows()
