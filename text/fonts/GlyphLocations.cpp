/*
 * Pairs a face's loca and glyf readers and turns a glyph index into a byte range of glyf. The pair
 * borrows the readers, so releasing it frees just the small record.
 */
#include "text/fonts/GlyphLocations.h"

namespace lumio::fonts {

namespace {
constexpr FontStatus kMissingTable = fontCode(1, FontComponent::GlyphLocations, FailureKind::InvalidArgument);
constexpr FontStatus kLocationsAllocation = fontCode(2, FontComponent::GlyphLocations, FailureKind::Allocation);
}  // namespace

GlyphLocations* createGlyphLocations(FontAllocator& allocator, FontStatus* status, SfntTable* loca, SfntTable* glyf) {
    if (!loca || !glyf) {
        setFontStatus(status, kMissingTable);
        return nullptr;
    }
    auto* locations = allocateZeroed<GlyphLocations>(allocator);
    if (!locations) {
        setFontStatus(status, kLocationsAllocation);
        return nullptr;
    }
    *locations = {&allocator, loca, glyf};
    return locations;
}

void releaseGlyphLocations(GlyphLocations* locations) {
    if (locations) locations->allocator->release(locations);
}

GlyphLocation glyphLocation(FontStatus* status, const GlyphLocations& locations, bool longFormat, uint32_t glyph) {
    uint32_t start = 0;
    uint32_t next = 0;
    if (longFormat) {
        start = locations.loca->readU32(status, 4 * uint64_t{glyph});
        next = locations.loca->readU32(status, 4 * uint64_t{glyph} + 4);
    } else {
        // The short format stores offsets halved: stored values 50 and 60 give offset 100 and
        // length 20.
        start = 2u * locations.loca->readU16(status, 2 * uint64_t{glyph});
        next = 2u * locations.loca->readU16(status, 2 * uint64_t{glyph} + 2);
    }
    // Equal offsets mean a glyph without outline. A next offset below start also gives length 0,
    // where the unsigned subtraction would wrap to a huge length.
    return {start, next > start ? next - start : 0};
}

}  // namespace lumio::fonts
