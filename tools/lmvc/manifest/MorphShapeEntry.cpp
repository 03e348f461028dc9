// The morph-shape entry: start and end styles and paths in the two morph forms (DefineMorphShape,
// DefineMorphShape2). Every style gives its "start" and "end" state; every path gives its start
// outline in "d" and its end outline in "end", edge for edge. Coordinates are pixels.

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/lmvc/compose/ShapePath.h"
#include "tools/lmvc/compose/ShapeRecords.h"
#include "tools/lmvc/format/ComposeError.h"
#include "tools/lmvc/format/MovieWriter.h"
#include "tools/lmvc/format/TagCodes.h"
#include "tools/lmvc/manifest/EntryWriters.h"
#include "tools/lmvc/manifest/RecordValues.h"

namespace lmvc {
namespace {

const char* const kMorphGradientKinds[] = {"linear", "radial", "focal"};
constexpr std::uint8_t kMorphGradientTypes[] = {0x10, 0x12, 0x13};

std::uint32_t morphChoice(const JsonValue& value, const char* const* names, std::size_t count) {
  const std::string name = value.string();
  for (std::size_t i = 0; i < count; ++i) {
    if (name == names[i]) return static_cast<std::uint32_t>(i);
  }
  value.fail("not an accepted value");
}

// One morph fill: both states of the same kind.
void writeMorphFillStyle(MovieWriter& out, const JsonValue& fill) {
  fill.allowKeys({"start", "end"});
  const JsonValue start = fill["start"];
  const JsonValue end = fill["end"];
  if (start.has("color")) {
    out.u8(0x00);
    out.rgba(colorOf(start["color"]));
    out.rgba(colorOf(end["color"]));
  } else if (start.has("gradient")) {
    const std::uint32_t kind = morphChoice(start["gradient"], kMorphGradientKinds, 3);
    if (!end.has("gradient") || morphChoice(end["gradient"], kMorphGradientKinds, 3) != kind) {
      end.fail("the end state is the same kind of gradient");
    }
    out.u8(kMorphGradientTypes[kind]);
    out.matrix(start.has("matrix") ? matrixOf(start["matrix"]) : Matrix{});
    out.matrix(end.has("matrix") ? matrixOf(end["matrix"]) : Matrix{});
    static const char* const kSpreads[] = {"pad", "reflect", "repeat"};
    const std::uint32_t spread = start.has("spread") ? morphChoice(start["spread"], kSpreads, 3) : 0;
    const auto startStops = start["stops"].items();
    const auto endStops = end["stops"].items();
    if (startStops.empty() || startStops.size() > 15 || endStops.size() != startStops.size()) {
      fill.fail("both states have the same 1 to 15 stops");
    }
    out.u8(spread << 6 | static_cast<std::uint32_t>(startStops.size()));
    for (std::size_t i = 0; i < startStops.size(); ++i) {
      for (const JsonValue* stop : {&startStops[i], &endStops[i]}) {
        const auto pair = stop->items();
        if (pair.size() != 2) stop->fail("expected [ratio 0..255, \"colour\"]");
        out.u8(static_cast<std::uint32_t>(pair[0].integer(0, 255)));
        out.rgba(colorOf(pair[1]));
      }
    }
    if (kind == 2) {
      for (const JsonValue* state : {&start, &end}) {
        const double focal = state->has("focal") ? (*state)["focal"].number() : 0;
        out.s16(static_cast<std::int32_t>(std::lround(focal * 256)));
      }
    }
  } else if (start.has("bitmap")) {
    out.u8(0x40u | (start.booleanOr("repeat", true) ? 0 : 0x01) | (start.booleanOr("smooth", true) ? 0 : 0x02));
    out.u16(static_cast<std::uint32_t>(start["bitmap"].integer(0, 0xFFFF)));
    out.matrix(start.has("matrix") ? matrixOf(start["matrix"]) : Matrix{});
    out.matrix(end.has("matrix") ? matrixOf(end["matrix"]) : Matrix{});
  } else {
    start.fail("a fill has \"color\", \"gradient\" or \"bitmap\"");
  }
}

std::uint32_t morphWidth(const JsonValue& state) {
  const double twips = std::round(state["width"].number() * 20);
  if (!(twips >= 0 && twips <= 0xFFFF)) state["width"].fail("a line width lies in 0..3276.75 pixels");
  return static_cast<std::uint32_t>(twips);
}

// One morph line: widths and colours of both states; the second form adds the flags of the start state.
void writeMorphLineStyle(MovieWriter& out, const JsonValue& line, int form) {
  line.allowKeys({"start", "end", "join", "miter", "noHScale", "noVScale", "fill"});
  const JsonValue start = line["start"];
  const JsonValue end = line["end"];
  out.u16(morphWidth(start));
  out.u16(morphWidth(end));
  if (form == 2) {
    static const char* const kJoins[] = {"round", "bevel", "miter"};
    const std::uint32_t join = line.has("join") ? morphChoice(line["join"], kJoins, 3) : 0;
    const bool hasFill = line.has("fill");
    out.u16(join << 4 | (hasFill ? 0x08 : 0) | (line.booleanOr("noHScale", false) ? 0x04 : 0) |
            (line.booleanOr("noVScale", false) ? 0x02 : 0));
    if (join == 2) out.u16(static_cast<std::uint32_t>(std::lround((line.has("miter") ? line["miter"].number() : 3) * 256)));
    if (hasFill) {
      writeMorphFillStyle(out, line["fill"]);
      return;
    }
  } else if (line.has("fill") || line.has("join")) {
    line.fail("only morph form 2 has line fills and joins");
  }
  out.rgba(colorOf(start["color"]));
  out.rgba(colorOf(end["color"]));
}

// The box of the outlines' points, widened on every side by margin twips (half the widest line).
Rect morphBoundsOf(const std::vector<std::vector<Contour>>& paths, std::int64_t margin = 0) {
  std::vector<const std::vector<Contour>*> contourLists;
  for (const std::vector<Contour>& contours : paths) contourLists.push_back(&contours);
  return boundsOfContours(contourLists, margin);
}

std::vector<Contour> morphPath(const JsonValue& text) {
  try {
    return parsePath(text.string());
  } catch (const ComposeError& error) {
    if (error.located()) throw;
    text.fail(error.what());
  }
}

}  // namespace

void writeMorphShape(const JsonValue& value, EntryContext& context, std::vector<Tag>& out) {
  value.allowKeys({"id", "form", "fills", "lines", "paths"});
  const int form = static_cast<int>(value.integerOr("form", 1, 1, 2));
  const auto fills = value.has("fills") ? value["fills"].items() : std::vector<JsonValue>{};
  const auto lines = value.has("lines") ? value["lines"].items() : std::vector<JsonValue>{};
  if (fills.size() >= 0xFF || lines.size() >= 0xFF) value.fail("at most 254 fills and 254 lines");
  std::vector<std::vector<Contour>> starts;
  std::vector<std::vector<Contour>> ends;
  std::vector<StyleChange> styles;
  for (const JsonValue& path : value["paths"].items()) {
    path.allowKeys({"d", "end", "fill0", "fill1", "line"});
    starts.push_back(morphPath(path["d"]));
    ends.push_back(morphPath(path["end"]));
    const auto& a = starts.back();
    const auto& b = ends.back();
    bool paired = a.size() == b.size();
    for (std::size_t i = 0; paired && i < a.size(); ++i) paired = a[i].edges.size() == b[i].edges.size();
    if (!paired) path.fail("the start and end outlines pair contour for contour and edge for edge");
    StyleChange change;
    const auto index = [&](const char* key, std::size_t count) -> std::optional<std::uint32_t> {
      if (!path.has(key)) return std::nullopt;
      return static_cast<std::uint32_t>(path[key].integer(0, static_cast<std::int64_t>(count)));
    };
    change.fill0 = index("fill0", fills.size());
    change.fill1 = index("fill1", fills.size());
    change.line = index("line", lines.size());
    styles.push_back(change);
  }

  // The bounds take in the strokes of each state; the second form adds the outlines' own.
  std::uint32_t widestStart = 0;
  std::uint32_t widestEnd = 0;
  for (const JsonValue& line : lines) {
    widestStart = std::max(widestStart, morphWidth(line["start"]));
    widestEnd = std::max(widestEnd, morphWidth(line["end"]));
  }
  MovieWriter body;
  body.u16(context.defineId(value));
  body.rect(morphBoundsOf(starts, widestStart / 2));
  body.rect(morphBoundsOf(ends, widestEnd / 2));
  if (form == 2) {
    body.rect(morphBoundsOf(starts));
    body.rect(morphBoundsOf(ends));
    body.u8(0x01);  // scaling strokes
  }
  const std::size_t offsetAt = body.size();
  body.u32(0);
  body.u8(static_cast<std::uint32_t>(fills.size()));
  for (const JsonValue& fill : fills) writeMorphFillStyle(body, fill);
  body.u8(static_cast<std::uint32_t>(lines.size()));
  for (const JsonValue& line : lines) writeMorphLineStyle(body, line, form);

  const int fillBits = unsignedBitCount(fills.size());
  const int lineBits = unsignedBitCount(lines.size());
  body.bits(static_cast<std::uint32_t>(fillBits), 4);
  body.bits(static_cast<std::uint32_t>(lineBits), 4);
  for (std::size_t p = 0; p < starts.size(); ++p) {
    bool stylesWritten = false;
    for (const Contour& contour : starts[p]) {
      StyleChange change = stylesWritten ? StyleChange{} : styles[p];
      change.moveTo = contour.start;
      writeStyleChange(body, change, fillBits, lineBits);
      stylesWritten = true;
      Point from = contour.start;
      for (const PathEdge& edge : contour.edges) {
        writeEdge(body, from, edge);
        from = edge.anchor;
      }
    }
  }
  writeEndRecord(body);
  body.flushBits();
  // The end edges: moves and edges only, no style indices.
  body.patchU32(offsetAt, static_cast<std::uint32_t>(body.size() - offsetAt - 4));
  body.bits(0, 4);
  body.bits(0, 4);
  for (const auto& contours : ends) {
    for (const Contour& contour : contours) {
      StyleChange change;
      change.moveTo = contour.start;
      writeStyleChange(body, change, 0, 0);
      Point from = contour.start;
      for (const PathEdge& edge : contour.edges) {
        writeEdge(body, from, edge);
        from = edge.anchor;
      }
    }
  }
  writeEndRecord(body);
  out.push_back({static_cast<std::uint16_t>(form == 2 ? TagCode::DefineMorphShape2 : TagCode::DefineMorphShape), body.take(), false});
}

}  // namespace lmvc
