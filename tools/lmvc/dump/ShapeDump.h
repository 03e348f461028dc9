#pragma once

// The dump text of shape records: style arrays and the edge and style-change records of a shape.

#include <cstdint>
#include <ostream>

#include "tools/lmvc/dump/MovieReader.h"

namespace lmvc {

// Which shape tag the records belong to (1..4 for DefineShape..DefineShape4, 0 for a glyph shape
// without style arrays): colours carry alpha from 3 on, line styles have flags in 4.
struct ShapeForm {
  int version = 1;
};

void dumpStyles(MovieReader& in, ShapeForm form, std::ostream& out);
void dumpShapeRecords(MovieReader& in, ShapeForm form, int fillBits, int lineBits, std::ostream& out);
// Both: styles, the two index widths, the records.
void dumpShapeWithStyles(MovieReader& in, ShapeForm form, std::ostream& out);

}  // namespace lmvc
