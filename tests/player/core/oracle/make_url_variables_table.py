#!/usr/bin/env python3
"""Writes url_variables_table.txt: URL-encoded texts and what Python's urllib.parse (an independent
implementation) decodes them into, for the player's variable decoder and unescapeMultiByte.

Run once from this folder (python3 make_url_variables_table.py); the output is committed and read by
UrlEncodedTextTest.cpp. Each line is a kind, the encoded text, then the expected result, separated by
tabs, every text as hexadecimal UTF-8 bytes:
  vars      the name=value pairs of parse_qsl (blank values kept), each pair as name:value
  unescape  unquote_to_bytes of the text
The texts hold only valid escapes and no NUL byte: those are where the player's rules differ from a
plain decoder, and the test covers them case by case.
"""
import random
import urllib.parse

ALPHABET = [chr(c) for c in range(1, 128)] + ["\u00e9", "\u00df", "\u20ac", "\u4e2d", "\U0001F680", "\u0391"]


def random_text(generator, low, high):
    return "".join(generator.choice(ALPHABET) for _ in range(generator.randint(low, high)))


def rows():
    generator = random.Random(20261219)
    queries = ["a=1&b=x%20y", "name=J%C3%BCrgen+M%C3%BCller&empty=&flag", "k=v=w&x=%41%42"]
    for _ in range(30):
        pairs = [(random_text(generator, 1, 8), random_text(generator, 0, 12)) for _ in range(generator.randint(1, 4))]
        queries.append(urllib.parse.urlencode(pairs, quote_via=urllib.parse.quote_plus))
    for query in queries:
        pairs = urllib.parse.parse_qsl(query, keep_blank_values=True)
        decoded = ",".join(name.encode().hex() + ":" + value.encode().hex() for name, value in pairs)
        yield "\t".join(["vars", query.encode().hex(), decoded])
    texts = ["%41%42c", "caf%C3%A9", "%E4%B8%AD%E6%96%87 and %F0%9F%9A%80"]
    for _ in range(30):
        texts.append(urllib.parse.quote(random_text(generator, 0, 16), safe=generator.choice(["", "/", "&=+ "])))
    for text in texts:
        yield "\t".join(["unescape", text.encode().hex(), urllib.parse.unquote_to_bytes(text).hex()])


if __name__ == "__main__":
    with open("url_variables_table.txt", "w", encoding="ascii", newline="\n") as out:
        for row in rows():
            out.write(row + "\n")
