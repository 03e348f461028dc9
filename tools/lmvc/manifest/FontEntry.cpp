// The font entry: glyphs of a TrueType or OpenType file through FreeType in the second and third
// font forms (DefineFont2, DefineFont3: shapes, codes, advances, bounds, kerning, and on request
// the glyphs' alignment zones from their bounds), or the whole file in the embedded-font form
// (DefineFont4).

#include <algorithm>
#include <cmath>
#include <set>

#include "tools/lmvc/compose/FontGlyphs.h"
#include "tools/lmvc/compose/ShapeRecords.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/EntryWriters.h"

namespace lmvc {
namespace {

// Font flags of the second and third forms.
constexpr std::uint32_t kFontHasLayout = 0x80;
constexpr std::uint32_t kFontWideOffsets = 0x08;
constexpr std::uint32_t kFontWideCodes = 0x04;
constexpr std::uint32_t kFontItalic = 0x02;
constexpr std::uint32_t kFontBold = 0x01;
// Flags of the embedded form.
constexpr std::uint32_t kFontHasData = 0x04;
// The zone entries of a glyph in the alignment-zone record: positions (x, y), then sizes (x, y).
constexpr std::uint32_t kZoneEntries = 2;
constexpr std::uint32_t kZoneMaskXY = 3;

// A zone value as the engine reads it: bit 15 sign, bits 14-10 exponent e, bits 9-0 mantissa m,
// worth (m / 1024) x 2^(e - 16) with no implied leading one; the largest mantissa that fits.
std::uint16_t packedZoneValue(double value) {
  const std::uint16_t sign = value < 0 ? 0x8000 : 0;
  const double magnitude = std::abs(value);
  for (int exponent = 0; exponent < 32; ++exponent) {
    const double mantissa = std::round(magnitude * 1024 / std::ldexp(1.0, exponent - 16));
    if (mantissa < 1024) return static_cast<std::uint16_t>(sign | exponent << 10 | static_cast<int>(mantissa));
  }
  return static_cast<std::uint16_t>(sign | 0x7FFF);
}

// The alignment zones of every glyph from its bounds, in ems: the x zone spans the glyph's width
// and the y zone its height (y up). `csmHint` picks the thickness of the anti-aliasing table a
// font without one of its own uses (0 thin, 1 medium, 2 thick).
Tag alignZonesTag(std::uint16_t fontId, const FontGlyphs& font, int emSquare, std::uint32_t csmHint) {
  MovieWriter body;
  body.u16(fontId);
  body.u8(csmHint << 6);
  const double em = emSquare;
  for (const Glyph& glyph : font.glyphs) {
    const Rect& b = glyph.bounds;  // y down
    body.u8(kZoneEntries);
    body.u16(packedZoneValue(b.xMin / em));
    body.u16(packedZoneValue(-b.yMax / em));
    body.u16(packedZoneValue((b.xMax - b.xMin) / em));
    body.u16(packedZoneValue((b.yMax - b.yMin) / em));
    body.u8(kZoneMaskXY);
  }
  return {static_cast<std::uint16_t>(TagCode::DefineFontAlignZones), body.take(), false};
}

// The code points of a UTF-8 text, each once, in order.
std::vector<std::uint32_t> codePoints(const JsonValue& value) {
  const std::string text = value.string();
  std::set<std::uint32_t> codes;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const int length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    std::uint32_t code = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (int k = 1; k < length && i + static_cast<std::size_t>(k) < text.size(); ++k) {
      code = code << 6 | (static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]) & 0x3F);
    }
    if (code > 0xFFFF) value.fail("a character beyond U+FFFF has no 16-bit code");
    codes.insert(code);
    i += static_cast<std::size_t>(length);
  }
  return {codes.begin(), codes.end()};
}

std::vector<std::uint8_t> glyphShape(const Glyph& glyph) {
  MovieWriter shape;
  shape.bits(1, 4);  // one fill bit
  shape.bits(0, 4);  // no line bits
  bool first = true;
  for (const Contour& contour : glyph.contours) {
    StyleChange change;
    change.moveTo = contour.start;
    if (first) change.fill0 = 1;
    first = false;
    writeStyleChange(shape, change, 1, 0);
    Point from = contour.start;
    for (const PathEdge& edge : contour.edges) {
      writeEdge(shape, from, edge);
      from = edge.anchor;
    }
  }
  writeEndRecord(shape);
  return shape.take();
}

void writeGlyphFont(const JsonValue& value, EntryContext& context, std::vector<Tag>& out, int form) {
  const JsonValue file = value["file"];
  const std::vector<std::uint32_t> codes =
      value.has("chars") ? codePoints(value["chars"]) : [] {
        std::vector<std::uint32_t> ascii;
        for (std::uint32_t c = 32; c < 127; ++c) ascii.push_back(c);
        return ascii;
      }();
  const int emSquare = form == 3 ? 20480 : 1024;
  const FontGlyphs font = loadFontGlyphs(context.readFile(file), context.pathOf(file).string(), codes, emSquare);
  MovieWriter body;
  const std::uint16_t id = context.defineId(value);
  body.u16(id);
  std::vector<std::vector<std::uint8_t>> shapes;
  for (const Glyph& glyph : font.glyphs) shapes.push_back(glyphShape(glyph));
  // Offsets from the start of the offset table to each shape and to the code table.
  std::vector<std::uint64_t> offsets;
  std::uint64_t at = 0;
  for (const auto& shape : shapes) {
    offsets.push_back(at);
    at += shape.size();
  }
  offsets.push_back(at);
  const bool wide = (offsets.size() * 2 + at) > 0xFFFF;
  const std::uint64_t tableSize = offsets.size() * (wide ? 4 : 2);
  const bool layout = value.booleanOr("layout", true);
  const bool bold = value.booleanOr("bold", font.bold);
  const bool italic = value.booleanOr("italic", font.italic);
  body.u8((layout ? kFontHasLayout : 0) | (wide ? kFontWideOffsets : 0) | kFontWideCodes | (italic ? kFontItalic : 0) |
          (bold ? kFontBold : 0));
  body.u8(static_cast<std::uint32_t>(value.integerOr("language", 0, 0, 255)));
  const std::string name = value.stringOr("name", font.family);
  if (name.size() > 255) value.fail("a font name of at most 255 bytes");
  body.u8(static_cast<std::uint32_t>(name.size()));
  body.bytes(std::span(reinterpret_cast<const std::uint8_t*>(name.data()), name.size()));
  if (shapes.size() > 0xFFFF) value.fail("more than 65535 glyphs");
  body.u16(static_cast<std::uint32_t>(shapes.size()));
  for (const std::uint64_t offset : offsets) {
    if (wide) {
      body.u32(tableSize + offset);
    } else {
      body.u16(static_cast<std::uint32_t>(tableSize + offset));
    }
  }
  for (const auto& shape : shapes) body.bytes(shape);
  for (const Glyph& glyph : font.glyphs) body.u16(glyph.code);
  if (layout) {
    body.u16(static_cast<std::uint32_t>(font.ascent));
    body.u16(static_cast<std::uint32_t>(font.descent));
    body.s16(font.leading);
    for (const Glyph& glyph : font.glyphs) body.s16(glyph.advance);
    for (const Glyph& glyph : font.glyphs) body.rect(glyph.bounds);
    const bool kerning = value.booleanOr("kerning", true);
    const std::size_t pairs = kerning ? font.kerning.size() : 0;
    if (pairs > 0xFFFF) value.fail("more than 65535 kerning pairs");
    body.u16(static_cast<std::uint32_t>(pairs));
    for (std::size_t i = 0; i < pairs; ++i) {
      body.u16(font.kerning[i].left);
      body.u16(font.kerning[i].right);
      body.s16(font.kerning[i].adjustment);
    }
  } else if (value.has("kerning")) {
    value["kerning"].fail("kerning needs the layout");
  }
  out.push_back({static_cast<std::uint16_t>(form == 3 ? TagCode::DefineFont3 : TagCode::DefineFont2), body.take(), false});
  if (value.booleanOr("zones", false)) {
    out.push_back(alignZonesTag(id, font, emSquare, static_cast<std::uint32_t>(value.integerOr("csmHint", 1, 0, 2))));
  } else if (value.has("csmHint")) {
    value["csmHint"].fail("the thickness hint goes with the zones");
  }
}

void writeEmbeddedFont(const JsonValue& value, EntryContext& context, std::vector<Tag>& out) {
  const JsonValue file = value["file"];
  const std::vector<std::uint8_t> data = context.readFile(file);
  // OpenType with CFF outlines ("OTTO") or TrueType outlines (version 1.0).
  const bool openType = data.size() >= 4 && ((data[0] == 'O' && data[1] == 'T' && data[2] == 'T' && data[3] == 'O') ||
                                             (data[0] == 0 && data[1] == 1 && data[2] == 0 && data[3] == 0));
  if (!openType) file.fail(context.pathOf(file).string() + " is not an OpenType file");
  // FreeType checks that the file is a font, and gives the family name.
  const FontGlyphs font = loadFontGlyphs(data, context.pathOf(file).string(), {}, 1024);
  MovieWriter body;
  body.u16(context.defineId(value));
  body.u8(kFontHasData | (value.booleanOr("italic", font.italic) ? kFontItalic : 0) |
          (value.booleanOr("bold", font.bold) ? kFontBold : 0));
  body.string(value.stringOr("name", font.family));
  body.bytes(data);
  out.push_back({static_cast<std::uint16_t>(TagCode::DefineFont4), body.take(), false});
}

}  // namespace

void writeFont(const JsonValue& value, EntryContext& context, std::vector<Tag>& out) {
  value.allowKeys(
      {"id", "file", "form", "name", "chars", "bold", "italic", "language", "layout", "kerning", "zones", "csmHint"});
  const int form = static_cast<int>(value.integerOr("form", 3, 2, 4));
  if (form == 4) {
    for (const char* key : {"chars", "language", "layout", "kerning", "zones", "csmHint"}) {
      if (value.has(key)) value[key].fail("the embedded form keeps the whole file");
    }
    writeEmbeddedFont(value, context, out);
    return;
  }
  writeGlyphFont(value, context, out, form);
}

}  // namespace lmvc
