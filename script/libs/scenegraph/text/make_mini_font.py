#!/usr/bin/python3
"""Writes MiniBitmapFont.ls: the built-in 8-pixel font, a 128x64 sheet of white glyphs drawn from
DejaVu Sans and packed around four fixed rectangles, stored as 310 big-endian 32-bit words of a
zlib stream (ARGB rows) beside the XML description, kept as text and parsed at the first use. Run
once; the output is kept in the tree."""
import os, struct, zlib
from PIL import Image, ImageDraw, ImageFont

WIDTH, HEIGHT, WORDS = 128, 64, 310
CODES = list(range(32, 127)) + list(range(161, 256)) + [8364]
# (x, y, width, height, xoffset, yoffset, xadvance) the system's description carries.
FIXED = {32: (6, 56, 0, 0, 0, 127, 3), 65: (72, 27, 5, 5, 0, 2, 6),
         97: (67, 45, 4, 4, 0, 3, 5), 195: (1, 1, 5, 9, 0, -2, 6)}
font = ImageFont.truetype("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", 8)


def glyph(code):
    """The glyph's pixels (white where set) and its box relative to the line top."""
    canvas = Image.new("L", (24, 24), 0)
    ImageDraw.Draw(canvas).text((4, 4), chr(code), font=font, fill=255)
    advance = max(2, min(10, round(font.getlength(chr(code)))))
    # Thin strokes (as in "I" or "l") vanish at the usual threshold and take a lower one.
    for threshold in (160, 40):
        box = canvas.point(lambda v: 255 if v >= threshold else 0).getbbox()
        if box is not None:
            break
    if box is None:
        return None, 0, 0, advance
    left, top, right, bottom = box
    right, bottom = min(right, left + 9), min(bottom, top + 9)
    pixels = canvas.crop((left, top, right, bottom)).point(lambda v: 255 if v >= threshold else 0)
    return pixels, max(-1, min(1, left - 4)), max(-2, min(7, top - 4)), advance


taken = [[False] * WIDTH for _ in range(HEIGHT)]


def claim(x, y, w, h):
    for row in range(max(0, y - 1), min(HEIGHT, y + h + 1)):
        for col in range(max(0, x - 1), min(WIDTH, x + w + 1)):
            taken[row][col] = True


def free(x, y, w, h):
    return all(not taken[row][col] for row in range(y, y + h) for col in range(x, x + w))


sheet = Image.new("L", (WIDTH, HEIGHT), 0)
rows = {}
for code, (x, y, w, h, xo, yo, adv) in FIXED.items():
    claim(x, y, w, h)
for code in CODES:
    pixels, xo, yo, adv = glyph(code)
    if code in FIXED:
        x, y, w, h, xo, yo, adv = FIXED[code]
        if w and pixels:
            sheet.paste(pixels.resize((w, h)), (x, y))
        rows[code] = (x, y, w, h, xo, yo, adv)
        continue
    if pixels is None:
        rows[code] = (0, 0, 0, 0, 0, 0, adv)
        continue
    w, h = pixels.size
    spot = next((x, y) for y in range(0, 57 - h) for x in range(0, WIDTH - w) if free(x, y, w, h))
    claim(spot[0], spot[1], w, h)
    sheet.paste(pixels, spot)
    rows[code] = (spot[0], spot[1], w, h, xo, yo, adv)

argb = bytearray()
for value in sheet.getdata():
    argb += bytes([value, value, value, value])


def stream(stored):
    """The sheet as one zlib stream whose last `stored` bytes sit in a stored block, which lets
    the stream be sized to exactly WORDS words."""
    packer = zlib.compressobj(9, zlib.DEFLATED, -15)
    head = packer.compress(bytes(argb[:len(argb) - stored])) + packer.flush(zlib.Z_SYNC_FLUSH)
    tail = bytes(argb[len(argb) - stored:])
    block = b"\x01" + struct.pack("<HH", len(tail), len(tail) ^ 0xFFFF) + tail
    return b"\x78\xda" + head + block + struct.pack(">I", zlib.adler32(bytes(argb)))


data = next(s for s in (stream(k) for k in range(0, 4000)) if len(s) == WORDS * 4)
assert zlib.decompress(data) == bytes(argb)
words = struct.unpack(">%dI" % WORDS, data)

lines = ["// The built-in 8-pixel font: its glyph sheet (128 by 64, white glyphs on transparent, stored as",
         "// the words of a zlib stream of ARGB rows) and its description. Written by make_mini_font.py.",
         "package skylark.text {",
         "  import lumio.display.BitmapData;",
         "  import lumio.geom.Rectangle;",
         "  import lumio.utils.ByteArray;",
         "",
         "  import skylark.textures.Texture;",
         "",
         "  internal class MiniBitmapFont {",
         "    private static const BITMAP_WIDTH:int = 128;",
         "    private static const BITMAP_HEIGHT:int = 64;",
         "    private static const BITMAP_DATA:Array = ["]
for start in range(0, WORDS, 6):
    chunk = ", ".join("%d" % w for w in words[start:start + 6])
    lines.append("      " + chunk + ("," if start + 6 < WORDS else ""))
description = ['<font>', '<info face="mini" size="8" bold="0" italic="0" smooth="0"/>',
               '<common lineHeight="8" base="7" scaleW="128" scaleH="64" pages="1" packed="0"/>',
               '<chars count="%d">' % len(CODES)]
for code in CODES:
    x, y, w, h, xo, yo, adv = rows[code]
    description.append('<char id="%d" x="%d" y="%d" width="%d" height="%d" xoffset="%d" yoffset="%d" '
                       'xadvance="%d"/>' % (code, x, y, w, h, xo, yo, adv))
description += ['</chars>', '</font>']
# Parsed from text once, when the class initialises.
lines += ["    ];", "", "    private static const XML_DATA:String ="]
lines += ["      '%s' +" % part for part in description[:-1]]
lines += ["      '%s';" % description[-1], "",
          "    // Parsed once, at the first use.",
          "    private static var sXml:XML;",
          "    // A new texture on each read; after a context loss it uploads the sheet again.",
          "    public static function get texture():Texture {",
          "      var bitmapData:BitmapData = getBitmapData();",
          '      var texture:Texture = Texture.fromBitmapData(bitmapData, false, false, 1, "bgraPacked4444");',
          "      bitmapData.dispose();",
          "      texture.root.onRestore = function ():void {",
          "        var restored:BitmapData = getBitmapData();",
          "        texture.root.uploadBitmapData(restored);",
          "        restored.dispose();",
          "      };",
          "      return texture;",
          "    }",
          "",
          "    public static function get xml():XML {",
          "      if (sXml == null) sXml = new XML(XML_DATA);",
          "      return sXml;",
          "    }",
          "",
          "    private static function getBitmapData():BitmapData {",
          "      var bitmapData:BitmapData = new BitmapData(BITMAP_WIDTH, BITMAP_HEIGHT, true, 0xffffffff);",
          "      var bytes:ByteArray = new ByteArray();",
          "      for each (var word:uint in BITMAP_DATA) bytes.writeUnsignedInt(word);",
          '      bytes.uncompress("zlib");',
          "      bitmapData.setPixels(new Rectangle(0, 0, BITMAP_WIDTH, BITMAP_HEIGHT), bytes);",
          "      bytes.clear();",
          "      return bitmapData;",
          "    }",
          "  }",
          "}"]
with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), "MiniBitmapFont.ls"), "w") as out:
    out.write("\n".join(lines) + "\n")
