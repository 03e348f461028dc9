// Fuzz entry for the TrueType glyph scaler: the input is a font file (single or collection). For one of
// its first faces without a CFF table, a few glyphs the input picks are loaded, hinted by the font's
// programs and drawn as an outline and as a coverage bitmap at three sizes, hinted and unhinted,
// under a skew. Bad data and hostile programs must fail the glyph with a status or end a program
// with its code, never crash, hang or allocate without bound.
#include "tests/fuzz/GlyphScalerFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumio::fonts::fuzzing::drawFaces(data, size, [](const lumio::fonts::FontFace& face) {
        return !lumio::fonts::isCffFace(face);
    });
    return 0;
}
