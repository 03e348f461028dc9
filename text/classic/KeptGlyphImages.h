#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "text/classic/GlyphBitmap.h"
#include "text/classic/GlyphRunFill.h"

namespace lumio::classic {

class Varnel;

// The words a producer's glyph image is kept by in the bitmap cache.
using GlyphImageKey = std::array<uint32_t, 11>;

// The bitmap the process's bitmap cache keeps under the key, or else the one `make` makes (outside
// the glyph lock), then kept there; null when none is kept and `make` makes none.
[[nodiscard]] GlyphBitmapRef keptGlyphImage(Varnel& context, const GlyphImageKey& key,
                                            const std::function<GlyphBitmapRef()>& make);

// A glyph image as it is queued on a glyph-run fill: in a colour (0xAARRGGBB, not premultiplied,
// stored premultiplied), ready, blended plainly, so that its coverage shows as its producer made it.
[[nodiscard]] PlacedGlyph shownGlyphImage(uint32_t colour);

}  // namespace lumio::classic
