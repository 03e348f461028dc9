#pragma once

#include <cstdint>

#include "text/fonts/FontFace.h"
#include "text/fonts/FontStatus.h"
#include "text/fonts/layout/ShapingBuffer.h"

namespace lumio::text {

// The OpenType script tag of a script code of the font engine ("DFLT" for codes without one).
[[nodiscard]] uint32_t openTypeScriptTag(int script);

// What a run asks of the default shaper beyond the features every run gets (glyph composition,
// localised forms, mark positioning).
struct ShapingOptions {
    // The common ligatures (required, standard and contextual).
    bool ligatures = true;
    bool kerning = true;
};

// Shapes a run of glyphs of one script and direction with the default shaper: the substitution
// features in their order, the advances from the face's metrics (font units), then the positioning
// features. The run's glyphs are the characters' glyphs from the face's character map. Returns the
// run's new glyph count.
uint32_t shapeDefaultRun(fonts::FontFace& face, fonts::FontStatus* status, fonts::ShapingBuffer& run, int script,
                         const ShapingOptions& options);

}  // namespace lumio::text
