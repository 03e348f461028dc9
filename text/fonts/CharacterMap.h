#pragma once

#include <cstdint>

#include "text/fonts/SfntTable.h"

namespace lumio::fonts {

struct CmapRecord {
    uint32_t offset;
    uint16_t format;
    uint16_t platform;
    uint16_t encoding;
};

// The encoding records of a cmap table, in table order.
struct CmapDirectory {
    FontAllocator* allocator;
    SfntTable* cmap;
    uint32_t recordCount;
    CmapRecord* records;
};

// One character-map subtable, read through a memory reader over its span of the cmap table. The
// three integers depend on the format (segment or group counts and the search windows of format 4
// and 12; first code and count of format 6 and 10). The glyphs found by lookupGlyph are kept by
// code modulo kKeptGlyphs, a slot holding its code plus one (0 when empty), so that the text of a
// run, whose characters repeat, costs one search of the map per different character. The slots
// are four times the 192 kana, so that the ideographs of Japanese text seldom take each other's or
// the kana's slots. The subtable is made zeroed and read by one thread at a time, as its face is.
struct CmapSubtable {
    static constexpr uint32_t kKeptGlyphs = 1024;
    static constexpr uint32_t kLastKeptCode = 0x10FFFF;

    uint16_t (*lookup)(const CmapSubtable& subtable, FontStatus* status, uint32_t code);
    FontAllocator* allocator;
    SfntTable* cmap;
    TableSpan span;
    uint32_t length;
    uint32_t offset;
    SfntTable* reader;
    uint32_t values[3];
    mutable uint32_t keptCodes[kKeptGlyphs];
    mutable uint16_t keptGlyphs[kKeptGlyphs];
};

[[nodiscard]] CmapDirectory* createCmapDirectory(FontAllocator& allocator, FontStatus* status, SfntTable* cmap);
void destroyCmapDirectory(CmapDirectory* directory);
// Index of the last record with that platform and encoding, -1 when none.
[[nodiscard]] int32_t findSubtable(const CmapDirectory& directory, FontStatus* status, uint16_t platform,
                                   uint16_t encoding);
// Formats 0, 2, 4, 6, 8, 10 and 12.
[[nodiscard]] CmapSubtable* createSubtable(CmapDirectory& directory, FontStatus* status, int32_t index);
// Format 14 only; null for any other format.
[[nodiscard]] CmapSubtable* createVariationSubtable(CmapDirectory& directory, FontStatus* status, int32_t index);
void destroySubtable(CmapSubtable* subtable);

// The glyph of code, 0 when unmapped or on error. The lookup reads with a cell of its own, so an
// earlier failure in the caller's cell does not stop it; its own failure is passed on. Only glyphs
// read without a failure are kept, so a damaged map is read, and reported, at each use.
[[nodiscard]] inline uint16_t lookupGlyph(const CmapSubtable& subtable, FontStatus* status, uint32_t code) {
    const uint32_t slot = code % CmapSubtable::kKeptGlyphs;
    if (subtable.keptCodes[slot] == code + 1) return subtable.keptGlyphs[slot];
    FontStatus own = 0;
    uint16_t glyph = subtable.lookup(subtable, &own, code);
    if (own == 0) {
        if (code <= CmapSubtable::kLastKeptCode) {
            subtable.keptCodes[slot] = code + 1;
            subtable.keptGlyphs[slot] = glyph;
        }
        return glyph;
    }
    setFontStatus(status, own);
    return 0;
}

enum class VariationAnswer { None, DefaultGlyph, Glyph };
struct VariationResult {
    VariationAnswer answer = VariationAnswer::None;
    uint16_t glyph = 0;
};
// What the variation subtable says of base + selector: nothing, the default glyph of base, or a glyph.
[[nodiscard]] VariationResult lookupVariation(const CmapSubtable& variations, FontStatus* status, uint32_t base,
                                              uint32_t selector);

}  // namespace lumio::fonts
