#pragma once

#include <cstdint>

#include "text/fonts/SfntTable.h"

namespace lumio::fonts {

// The loca and glyf pair of a TrueType face. The readers stay owned by the face.
struct GlyphLocations {
    FontAllocator* allocator;
    SfntTable* loca;
    SfntTable* glyf;
};

struct GlyphLocation {
    uint32_t offset = 0;
    uint32_t length = 0;
};

[[nodiscard]] GlyphLocations* createGlyphLocations(FontAllocator& allocator, FontStatus* status, SfntTable* loca,
                                                   SfntTable* glyf);
void releaseGlyphLocations(GlyphLocations* locations);
// The glyph's offset in glyf and its length (the next offset minus its own).
[[nodiscard]] GlyphLocation glyphLocation(FontStatus* status, const GlyphLocations& locations, bool longFormat,
                                          uint32_t glyph);

}  // namespace lumio::fonts
