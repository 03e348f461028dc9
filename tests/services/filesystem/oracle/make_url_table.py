#!/usr/bin/env python3
# Writes url_table.txt: for each path, the hex of its UTF-8 bytes and its percent-encoding by Python's
# urllib.parse.quote. With safe="/!'()*" quote keeps exactly the characters our path encoding keeps
# (letters, digits and - . _ ~ / ! ' ( ) *) and encodes the rest as %XX of each UTF-8 byte, so the two
# must agree on every path. Run it from this folder: python3 make_url_table.py > url_table.txt
import unicodedata
from urllib.parse import quote

paths = [
    "/plain/path/file.txt",
    "/with space/and#hash",
    "/colon:inside/a:b",
    "/percent%41/100%",
    "/reserved;?@&=+$,/chars",
    "/brackets[]{}|\\^`\"<>",
    "/kept!'()*-._~",
    "/caf\u00e9/na\u00efve",                      # composed accents
    unicodedata.normalize("NFD", "/caf\u00e9"),  # the same name decomposed
    "/\u65e5\u672c\u8a9e/\U0001F600.png",         # CJK and a character outside the BMP
    "/tab\there/line\nbreak",
    "relative/dir/",
    "/",
]
for path in paths:
    print(path.encode("utf-8").hex(), quote(path, safe="/!'()*"))
