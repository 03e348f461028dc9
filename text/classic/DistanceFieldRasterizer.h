#pragma once

#include "text/classic/GlyphBitmap.h"
#include "text/classic/GlyphPlacement.h"
#include "text/classic/NormalizedOutline.h"

namespace lumio::classic {

// Draws a placed glyph as coverage from its signed distance field: each sample takes its distance
// to the nearest outline edge (positive inside, under the non-zero winding rule; samples farther
// than the larger cutoff keep a far value) and maps it linearly from 0 at the outside cutoff to
// 255 at the inside cutoff. The bitmap is cleared first and stays so when the outline is missing
// or not normalised, the bitmap is empty or its working buffers cannot be had.
void rasterizeGlyph(const NormalizedOutline* outline, const GlyphRenderParams& params, GlyphBitmap& bitmap);

}  // namespace lumio::classic
