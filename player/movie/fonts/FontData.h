#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "base/geom/SRECT.h"

namespace lumio {

// The alignment zones of one glyph: the first two zone values (each two 16-bit floats, coordinate
// and range) and the mask of the axes they apply to (bit 0 x, bit 1 y).
struct FontAlignZone {
    uint32_t first = 0;
    uint32_t second = 0;
    uint8_t mask = 0;
};

// The layout tables' part that text fields measure with: the code of each glyph, the font's ascent and
// descent, and each glyph's advance.
struct FontLayoutMetrics {
    std::vector<uint16_t> codes;
    std::vector<int16_t> advances;
    int32_t ascent = 0;
    int32_t descent = 0;
};

// What the font tags record in a font character; the glyph outlines are read later by the text engine.
struct FontData {
    // The font flags byte.
    static constexpr uint8_t kHasLayout = 0x80;
    static constexpr uint8_t kShiftJis = 0x40;
    static constexpr uint8_t kSmallText = 0x20;
    static constexpr uint8_t kWideOffsets = 0x08;
    static constexpr uint8_t kWideCodes = 0x04;
    static constexpr uint8_t kItalic = 0x02;
    static constexpr uint8_t kBold = 0x01;
    // DefineFont4's flags byte.
    static constexpr uint8_t kHasFontData = 0x04;
    static constexpr uint8_t kDefaultCsmHint = 1;

    const uint8_t* info = nullptr;  // the attached information tag's bytes after the font id
    uint32_t infoLength = 0;
    const uint8_t* nameToTable = nullptr;  // from the name-length byte to the glyph offset table
    uint32_t nameToTableLength = 0;
    const uint8_t* glyphData = nullptr;  // after the font id to the tag end
    uint32_t glyphLength = 0;
    std::optional<FontLayoutMetrics> metrics;  // with layout tables that fit the tag, else none
    std::vector<SRECT> bounds;  // one per glyph with layout, else empty
    std::unique_ptr<std::unordered_map<uint32_t, int16_t>> kerning;  // (code1 << 16 | code2) to adjustment
    std::unique_ptr<std::unordered_map<uint32_t, FontAlignZone>> zones;  // by glyph code
    uint8_t csmHint = kDefaultCsmHint;
    // The hash of the glyph shapes that keys the font's anti-aliased glyphs, made on first use.
    mutable std::optional<uint32_t> glyphShapeHash;
    // DefineFont4: the character code of each glyph (0xFFFF for none), made on first use.
    mutable std::optional<std::vector<uint16_t>> glyphCodes;
    std::string name;  // the embedded form's name; the other forms' without trailing zero bytes
    bool embedded = false;
    uint16_t infoTagCode = 0;
    uint16_t glyphCount = 0;
    uint8_t flags = 0;
    uint8_t language = 0;
};

}  // namespace lumio
