#pragma once

// The bit-packed shape records: style changes, straight and curved edges, the end record. Edges
// whose deltas do not fit the 17-bit fields are split into pieces that do (straight edges in equal
// parts, curves in halves), never wrapped.

#include <cstdint>
#include <optional>

#include "tools/lmvc/compose/ShapePath.h"
#include "tools/lmvc/format/MovieWriter.h"

namespace lmvc {

struct StyleChange {
  std::optional<Point> moveTo;
  std::optional<std::uint32_t> fill0;
  std::optional<std::uint32_t> fill1;
  std::optional<std::uint32_t> line;
};

void writeStyleChange(MovieWriter& out, const StyleChange& change, int fillBits, int lineBits);
// The edge from `from` to the edge's anchor.
void writeEdge(MovieWriter& out, Point from, const PathEdge& edge);
void writeEndRecord(MovieWriter& out);

}  // namespace lmvc
