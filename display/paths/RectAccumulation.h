#pragma once

#include <cstdint>

#include "base/geom/SPOINT.h"
#include "base/geom/SRECT.h"

namespace lumio {

// Accumulating bounds in integer twips: the unions and growths the path bounds are made of. An
// empty rectangle is the SRECT empty form throughout.

// Widens r to hold p (an empty r becomes the point's box).
void addPointToRect(SRECT& r, const SPOINT& p);
// r becomes the union of r and other; an empty operand gives the other.
void uniteRect(SRECT& r, const SRECT& other);
// Moves every side of r outward by margin (inward for a negative one); a result whose maximum
// falls below its minimum in either axis becomes empty, and an empty r stays empty.
void growRect(SRECT& r, int32_t margin);

}  // namespace lumio
