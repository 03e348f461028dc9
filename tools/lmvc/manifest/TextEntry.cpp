// The static text entry: DefineText (form 1, RGB colours) or DefineText2 (form 2, RGBA colours)
// with glyph records in fonts of the manifest.
//
// {"text": {"id": 7, "form": 2, "bounds": [x0, y0, x1, y1], "matrix": {...},
//           "records": [{"font": 1, "height": 40, "color": "FF000080", "x": 10, "y": 50,
//                        "glyphs": [[index, advance], ...]}, ...]}}
//
// Glyph indices count the font entry's glyphs (its characters in code order); heights, offsets
// and advances are in pixels. A record names only what changes: font and height go together.

#include <algorithm>
#include <cmath>

#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/EntryWriters.h"
#include "tools/lmvc/manifest/RecordValues.h"

namespace lmvc {
namespace {

constexpr std::uint32_t kTextHasFont = 0x08;
constexpr std::uint32_t kTextHasColor = 0x04;
constexpr std::uint32_t kTextHasYOffset = 0x02;
constexpr std::uint32_t kTextHasXOffset = 0x01;
// The flags byte of every text record has its top bit set; a 0 byte ends the records.
constexpr std::uint32_t kTextRecordType = 0x80;

std::int32_t textTwips(const JsonValue& value, std::int64_t low, std::int64_t high) {
  const double twips = std::round(value.number() * 20);
  if (!(twips >= static_cast<double>(low) && twips <= static_cast<double>(high))) {
    value.fail("the value does not fit its field");
  }
  return static_cast<std::int32_t>(twips);
}

}  // namespace

void writeText(const JsonValue& value, EntryContext& context, std::vector<Tag>& out) {
  value.allowKeys({"id", "form", "bounds", "matrix", "records", "settings"});
  const int form = static_cast<int>(value.integerOr("form", 2, 1, 2));
  MovieWriter body;
  const std::uint16_t id = context.defineId(value);
  body.u16(id);
  Rect bounds;
  if (const auto box = value.optional("bounds")) {
    const auto corners = box->items();
    if (corners.size() != 4) box->fail("expected [xMin, yMin, xMax, yMax] in pixels");
    bounds = {textTwips(corners[0], INT32_MIN / 2, INT32_MAX / 2), textTwips(corners[2], INT32_MIN / 2, INT32_MAX / 2),
              textTwips(corners[1], INT32_MIN / 2, INT32_MAX / 2), textTwips(corners[3], INT32_MIN / 2, INT32_MAX / 2)};
  }
  body.rect(bounds);
  body.matrix(value.has("matrix") ? matrixOf(value["matrix"]) : Matrix{});

  // The two field widths fit every glyph entry of every record.
  const auto records = value["records"].items();
  std::uint32_t widestIndex = 0;
  std::int32_t widestAdvance = 0;
  for (const JsonValue& record : records) {
    if (!record.has("glyphs")) continue;
    for (const JsonValue& glyph : record["glyphs"].items()) {
      const auto pair = glyph.items();
      if (pair.size() != 2) glyph.fail("expected [glyph index, advance in pixels]");
      widestIndex = std::max(widestIndex, static_cast<std::uint32_t>(pair[0].integer(0, 0xFFFF)));
      const std::int32_t advance = textTwips(pair[1], -32768, 32767);
      widestAdvance = std::max(widestAdvance, signedBitCount(advance));
    }
  }
  const int glyphBits = std::max(1, unsignedBitCount(widestIndex));
  const int advanceBits = std::max(2, static_cast<int>(widestAdvance));
  body.u8(static_cast<std::uint32_t>(glyphBits));
  body.u8(static_cast<std::uint32_t>(advanceBits));

  for (const JsonValue& record : records) {
    record.allowKeys({"font", "height", "color", "x", "y", "glyphs"});
    if (record.has("font") != record.has("height")) record.fail("a record names its font and height together");
    std::uint32_t flags = kTextRecordType;
    if (record.has("font")) flags |= kTextHasFont;
    if (record.has("color")) flags |= kTextHasColor;
    if (record.has("y")) flags |= kTextHasYOffset;
    if (record.has("x")) flags |= kTextHasXOffset;
    body.u8(flags);
    if (record.has("font")) body.u16(static_cast<std::uint32_t>(record["font"].integer(1, 0xFFFF)));
    if (record.has("color")) {
      const std::uint32_t argb = colorOf(record["color"]);
      if (form == 1) {
        if ((argb >> 24) != 0xFF) record["color"].fail("colours of text form 1 have no alpha");
        body.rgb(argb);
      } else {
        body.rgba(argb);
      }
    }
    if (record.has("x")) body.s16(textTwips(record["x"], -32768, 32767));
    if (record.has("y")) body.s16(textTwips(record["y"], -32768, 32767));
    if (record.has("height")) body.u16(static_cast<std::uint32_t>(textTwips(record["height"], 0, 0xFFFF)));
    const auto glyphs = record.has("glyphs") ? record["glyphs"].items() : std::vector<JsonValue>{};
    if (glyphs.size() > 255) record["glyphs"].fail("at most 255 glyphs a record");
    body.u8(static_cast<std::uint32_t>(glyphs.size()));
    for (const JsonValue& glyph : glyphs) {
      const auto pair = glyph.items();
      body.bits(static_cast<std::uint32_t>(pair[0].integer(0, 0xFFFF)), glyphBits);
      body.signedBits(textTwips(pair[1], -32768, 32767), advanceBits);
    }
    body.flushBits();
  }
  body.u8(0);
  out.push_back({static_cast<std::uint16_t>(form == 1 ? TagCode::DefineText : TagCode::DefineText2), body.take(), false});
  writeTextSettings(value, id, out);
}

}  // namespace lmvc
