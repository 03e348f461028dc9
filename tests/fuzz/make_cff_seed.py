#!/usr/bin/python3
"""Writes corpus/cff_glyph_fuzz/cjk_pair.ttc, the CFF glyph target's seed: the first two faces of the
CJK collection fixture (tests/text/fonts/fixtures/NotoSansCJK-subset.ttc) cut down to a dozen
characters each, so that the seed stays a collection of CID-keyed CFF faces with hinting and
subroutines but is small enough that each fuzz input is quick. Run once; the output is committed."""
import os

from fontTools import subset
from fontTools.ttLib import TTCollection

HERE = os.path.dirname(os.path.abspath(__file__))
SOURCE = os.path.join(HERE, "..", "text", "fonts", "fixtures", "NotoSansCJK-subset.ttc")
OUTPUT = os.path.join(HERE, "corpus", "cff_glyph_fuzz", "cjk_pair.ttc")
# Latin letters and digits, kana and ideographs: curves, counters, stems both ways and composites of
# subroutines.
TEXT = "Ag8\u3042\u30a2\u4e00\u4e8c\u4e94\u4e95\u4e9c\u3001\u300c"

collection = TTCollection(SOURCE)
collection.fonts = collection.fonts[:2]
options = subset.Options()
options.notdef_outline = True
options.hinting = True
options.desubroutinize = False
options.layout_features = []
for font in collection.fonts:
    subsetter = subset.Subsetter(options)
    subsetter.populate(text=TEXT)
    subsetter.subset(font)
collection.save(OUTPUT)
