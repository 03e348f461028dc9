#!/usr/bin/env python3
# Reference rows for the legacy String and Array natives, from python's own slicing, case mapping and
# sorting, printed only where python's rules and the legacy ones agree. Deterministic (fixed seed). One
# row per line, fields separated by '|'; texts are written as code points in hex joined by '.', the
# empty text as '-'; a missing argument is 'none'.
#
#   S|method|text|a|b|result
#       slice (python's s[a:b]), substr (s[a':a'+b], a' the start counted from the end when negative)
#       and substring (s[min:max] of the clamped bounds; only starts before the end, where a start past
#       the end does not empty the range)
#   U|cp|upper|lower
#       letters of the long-settled cased scripts of the BMP (Latin, Greek, Cyrillic, Armenian, circled
#       and fullwidth letters, Roman numerals) whose python upper-case and lower-case forms are one
#       character each. Letters added to these blocks by later Unicode versions (the capital sharp s),
#       are left out, and so are the micro sign and final sigma, which the runtime's case table maps
#       otherwise.
#   O|options|values|sorted
#       an Array sort with the options: values and the sorted values are ';'-joined items, each 'n:'
#       and a number or 't:' and a hex text; 'fail' when the unique option finds two equal values.
#       With the indexed-array option the sorted values are those the indexes name. Values equal under
#       the comparison are written in the order of their sort keys only when they are identical.

import random
import unicodedata

r = random.Random(0x5e1ec7)


def hex_text(text):
    return ".".join("%x" % ord(c) for c in text) if text else "-"


def clamp_slice_start(a, n):
    return max(n + a, 0) if a < 0 else min(a, n)


def slice_rows():
    texts = ["abcde", "", "a", "h\u00e9llo w\u00f6rld", "\u0416\u0437\u043a\u0438\u0439", "xyzzy12345"]
    bounds = [-100, -6, -5, -3, -1, 0, 1, 2, 3, 4, 5, 6, 7, 100, 2147483647, -2147483648]
    for text in texts:
        n = len(text)
        for a in bounds:
            for b in bounds + [None]:
                if b is None:
                    print("S|slice|%s|%d|none|%s" % (hex_text(text), a, hex_text(text[a:])))
                    print("S|substr|%s|%d|none|%s" % (hex_text(text), a, hex_text(text[clamp_slice_start(a, n):])))
                else:
                    print("S|slice|%s|%d|%d|%s" % (hex_text(text), a, b, hex_text(text[a:b])))
                    start = clamp_slice_start(a, n)
                    print("S|substr|%s|%d|%d|%s" % (hex_text(text), a, b, hex_text(text[start:start + b])))
                if a >= n:
                    continue
                lo = min(max(a, 0), n)
                hi = n if b is None else min(max(b, 0), n)
                lo, hi = min(lo, hi), max(lo, hi)
                print("S|substring|%s|%d|%s|%s" % (hex_text(text), a, "none" if b is None else b, hex_text(text[lo:hi])))


CASED_RANGES = [(0x80, 0x17F), (0x386, 0x3CE), (0x400, 0x4BF), (0x531, 0x586), (0x1E00, 0x1EF9),
                (0x2160, 0x217F), (0x24B6, 0x24E9), (0xFF21, 0xFF5A)]
LEFT_OUT = {0xB5, 0x3C2, 0x1E9E}


def case_rows():
    for cp in (cp for first, last in CASED_RANGES for cp in range(first, last + 1)):
        c = chr(cp)
        if cp in LEFT_OUT or unicodedata.category(c) not in ("Lu", "Ll", "Lt", "Nl", "So"):
            continue
        upper, lower = c.upper(), c.lower()
        if len(upper) != 1 or len(lower) != 1:
            continue
        print("U|%x|%x|%x" % (cp, ord(upper), ord(lower)))


def js_number_text(value):
    return str(int(value)) if value == int(value) else repr(value)


def item(value):
    return ("n:%s" % js_number_text(value)) if isinstance(value, (int, float)) else ("t:" + hex_text(value))


def sort_rows():
    alphabet = "abcXYZ_019 \u00e9\u00c9\u0436\u4e2d"
    ascii_letters = "abcABCxyzXYZ_[`{~019"
    for case in range(120):
        options = r.choice([0, 1, 2, 3, 4, 8, 10, 16, 18, 17, 20, 24, 26, 4 | 16, 1 | 4, 1 | 8])
        count = r.randint(0, 12)
        kind = r.choice(["numbers", "texts", "mixed"])
        letters = ascii_letters if options & 1 else alphabet
        values = []
        for _ in range(count):
            if kind == "numbers" or (kind == "mixed" and r.random() < 0.5):
                values.append(r.choice([r.randint(-50, 150), r.randint(-20, 20) + 0.5]))
            else:
                values.append("".join(r.choice(letters) for _ in range(r.randint(0, 3))))

        def key(value):
            text = value if isinstance(value, str) else js_number_text(value)
            return text.upper() if options & 1 else text

        # Numbers compare numerically only among themselves with option 16; the rows keep to arrays where
        # that is one consistent order: all numbers, or none.
        if options & 16 and kind == "mixed":
            continue
        if options & 16 and kind == "numbers":
            ordered = sorted(values, reverse=bool(options & 2))
            keys = ordered
        else:
            ordered = sorted(values, key=key, reverse=bool(options & 2))
            keys = [key(v) for v in ordered]
        if options & 4 and len(set(keys)) != len(keys):
            result = "fail"
        else:
            # Equal keys of different values have no one order: such arrays are left out.
            by_key = {}
            for v in values:
                by_key.setdefault(key(v) if not (options & 16 and kind == "numbers") else v, set()).add(item(v))
            if any(len(s) > 1 for s in by_key.values()):
                continue
            result = ";".join(item(v) for v in ordered) if ordered else "-"
        print("O|%d|%s|%s" % (options, ";".join(item(v) for v in values) if values else "-", result))


slice_rows()
case_rows()
sort_rows()
