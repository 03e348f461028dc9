#!/usr/bin/env python3
"""Writes ../UnicodeTables.inc: the character property tables of the font engine, for the characters
assigned by Unicode 7.0, from the Unicode Character Database installed by Debian's unicode-data
package (a later version). Characters assigned after 7.0 get the values of unassigned code points;
the few values that changed after 7.0 are put back by the rules under "Changes after 7.0".
Run once after changing this script; the output is committed, so the build never needs the data."""
import os
import re
import sys

UCD = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/unicode"
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "UnicodeTables.inc")
MAX = 0x110000


def lines(name):
    with open(os.path.join(UCD, name), encoding="utf-8") as f:
        for line in f:
            line = line.split("#", 1)[0].strip()
            if line:
                yield [field.strip() for field in line.split(";")]


def code_range(text):
    if ".." in text:
        a, b = text.split("..")
        return int(a, 16), int(b, 16)
    return int(text, 16), int(text, 16)


def property_map(name, field=1):
    values = {}
    for fields in lines(name):
        a, b = code_range(fields[0])
        for cp in range(a, b + 1):
            values[cp] = fields[field]
    return values


# Assigned by 7.0 (DerivedAge).
assigned = set()
for fields in lines("DerivedAge.txt"):
    major, minor = (int(x) for x in fields[1].split("."))
    if (major, minor) <= (7, 0):
        a, b = code_range(fields[0])
        assigned.update(range(a, b + 1))

# UnicodeData: general category, decompositions, simple case mappings.
general = {}
decomposition = {}
simple_upper, simple_lower, simple_title = {}, {}, {}
previous_first = None
for fields in lines("UnicodeData.txt"):
    cp = int(fields[0], 16)
    name = fields[1]
    if name.endswith(", First>"):
        previous_first = cp
        continue
    first = previous_first if name.endswith(", Last>") else cp
    previous_first = None
    for c in range(first, cp + 1):
        general[c] = fields[2]
    if fields[5] and not fields[5].startswith("<"):
        decomposition[cp] = [int(x, 16) for x in fields[5].split()]
    if fields[12]:
        simple_upper[cp] = int(fields[12], 16)
    if fields[13]:
        simple_lower[cp] = int(fields[13], 16)
    if fields[14]:
        simple_title[cp] = int(fields[14], 16)


def in7(cp):
    return cp in assigned


# ---------------------------------------------------------------------------------------------
# Changes after 7.0, put back (each line: what later versions changed).
CJK_DEFAULT_WIDE = [(0x3400, 0x4DBF), (0x4E00, 0x9FFF), (0xF900, 0xFAFF), (0x20000, 0x2FFFD), (0x30000, 0x3FFFD)]
emoji_presentation = set()
for fields in lines("emoji/emoji-data.txt"):
    if fields[1] == "Emoji_Presentation":
        a, b = code_range(fields[0])
        emoji_presentation.update(range(a, b + 1))


def east_asian_width_7(cp, later):
    # 9.0 made the emoji with default emoji presentation wide; they were neutral before.
    if later == "W" and cp in emoji_presentation and not any(a <= cp <= b for a, b in CJK_DEFAULT_WIDE):
        return "N"
    return later


def line_break_7(cp, later):
    # 9.0 split ZWJ out of CM and the emoji bases out of ID (AL below U+2700).
    if later == "ZWJ":
        return "CM"
    if later == "EB":
        return "ID" if cp >= 0x1F000 else "AL"
    return later


def grapheme_7(cp, later):
    # 9.0 added ZWJ (Extend before) and filled Prepend (empty in 7.0: format characters were
    # Control, the others Other).
    if later == "ZWJ":
        return "Extend"
    if later == "Prepend":
        return "Control" if general.get(cp) == "Cf" else "Other"
    return later


def word_7(cp, later):
    # 9.0 added ZWJ (Extend before); 11.0 added WSegSpace (Other before).
    if later == "ZWJ":
        return "Extend"
    if later == "WSegSpace":
        return "Other"
    return later


def bidi_default_7(cp):
    # The defaults of unassigned code points in the 7.0 data files.
    for a, b in [(0x0590, 0x05FF), (0x07C0, 0x089F), (0xFB1D, 0xFB4F), (0x10800, 0x10FFF), (0x1E800, 0x1EFFF)]:
        if a <= cp <= b:
            return "R"
    for a, b in [(0x0600, 0x07BF), (0x08A0, 0x08FF), (0xFB50, 0xFDCF), (0xFDF0, 0xFDFF), (0xFE70, 0xFEFF),
                 (0x1EE00, 0x1EEFF)]:
        if a <= cp <= b:
            return "AL"
    if 0x20A0 <= cp <= 0x20CF:
        return "ET"
    if (cp & 0xFFFE) == 0xFFFE or 0xFDD0 <= cp <= 0xFDEF or cp in default_ignorable:
        return "BN"
    return "L"


# ---------------------------------------------------------------------------------------------
default_ignorable = set(cp for cp, v in property_map("DerivedCoreProperties.txt").items()
                        if v == "Default_Ignorable_Code_Point")


def value_names(text):
    return {name: i for i, name in enumerate(text.split())}


GC_VALUES = {"Cc": 9, "Cf": 10, "Cn": 11, "Co": 12, "Cs": 13, "Ll": 17, "Lm": 18, "Lo": 19, "Lt": 20, "Lu": 21,
             "Mc": 25, "Me": 26, "Mn": 27, "Nd": 33, "Nl": 34, "No": 35, "Pc": 41, "Pd": 42, "Pe": 43, "Pf": 44,
             "Pi": 45, "Po": 46, "Ps": 47, "Sc": 49, "Sk": 50, "Sm": 51, "So": 52, "Zl": 57, "Zp": 58, "Zs": 59}
LB_VALUES = value_names("OP CL QU GL NS EX SY IS PR PO NU AL ID IN HY BA BB B2 ZW CM WJ H2 H3 JL JV JT CB BK CR LF "
                        "NL SP CP HL RI AI SA SG XX CJ")
WB_VALUES = value_names("ExtendNumLet Format Katakana ALetter MidLetter MidNum Numeric Other CR LF Extend MidNumLet "
                        "Newline Single_Quote Double_Quote Hebrew_Letter Regional_Indicator")
BIDI_VALUES = value_names("AL AN B BN CS EN ES ET L LRE LRO NSM ON PDF R RLE RLO S WS FSI LRI PDI RLI")
EAW_VALUES = value_names("A F H Na N W")
JT_VALUES = value_names("U C T D L R")
GCB_VALUES = {"Other": 0, "CR": 1, "LF": 2, "Control": 3, "Extend": 4, "L": 5, "V": 6, "T": 7, "LV": 8, "LVT": 9,
              "SpacingMark": 11, "Regional_Indicator": 12}
SCRIPT_CODES = ("Arab Armn Bali Beng Bopo Brai Bugi Buhd Cans Cher Copt Cprt Cyrl Deva Dsrt Ethi Geor Glag Goth "
                "Grek Gujr Guru Hang Hani Hano Hebr Hira Hrkt Ital Kana Khar Khmr Knda Laoo Latn Limb Linb Mlym "
                "Mong Mymr Nkoo Ogam Orya Osma Phag Phnx Runr Shaw Sinh Sylo Syrc Tagb Tale Talu Taml Telu Tfng "
                "Tglg Thaa Thai Tibt Ugar Xpeo Xsux Yiii Copt Cari Cham Kali Lepc Lyci Lydi Olck Rjng Saur Sund "
                "Vaii Armi Avst Bamu Batk Brah Egyp Java Kthi Lisu Mand Merc Mero Mtei Orkh Phli Plrd Prti Samr "
                "Sarb Shrd Sora Takr Tavt Lana Cakm Aghb Bass Dupl Elba Gran Hmng Khoj Lina Mahj Mani Mend Modi "
                "Mroo Narb Nbat Palm Pauc Perm Phlp Sidd Sind Tirh Wara").split()
SCRIPT_VALUES = {}
for i, code in enumerate(SCRIPT_CODES):
    SCRIPT_VALUES[code] = i + 1  # the second Copt (66) wins: every Coptic character carries 66
SCRIPT_COMMON = 254

script_short = {}
for fields in lines("PropertyValueAliases.txt"):
    if fields[0] == "sc":
        script_short[fields[2]] = fields[1]

# Special values for ranges resolved by rule.
GC_ALTERNATING_UPPER_FIRST = 1  # even code points Lu, odd Ll
GC_ALTERNATING_LOWER_FIRST = 2
HANGUL_FIRST, HANGUL_LAST = 0xAC00, 0xD7A3

INDIC_VIRAMAS = [0x094D, 0x09CD, 0x0A4D, 0x0ACD, 0x0B4D, 0x0BCD, 0x0C4D, 0x0CCD, 0x0D4D, 0x0DCA, 0x1039, 0x17D2,
                 0x10A3F]
INDIC_CONSONANTS = [(0x0915, 0x0939), (0x0958, 0x0961), (0x097B, 0x097F), (0x0995, 0x09B9), (0x09CE, 0x09CE),
                    (0x09DC, 0x09E1), (0x09F0, 0x09F1), (0x0A15, 0x0A39), (0x0A59, 0x0A5E), (0x0A95, 0x0AB9),
                    (0x0AE0, 0x0AE1), (0x0B15, 0x0B39), (0x0B5C, 0x0B5F), (0x0B71, 0x0B71), (0x0B95, 0x0BB9),
                    (0x0C15, 0x0C39), (0x0C60, 0x0C61), (0x0C95, 0x0CB9), (0x0CDE, 0x0CE1), (0x0D15, 0x0D39),
                    (0x0D60, 0x0D61), (0x0D9A, 0x0DC6), (0x1000, 0x1020), (0x1050, 0x1055), (0x1780, 0x17A2),
                    (0x1B13, 0x1B33), (0x1B45, 0x1B4B), (0x10A10, 0x10A33)]

line_break = property_map("LineBreak.txt")
word_break = property_map("auxiliary/WordBreakProperty.txt")
grapheme = property_map("auxiliary/GraphemeBreakProperty.txt")
bidi = property_map("extracted/DerivedBidiClass.txt")
east_asian = property_map("EastAsianWidth.txt")
joining = property_map("extracted/DerivedJoiningType.txt")
scripts = property_map("Scripts.txt")


def gc_of(cp):
    return general.get(cp, "Cn") if in7(cp) else "Cn"


def gc_value(cp):
    return GC_VALUES[gc_of(cp)]


def lb_value(cp):
    if in7(cp):
        return LB_VALUES[line_break_7(cp, line_break.get(cp, "XX"))]
    if any(a <= cp <= b for a, b in CJK_DEFAULT_WIDE):
        return LB_VALUES["ID"]
    return LB_VALUES["XX"]


def wb_value(cp):
    return WB_VALUES[word_7(cp, word_break.get(cp, "Other"))] if in7(cp) else WB_VALUES["Other"]


def gcb_value(cp):
    if cp == 0x1B44:
        return 13
    if cp in INDIC_VIRAMAS:
        return 14
    if any(a <= cp <= b for a, b in INDIC_CONSONANTS):
        return 15
    if not in7(cp):
        # Unassigned: Control when default ignorable or a surrogate-free format gap, else Other.
        return GCB_VALUES[grapheme.get(cp, "Other")] if grapheme.get(cp) == "Control" else 0
    return GCB_VALUES[grapheme_7(cp, grapheme.get(cp, "Other"))]


def bidi_value(cp):
    return BIDI_VALUES[bidi.get(cp, "L")] if in7(cp) else BIDI_VALUES[bidi_default_7(cp)]


def eaw_value(cp):
    if in7(cp):
        return EAW_VALUES[east_asian_width_7(cp, east_asian.get(cp, "N"))]
    return EAW_VALUES["W"] if any(a <= cp <= b for a, b in CJK_DEFAULT_WIDE) else EAW_VALUES["N"]


def jt_value(cp):
    return JT_VALUES[joining.get(cp, "U")] if in7(cp) else 0


def script_value(cp):
    name = script_short.get(scripts.get(cp, "Unknown"), "Zzzz")
    if name in ("Zyyy", "Zinh"):
        return SCRIPT_COMMON
    if name not in SCRIPT_VALUES:
        raise SystemExit("script without a code: %s (U+%04X)" % (name, cp))
    return SCRIPT_VALUES[name]


def ranges(value_of, codepoints=range(MAX)):
    """(first code point, value) entries where the value changes."""
    out = []
    last = None
    for cp in codepoints:
        v = value_of(cp)
        if v != last:
            out.append((cp, v))
            last = v
    return out


def gc_ranges():
    """Runs of single code points alternating Lu and Ll become one entry with a special value."""
    base = ranges(gc_value)

    def single(k):
        return k + 1 < len(base) and base[k + 1][0] == base[k][0] + 1

    out = []
    i = 0
    while i < len(base):
        cp, v = base[i]
        j = i
        while single(j) and single(j + 1) and {base[j][1], base[j + 1][1]} == {17, 21}:
            j += 1
        if j - i >= 3:
            out.append((cp, GC_ALTERNATING_UPPER_FIRST if (cp % 2 == 0) == (v == 21) else GC_ALTERNATING_LOWER_FIRST))
            i = j + 1
            continue
        out.append((cp, v))
        i += 1
    return out


def scripts_ranges():
    # The script of an unassigned code point is that of the assigned character before it.
    out = []
    last = None
    for cp in range(MAX):
        if (not in7(cp) and cp != 0) or scripts.get(cp, "Unknown") == "Unknown":
            continue
        v = script_value(cp)
        if v != last:
            out.append((cp, v))
            last = v
    return out


def hangul_fold(value_of, syllable_value):
    def fold(cp):
        return syllable_value if HANGUL_FIRST <= cp <= HANGUL_LAST else value_of(cp)
    return fold


def combined_break(cp):
    return lb_value(cp) | (wb_value(cp) << 6)


def emit_ranges(out, name, entries, comment):
    entries = list(entries) + [(MAX, 0)]
    for cp, v in entries:
        assert v < 2048, (name, hex(cp), v)
    below128 = sum(1 for cp, _ in entries if cp < 128)
    below256 = sum(1 for cp, _ in entries if cp < 256)
    out.append("// %s" % comment)
    out.append("constexpr uint32_t %sEntries[] = {" % name)
    row = []
    for cp, v in entries:
        row.append("0x%08X," % (cp | (v << 21)))
        if len(row) == 8:
            out.append("    " + " ".join(row))
            row = []
    if row:
        out.append("    " + " ".join(row))
    out.append("};")
    out.append("constexpr RangeTable %s{%sEntries, %d, %d, %d};" % (name, name, below128, below256, len(entries)))
    out.append("")


def emit_pairs(out, name, pairs, comment, ctype="uint32_t"):
    out.append("// %s" % comment)
    out.append("constexpr %s %s[][2] = {" % (ctype, name))
    row = []
    for a, b in pairs:
        row.append("{0x%X, 0x%X}," % (a, b))
        if len(row) == 6:
            out.append("    " + " ".join(row))
            row = []
    if row:
        out.append("    " + " ".join(row))
    out.append("};")
    out.append("")


out = ["// Generated by text/fonts/unicode/tools/make_unicode_tables.py from the Unicode Character Database,",
       "// limited to the characters of Unicode 7.0. Do not edit.", ""]

emit_ranges(out, "kGeneralCategoryRanges", gc_ranges(),
            "General category (1: alternating Lu/Ll from an even Lu; 2: from an even Ll).")
emit_ranges(out, "kGraphemeRanges", ranges(hangul_fold(gcb_value, 8)),
            "Grapheme class; the Hangul syllables are one range resolved by rule.")
emit_ranges(out, "kBreakRanges", ranges(hangul_fold(combined_break, LB_VALUES["H2"] | (WB_VALUES["ALetter"] << 6))),
            "Line-break class (bits 0-5) and word-break class (bits 6-10); Hangul syllables by rule.")
emit_ranges(out, "kBidiRanges", ranges(bidi_value), "Bidirectional class.")
emit_ranges(out, "kEastAsianWidthRanges", ranges(eaw_value), "East Asian width.")
emit_ranges(out, "kJoiningRanges", ranges(jt_value), "Joining type.")
emit_ranges(out, "kScriptRanges", scripts_ranges(), "Script code (254 for Common and Inherited).")

# Mirrors.
mirrors = []
for fields in lines("BidiMirroring.txt"):
    a, b = int(fields[0], 16), int(fields[1], 16)
    if in7(a) and in7(b):
        mirrors.append((a, b))
emit_pairs(out, "kMirrors", sorted(mirrors), "Bidi mirroring glyphs, by code point.")

# Paired brackets: pairs numbered from 1 in code point order of their opening member; U+3008 and
# U+3009 share the numbers of U+2329 and U+232A.
openings = []
for fields in lines("BidiBrackets.txt"):
    a, b, kind = int(fields[0], 16), int(fields[1], 16), fields[2]
    if kind == "o" and in7(a) and in7(b):
        openings.append((a, b))
openings.sort()
brackets = []
number = 0
numbers = {}
for a, b in openings:
    if a == 0x3008:
        continue
    number += 1
    numbers[a] = number
    brackets.append((a, 2 * number))
    brackets.append((b, 2 * number + 1))
brackets.append((0x3008, 2 * numbers[0x2329]))
brackets.append((0x3009, 2 * numbers[0x2329] + 1))
assert number == 59, number
emit_pairs(out, "kBrackets", sorted(brackets), "Paired brackets: 2k opening, 2k + 1 closing of pair k.")

# Canonical compositions of BMP characters: both the one-level decomposition and the full one;
# where two characters share a sequence, the primary composite (not excluded, not a singleton) wins.
exclusions = set()
for fields in lines("DerivedNormalizationProps.txt"):
    if fields[1] == "Full_Composition_Exclusion":
        a, b = code_range(fields[0])
        exclusions.update(range(a, b + 1))


def full_decomposition(cp):
    if cp not in decomposition:
        return [cp]
    return [c for part in decomposition[cp] for c in full_decomposition(part)]


compositions = {}
for cp in sorted(decomposition):
    if cp > 0xFFFF or not in7(cp) or not all(in7(c) for c in decomposition[cp]):
        continue
    primary = cp not in exclusions
    for seq in (tuple(decomposition[cp]), tuple(full_decomposition(cp))):
        previous = compositions.get(seq)
        if previous is None or (primary and previous[1] is False):
            compositions[seq] = (cp, primary)
sequences = sorted(compositions.items())
assert max(len(s) for s, _ in sequences) <= 4
out.append("// Canonical compositions: the decomposition sequence (up to four code points, 0-padded) and the")
out.append("// composed BMP character, sorted by sequence.")
out.append("constexpr Composition kCompositions[] = {")
for seq, (cp, _) in sequences:
    padded = list(seq) + [0] * (4 - len(seq))
    out.append("    {{0x%X, 0x%X, 0x%X, 0x%X}, %d, 0x%X}," % (padded[0], padded[1], padded[2], padded[3], len(seq), cp))
out.append("};")
out.append("")

# Case mappings. Simple mappings as runs of a constant delta over a stride of 1 or 2.


def case_runs(mapping):
    items = sorted((cp, m - cp) for cp, m in mapping.items() if in7(cp) and in7(m))
    runs = []
    for cp, delta in items:
        if runs:
            start, count, stride, d = runs[-1]
            last = start + (count - 1) * stride
            if d == delta and ((count == 1 and cp - start in (1, 2)) or cp == last + stride):
                runs[-1] = (start, count + 1, cp - start if count == 1 else stride, d)
                continue
        runs.append((cp, 1, 1, delta))
    return runs


def emit_case(name, mapping):
    out.append("constexpr CaseRun %s[] = {" % name)
    for start, count, stride, delta in case_runs(mapping):
        out.append("    {0x%X, %d, %d, %d}," % (start, count, stride, delta))
    out.append("};")
    out.append("")


out.append("// Simple case mappings: runs of count code points from start, stride apart, mapped by delta.")
emit_case("kUpperRuns", simple_upper)
emit_case("kLowerRuns", simple_lower)
emit_case("kTitleRuns", simple_title)

special = {}
for fields in lines("SpecialCasing.txt"):
    if len(fields) > 4 and fields[4]:
        continue  # conditional mappings are applied by the code's conditions
    cp = int(fields[0], 16)
    if not in7(cp):
        continue
    lower, title, upper = ([int(x, 16) for x in f.split()] for f in fields[1:4])
    special[cp] = (upper, title, lower)
out.append("// Full case mappings that are not one code point: upper, title and lower sequences (0-padded).")
out.append("constexpr SpecialCasing kSpecialCasing[] = {")
for cp in sorted(special):
    seqs = []
    for s in special[cp]:
        padded = s + [0] * (3 - len(s))
        seqs.append("{0x%X, 0x%X, 0x%X}, %d" % (padded[0], padded[1], padded[2], len(s)))
    out.append("    {0x%X, %s}," % (cp, ", ".join(seqs)))
out.append("};")
out.append("")

out.append("// ISO 15924 codes of the script numbers, from 1.")
out.append("constexpr const char* kScriptCodes[] = {")
for i in range(0, len(SCRIPT_CODES), 12):
    out.append("    " + " ".join('"%s",' % c for c in SCRIPT_CODES[i:i + 12]))
out.append("};")

with open(OUT, "w") as f:
    f.write("\n".join(out) + "\n")
print("wrote", OUT)
