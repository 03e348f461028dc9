#pragma once

#include <cstdint>

#include "render/software/RPixel.h"

namespace lumio {

class RColor;

// The last step of every compositor: the fill's colours for a run (one colour with solidSource) go
// onto dst source-over, or, while a blend level is painted (mode 2 and up), through the colour
// tables of the fill's levels from the current one upward and then the blend mode. src may be
// changed by the tables.
void compositeFillColors(RColor& fill, RPixel* src, bool solidSource, RPixel* dst, int32_t n);

// The same for one pixel.
void compositeFillPixel(RColor& fill, RPixel src, RPixel& dst);

}  // namespace lumio
