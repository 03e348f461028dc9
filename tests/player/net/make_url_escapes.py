#!/usr/bin/env python3
"""Prints the tables of url_escapes.ls, computed by Python's urllib.parse (an independent
implementation). Run once (python3 make_url_escapes.py) and paste its output over the tables.

  multiByte  text, its escapeMultiByte form: quote() of the UTF-8 bytes with nothing safe, and the
             characters "_.-~" that quote() never escapes escaped afterwards (upper-case codes)
  ascii      ASCII text, its escape() form: quote() with "@*+/" safe and "~" escaped afterwards
  variables  ASCII query strings made by urlencode() and their parse_qsl() pairs
"""
import json
import random
import urllib.parse


def escape_extra(text, characters):
    for c in characters:
        text = text.replace(c, "%{:02X}".format(ord(c)))
    return text


def script_literal(value):
    return json.dumps(value, ensure_ascii=True)


generator = random.Random(20261219)
alphabet = [chr(c) for c in range(32, 127)] + ["\u00e9", "\u20ac", "\u4e2d", "\U0001F680"]
texts = ["", "a b", "caf\u00e9 \u20ac", "100% & more=yes?", "\u4e2d\u6587/\U0001F680"]
texts += ["".join(generator.choice(alphabet) for _ in range(generator.randint(1, 12))) for _ in range(8)]
print("var multiByte:Array = [")
for text in texts:
    quoted = escape_extra(urllib.parse.quote(text.encode("utf-8"), safe=""), "_.-~")
    print("  [%s, %s]," % (script_literal(text), script_literal(quoted)))
print("];")
ascii_texts = ["hello world", "a+b/c@d*e", "~tilde_under-dash.dot", "".join(chr(c) for c in range(32, 127))]
print("var ascii:Array = [")
for text in ascii_texts:
    print("  [%s, %s]," % (script_literal(text), script_literal(escape_extra(urllib.parse.quote(text, safe="@*+/"), "~"))))
print("];")
print("var variables:Array = [")
ascii_alphabet = [chr(c) for c in range(32, 127)]
for _ in range(5):
    pairs = [("".join(generator.choice(ascii_alphabet) for _ in range(generator.randint(1, 6))),
              "".join(generator.choice(ascii_alphabet) for _ in range(generator.randint(0, 8))))
             for _ in range(generator.randint(1, 3))]
    query = urllib.parse.urlencode(pairs)
    decoded = urllib.parse.parse_qsl(query, keep_blank_values=True)
    print("  [%s, %s]," % (script_literal(query), script_literal([list(p) for p in decoded])))
print("];")
