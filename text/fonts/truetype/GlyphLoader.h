#pragma once

#include <cstdint>

#include "text/fonts/FontFace.h"
#include "text/fonts/scaler/ScalerArithmetic.h"
#include "text/fonts/truetype/TrueTypeInterpreter.h"
#include "text/fonts/truetype/TrueTypeState.h"

namespace lumio::fonts::truetype {

// Bytes of one table, held for the scaler's life.
struct TableBytes {
    const uint8_t* data = nullptr;
    uint32_t length = 0;
};

// What glyph loading reads from the font.
struct GlyphSource {
    FontFace* face = nullptr;
    TableBytes loca, glyf;
    bool longLoca = false;
    uint32_t unitsPerEm = 0;
    int32_t ascender = 0, descender = 0;
    const MaxProfile* maxp = nullptr;
};

// One node of a glyph's component tree.
struct GlyphElement {
    bool inUse = false;
    GlyphElement* next = nullptr;  // next sibling; the parent after the last child
    GlyphElement* firstChild = nullptr;
    GlyphElement* lastChild = nullptr;
    GlyphElement* parent = nullptr;
    const uint8_t* cursor = nullptr;  // glyph data still to read
    const uint8_t* dataEnd = nullptr;
    int32_t state = 3;  // 3 load, 1 read components, 2 finish composite, 0 simple glyph
    uint16_t glyphIndex = 0;
    int16_t xMin = 0x7FFF, yMin = 0x7FFF, xMax = -32768, yMax = -32768;
    int16_t advanceWidth = 0, advanceHeight = 0, leftSideBearing = 0, topSideBearing = 0;
    uint16_t depth = 0;
    int32_t argumentKind = 2;  // 1 offsets, 0 point numbers, 2 the root
    bool roundOffsets = false;
    int16_t arguments[4]{};  // dx, dy, parent point, child point
    int32_t matrix[4] = {0x10000, 0, 0, 0x10000};
    bool useMyMetrics = false;
    bool scaledOffset = false;
    bool childMetricsTaken = false;
    int32_t savedPhantoms[2][2]{};
    int32_t scanType = 0xFFFF;
    uint16_t instructionLength = 0;
    const uint8_t* instructions = nullptr;
    bool composite = false;
    bool hasOutline = false;
    int32_t componentCount = 0;
    Zone* zone = nullptr;
    ScalerMatrix accumulated{};
    bool identity = true;
};

// The glyph work memory: one zone record per depth level, the point and contour arrays they share,
// and the element pool. Planned once from the maximum profile; nothing is allocated per glyph.
struct GlyphWork {
    Zone* zones = nullptr;  // by depth
    uint32_t depthLevels = 0;
    Zone whole;  // the arrays for every point of the glyph
    uint32_t pointCapacity = 0, contourCapacity = 0;
    GlyphElement* elements = nullptr;
    uint32_t elementCount = 0;
};

// What loading the glyph tree needs beyond the font: the per-size state and the request.
struct GlyphLoad {
    GlobalState* global = nullptr;
    Zone* twilight = nullptr;
    RunRequest* request = nullptr;
    ScalerMatrix pixelMatrix{};
    int32_t classWord = 0;
    bool hinting = false;  // hinting asked for and not switched off by the control value program
    bool hasInstructions = false;
    bool hasOutline = false;
};

// Offset and length of a glyph in glyf, or a glyph code.
[[nodiscard]] int32_t locateGlyph(const GlyphSource& source, uint32_t glyph, uint32_t& offset, uint32_t& length);

// Loads, scales, hints and merges the glyph and its components into the zone of depth 0.
[[nodiscard]] int32_t loadGlyphTree(const GlyphSource& source, GlyphWork& work, GlyphLoad& load, uint32_t glyph);

// The zone record a zone of `points` points and `contours` contours needs in arrays laid out
// from `block` (null only measures); returns the bytes used.
size_t layOutZoneArrays(Zone* zone, uint8_t* block, uint32_t points, uint32_t contours);

}  // namespace lumio::fonts::truetype
