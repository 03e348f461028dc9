/*
 * Writes style changes, edges and the end marker of a shape as a continuous run of bits. Edges are
 * stored as differences from the previous point, so the caller has to pass the point where the
 * last record ended. Differences too large for the field are divided before anything is written
 * for that piece. Only the end record flushes, so the other records can start in the middle of a
 * byte.
 */
#include "tools/lmvc/compose/ShapeRecords.h"

#include <algorithm>
#include <cstdlib>

#include "tools/lmvc/format/ComposeError.h"

namespace lmvc {
namespace {

// An edge's NumBits field holds 4 bits plus 2: deltas of up to 17 signed bits.
constexpr int kMaxEdgeBits = 17;
// 65535; together with the sign, `fits` accepts -65536..65535.
constexpr std::int64_t kMaxEdgeDelta = (std::int64_t{1} << (kMaxEdgeBits - 1)) - 1;

bool fits(std::int64_t delta) { return delta >= -kMaxEdgeDelta - 1 && delta <= kMaxEdgeDelta; }

void writeStraight(MovieWriter& out, std::int64_t dx, std::int64_t dy) {
  // The width is stored less 2 in four bits, so it can be 2 to 17 and never smaller than 2.
  const int size = std::max({signedBitCount(dx), signedBitCount(dy), 2});
  out.bits(1, 1);  // edge
  out.bits(1, 1);  // straight
  out.bits(static_cast<std::uint32_t>(size - 2), 4);
  if (dx != 0 && dy != 0) {
    out.bits(1, 1);  // general line
    out.signedBits(static_cast<std::int32_t>(dx), size);
    out.signedBits(static_cast<std::int32_t>(dy), size);
  } else {
    out.bits(0, 1);
    // An axis-aligned line stores one delta. A zero-length edge also lands here, as a vertical
    // line of 0.
    out.bits(dx == 0 ? 1 : 0, 1);  // vertical
    out.signedBits(static_cast<std::int32_t>(dx == 0 ? dy : dx), size);
  }
}

void writeCurve(MovieWriter& out, Point from, Point control, Point anchor) {
  // The anchor is measured from the control point, not from the start of the curve.
  const std::int64_t deltas[] = {control.x - from.x, control.y - from.y, anchor.x - control.x, anchor.y - control.y};
  if (!std::all_of(std::begin(deltas), std::end(deltas), fits)) {
    // Halve the curve (de Casteljau at one half) until its pieces fit.
    const Point a{(from.x + control.x) / 2, (from.y + control.y) / 2};
    // For points 0, 100000 and 200000 on one axis, the halves are 0, 50000, 100000 and 100000,
    // 150000, 200000, whose deltas of 50000 fit. The original anchor is passed on untouched, so
    // halving does not move the end.
    const Point b{(control.x + anchor.x) / 2, (control.y + anchor.y) / 2};
    const Point middle{(a.x + b.x) / 2, (a.y + b.y) / 2};
    writeCurve(out, from, a, middle);
    writeCurve(out, middle, b, anchor);
    return;
  }
  int size = 2;
  for (const std::int64_t delta : deltas) size = std::max(size, signedBitCount(delta));
  out.bits(1, 1);  // edge
  out.bits(0, 1);  // curved
  out.bits(static_cast<std::uint32_t>(size - 2), 4);
  for (const std::int64_t delta : deltas) out.signedBits(static_cast<std::int32_t>(delta), size);
}

}  // namespace

void writeStyleChange(MovieWriter& out, const StyleChange& change, int fillBits, int lineBits) {
  // At least one member of `change` must be set: with all of them empty the six bits are zero,
  // which is exactly the end record.
  out.bits(0, 1);  // not an edge
  out.bits(0, 1);  // no new styles
  out.bits(change.line.has_value(), 1);
  out.bits(change.fill1.has_value(), 1);
  out.bits(change.fill0.has_value(), 1);
  out.bits(change.moveTo.has_value(), 1);
  // The values follow in a different order from their flags: move-to, fill0, fill1, line. The
  // move-to point is written as given, with no previous position subtracted.
  if (change.moveTo) {
    const int size = std::max(signedBitCount(change.moveTo->x), signedBitCount(change.moveTo->y));
    if (size > 31) throw ComposeError("a move-to point does not fit 31 bits");
    out.bits(static_cast<std::uint32_t>(size), 5);
    out.signedBits(static_cast<std::int32_t>(change.moveTo->x), size);
    out.signedBits(static_cast<std::int32_t>(change.moveTo->y), size);
  }
  // The record does not store fillBits or lineBits, so they must match the widths the reader
  // already uses at this place, and the indices must fit them.
  if (change.fill0) out.bits(*change.fill0, fillBits);
  if (change.fill1) out.bits(*change.fill1, fillBits);
  if (change.line) out.bits(*change.line, lineBits);
}

void writeEdge(MovieWriter& out, Point from, const PathEdge& edge) {
  if (edge.curved) {
    writeCurve(out, from, edge.control, edge.anchor);
    return;
  }
  const std::int64_t dx = edge.anchor.x - from.x;
  const std::int64_t dy = edge.anchor.y - from.y;
  // Equal parts that each fit; the remainders go to the first parts so the sum is exact.
  const std::int64_t parts = std::max<std::int64_t>(1, (std::max(std::llabs(dx), std::llabs(dy)) + kMaxEdgeDelta - 1) / kMaxEdgeDelta);
  std::int64_t doneX = 0;
  std::int64_t doneY = 0;
  for (std::int64_t i = 1; i <= parts; ++i) {
    // Dividing the running total instead of the step makes the last part end exactly on the
    // anchor: 131071 is cut into 43690, 43690 and 43691. The maximum with 1 above still writes one
    // record for a zero-length edge.
    const std::int64_t x = dx * i / parts;
    const std::int64_t y = dy * i / parts;
    writeStraight(out, x - doneX, y - doneY);
    doneX = x;
    doneY = y;
  }
}

void writeEndRecord(MovieWriter& out) {
  // A zero edge bit and five clear flags mark the end.
  out.bits(0, 6);
  out.flushBits();
}

}  // namespace lmvc
