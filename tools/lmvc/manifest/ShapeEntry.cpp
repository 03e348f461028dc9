// The shape entry: fill and line styles and SVG-like paths, in the four shape forms
// (DefineShape to DefineShape4). Coordinates are pixels; the tag holds twips.

#include <algorithm>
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

constexpr TagCode kShapeCodes[] = {TagCode::DefineShape, TagCode::DefineShape2, TagCode::DefineShape3,
                                   TagCode::DefineShape4};

// Index of `name` in `names`, or a failure at `value` listing them.
template <std::size_t N>
std::uint32_t choice(const JsonValue& value, const char* const (&names)[N]) {
  const std::string name = value.string();
  for (std::size_t i = 0; i < N; ++i) {
    if (name == names[i]) return static_cast<std::uint32_t>(i);
  }
  std::string list;
  for (const char* option : names) list += std::string(list.empty() ? "" : ", ") + option;
  value.fail("expected one of " + list);
}

void writeColor(MovieWriter& out, std::uint32_t argb, int form, const JsonValue& value) {
  if (form >= 3) {
    out.rgba(argb);
    return;
  }
  if ((argb >> 24) != 0xFF) value.fail("colours of shape forms 1 and 2 have no alpha");
  out.rgb(argb);
}

void writeFillStyle(MovieWriter& out, const JsonValue& fill, int form) {
  if (const auto color = fill.optional("color")) {
    fill.allowKeys({"color"});
    out.u8(0x00);
    writeColor(out, colorOf(*color), form, *color);
  } else if (const auto kind = fill.optional("gradient")) {
    fill.allowKeys({"gradient", "matrix", "stops", "spread", "interpolation", "focal"});
    static const char* const kKinds[] = {"linear", "radial", "focal"};
    static const std::uint8_t kTypes[] = {0x10, 0x12, 0x13};
    const std::uint32_t kindIndex = choice(*kind, kKinds);
    out.u8(kTypes[kindIndex]);
    out.matrix(fill.has("matrix") ? matrixOf(fill["matrix"]) : Matrix{});
    static const char* const kSpreads[] = {"pad", "reflect", "repeat"};
    static const char* const kInterpolations[] = {"normal", "linear"};
    const std::uint32_t spread = fill.has("spread") ? choice(fill["spread"], kSpreads) : 0;
    const std::uint32_t interpolation = fill.has("interpolation") ? choice(fill["interpolation"], kInterpolations) : 0;
    const auto stops = fill["stops"].items();
    if (stops.empty() || stops.size() > 15) fill["stops"].fail("a gradient has 1 to 15 stops");
    out.u8(spread << 6 | interpolation << 4 | static_cast<std::uint32_t>(stops.size()));
    for (const JsonValue& stop : stops) {
      const auto pair = stop.items();
      if (pair.size() != 2) stop.fail("expected [ratio 0..255, \"colour\"]");
      out.u8(static_cast<std::uint32_t>(pair[0].integer(0, 255)));
      writeColor(out, colorOf(pair[1]), form, pair[1]);
    }
    if (kindIndex == 2) {
      const double focal = fill.has("focal") ? fill["focal"].number() : 0;
      if (!(focal >= -1 && focal <= 1)) fill["focal"].fail("the focal point lies in -1..1");
      out.s16(static_cast<std::int32_t>(std::lround(focal * 256)));
    } else if (fill.has("focal")) {
      fill["focal"].fail("only focal gradients have a focal point");
    }
  } else if (const auto bitmap = fill.optional("bitmap")) {
    fill.allowKeys({"bitmap", "matrix", "repeat", "smooth"});
    // 0x40 repeating, 0x41 clipped; 0x02 more for non-smoothed.
    const bool repeat = fill.booleanOr("repeat", true);
    const bool smooth = fill.booleanOr("smooth", true);
    out.u8(0x40u | (repeat ? 0 : 0x01) | (smooth ? 0 : 0x02));
    out.u16(static_cast<std::uint32_t>(bitmap->integer(0, 0xFFFF)));
    out.matrix(fill.has("matrix") ? matrixOf(fill["matrix"]) : Matrix{});
  } else {
    fill.fail("a fill has \"color\", \"gradient\" or \"bitmap\"");
  }
}

void writeStyleCount(MovieWriter& out, std::size_t count, int form, const JsonValue& list) {
  if (count < 0xFF) {
    out.u8(static_cast<std::uint32_t>(count));
  } else if (form >= 2 && count <= 0xFFFF) {
    out.u8(0xFF);
    out.u16(static_cast<std::uint32_t>(count));
  } else {
    list.fail("too many styles for shape form " + std::to_string(form));
  }
}

// Line width in twips, at most the 16-bit field.
std::int32_t lineWidth(const JsonValue& line) {
  const double twips = std::round(line["width"].number() * 20);
  if (!(twips >= 0 && twips <= 0xFFFF)) line["width"].fail("a line width lies in 0..3276.75 pixels");
  return static_cast<std::int32_t>(twips);
}

void writeLineStyle(MovieWriter& out, const JsonValue& line, int form) {
  out.u16(static_cast<std::uint32_t>(lineWidth(line)));
  if (form < 4) {
    line.allowKeys({"width", "color"});
    writeColor(out, colorOf(line["color"]), form, line["color"]);
    return;
  }
  line.allowKeys({"width", "color", "fill", "startCap", "endCap", "join", "miter", "noHScale", "noVScale",
                  "pixelHinting", "noClose"});
  static const char* const kCaps[] = {"round", "none", "square"};
  static const char* const kJoins[] = {"round", "bevel", "miter"};
  const std::uint32_t startCap = line.has("startCap") ? choice(line["startCap"], kCaps) : 0;
  const std::uint32_t endCap = line.has("endCap") ? choice(line["endCap"], kCaps) : 0;
  const std::uint32_t join = line.has("join") ? choice(line["join"], kJoins) : 0;
  const bool hasFill = line.has("fill");
  if (hasFill == line.has("color")) line.fail("a line has \"color\" or \"fill\"");
  std::uint32_t flags = startCap << 6 | join << 4 | (hasFill ? 0x08 : 0) | (line.booleanOr("noHScale", false) ? 0x04 : 0) |
                        (line.booleanOr("noVScale", false) ? 0x02 : 0) | (line.booleanOr("pixelHinting", false) ? 0x01 : 0);
  flags |= ((line.booleanOr("noClose", false) ? 0x04u : 0) | endCap) << 8;
  out.u16(flags);
  if (join == 2) {
    const double miter = line.has("miter") ? line["miter"].number() : 3;
    if (!(miter >= 0 && miter < 256)) line["miter"].fail("a miter limit lies in 0..255");
    out.u16(static_cast<std::uint32_t>(std::lround(miter * 256)));
  } else if (line.has("miter")) {
    line["miter"].fail("only miter joins have a miter limit");
  }
  if (hasFill) {
    writeFillStyle(out, line["fill"], form);
  } else {
    writeColor(out, colorOf(line["color"]), form, line["color"]);
  }
}

struct ShapePath {
  std::vector<Contour> contours;
  StyleChange styles;
};

Rect boundsOf(const std::vector<ShapePath>& paths, std::int64_t margin) {
  std::vector<const std::vector<Contour>*> contourLists;
  for (const ShapePath& path : paths) contourLists.push_back(&path.contours);
  return boundsOfContours(contourLists, margin);
}

}  // namespace

Rect boundsOfContours(const std::vector<const std::vector<Contour>*>& contourLists, std::int64_t margin) {
  bool any = false;
  std::int64_t xMin = 0, xMax = 0, yMin = 0, yMax = 0;
  const auto add = [&](Point p) {
    xMin = any ? std::min(xMin, p.x) : p.x;
    xMax = any ? std::max(xMax, p.x) : p.x;
    yMin = any ? std::min(yMin, p.y) : p.y;
    yMax = any ? std::max(yMax, p.y) : p.y;
    any = true;
  };
  for (const std::vector<Contour>* contours : contourLists) {
    for (const Contour& contour : *contours) {
      add(contour.start);
      for (const PathEdge& edge : contour.edges) {
        if (edge.curved) add(edge.control);
        add(edge.anchor);
      }
    }
  }
  const auto field = [](std::int64_t value) {
    if (value < -(std::int64_t{1} << 30) || value >= (std::int64_t{1} << 30)) throw ComposeError("the shape's bounds do not fit 31 bits");
    return static_cast<std::int32_t>(value);
  };
  return {field(xMin - margin), field(xMax + margin), field(yMin - margin), field(yMax + margin)};
}


void writeShape(const JsonValue& value, EntryContext& context, std::vector<Tag>& out) {
  value.allowKeys({"id", "form", "fills", "lines", "paths", "nonZero"});
  MovieWriter body;
  const int form = static_cast<int>(value.integerOr("form", 3, 1, 4));
  body.u16(context.defineId(value));
  const auto fills = value.has("fills") ? value["fills"].items() : std::vector<JsonValue>{};
  const auto lines = value.has("lines") ? value["lines"].items() : std::vector<JsonValue>{};
  std::int32_t widest = 0;
  for (const JsonValue& line : lines) widest = std::max(widest, lineWidth(line));

  std::vector<ShapePath> paths;
  for (const JsonValue& path : value["paths"].items()) {
    path.allowKeys({"d", "fill0", "fill1", "line"});
    ShapePath shapePath;
    try {
      shapePath.contours = parsePath(path["d"].string());
    } catch (const ComposeError& error) {
      if (error.located()) throw;
      path["d"].fail(error.what());
    }
    const auto index = [&](const char* key, std::size_t count) -> std::optional<std::uint32_t> {
      if (!path.has(key)) return std::nullopt;
      return static_cast<std::uint32_t>(path[key].integer(0, static_cast<std::int64_t>(count)));
    };
    shapePath.styles.fill0 = index("fill0", fills.size());
    shapePath.styles.fill1 = index("fill1", fills.size());
    shapePath.styles.line = index("line", lines.size());
    paths.push_back(std::move(shapePath));
  }

  body.rect(boundsOf(paths, widest / 2));
  if (form == 4) {
    body.rect(boundsOf(paths, 0));
    bool scaling = false;
    bool nonScaling = false;
    for (const JsonValue& line : lines) {
      const bool fixed = line.booleanOr("noHScale", false) || line.booleanOr("noVScale", false);
      nonScaling |= fixed;
      scaling |= !fixed;
    }
    body.u8((value.booleanOr("nonZero", false) ? 0x04u : 0) | (nonScaling ? 0x02u : 0) | (scaling ? 0x01u : 0));
  } else if (value.has("nonZero")) {
    value["nonZero"].fail("only shape form 4 has a winding rule");
  }
  writeStyleCount(body, fills.size(), form, value.has("fills") ? value["fills"] : value);
  for (const JsonValue& fill : fills) writeFillStyle(body, fill, form);
  writeStyleCount(body, lines.size(), form, value.has("lines") ? value["lines"] : value);
  for (const JsonValue& line : lines) writeLineStyle(body, line, form);

  const int fillBits = unsignedBitCount(fills.size());
  const int lineBits = unsignedBitCount(lines.size());
  body.bits(static_cast<std::uint32_t>(fillBits), 4);
  body.bits(static_cast<std::uint32_t>(lineBits), 4);
  // The styles in force: a path's absent styles are 0, and only changes are written.
  std::uint32_t current[3] = {0, 0, 0};  // fill0, fill1, line
  for (const ShapePath& path : paths) {
    bool stylesWritten = false;
    const std::uint32_t wanted[3] = {path.styles.fill0.value_or(0), path.styles.fill1.value_or(0), path.styles.line.value_or(0)};
    StyleChange pathStyles;
    std::optional<std::uint32_t>* fields[3] = {&pathStyles.fill0, &pathStyles.fill1, &pathStyles.line};
    for (int i = 0; i < 3; ++i) {
      if (wanted[i] != current[i]) *fields[i] = wanted[i];
      current[i] = wanted[i];
    }
    for (const Contour& contour : path.contours) {
      StyleChange change = stylesWritten ? StyleChange{} : pathStyles;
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
  out.push_back({static_cast<std::uint16_t>(kShapeCodes[form - 1]), body.take(), false});
}

}  // namespace lmvc
