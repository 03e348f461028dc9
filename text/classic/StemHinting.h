#pragma once

#include <cstddef>

#include "text/classic/GlyphOutline.h"

namespace lumio::classic {

// Grid fitting by the outline's own stems (grid-fit type 3, for East Asian text): pairs of
// opposite horizontal or vertical edges less than a tenth of an em apart are snapped to pixel rows
// and columns, thin ones thickened toward a pixel at small sizes, and the other points follow by
// interpolation. `points` are in bitmap pixels; h is pixels per normalised unit. False when the
// working records cannot be allocated (the glyph is then abandoned).
[[nodiscard]] bool hintStems(OutlinePoint* points, size_t count, float h);

}  // namespace lumio::classic
