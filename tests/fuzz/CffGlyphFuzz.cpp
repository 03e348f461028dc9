// Fuzz entry for the CFF glyph scaler: the input is a font file (single or collection). For one of
// its first faces with a CFF table, a few glyphs the input picks are drawn as an outline and as a
// coverage bitmap at three sizes, hinted and unhinted, under a skew. Bad data must fail the glyph
// with a status, never crash, hang or allocate without bound.
#include "tests/fuzz/GlyphScalerFuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    lumio::fonts::fuzzing::drawFaces(data, size, [](const lumio::fonts::FontFace& face) {
        return lumio::fonts::isCffFace(face);
    });
    return 0;
}
