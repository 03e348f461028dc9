#pragma once

#include <cstdint>

#include "text/fonts/FixedPoint.h"

namespace lumio::fonts {

// A recorded outline, owned by the caller and reused between glyphs. `data` holds one record per
// segment: its kind, then its points control points first and end point last (move and line: 1
// point, quadratic: 2, cubic: 3), all s32 in 16.16 device pixels. `data` is allocated through the
// recorder's allocator; `capacity` is its size in bytes.
struct GlyphPath {
    FixedBounds bounds{};  // of every recorded point except move targets
    int32_t advanceX = 0, advanceY = 0;
    uint32_t moveCount = 0, lineCount = 0, quadCount = 0, cubicCount = 0;
    uint32_t intCount = 0;
    uint32_t capacity = 0;
    int32_t* data = nullptr;
};

}  // namespace lumio::fonts
