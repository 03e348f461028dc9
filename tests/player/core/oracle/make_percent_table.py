#!/usr/bin/env python3
"""Writes percent_table.txt: the expected percent-escaped forms of a set of UTF-8 texts, computed by
Python's urllib.parse (an independent implementation), for the player's two escapers.

Run once from this folder (python3 make_percent_table.py); the output is committed and read by
PercentEscapingTest.cpp. Each line: the input as hexadecimal bytes, then three columns separated by
tabs:
  percentEncoded(false)   only the bytes of multi-byte characters escaped (as hexadecimal bytes too,
                          since it keeps control characters and tabs as they are)
  percentEncoded(true)    ASCII letters, digits, '-' and '.' kept, every other byte escaped
  appendURLEscaped(plus)  ASCII letters and digits kept, a space as '+', every other byte escaped
urllib.parse never escapes its always-safe characters "_.-~"; the escapers here keep fewer of them,
so those are escaped afterwards with their upper-case codes (the only adjustment this script makes).
"""
import random
import urllib.parse

ALL_ASCII = bytes(range(1, 128))


def escape_extra(text, characters):
    for c in characters:
        text = text.replace(c, "%{:02X}".format(ord(c)))
    return text


def rows():
    fixed = [
        "a b-\u00e9",
        "hello",
        "http://example.com/a path?q=1&r=\u00fc#frag",
        "_.-~!*'();:@&=+$,/?#[]",
        "".join(chr(c) for c in range(1, 128)),
        "\u4e2d\u6587 \u65e5\u672c\u8a9e",
        "\U0001F600 smile",
        "tab\there\nnew line",
        "%41 already%",
        "\u00ff\u0100\u07ff\u0800\uffff\U00010000\U0010FFFF",
    ]
    generator = random.Random(20261218)
    alphabet = [chr(c) for c in range(1, 128)] + ["\u00e9", "\u00df", "\u20ac", "\u4e2d", "\U0001F680", "\u0391"]
    for _ in range(40):
        fixed.append("".join(generator.choice(alphabet) for _ in range(generator.randint(1, 24))))
    for text in fixed:
        data = text.encode("utf-8")
        unreserved = urllib.parse.quote_from_bytes(data, safe=ALL_ASCII)
        reserved = escape_extra(urllib.parse.quote_from_bytes(data, safe="-."), "_~")
        escaped = escape_extra(urllib.parse.quote_plus(data, safe=""), "_.-~")
        yield "\t".join([data.hex(), unreserved.encode("ascii").hex(), reserved, escaped])


if __name__ == "__main__":
    with open("percent_table.txt", "w", encoding="ascii", newline="\n") as out:
        for row in rows():
            out.write(row + "\n")
